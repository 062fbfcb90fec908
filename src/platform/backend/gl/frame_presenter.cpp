/*
 * Runs each frame as a fixed sequence over one set of statistics: RenderCamera per camera,
 * RenderUi, FinishDrawing, then EndFrame. The camera pass counts in stats_ whether its 3D was
 * kept, RenderUi reads those counts to decide whether to draw at all, and notDrawn_ carries that
 * decision to the last two calls. EndFrame must close every frame, drawn or not, since it resets
 * the flag, the statistics and the frame target for the next one.
 */
#include "platform/backend/gl/frame_presenter.hpp"

#include <chrono>

#include "platform/backend/gl/frame_target.hpp"
#include "platform/backend/gl/gpu_resource_cache.hpp"
#include "platform/backend/gl/scene_renderer.hpp"
#include "platform/backend/gl/text_images.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

namespace platform {
namespace {

// Caches are swept of models that are gone this often (frames).
constexpr std::uint64_t kSweepInterval = 60;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

FramePresenter::FramePresenter(const GlApi& gl, TextImages& texts, const PresenterOptions& options)
    : gl_(gl), texts_(texts), options_(options) {}

std::unique_ptr<FramePresenter> FramePresenter::Create(const GlApi& gl, TextImages& texts,
                                                       UiRenderer::PictureLookup pictures,
                                                       const PresenterOptions& options, std::string& error) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<FramePresenter> presenter(new FramePresenter(gl, texts, options));
    presenter->cache_ = std::make_unique<GpuResourceCache>(gl);
    presenter->scene_ = SceneRenderer::Create(gl, *presenter->cache_, error);
    // Returning here destroys a half-built presenter; the destructor copes, as resetting an empty
    // pointer does nothing.
    if (!presenter->scene_) return nullptr;
    presenter->scene_->SetTimePasses(options.timePasses);
    presenter->scene_->SetKeepStillShadows(options.keepStillShadows);
    presenter->scene_->SetMergeMeshes(options.mergeMeshes);
    presenter->frameTarget_ = std::make_unique<FrameTarget>(gl, options.colorFormat, options.bufferNotKept);
    presenter->ui_ = UiRenderer::Create(gl, *presenter->cache_, texts, std::move(pictures), error);
    if (!presenter->ui_) return nullptr;
    return presenter;
}

FramePresenter::~FramePresenter() {
    // The renderers give their GL objects back before the cache they draw from.
    ui_.reset();
    frameTarget_.reset();
    scene_.reset();
    cache_.reset();
}

void FramePresenter::SetAllowance(const RenderAllowance& allowance) {
    frameTarget_->SetAllowance(allowance);
}
const RenderAllowance& FramePresenter::Allowance() const {
    return frameTarget_->Allowance();
}

void FramePresenter::RenderCamera(Engine& engine, Camera& camera, int width, int height) {
    frameTarget_->Begin(engine, &camera, width, height);
    // Waits for GL work queued earlier, which would otherwise count towards this pass.
    if (options_.timePasses) gl_.Finish();
    const auto started = std::chrono::steady_clock::now();
    // shadowMs adds up over the frame's cameras, so this camera's share is the difference across
    // Render.
    const double shadowBefore = stats_.shadowMs;
    {
        const GrantedQuality granted(engine.GetRenderSettings(), frameTarget_->Allowance());
        scene_->Render(engine, camera, width, height, frameTarget_->CameraTarget(), stats_,
                       options_.keepViews && frameTarget_->Kept(engine, camera));
    }
    // Read by the next frame's Begin. With several cameras it stays false, as the target then
    // holds more than one view.
    frameTarget_->SetViewStill(options_.keepViews && engine.Cameras().size() == 1 &&
                               scene_->LastViewUnchanged());
    ++stats_.cameras;
    stats_.samples = frameTarget_->Samples();
    if (options_.timePasses) {
        gl_.Finish();
        // If the pass took 10 ms and shadowMs rose from 2 to 5 meanwhile, sceneMs grows by 7.
        stats_.sceneMs += MillisecondsSince(started) - (stats_.shadowMs - shadowBefore);
    }
}

void FramePresenter::RenderUi(Engine& engine, int width, int height, bool showSelection, bool mustDraw) {
    // Does nothing when a camera has already begun the frame.
    frameTarget_->Begin(engine, nullptr, width, height);
    const bool uiChanged = ui_->Prepare(engine, width, height, showSelection);
    // The 3D shown again and the UI as it was: the window already shows this frame.
    const bool viewKept = stats_.cameras == 1 && stats_.scenesKept == 1;
    // Returns before Resolve, so the window's framebuffer is not touched.
    if (options_.keepViews && viewKept && !uiChanged && !mustDraw) {
        notDrawn_ = true;
        return;
    }
    frameTarget_->Resolve();
    if (options_.timePasses) gl_.Finish();
    const auto started = std::chrono::steady_clock::now();
    ui_->Draw(width, height, stats_);
    if (options_.timePasses) {
        gl_.Finish();
        stats_.uiMs += MillisecondsSince(started);
    }
}

bool FramePresenter::FinishDrawing(Engine& engine, int width, int height) {
    // Nothing is shown, but EndFrame must still follow to clear the flag.
    if (notDrawn_) return false;
    // A frame without a UI pass still shows its 3D.
    frameTarget_->Begin(engine, nullptr, width, height);
    // After a drawn UI pass, both this and Begin return at once, so the 3D is not copied over the
    // UI.
    frameTarget_->Resolve();
    return true;
}

void FramePresenter::EndFrame(std::uint64_t frame) {
    // Must be read before the flag is cleared below.
    stats_.shownAgain = notDrawn_;
    if (notDrawn_) {
        ++framesNotDrawn_;
    } else {
        ++framesDrawn_;
    }
    notDrawn_ = false;
    frameTarget_->End();
    // True on frames 0, 60, 120 and so on.
    if (frame % kSweepInterval == 0) {
        cache_->Release(frame, false);
        texts_.Evict(frame, false);
    }
    // Counted after the sweep, so the figures show what is still cached.
    stats_.cachedTexts = texts_.Count();
    stats_.cachedMeshes = cache_->MeshCount();
    stats_.cachedGeometries = cache_->GeometryCount();
    stats_.cachedTextures = cache_->TextureCount();
    lastStats_ = stats_;
    // RenderUi compares cameras and scenesKept with 1, which works only if each frame counts from
    // zero.
    stats_ = FrameStats{};
}

void FramePresenter::ReleaseUnused(std::uint64_t frame) {
    cache_->Release(frame + 2, true);
    texts_.Evict(frame, true);
}

}  // namespace platform
