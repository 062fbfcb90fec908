#if defined(__EMSCRIPTEN__)

#include "platform/backend/web/web_backend.hpp"

#include "platform/backend/gl/frame_presenter.hpp"
#include "platform/backend/gl/frame_target.hpp"
#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/render_quality.hpp"
#include "platform/backend/gl/text_images.hpp"
#include "platform/backend/web/web_audio.hpp"
#include "platform/backend/web/web_canvas.hpp"
#include "platform/backend/web/web_input.hpp"
#include "platform/backend/web/web_text.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/event_system.hpp"

namespace platform {
namespace {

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

WebBackend::WebBackend() = default;

WebBackend::CreateResult WebBackend::Create(const WebBackendOptions& options) {
    std::unique_ptr<WebBackend> backend(new WebBackend());
    std::string error;
    backend->canvas_ = std::make_unique<WebCanvas>(WebCanvas::Open(options.canvasSelector, error));
    if (!error.empty()) return {nullptr, error};

    backend->gl_ = std::make_unique<GlApi>();
    if (!backend->gl_->Load(true, &WebGlProc, error)) return {nullptr, error};
    if (!backend->MakeDrawing(error)) return {nullptr, error};
    const std::string renderer = backend->canvas_->RendererName();
    Log::Write(DescribeQuality(renderer, DetectRendererKind(renderer), backend->presenter_->Allowance()));
    WebBackend* self = backend.get();
    backend->finishFrames_ = options.finishFrames;
    if (options.audio) backend->audio_ = WebAudio::Open();

    backend->input_ = std::make_unique<WebInput>(*backend->canvas_);
    backend->input_->SetVisibilityHandler([self](bool hidden) { self->Visibility(hidden); });
    backend->input_->SetUnloadHandler([self] { self->Visibility(true); });
    backend->canvas_->WatchContext([self] { self->OnContextLost(); }, [self] { self->OnContextRestored(); });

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
    presenter_.reset();
    texts_.reset();
    gl_.reset();
    canvas_.reset();
}

bool WebBackend::MakeDrawing(std::string& error) {
    // The renderers give their GL objects back before the text textures they draw.
    presenter_.reset();
    texts_.reset();
    texts_ = WebTextCache::Create(*gl_, error);
    if (!texts_) return false;
    PresenterOptions drawing;
    // The canvas has no alpha channel (the page must not show through): its buffer is RGB8.
    drawing.colorFormat = GL_RGB8;
    drawing.bufferNotKept = true;  // the canvas is made without preserveDrawingBuffer
    presenter_ = FramePresenter::Create(
        *gl_, *texts_, [this](std::string_view name) { return FindPicture(name); }, drawing, error);
    if (!presenter_) return false;
    presenter_->SetAllowance(AllowanceFor(DetectRendererKind(canvas_->RendererName())));
    repaint_ = true;
    return true;
}

std::uint64_t WebBackend::FramesDrawn() const {
    return presenter_ ? presenter_->FramesDrawn() : 0;
}
std::uint64_t WebBackend::FramesNotDrawn() const {
    return presenter_ ? presenter_->FramesNotDrawn() : 0;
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

void WebBackend::OnContextLost() {
    if (contextLost_) return;
    contextLost_ = true;
    // Nothing is drawn until it is back: the page keeps its last picture, and a match waits.
    pausedForContext_ = engine_ != nullptr && !engine_->ApplicationPaused();
    Log::Write("WebGL context lost: the game waits for it to come back");
    if (pausedForContext_) engine_->SetApplicationPaused(true);
}

void WebBackend::OnContextRestored() {
    if (!contextLost_) return;
    // Every GL object went with the old context: the renderers, their caches and targets, the
    // shadow maps and the text textures are all made again.
    std::string error;
    if (!MakeDrawing(error)) {
        Log::Write("WebGL context restored, but the drawing could not be made again: " + error);
        return;
    }
    contextLost_ = false;
    Log::Write("WebGL context restored: everything drawn is made again");
    if (pausedForContext_ && engine_ != nullptr) engine_->SetApplicationPaused(false);
    pausedForContext_ = false;
}

void WebBackend::PollInput(Engine& engine) {
    engine_ = &engine;
    // A resized canvas has lost its picture: the frame is drawn whatever changed.
    if (canvas_->Refresh()) repaint_ = true;
    input_->Poll(engine.GetInput());

    ApplyDrawableSize(engine, canvas_->DrawableWidth(), canvas_->DrawableHeight(),
                      kCssDpi * static_cast<float>(canvas_->PixelRatio()));
    Screen screen = engine.GetScreen();
    screen.safeArea = canvas_->SafeArea();
    engine.SetScreen(screen);
    if (EventSystem* events = EventSystem::Current(engine)) events->pointerPosition = input_->Hover();
}

void WebBackend::RenderCamera(Engine& engine, Camera& camera) {
    if (contextLost_) return;
    presenter_->RenderCamera(engine, camera, canvas_->DrawableWidth(), canvas_->DrawableHeight());
}

void WebBackend::RenderUi(Engine& engine) {
    if (contextLost_) return;
    presenter_->RenderUi(engine, canvas_->DrawableWidth(), canvas_->DrawableHeight(),
                         input_->SteeringByKeys(), repaint_);
}

void WebBackend::Present(Engine& engine) {
    if (contextLost_) {
        if (audio_) audio_->Sync(engine);
        return;
    }
    // A frame that draws nothing leaves the page showing the last one.
    const bool drawn = presenter_->FinishDrawing(engine, canvas_->DrawableWidth(), canvas_->DrawableHeight());
    frame_ = engine.GetTime().FrameCount();
    if (audio_) audio_->Sync(engine);
    // The browser shows the picture when the frame callback returns; a measured frame waits here.
    if (finishFrames_ && drawn) FinishGl();
    if (drawn) repaint_ = false;
    presenter_->EndFrame(frame_);
}

void WebBackend::ReleaseUnusedResources() {
    if (contextLost_) return;
    presenter_->ReleaseUnused(frame_);
    if (audio_) audio_->Release(true);
    sourcedPictures_.clear();
}

}  // namespace platform

#endif
