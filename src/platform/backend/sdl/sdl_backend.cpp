#include "platform/backend/sdl/sdl_backend.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <future>
#include <optional>

#include "platform/backend/gl/frame_presenter.hpp"
#include "platform/backend/gl/frame_target.hpp"
#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/sdl/font_locator.hpp"
#include "platform/backend/sdl/frame_limiter.hpp"
#include "platform/backend/sdl/screenshot.hpp"
#include "platform/backend/sdl/sdl_audio.hpp"
#include "platform/backend/sdl/sdl_input.hpp"
#include "platform/backend/sdl/sdl_window.hpp"
#include "platform/backend/sdl/text_cache.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/event_system.hpp"

namespace platform {
namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool StartSubsystems() {
    // Offscreen and unfocused windows would otherwise never hear from a controller.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
}

}  // namespace

bool SdlBackend::alive_ = false;

SdlBackend::SdlBackend() = default;

void SdlBackend::StartLibrary() {
    // Balanced by the SDL_Quit of the backend's destructor, or by the process's end.
    if (!StartSubsystems()) SDL_ClearError();
}

SdlBackend::CreateResult SdlBackend::Create(const SdlBackendOptions& options) {
    if (alive_) return {nullptr, "a window is open already; only one can be"};
    // No other thread of ours may run while SDL starts for the first time (see StartLibrary).
    if (!StartSubsystems()) {
        const std::string error = std::string("SDL could not start: ") + SDL_GetError();
        SDL_Quit();
        return {nullptr, error};
    }
    // fontconfig reads its whole configuration first; it does so on a private one, beside the
    // window's and GL's start.
    std::future<std::optional<FontFile>> fontLookup;
    if (options.fontFile.empty()) fontLookup = std::async(std::launch::async, &FontLocator::FindDefault);
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    alive_ = true;  // from here on the backend's destructor shuts SDL down

    auto opened = SdlWindow::Open(options);
    if (!opened.window) return {nullptr, opened.error};
    backend->window_ = std::move(opened.window);
    SdlWindow& window = *backend->window_;

    backend->gl_ = std::make_unique<GlApi>();
    std::string error;
    if (!backend->gl_->Load(window.Gles(), &SDL_GL_GetProcAddress, error)) return {nullptr, error};
    const auto* version = reinterpret_cast<const char*>(backend->gl_->GetString(GL_VERSION));
    window.SetDescription(std::string(window.Gles() ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " (" +
                          (version != nullptr ? version : "unknown") + ")");

    FontFile font{options.fontFile, options.fontFaceIndex};
    if (font.path.empty()) {
        const auto found = fontLookup.get();
        if (!found)
            return {nullptr, "no font with Chinese characters was found (install fonts-wqy-microhei)"};
        font = *found;
    }
    if (TTF_Init() != 0) return {nullptr, std::string("SDL_ttf could not start: ") + TTF_GetError()};
    backend->texts_ = TextCache::Create(*backend->gl_, font, error);
    if (!backend->texts_) return {nullptr, error};
    PresenterOptions drawing;
    drawing.timePasses = options.timePasses;
    drawing.keepStillShadows = options.keepStillShadows;
    drawing.mergeMeshes = options.mergeMeshes;
    drawing.keepViews = options.keepViews;
    SdlBackend* self = backend.get();
    backend->presenter_ = FramePresenter::Create(
        *backend->gl_, *backend->texts_, [self](std::string_view name) { return self->FindPicture(name); },
        drawing, error);
    if (!backend->presenter_) return {nullptr, error};
    backend->ChooseQuality();
    backend->timePasses_ = options.timePasses;
    backend->frameLimit_ = options.frameLimit;

    backend->input_ = std::make_unique<SdlInput>();
    FrameClock* clock = options.clock;
    if (clock == nullptr) {
        backend->ownClock_ = std::make_unique<SteadyFrameClock>();
        clock = backend->ownClock_.get();
    }
    backend->limiter_ = std::make_unique<FrameLimiter>(*clock);
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) backend->dpi_ = dpi;

    // Last: nothing else here may start or stop an SDL subsystem while the sound's one starts.
    if (options.audio) {
        backend->audioOpening_ = std::async(std::launch::async, [] {
            AudioOpening opening;
            opening.audio = SdlAudio::OpenDevice(opening.error);
            return opening;
        });
    }

    Log::Write("Window: " + std::string(window.VideoDriver()) + " video, " + window.Description() + ", " +
               std::to_string(window.DrawableWidth()) + "x" + std::to_string(window.DrawableHeight()) +
               " pixels, font " + font.path +
               (window.Offscreen() ? "; no display: frames are drawn offscreen and nothing is shown" : ""));
    return {std::move(backend), {}};
}

void SdlBackend::ChooseQuality() {
    const auto* renderer = reinterpret_cast<const char*>(gl_->GetString(GL_RENDERER));
    const std::string_view name = renderer != nullptr ? renderer : "";
    kind_ = DetectRendererKind(name);
    presenter_->SetAllowance(AllowanceFor(kind_));
    Log::Write(DescribeQuality(name, kind_, presenter_->Allowance()));
}

SdlBackend::~SdlBackend() {
    // GL objects go while their context lives, then the context, then SDL itself.
    presenter_.reset();
    texts_.reset();
    // A device still opening is waited for and closed here; none is opened just to be closed.
    if (audioOpening_.valid()) audioOpening_.get();
    audio_.reset();
    input_.reset();
    gl_.reset();
    window_.reset();
    if (TTF_WasInit() != 0) TTF_Quit();
    SDL_Quit();
    alive_ = false;
}

std::string_view SdlBackend::VideoDriver() const {
    return window_->VideoDriver();
}
std::string_view SdlBackend::GlDescription() const {
    return window_->Description();
}
bool SdlBackend::IsGles() const {
    return window_->Gles();
}
const RenderAllowance& SdlBackend::Allowance() const {
    return presenter_->Allowance();
}
void SdlBackend::SetAllowance(const RenderAllowance& allowance) {
    presenter_->SetAllowance(allowance);
}
void SdlBackend::SetKeepViews(bool on) {
    presenter_->SetKeepViews(on);
}
const FrameStats& SdlBackend::LastFrameStats() const {
    return presenter_->LastFrameStats();
}
void SdlBackend::SetFullScreen(bool fullScreen) {
    window_->SetFullScreen(fullScreen);
}
bool SdlBackend::FullScreen() const {
    return window_->FullScreen();
}
int SdlBackend::DrawableWidth() const {
    return window_->DrawableWidth();
}
int SdlBackend::DrawableHeight() const {
    return window_->DrawableHeight();
}
float SdlBackend::NextFrameTime() const {
    return static_cast<float>(limiter_->LastFrameSeconds());
}
SdlAudio* SdlBackend::Audio(bool wait) const {
    if (audioOpening_.valid() &&
        (wait || audioOpening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        AudioOpening opening = audioOpening_.get();
        audio_ = opening.audio ? std::move(opening.audio) : SdlAudio::OpenDummy(opening.error);
    }
    return audio_.get();
}
bool SdlBackend::HasAudioDevice() const {
    const SdlAudio* audio = Audio(true);
    return audio != nullptr && audio->HasDevice();
}
std::string_view SdlBackend::AudioDriver() const {
    const SdlAudio* audio = Audio(true);
    return audio != nullptr ? audio->Driver() : std::string_view{};
}
const std::vector<std::string>& SdlBackend::ControllerNames() const {
    return input_->ControllerNames();
}
void SdlBackend::Vibrate(float seconds) {
    input_->Rumble(seconds);
}

void SdlBackend::RegisterPicture(std::string name, std::shared_ptr<Texture> texture) {
    pictures_.insert_or_assign(std::move(name), std::move(texture));
}

void SdlBackend::SetPictureSource(std::function<std::shared_ptr<Texture>(std::string_view)> source) {
    pictureSource_ = std::move(source);
    sourcedPictures_.clear();
}

std::shared_ptr<Texture> SdlBackend::FindPicture(std::string_view name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    if (auto it = sourcedPictures_.find(name); it != sourcedPictures_.end()) return it->second;
    if (!pictureSource_) return nullptr;
    std::shared_ptr<Texture> found = pictureSource_(name);
    sourcedPictures_.emplace(std::string(name), found);
    return found;
}

void SdlBackend::RequestScreenshot(const std::string& path) {
    screenshotPath_ = path;
}

std::optional<FramePixels> SdlBackend::TakeScreenshotPixels() {
    return std::exchange(screenshotPixels_, std::nullopt);
}

// --- The frame

void SdlBackend::PollInput(Engine& engine) {
    SdlWindow& window = *window_;
    const Vec2 scale{window.PixelScaleX(), window.PixelScaleY()};
    const Vec2 drawable{static_cast<float>(window.DrawableWidth()),
                        static_cast<float>(window.DrawableHeight())};
    const SdlInput::WindowEvents events = input_->Poll(engine.GetInput(), scale, drawable);
    Services& services = engine.GetServices();
    if (events.quit) {
        quitRequested_ = true;
        if (services.device) services.device->Quit();
    }
    if (events.resized) window.RefreshSize();
    if (events.minimized && *events.minimized != engine.ApplicationPaused()) {
        engine.SetApplicationPaused(*events.minimized);
    }
    if (events.lowMemory && services.device) services.device->RaiseLowMemory();
    // The window's pixels were lost or uncovered: the next frame is shown even if unchanged.
    if (events.exposed || events.resized) repaint_ = true;
    if (!assetsRootSet_) {
        if (services.resources) texts_->SetAssetsRoot(services.resources->Root());
        assetsRootSet_ = true;
    }

    ApplyDrawableSize(engine, window.DrawableWidth(), window.DrawableHeight(), dpi_);
    if (EventSystem* events = EventSystem::Current(engine)) events->pointerPosition = input_->Hover();
}

void SdlBackend::RenderCamera(Engine& engine, Camera& camera) {
    presenter_->RenderCamera(engine, camera, window_->DrawableWidth(), window_->DrawableHeight());
}

void SdlBackend::RenderUi(Engine& engine) {
    presenter_->RenderUi(engine, window_->DrawableWidth(), window_->DrawableHeight(),
                         input_->SteeringByKeys(), repaint_ || screenshotPath_.has_value());
}

void SdlBackend::Present(Engine& engine) {
    const bool drawn = presenter_->FinishDrawing(engine, window_->DrawableWidth(), window_->DrawableHeight());
    if (timePasses_) gl_->Finish();
    const auto started = std::chrono::steady_clock::now();
    FrameStats& stats = presenter_->Stats();
    frame_ = engine.GetTime().FrameCount();
    if (SdlAudio* audio = Audio(false)) {
        audio->Sync(engine);
        stats.channelsPlaying = audio->ChannelsPlaying();
    }
    // A screenshot waiting made the frame drawn.
    if (screenshotPath_ && drawn) {
        FramePixels pixels = ReadFrame(*gl_, window_->DrawableWidth(), window_->DrawableHeight());
        if (!screenshotPath_->empty()) WritePng(*screenshotPath_, pixels);
        screenshotPixels_ = std::move(pixels);
        screenshotPath_.reset();
    }
    if (drawn) {
        // The offscreen driver's surface is only flushed by a finish.
        if (window_->Offscreen()) gl_->Finish();
        window_->Swap();
        repaint_ = false;
    }
    if (timePasses_) stats.presentMs = MillisecondsSince(started);
    presenter_->EndFrame(frame_);
    limiter_->EndFrame(frameLimit_ ? engine.GetTime().TargetFrameRate() : 0);
}

void SdlBackend::ReleaseUnusedResources() {
    presenter_->ReleaseUnused(frame_);
    if (SdlAudio* audio = Audio(false)) audio->Release(true);
    sourcedPictures_.clear();
}

}  // namespace platform
