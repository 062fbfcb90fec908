#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/screen.hpp"
#include "platform/math/math.hpp"

namespace platform {

// The page's canvas and its WebGL 2 context. The canvas's backing store follows its CSS size times
// the device pixel ratio, so the picture stays crisp on every screen and after every resize or
// rotation; Refresh() checks that once a frame. Internal to the web backend.
class WebCanvas {
  public:
    // The context on the canvas `selector` (a CSS selector such as "#canvas"); empty `error` on
    // success. Without WebGL 2 the browser says no and `error` tells the player so.
    static WebCanvas Open(std::string selector, std::string& error);

    WebCanvas(WebCanvas&& other) noexcept;
    WebCanvas& operator=(WebCanvas&& other) noexcept;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;
    ~WebCanvas();

    // Matches the backing store to the CSS size and ratio; true when the size changed.
    bool Refresh();
    int DrawableWidth() const { return width_; }
    int DrawableHeight() const { return height_; }
    // Drawable pixels per CSS pixel.
    double PixelRatio() const { return ratio_; }
    // How far in from each edge the view is clear of a notch and the system's bars, in drawable
    // pixels (env(safe-area-inset-*)); read again whenever the canvas's size changes.
    Screen::Insets SafeArea() const;
    // A CSS pixel from the canvas's top left, in drawable pixels.
    Vec2 ToDrawable(double cssX, double cssY) const;
    const std::string& Selector() const { return selector_; }
    bool Valid() const { return context_ > 0; }
    // "WebGL 2.0 (OpenGL ES 3.0 Chromium)" or whatever the browser names its context.
    std::string Description() const;
    // What draws the pixels: WEBGL_debug_renderer_info's unmasked renderer where the browser gives
    // it ("ANGLE (..., SwiftShader driver)" in headless Chromium), else its masked GL_RENDERER.
    std::string RendererName() const;
    // `lost` when the browser takes the WebGL context away (every GL object is gone with it), and
    // `restored` when it gives a fresh one back; both from the page's events, between frames.
    void WatchContext(std::function<void()> lost, std::function<void()> restored);

  private:
    struct ContextWatch {
        std::function<void()> lost;
        std::function<void()> restored;
    };
    WebCanvas() = default;
    void StopWatching();

    std::string selector_;
    long context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE; 0: none
    int width_ = 1;
    int height_ = 1;
    double cssWidth_ = 1.0;
    double cssHeight_ = 1.0;
    double ratio_ = 1.0;
    int maxSize_ = 4096;
    std::unique_ptr<ContextWatch> watch_;  // where the page's events find the handlers
    Screen::Insets safeAreaCss_{};
    bool safeAreaRead_ = false;

    void ReadSafeArea();
};

}  // namespace platform
