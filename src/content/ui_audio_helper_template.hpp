#pragma once

namespace platform {
class Engine;
}

namespace content {

// The interface-sound helper, registered as the template "Misc/UIAudioHelper": its clips and the
// default music track, made by code.
void RegisterUiAudioHelper(platform::Engine& engine);

}  // namespace content
