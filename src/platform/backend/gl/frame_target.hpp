#pragma once

#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/multisample_target.hpp"
#include "platform/backend/gl/render_quality.hpp"

namespace platform {

class Camera;
class Engine;

// Where one frame's passes draw, for the window and the browser backends alike: the cameras' 3D
// into the multisampled target (smooth edges, as the render settings ask and the renderer's
// allowance grants) or straight onto the
// window's framebuffer, resolved there once before the UI is drawn over it. Internal to the
// backends.
class FrameTarget {
  public:
    // `colorFormat`: the window framebuffer's own (see MultisampleTarget).
    // `clearBeforeCopy`: the window's framebuffer is cleared before the 3D is copied onto it (a
    // browser canvas whose buffer is not kept between frames).
    explicit FrameTarget(const GlApi& gl, GLenum colorFormat = GL_RGBA8, bool clearBeforeCopy = false)
        : gl_(gl), multisample_(gl, colorFormat), clearBeforeCopy_(clearBeforeCopy) {}

    // What this renderer grants of the game's quality request (the backend sets it from its kind).
    void SetAllowance(const RenderAllowance& allowance) { allowance_ = allowance; }
    const RenderAllowance& Allowance() const { return allowance_; }

    // The frame's first pass (a camera, or the UI when no camera drew): picks where the 3D goes and
    // clears it, unless a first camera clears anyway. Later calls in the frame do nothing.
    void Begin(Engine& engine, const Camera* camera, int width, int height);
    // The framebuffer a camera draws into. A camera after the UI (none does today) draws onto the
    // window's, over the UI, as it would without smoothing.
    GLuint CameraTarget() const { return resolved_ ? 0 : target_; }
    // Samples per pixel of this frame's 3D (0: drawn straight onto the window's framebuffer).
    int Samples() const { return target_ != 0 ? multisample_.Samples() : 0; }
    // Whether the camera about to draw finds the target still holding its own picture of the frame
    // before, untouched since: true only for the frame's only camera, drawing over the whole
    // target, into an offscreen target kept from that frame (see SceneRenderer::Render).
    bool Kept(const Engine& engine, const Camera& camera) const;
    // After the frame's cameras drew: whether the view stood still (the frame's only camera saw
    // what it saw the frame before). Only then does the next frame draw its 3D offscreen, where it
    // outlives the frame: a view in motion goes straight onto the window, without a copy.
    void SetViewStill(bool still) { viewStill_ = still; }
    // Before the UI: the 3D is copied onto the window's framebuffer.
    void Resolve();
    // After the picture is shown: the next pass begins a new frame.
    void End() { started_ = false; }

  private:
    const GlApi& gl_;
    MultisampleTarget multisample_;
    RenderAllowance allowance_;
    bool clearBeforeCopy_ = false;
    bool started_ = false;
    GLuint target_ = 0;
    bool resolved_ = true;
    bool kept_ = false;           // target_ holds the last frame's 3D, nothing drawn over it yet
    bool viewStill_ = false;      // the last frame's view was the one before's
    bool lastOffscreen_ = false;  // the last frame's 3D went offscreen
};

// The engine's Screen and every camera's aspect follow the drawable's size (pixels).
void ApplyDrawableSize(Engine& engine, int width, int height, float dpi);

}  // namespace platform
