#if defined(__EMSCRIPTEN__)

#include "platform/backend/web/web_canvas.hpp"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/services/web/browser_text.hpp"

// clang-format off
EM_JS(void, tolvane_unmasked_renderer, (), {
    let name = "";
    try {
        const info = GLctx.getExtension("WEBGL_debug_renderer_info");
        if (info) name = String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) || "");
    } catch (e) {
        name = "";
    }
    Module["tolvaneText"] = name;
});
// The safe area (clear of a notch, rounded corners, system bars) as the page's CSS knows it: an
// unseen element padded by env(safe-area-inset-*), its computed padding read in CSS pixels into
// Module["tolvaneSafeArea"] as [left, top, right, bottom]. The page asks for viewport-fit=cover,
// without which every inset is 0.
EM_JS(void, tolvane_read_safe_area, (), {
    let probe = document.getElementById("tolvane-safe-area");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "tolvane-safe-area";
        probe.setAttribute("aria-hidden", "true");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;" +
            "pointer-events:none;padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
            "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
        document.body.appendChild(probe);
    }
    const style = getComputedStyle(probe);
    const px = value => { const n = parseFloat(value); return isFinite(n) && n > 0 ? n : 0; };
    Module["tolvaneSafeArea"] = [px(style.paddingLeft), px(style.paddingTop), px(style.paddingRight),
                                 px(style.paddingBottom)];
});

EM_JS(double, tolvane_safe_area_side, (int side), {
    const area = Module["tolvaneSafeArea"];
    return area ? area[side] : 0;
});
// clang-format on

namespace platform {

WebCanvas WebCanvas::Open(std::string selector, std::string& error) {
    WebCanvas canvas;
    canvas.selector_ = std::move(selector);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvas.selector_.c_str(), &attributes);
    if (context <= 0) {
        error = "this browser has no WebGL 2 (the canvas " + canvas.selector_ + " gave no context)";
        return canvas;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        error = "the WebGL 2 context could not be made current";
        return canvas;
    }
    canvas.context_ = static_cast<long>(context);
    GLint maxSize = 4096;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    canvas.maxSize_ = std::max(static_cast<int>(maxSize), 1);
    canvas.Refresh();
    return canvas;
}

WebCanvas::WebCanvas(WebCanvas&& other) noexcept
    : selector_(std::move(other.selector_)),
      context_(std::exchange(other.context_, 0)),
      width_(other.width_),
      height_(other.height_),
      cssWidth_(other.cssWidth_),
      cssHeight_(other.cssHeight_),
      ratio_(other.ratio_),
      maxSize_(other.maxSize_),
      watch_(std::move(other.watch_)),
      safeAreaCss_(other.safeAreaCss_),
      safeAreaRead_(other.safeAreaRead_) {}

WebCanvas& WebCanvas::operator=(WebCanvas&& other) noexcept {
    if (this != &other) {
        StopWatching();
        if (context_ > 0)
            emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
        selector_ = std::move(other.selector_);
        context_ = std::exchange(other.context_, 0);
        width_ = other.width_;
        height_ = other.height_;
        cssWidth_ = other.cssWidth_;
        cssHeight_ = other.cssHeight_;
        ratio_ = other.ratio_;
        maxSize_ = other.maxSize_;
        watch_ = std::move(other.watch_);
        safeAreaCss_ = other.safeAreaCss_;
        safeAreaRead_ = other.safeAreaRead_;
    }
    return *this;
}

WebCanvas::~WebCanvas() {
    StopWatching();
    if (context_ > 0)
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool WebCanvas::Refresh() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    cssWidth_ = std::max(cssWidth, 1.0);
    cssHeight_ = std::max(cssHeight, 1.0);
    ratio_ = ratio;
    // The largest renderbuffer the context takes bounds a huge window on a dense screen.
    const int width = std::clamp(static_cast<int>(std::lround(cssWidth_ * ratio)), 1, maxSize_);
    const int height = std::clamp(static_cast<int>(std::lround(cssHeight_ * ratio)), 1, maxSize_);
    // The insets change only with the view's shape (a device turned), so they are read again then.
    if (width == width_ && height == height_ && safeAreaRead_) return false;
    ReadSafeArea();
    if (width == width_ && height == height_) return false;
    width_ = width;
    height_ = height;
    emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
    return true;
}

void WebCanvas::ReadSafeArea() {
    tolvane_read_safe_area();
    safeAreaRead_ = true;
    safeAreaCss_ = {
        static_cast<float>(tolvane_safe_area_side(0)), static_cast<float>(tolvane_safe_area_side(1)),
        static_cast<float>(tolvane_safe_area_side(2)), static_cast<float>(tolvane_safe_area_side(3))};
}

Screen::Insets WebCanvas::SafeArea() const {
    const auto drawable = [this](float css) { return static_cast<float>(css * ratio_); };
    return {drawable(safeAreaCss_.left), drawable(safeAreaCss_.top), drawable(safeAreaCss_.right),
            drawable(safeAreaCss_.bottom)};
}

Vec2 WebCanvas::ToDrawable(double cssX, double cssY) const {
    return Vec2{static_cast<float>(cssX * static_cast<double>(width_) / cssWidth_),
                static_cast<float>(cssY * static_cast<double>(height_) / cssHeight_)};
}

std::string WebCanvas::Description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version != nullptr ? version : "WebGL 2";
}

std::string WebCanvas::RendererName() const {
    tolvane_unmasked_renderer();
    std::string name = browser::TakeText();
    if (!name.empty()) return name;
    const auto* masked = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return masked != nullptr ? masked : "";
}

void WebCanvas::WatchContext(std::function<void()> lost, std::function<void()> restored) {
    StopWatching();
    watch_ = std::make_unique<ContextWatch>(ContextWatch{std::move(lost), std::move(restored)});
    // Taking the loss (a true answer prevents the default) is what lets the browser restore it.
    emscripten_set_webglcontextlost_callback(selector_.c_str(), watch_.get(), EM_FALSE,
                                             [](int, const void*, void* data) -> EM_BOOL {
                                                 auto* watch = static_cast<ContextWatch*>(data);
                                                 if (watch->lost) watch->lost();
                                                 return EM_TRUE;
                                             });
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), watch_.get(), EM_FALSE,
                                                 [](int, const void*, void* data) -> EM_BOOL {
                                                     auto* watch = static_cast<ContextWatch*>(data);
                                                     if (watch->restored) watch->restored();
                                                     return EM_TRUE;
                                                 });
}

void WebCanvas::StopWatching() {
    if (!watch_) return;
    emscripten_set_webglcontextlost_callback(selector_.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), nullptr, EM_FALSE, nullptr);
    watch_.reset();
}

}  // namespace platform

#endif
