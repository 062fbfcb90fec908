#pragma once

#include <string>

namespace platform {

class Camera;
class Engine;

// What drives the engine: the window backend or the headless one. The engine calls these at
// fixed points of its frame, so the game behaves the same under both.
class Backend {
  public:
    virtual ~Backend() = default;
    // Step 1: fill this frame's input.
    virtual void PollInput(Engine& engine) = 0;
    // Step 8: draw one camera's view, then the UI, then show the picture.
    virtual void RenderCamera(Engine& engine, Camera& camera) = 0;
    virtual void RenderUi(Engine& engine) = 0;
    virtual void Present(Engine& engine) = 0;
    // Drops what the backend keeps for meshes, textures and sounds that nothing uses any more
    // (uploads, mixes); the next use rebuilds them. For low-memory warnings.
    virtual void ReleaseUnusedResources() {}
    // The next presented frame is written as a PNG at `path`, by a backend that draws pixels; the
    // others say in the log that they skipped it.
    virtual void RequestScreenshot(const std::string& path) = 0;
};

}  // namespace platform
