#include "platform/backend/sdl/sdl_window.hpp"

#include <algorithm>

#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/core/log.hpp"

namespace platform {

SdlWindow::OpenResult SdlWindow::Open(const SdlBackendOptions& options) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->driver_ = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    std::string firstError;
    std::string secondError;
    const bool first = options.preferGles;
    if (window->TryOpen(options, first, firstError) || window->TryOpen(options, !first, secondError)) {
        window->RefreshSize();
        return {std::move(window), {}};
    }
    return {nullptr, "no OpenGL context could be made (" + firstError + "; " + secondError + ")"};
}

bool SdlWindow::TryOpen(const SdlBackendOptions& options, bool gles, std::string& error) {
    Close();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The offscreen driver keeps its first size: a full-screen switch there leaves part black.
    const bool fullScreen = options.fullScreen && driver_ != "offscreen";
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = std::max(options.width, 1);
    const int height = std::max(options.height, 1);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (window_ == nullptr) {
        error = std::string(gles ? "GLES 3.0" : "GL 3.3 core") + " window: " + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string(gles ? "GLES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0) {
        Log::Write(std::string("Window: the swap interval could not be set (") + SDL_GetError() +
                   "); frames are paced by the frame limiter only");
    }
    gles_ = gles;
    fullScreen_ = fullScreen;
    return true;
}

void SdlWindow::Close() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::RefreshSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    width = std::max(width, 1);
    height = std::max(height, 1);
    scaleX_ = windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(height) / static_cast<float>(windowHeight) : 1.0f;
    const bool changed = width != drawableWidth_ || height != drawableHeight_;
    drawableWidth_ = width;
    drawableHeight_ = height;
    return changed;
}

void SdlWindow::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
    if (Offscreen()) {
        Log::Write("Window: full screen is not available on the offscreen driver");
        return;
    }
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Write(std::string("Window: full screen could not be switched: ") + SDL_GetError());
        return;
    }
    fullScreen_ = fullScreen;
    RefreshSize();
}

}  // namespace platform
