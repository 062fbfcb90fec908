/*
 * Keeps an offscreen framebuffer with colour and depth renderbuffers, and copies its colour to the
 * default framebuffer. Prepare returns the framebuffer to draw into, rebuilding it when size or
 * sample count changes, or 0 for drawing directly; Resolve follows the drawing.
 */
#include "platform/backend/gl/multisample_target.hpp"

#include <algorithm>
#include <string>

#include "platform/core/log.hpp"

namespace platform {

// GLES wants equal colour formats when it resolves a multisampled picture, so `colorFormat` has to
// suit the default framebuffer.
MultisampleTarget::MultisampleTarget(const GlApi& gl, GLenum colorFormat)
    : gl_(gl), colorFormat_(colorFormat) {
    gl_.GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
}

MultisampleTarget::~MultisampleTarget() {
    Release();
}

void MultisampleTarget::Release() {
    if (framebuffer_ != 0) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) gl_.DeleteRenderbuffers(1, &color_);
    if (depth_ != 0) gl_.DeleteRenderbuffers(1, &depth_);
    // Zeroed names make a repeated Release harmless and force Prepare to build again.
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

GLuint MultisampleTarget::Prepare(int width, int height, int samples, bool offscreen) {
    // With a limit of 4, a request for 8 becomes 4; 1 or less becomes 0, which gives single-sample
    // storage. The comparison below uses the adjusted number, so an excessive request still finds
    // its framebuffer.
    samples = std::min(samples, static_cast<int>(maxSamples_));
    if (samples <= 1) samples = 0;
    reused_ = false;
    // After a failed build, stop before trying and logging again.
    if (failed_) return 0;
    if (samples == 0 && !offscreen) {
        // A picture of one sample is kept for the next still view; a multisampled one is not
        // asked for again until the settings change.
        if (samples_ != 0) Release();
        return 0;
    }
    if (framebuffer_ != 0 && width == width_ && height == height_ && samples == samples_) {
        // Tells that the framebuffer still holds what was drawn into it before.
        reused_ = true;
        return framebuffer_;
    }
    Release();
    gl_.GenRenderbuffers(1, &color_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, color_);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat_, width, height);
    gl_.GenRenderbuffers(1, &depth_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the default framebuffer bound; the caller binds the returned one.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        failed_ = true;
        Log::Write("Renderer: a framebuffer of " + std::to_string(samples) +
                   " samples cannot be made on this GL; 3D edges are drawn without smoothing");
        return 0;
    }
    // Recorded only after success, so the size describes a usable framebuffer.
    width_ = width;
    height_ = height;
    samples_ = samples;
    return framebuffer_;
}

// Call it only when Prepare returned a framebuffer: a kept one-sample picture would otherwise be
// copied over the screen. Both rectangles are the same size, as a multisample blit requires. Depth
// is not copied.
void MultisampleTarget::Resolve() {
    if (framebuffer_ == 0) return;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
