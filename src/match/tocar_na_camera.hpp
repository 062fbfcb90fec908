#pragma once

#include <memory>

namespace platform {
class AudioClip;
class Engine;
}  // namespace platform

namespace tolvane {

// Plays a clip once where the main camera stands (the origin without one); a missing clip is skipped.
void TocarNaCamera(platform::Engine& engine, const std::shared_ptr<const platform::AudioClip>& clip,
                   float volume = 1.0f);

}  // namespace tolvane
