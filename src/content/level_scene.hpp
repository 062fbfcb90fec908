#pragma once

namespace platform {
class Engine;
}

namespace content {

// Registers the five level scenes ("Porto", "Militar", "Shopping", "Halloween", "Natal").
void RegisterLevels(platform::Engine& engine);

// What the boot would have made for the whole run and a level relies on (the interface sounds and
// the publisher bridge), made now if missing, so a level started on its own works fully.
void EnsureRunObjects(platform::Engine& engine);

}  // namespace content
