#pragma once

namespace platform {
class Engine;
}

namespace content {

// Registers every scene and template of the game with the engine.
void RegisterContent(platform::Engine& engine);
// Starts making the sounds the splash and the menu play on other threads, so neither waits for
// the synthesizer; without it they are made where first needed.
void StartMakingSounds();

}  // namespace content
