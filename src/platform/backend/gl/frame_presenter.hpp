#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/gl/frame_stats.hpp"
#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/render_quality.hpp"
#include "platform/backend/gl/ui_renderer.hpp"

namespace platform {

class Camera;
class Engine;
class FrameTarget;
class GpuResourceCache;
class SceneRenderer;
class TextImages;

struct PresenterOptions {
    GLenum colorFormat = GL_RGBA8;  // the window framebuffer's own (see MultisampleTarget)
    // Each pass waits for the GL to finish so FrameStats can say what it took (measurements only).
    bool timePasses = false;
    bool keepStillShadows = true;  // off: every shadow caster drawn every frame
    bool mergeMeshes = true;       // off: no meshes merged into one draw call
    bool keepViews = true;         // off: a frame that did not change is drawn again anyway
    // The window's buffer is not kept between shown frames (a browser canvas without
    // preserveDrawingBuffer): it is cleared before a kept 3D picture is copied onto it.
    bool bufferNotKept = false;
};

// Turns the engine's frame into a picture for both window backends: it owns the resource cache,
// the scene and UI renderers, the frame target and the frame's statistics, and holds the one rule
// for whether a frame is drawn, drawn with its 3D kept from the frame before, or not drawn at all:
//
//   - a camera whose inputs are the last frame's, the frame's only one over the whole window, shows
//     its kept picture again instead of drawing its 3D (FrameTarget, SceneRenderer::Render);
//   - when that is so and the UI's inputs are the last frame's too, nothing is drawn: the window
//     still shows the frame, and the backend neither draws nor swaps;
//   - unless the backend says the frame must be drawn (a repaint after an expose, a resize, a
//     restored context, a screenshot waiting for its pixels).
//
// The backend calls RenderCamera and RenderUi as the engine draws, then FinishDrawing before it
// shows the frame and EndFrame after. Internal to the window backends.
class FramePresenter {
  public:
    // Null (with `error`) when a renderer's shaders cannot be made.
    static std::unique_ptr<FramePresenter> Create(const GlApi& gl, TextImages& texts,
                                                  UiRenderer::PictureLookup pictures,
                                                  const PresenterOptions& options, std::string& error);
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;
    ~FramePresenter();

    // What this renderer grants of the game's quality request.
    void SetAllowance(const RenderAllowance& allowance);
    const RenderAllowance& Allowance() const;
    void SetKeepViews(bool on) { options_.keepViews = on; }

    void RenderCamera(Engine& engine, Camera& camera, int width, int height);
    // `mustDraw`: the frame is drawn even if nothing changed.
    void RenderUi(Engine& engine, int width, int height, bool showSelection, bool mustDraw);
    // Before the picture is shown: true when this frame was drawn (the backend shows it), false
    // when the window still shows it (nothing to show, nothing to swap).
    bool FinishDrawing(Engine& engine, int width, int height);
    // After it is shown: the statistics are kept as the last frame's, the caches swept now and then.
    void EndFrame(std::uint64_t frame);
    // Drops what no model has used lately (a scene change).
    void ReleaseUnused(std::uint64_t frame);

    // The frame being drawn, for the backend's own figures (sound, the swap's time).
    FrameStats& Stats() { return stats_; }
    const FrameStats& LastFrameStats() const { return lastStats_; }
    // Frames drawn and frames left as they were on the window, since the presenter was made.
    std::uint64_t FramesDrawn() const { return framesDrawn_; }
    std::uint64_t FramesNotDrawn() const { return framesNotDrawn_; }
    const GlApi& Gl() const { return gl_; }

  private:
    FramePresenter(const GlApi& gl, TextImages& texts, const PresenterOptions& options);

    const GlApi& gl_;
    TextImages& texts_;
    PresenterOptions options_;
    std::unique_ptr<GpuResourceCache> cache_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<FrameTarget> frameTarget_;  // where each pass of a frame draws
    std::unique_ptr<UiRenderer> ui_;
    FrameStats stats_;
    FrameStats lastStats_;
    bool notDrawn_ = false;  // this frame is the last one: nothing is drawn
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t framesNotDrawn_ = 0;
};

}  // namespace platform
