#if defined(__EMSCRIPTEN__)

#include "platform/backend/web/web_backend.hpp"

#include "platform/backend/gl/frame_stats.hpp"
#include "platform/backend/gl/frame_target.hpp"
#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/gpu_resource_cache.hpp"
#include "platform/backend/gl/render_quality.hpp"
#include "platform/backend/gl/scene_renderer.hpp"
#include "platform/backend/gl/text_images.hpp"
#include "platform/backend/gl/ui_renderer.hpp"
#include "platform/backend/web/web_audio.hpp"
#include "platform/backend/web/web_canvas.hpp"
#include "platform/backend/web/web_input.hpp"
#include "platform/backend/web/web_text.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/event_system.hpp"

namespace platform {
namespace {

// Caches are swept of models that are gone this often (frames).
constexpr std::uint64_t kSweepInterval = 60;
constexpr float kCssDpi = 96.0f;

// The WebGL 2 library links every ES 3.0 function in, so the renderer's loader is given them by
// name from their addresses.
void* WebGlProc(const char* name) {
    const std::string_view wanted = name;
#define TOLVANE_GL_TAKE(member, function) \
    if (wanted == #function) return reinterpret_cast<void*>(&::function);
    TOLVANE_GL_FUNCTIONS(TOLVANE_GL_TAKE)
#undef TOLVANE_GL_TAKE
    return nullptr;
}

}  // namespace

WebBackend::WebBackend()
    : scripted_(std::make_unique<ScriptedInput>()), stats_(std::make_unique<FrameStats>()) {}

WebBackend::CreateResult WebBackend::Create(const WebBackendOptions& options) {
    std::unique_ptr<WebBackend> backend(new WebBackend());
    std::string error;
    backend->canvas_ = std::make_unique<WebCanvas>(WebCanvas::Open(options.canvasSelector, error));
    if (!error.empty()) return {nullptr, error};

    backend->gl_ = std::make_unique<GlApi>();
    if (!backend->gl_->Load(true, &WebGlProc, error)) return {nullptr, error};
    backend->cache_ = std::make_unique<GpuResourceCache>(*backend->gl_);
    backend->texts_ = WebTextCache::Create(*backend->gl_, error);
    if (!backend->texts_) return {nullptr, error};
    backend->scene_ = SceneRenderer::Create(*backend->gl_, *backend->cache_, error);
    if (!backend->scene_) return {nullptr, error};
    // The canvas has no alpha channel (the page must not show through): its buffer is RGB8.
    backend->frameTarget_ = std::make_unique<FrameTarget>(*backend->gl_, GL_RGB8);
    const std::string renderer = backend->canvas_->RendererName();
    const RendererKind kind = DetectRendererKind(renderer);
    backend->frameTarget_->SetAllowance(AllowanceFor(kind));
    Log::Write(DescribeQuality(renderer, kind, backend->frameTarget_->Allowance()));
    WebBackend* self = backend.get();
    backend->ui_ = UiRenderer::Create(
        *backend->gl_, *backend->cache_, *backend->texts_,
        [self](std::string_view name) { return self->FindPicture(name); }, error);
    if (!backend->ui_) return {nullptr, error};
    backend->finishFrames_ = options.finishFrames;
    if (options.audio) backend->audio_ = WebAudio::Open();

    backend->input_ = std::make_unique<WebInput>(*backend->canvas_);
    backend->input_->SetVisibilityHandler([self](bool hidden) { self->Visibility(hidden); });
    backend->input_->SetUnloadHandler([self] { self->Visibility(true); });

    const WebCanvas& canvas = *backend->canvas_;
    Log::Write("Window: browser canvas " + canvas.Selector() + ", " + canvas.Description() + ", " +
               std::to_string(canvas.DrawableWidth()) + "x" + std::to_string(canvas.DrawableHeight()) +
               " pixels at ratio " + std::to_string(canvas.PixelRatio()));
    return {std::move(backend), {}};
}

WebBackend::~WebBackend() {
    // GL objects go while their context lives, then the context.
    input_.reset();
    audio_.reset();
    ui_.reset();
    frameTarget_.reset();
    scene_.reset();
    texts_.reset();
    cache_.reset();
    gl_.reset();
    canvas_.reset();
}

std::string WebBackend::Description() const {
    return canvas_->Description();
}
int WebBackend::DrawableWidth() const {
    return canvas_->DrawableWidth();
}
int WebBackend::DrawableHeight() const {
    return canvas_->DrawableHeight();
}
double WebBackend::PixelRatio() const {
    return canvas_->PixelRatio();
}
void WebBackend::FinishGl() {
    // A browser may return from finish() before the GPU has drawn; reading a pixel back cannot.
    std::uint8_t pixel[4] = {};
    gl_->BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_->ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}
const std::vector<std::string>& WebBackend::ControllerNames() const {
    return input_->ControllerNames();
}
void WebBackend::SetLeaveHandler(std::function<void()> handler) {
    onLeave_ = std::move(handler);
}

void WebBackend::SetPictureSource(std::function<std::shared_ptr<Texture>(std::string_view)> source) {
    pictureSource_ = std::move(source);
    sourcedPictures_.clear();
}

std::shared_ptr<Texture> WebBackend::FindPicture(std::string_view name) {
    if (auto it = sourcedPictures_.find(name); it != sourcedPictures_.end()) return it->second;
    if (!pictureSource_) return nullptr;
    std::shared_ptr<Texture> found = pictureSource_(name);
    sourcedPictures_.emplace(std::string(name), found);
    return found;
}

// --- Scripted input

void WebBackend::PressKey(Key key) {
    scripted_->PressKey(key);
}
void WebBackend::HoldKey(Key key) {
    scripted_->HoldKey(key);
}
void WebBackend::ReleaseKey(Key key) {
    scripted_->ReleaseKey(key);
}
void WebBackend::SetHorizontalAxis(float value) {
    scripted_->PushHorizontalAxis(value);
}
void WebBackend::PointerPress(const Vec2& drawablePixels, int pointerId) {
    scripted_->PointerPress(drawablePixels, pointerId);
}
void WebBackend::ConnectGamepad(std::string name) {
    input_->AttachVirtual(name.empty() ? "Gamepad" : name);
}
void WebBackend::DisconnectGamepad() {
    input_->DetachLastVirtual();
}
void WebBackend::RequestScreenshot(const std::string& path) {
    Log::Write("Screenshot skipped in the browser: " + path);
}

// --- The frame

void WebBackend::Visibility(bool hidden) {
    if (engine_ != nullptr && engine_->ApplicationPaused() != hidden) {
        Log::Write(hidden ? "Page hidden: the game goes to the background"
                          : "Page shown: the game comes back");
        engine_->SetApplicationPaused(hidden);
    }
    if (hidden && onLeave_) onLeave_();
}

void WebBackend::PollInput(Engine& engine) {
    engine_ = &engine;
    canvas_->Refresh();
    input_->Poll(engine.GetInput());
    scripted_->ApplyTo(engine.GetInput());

    ApplyDrawableSize(engine, canvas_->DrawableWidth(), canvas_->DrawableHeight(),
                      kCssDpi * static_cast<float>(canvas_->PixelRatio()));
    if (EventSystem* events = EventSystem::Current(engine)) events->pointerPosition = input_->Hover();
}

void WebBackend::BeginFrame(Engine& engine, const Camera* camera) {
    frameTarget_->Begin(engine, camera, canvas_->DrawableWidth(), canvas_->DrawableHeight());
}

void WebBackend::RenderCamera(Engine& engine, Camera& camera) {
    BeginFrame(engine, &camera);
    const GrantedQuality granted(engine.GetRenderSettings(), frameTarget_->Allowance());
    scene_->Render(engine, camera, canvas_->DrawableWidth(), canvas_->DrawableHeight(),
                   frameTarget_->CameraTarget(), *stats_, frameTarget_->Kept(engine, camera));
    frameTarget_->SetViewStill(engine.Cameras().size() == 1 && scene_->LastViewUnchanged());
    ++stats_->cameras;
    stats_->samples = frameTarget_->Samples();
}

void WebBackend::RenderUi(Engine& engine) {
    BeginFrame(engine, nullptr);
    const bool uiChanged =
        ui_->Prepare(engine, canvas_->DrawableWidth(), canvas_->DrawableHeight(), input_->SteeringByKeys());
    // The 3D shown again and the UI as it was: a frame that draws nothing leaves the page showing
    // the last one.
    if (stats_->cameras == 1 && stats_->scenesKept == 1 && !uiChanged) {
        shownAgain_ = true;
        return;
    }
    frameTarget_->Resolve();
    ui_->Draw(canvas_->DrawableWidth(), canvas_->DrawableHeight(), *stats_);
}

void WebBackend::Present(Engine& engine) {
    if (!shownAgain_) {
        BeginFrame(engine, nullptr);
        frameTarget_->Resolve();
    }
    shownAgain_ = false;
    frame_ = engine.GetTime().FrameCount();
    if (audio_) audio_->Sync(engine);
    // The browser shows the picture when the frame callback returns; a measured frame waits here.
    if (finishFrames_) FinishGl();
    frameTarget_->End();
    if (frame_ % kSweepInterval == 0) {
        cache_->Release(frame_, false);
        texts_->Evict(frame_, false);
    }
    *stats_ = FrameStats{};
}

void WebBackend::ReleaseUnusedResources() {
    cache_->Release(frame_ + 2, true);
    texts_->Evict(frame_, true);
    if (audio_) audio_->Release(true);
    sourcedPictures_.clear();
}

}  // namespace platform

#endif
