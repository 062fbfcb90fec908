#pragma once

// The browser backend: the page's canvas with a WebGL 2 context (the shared GL renderer in its
// OpenGL ES 3.0 form), the browser's text drawing, Web Audio, and the page's touch, mouse,
// keyboard and gamepad events. It drives the engine the way the window backend does, so the game
// behaves the same in both.
//
// How the browser program uses it:
//
//     auto created = platform::WebBackend::Create({});
//     if (!created.backend) { show created.error on the page; }
//     engine.SetBackend(created.backend.get());
//     // from the browser's frame callback, once per frame the game wants:
//     engine.Step(frameTime);
//
// The canvas's backing store follows its CSS size times the device pixel ratio (checked each
// frame), and the engine's Screen follows the canvas. A hidden page is the application going to
// the background (Engine::SetApplicationPaused) at once, since a hidden tab gets no frames.
//
// Nothing here includes Emscripten or GL headers.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/backend.hpp"
#include "platform/input/input.hpp"
#include "platform/math/math.hpp"

namespace platform {

class FramePresenter;
class GlApi;
class TextImages;
class Texture;
class WebAudio;
class WebCanvas;
class WebInput;

struct WebBackendOptions {
    std::string canvasSelector = "#canvas";
    bool audio = true;
    // Each frame waits for the GL to finish before it ends, so a frame's measured time holds the
    // GPU's work too (measurements only: it stops the CPU and the GPU from working side by side).
    bool finishFrames = false;
};

class WebBackend final : public Backend {
  public:
    struct CreateResult {
        std::unique_ptr<WebBackend> backend;  // null on failure
        std::string error;                    // why, for the page and the log
    };
    // Makes the WebGL 2 context on the canvas, the renderers, the text and the sound. Never throws.
    static CreateResult Create(const WebBackendOptions& options = {});

    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;
    ~WebBackend() override;

    // "WebGL 2.0 (OpenGL ES 3.0 Chromium)" or what the browser calls its context.
    std::string Description() const;
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Drawable pixels per CSS pixel of the canvas.
    double PixelRatio() const;
    void SetFinishFrames(bool on) { finishFrames_ = on; }
    // Waits for the GL to finish the frame's work (for measuring a frame).
    void FinishGl();
    // Frames drawn, and frames the page was left showing as they were (nothing changed), since the
    // drawing was last made.
    std::uint64_t FramesDrawn() const;
    std::uint64_t FramesNotDrawn() const;
    // The browser took the WebGL context away and has not given it back: nothing is drawn.
    bool IsContextLost() const { return contextLost_; }

    // --- Pictures for UI images (Image::picture), as the window backend finds them.
    void SetPictureSource(std::function<std::shared_ptr<Texture>(std::string_view name)> source);

    // --- Controllers
    const std::vector<std::string>& ControllerNames() const;

    // The browser program writes no files: a script's screenshot is logged and skipped.
    void RequestScreenshot(const std::string& path) override;

    // Called when the page is hidden or about to go away, after the engine heard of the background:
    // the moment to keep what must survive, since a hidden tab may be closed without a word.
    void SetLeaveHandler(std::function<void()> handler);

    // Backend
    void PollInput(Engine& engine) override;
    void RenderCamera(Engine& engine, Camera& camera) override;
    void RenderUi(Engine& engine) override;
    void Present(Engine& engine) override;
    void ReleaseUnusedResources() override;

  private:
    WebBackend();
    std::shared_ptr<Texture> FindPicture(std::string_view name);
    // The renderers and the text textures, made anew (at start, and after the context came back).
    bool MakeDrawing(std::string& error);
    void Visibility(bool hidden);
    // The page's webglcontextlost and webglcontextrestored events.
    void OnContextLost();
    void OnContextRestored();

    std::unique_ptr<WebCanvas> canvas_;
    std::unique_ptr<GlApi> gl_;
    std::unique_ptr<TextImages> texts_;
    std::unique_ptr<FramePresenter> presenter_;  // what is drawn, and whether
    std::unique_ptr<WebAudio> audio_;
    std::unique_ptr<WebInput> input_;
    bool repaint_ = true;  // the canvas needs a frame drawn (the first, or a context made again)

    std::map<std::string, std::shared_ptr<Texture>, std::less<>> sourcedPictures_;
    std::function<std::shared_ptr<Texture>(std::string_view)> pictureSource_;
    std::function<void()> onLeave_;

    Engine* engine_ = nullptr;  // the engine the backend drives, known from the first frame on
    bool finishFrames_ = false;
    bool contextLost_ = false;
    bool pausedForContext_ = false;  // the loss sent the game to the background; the restore brings it back
    std::uint64_t frame_ = 0;
};

}  // namespace platform
