#include "platform/backend/gl/frame_target.hpp"

#include "platform/backend/gl/scene_renderer.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

namespace platform {

void FrameTarget::Begin(Engine& engine, const Camera* camera, int width, int height) {
    if (started_) return;
    started_ = true;
    // Without a camera there is no 3D to smooth: the UI goes straight onto the window's framebuffer.
    const int samples = camera != nullptr ? GrantedSamples(engine.GetRenderSettings(), allowance_) : 0;
    // A still view goes offscreen even without smoothing: while it stays still, it is shown again
    // without drawing it again.
    target_ = multisample_.Prepare(width, height, samples, camera != nullptr && viewStill_);
    resolved_ = target_ == 0;
    kept_ = target_ != 0 && multisample_.Reused() && lastOffscreen_;
    lastOffscreen_ = target_ != 0;
    // A first camera that clears draws over the whole drawable anyway.
    if (camera != nullptr && camera->clearColor) return;
    kept_ = false;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target_);
    gl_.Viewport(0, 0, width, height);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool FrameTarget::Kept(const Engine& engine, const Camera& camera) const {
    if (!kept_ || resolved_ || engine.Cameras().size() != 1 || !camera.clearColor) return false;
    const Vec4& v = camera.viewport;
    return v.x <= 0.0f && v.y <= 0.0f && v.x + v.z >= 1.0f && v.y + v.w >= 1.0f;
}

void FrameTarget::Resolve() {
    if (resolved_) return;
    resolved_ = true;
    // A browser's canvas that does not keep its buffer is cleared lazily, on the frame's first
    // clear or draw: a copy is neither, so the UI's first draw would wipe the copied 3D to black.
    // Clearing first makes that clear happen before the copy, which covers the whole framebuffer.
    if (clearBeforeCopy_) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    multisample_.Resolve();
}

void ApplyDrawableSize(Engine& engine, int width, int height, float dpi) {
    engine.SetScreen(Screen{width, height, dpi});
    // Each camera's aspect is that of the part of the window it draws into.
    for (Camera* camera : engine.Cameras()) {
        const ViewportPixels area = CameraViewport(*camera, width, height);
        camera->aspect = static_cast<float>(area.width) / static_cast<float>(area.height);
    }
}

}  // namespace platform
