#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct SdlBackendOptions;

// The SDL window and its GL context: desktop GL 3.3 core, or GLES 3.0 when that is all the driver
// offers (or when asked for first). Needs SDL's video subsystem; internal to the window backend.
class SdlWindow {
  public:
    struct OpenResult {
        std::unique_ptr<SdlWindow> window;
        std::string error;
    };
    static OpenResult Open(const SdlBackendOptions& options);

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    SDL_Window* Handle() const { return window_; }
    bool Gles() const { return gles_; }
    std::string_view VideoDriver() const { return driver_; }
    // The offscreen driver never shows anything and needs a glFinish per frame to flush.
    bool Offscreen() const { return driver_ == "offscreen"; }
    const std::string& Description() const { return description_; }
    void SetDescription(std::string text) { description_ = std::move(text); }

    // Re-reads the drawable size; true when it changed.
    bool RefreshSize();
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    // Drawable pixels per window coordinate (above 1 on high-density screens).
    float PixelScaleX() const { return scaleX_; }
    float PixelScaleY() const { return scaleY_; }

    void SetFullScreen(bool fullScreen);
    bool FullScreen() const { return fullScreen_; }
    void Swap() { SDL_GL_SwapWindow(window_); }

  private:
    SdlWindow() = default;
    bool TryOpen(const SdlBackendOptions& options, bool gles, std::string& error);
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    bool fullScreen_ = false;
    std::string driver_;
    std::string description_;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
};

}  // namespace platform
