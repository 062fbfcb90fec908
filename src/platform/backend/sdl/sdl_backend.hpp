#pragma once

// The window backend: an SDL2 window with an OpenGL 3.3 core (or OpenGL ES 3.0) renderer, SDL_ttf
// text, SDL_mixer sound and SDL game controllers. It draws what the engine's models hold and feeds
// input the way the headless backend does, so the game behaves the same on both.
//
// How the program uses it:
//
//     platform::SdlBackendOptions options;          // window size, full screen, font, vsync, ...
//     auto created = platform::SdlBackend::Create(options);
//     if (!created.backend) { report created.error; offer the headless run; }
//     platform::SdlBackend& window = *created.backend;
//     std::printf("video: %s\n", std::string(window.VideoDriver()).c_str());  // "offscreen" = no display
//     engine.SetBackend(&window);
//     desktopDevice.SetVibrateHook([&window] { window.Vibrate(); });
//     while (!window.QuitRequested() && !device.QuitRequested()) engine.Step(window.NextFrameTime());
//     engine.SetBackend(nullptr);                    // before the backend goes
//
// Present() waits so frames keep to engine.GetTime().TargetFrameRate() (0 or less: unlimited);
// NextFrameTime() is the measured time of the frame just shown, the value to step the engine by.
// Each frame the backend sets the engine's Screen to the drawable's size and every camera's aspect.
// The cameras draw with RenderSettings::antiAliasing samples a pixel (the UI over them without) and
// soft shadows as RenderSettings::softShadows asks, each within what the renderer's kind affords
// (RenderAllowance: a software GL gets neither).
// UI images find their picture by name: RegisterPicture, or a SetPictureSource lookup. Scripts
// queue their input on the engine (Engine::GetScriptedInput), as with every backend, and ask for
// pictures with RequestScreenshot; LastFrameStats() tells what the last frame drew.
//
// Without a display SDL silently falls back to its "offscreen" driver (EGL): VideoDriver() says
// so. Without a sound card sound goes to SDL's "dummy" driver (one log line; HasAudioDevice() is
// false then). Only one SdlBackend may exist at a time (SDL is process-wide).
//
// Nothing here includes SDL or GL headers: the game's code may include this file.

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/gl/frame_pixels.hpp"
#include "platform/backend/gl/frame_stats.hpp"
#include "platform/backend/gl/render_quality.hpp"
#include "platform/core/backend.hpp"
#include "platform/input/input.hpp"
#include "platform/math/math.hpp"

namespace platform {

class FrameClock;
class FrameLimiter;
class GlApi;
class FramePresenter;
class SdlAudio;
class SdlInput;
class SdlWindow;
class TextCache;
class Texture;

struct SdlBackendOptions {
    std::string title = "Tolvane";
    int width = 1280;  // window size in screen coordinates
    int height = 720;
    bool fullScreen = false;  // desktop-sized full screen
    bool resizable = true;
    bool hidden = false;  // no window on the desktop (tests, recordings)
    bool vsync = false;   // a refused swap interval (Xvfb) is logged, not fatal
    // The UI's font. Empty: fontconfig finds "WenQuanYi Micro Hei" or any font covering Chinese.
    // A file given here that cannot be opened is a start-up error.
    std::string fontFile;
    int fontFaceIndex = 0;  // face inside a collection (.ttc)
    // Ask for OpenGL ES 3.0 first (and desktop GL 3.3 core if that fails); the default is the other way.
    bool preferGles = false;
    bool audio = true;  // false: no sound at all (no mixer is opened)
    // Where the frame limiter reads the time and sleeps; null: the steady clock. Not owned.
    FrameClock* clock = nullptr;
    // Each pass waits for the GL to finish so FrameStats can say what it took (benchmarks only:
    // it stops the CPU and the GL from working side by side).
    bool timePasses = false;
    // Off: every shadow caster is drawn every frame, none kept from the frame before (for comparing).
    bool keepStillShadows = true;
    // Off: no meshes are merged into one draw call (for comparing).
    bool mergeMeshes = true;
    // Off: a view that did not change is drawn again anyway, not shown from the frame before (for
    // measuring what drawing it costs).
    bool keepViews = true;
    // Off: Present() never waits for the target frame rate (for measuring).
    bool frameLimit = true;
};

class SdlBackend final : public Backend {
  public:
    struct CreateResult {
        std::unique_ptr<SdlBackend> backend;  // null on failure
        std::string error;                    // why, for the player and the log
    };
    // Opens the window, the GL context, the font and the sound. Never throws.
    static CreateResult Create(const SdlBackendOptions& options = {});

    // Starts SDL's video, events and controllers ahead of Create. A window program calls it first,
    // before any thread of its own runs: with no session bus, SDL's D-Bus start forks a helper that
    // allocates before it runs the helper, and a lock another thread held at that moment (the
    // allocator's, under a sanitizer) is never released in the child, so both wait forever. Create
    // starts SDL too (a second start only counts up); a failure here is left for it to report.
    static void StartLibrary();

    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;
    ~SdlBackend() override;

    // --- The window
    // The window's close button (or the system) asked the game to end.
    bool QuitRequested() const { return quitRequested_; }
    // SDL's video driver in use: "x11", "wayland", "offscreen", ...
    std::string_view VideoDriver() const;
    // "OpenGL 3.3 core" or "OpenGL ES 3.0", with the driver's version string.
    std::string_view GlDescription() const;
    bool IsGles() const;
    // Software (llvmpipe, softpipe...) or hardware, from GL_RENDERER; and what it grants of the
    // game's quality request, chosen by the kind. Benchmarks and tests may grant otherwise.
    RendererKind Kind() const { return kind_; }
    const RenderAllowance& Allowance() const;
    // Off: a view that did not change is drawn again (SdlBackendOptions::keepViews).
    void SetKeepViews(bool on);
    void SetAllowance(const RenderAllowance& allowance);
    void SetFullScreen(bool fullScreen);
    bool FullScreen() const;
    // The drawable's size in pixels (what the engine's Screen holds).
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Seconds the last frame took, from present to present: the frame time to step the engine by.
    float NextFrameTime() const;

    // --- Pictures for UI images (Image::picture). A name not found draws a plain rectangle.
    void RegisterPicture(std::string name, std::shared_ptr<Texture> texture);
    // Asked for names not registered; its answer is remembered until ReleaseUnusedResources.
    void SetPictureSource(std::function<std::shared_ptr<Texture>(std::string_view name)> source);

    // --- Screenshots: the next presented frame is written as a PNG (empty path: kept only).
    void RequestScreenshot(const std::string& path) override;
    // The pixels of the last frame a screenshot was taken of, once; empty when none is waiting.
    std::optional<FramePixels> TakeScreenshotPixels();

    // --- Controllers
    // A short rumble on every connected controller that can; nothing without one.
    void Vibrate(float seconds = 0.25f);
    // Names of the controllers as the engine's input lists them (empty entries: unplugged ones).
    const std::vector<std::string>& ControllerNames() const;

    // --- Sound
    bool HasAudioDevice() const;  // false: no sound at all, or the silent "dummy" driver
    std::string_view AudioDriver() const;

    const FrameStats& LastFrameStats() const;

    // Backend
    void PollInput(Engine& engine) override;
    void RenderCamera(Engine& engine, Camera& camera) override;
    void RenderUi(Engine& engine) override;
    void Present(Engine& engine) override;
    void ReleaseUnusedResources() override;

  private:
    SdlBackend();
    std::shared_ptr<Texture> FindPicture(std::string_view name);
    // The sound device once it is open; with `wait`, waits for it to open (or to fail).
    SdlAudio* Audio(bool wait) const;
    void ChooseQuality();

    static bool alive_;  // SDL is process-wide: one backend at a time

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlApi> gl_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<FramePresenter> presenter_;  // what is drawn, and whether
    // The sound device opens on a thread of its own (finding out that a machine has no sound card
    // took a tenth of a second); the main thread takes it over once it is open, and until then
    // plays nothing. Queries about it wait for it: they are not a change a caller sees.
    struct AudioOpening {
        std::unique_ptr<SdlAudio> audio;
        std::string error;  // why there is none
    };
    mutable std::future<AudioOpening> audioOpening_;
    mutable std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<FrameClock> ownClock_;
    std::unique_ptr<FrameLimiter> limiter_;

    std::map<std::string, std::shared_ptr<Texture>, std::less<>> pictures_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> sourcedPictures_;
    std::function<std::shared_ptr<Texture>(std::string_view)> pictureSource_;

    std::optional<std::string> screenshotPath_;
    std::optional<FramePixels> screenshotPixels_;
    RendererKind kind_ = RendererKind::Hardware;
    bool quitRequested_ = false;
    bool assetsRootSet_ = false;
    bool timePasses_ = false;
    bool repaint_ = true;  // the window needs a frame shown (the first, or after an expose)
    bool frameLimit_ = true;
    float dpi_ = 96.0f;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
