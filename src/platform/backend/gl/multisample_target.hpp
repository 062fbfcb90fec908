#pragma once

#include "platform/backend/gl/gl_api.hpp"

namespace platform {

// A multisampled framebuffer the cameras draw the 3D picture into, resolved onto the window's own
// framebuffer before the UI is drawn over it: smooth 3D edges at a cost that can be switched off at
// run time (the window's own framebuffer is made once, with the window). Internal to the backend.
class MultisampleTarget {
  public:
    // `colorFormat` must be the window framebuffer's own (a WebGL canvas without alpha is GL_RGB8):
    // the resolve copies only between equal formats there.
    explicit MultisampleTarget(const GlApi& gl, GLenum colorFormat = GL_RGBA8);
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;
    ~MultisampleTarget();

    // The framebuffer to draw this frame's 3D into: the multisampled one, made or remade for this
    // size and sample count, or 0 (the window's) with `samples` of 1 or less or when this GL cannot
    // make it (logged once, then never tried again). Memory goes as soon as it is not asked for.
    // With `offscreen`, a picture of one sample is also drawn apart from the window's framebuffer,
    // so that it outlives the frame (see FrameTarget); it stays made while not asked for.
    GLuint Prepare(int width, int height, int samples, bool offscreen = false);
    // Whether the last Prepare handed out a framebuffer made before it.
    bool Reused() const { return reused_; }
    // Copies the picture onto the window's framebuffer, averaging the samples.
    void Resolve();
    int Samples() const { return samples_; }

  private:
    void Release();

    const GlApi& gl_;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    GLenum colorFormat_;
    GLint maxSamples_ = 0;
    bool failed_ = false;
    bool reused_ = false;
};

}  // namespace platform
