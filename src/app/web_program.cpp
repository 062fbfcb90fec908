#if defined(__EMSCRIPTEN__)

#include "app/web_program.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "app/game_run.hpp"
#include "app/web_page.hpp"
#include "app/web_services.hpp"
#include "platform/backend/web/web_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace app {
namespace {

// A frame is due once this share of the game's frame period has passed since the last one, so
// a display a little faster than the game's rate still gets every frame the game wants.
constexpr double kFrameSlack = 0.25;
constexpr double kFirstFrameSeconds = 1.0 / 60.0;

// The one program of the page, for the browser's callbacks and the test probe.
WebProgram*& CurrentSlot() {
    static WebProgram* current = nullptr;
    return current;
}

std::unique_ptr<WebProgram>& RunningProgram() {
    static std::unique_ptr<WebProgram> running;
    return running;
}

}  // namespace

WebProgram::WebProgram(const Options& options, Settings settings)
    : options_(options), settings_(std::move(settings)) {}

WebProgram::~WebProgram() {
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
    player_.reset();
    bot_.reset();
    if (engine_) engine_->SetBackend(nullptr);
    engine_.reset();
    backend_.reset();
}

std::unique_ptr<WebProgram> WebProgram::Start(const Options& options, std::string& error) {
    if (options.headless || !options.command.empty() || options.printSettings || options.printPageTexts ||
        !options.scriptFile.empty() || !options.logFile.empty() || options.screenshotEvery) {
        error =
            "the browser game takes only scene, seed, bot, bot-replay, bot-target, frame-time, seconds, "
            "time-service, trace and set";
        return nullptr;
    }
    auto settings = SettingsInForce(options);
    if (const auto* problem = std::get_if<std::string>(&settings)) {
        error = *problem;
        return nullptr;
    }
    std::unique_ptr<WebProgram> program(new WebProgram(options, std::get<Settings>(std::move(settings))));
    program->frameLimit_ = program->settings_.Get("frame_limit") != "off";

    auto created = platform::WebBackend::Create({});
    if (!created.backend) {
        error = created.error;
        return nullptr;
    }
    program->backend_ = std::move(created.backend);

    program->engine_ = std::make_unique<platform::Engine>(MakeWebServices(program->settings_));
    platform::Engine& engine = *program->engine_;
    AttachWebGameServices(engine, program->settings_);
    PrepareEngine(engine, options);
    ShowWebServicesInGame(engine);
    const std::string scene = ChooseScene(options.scene);
    if (auto problem = SceneProblem(engine, scene)) {
        error = *problem;
        return nullptr;
    }

    platform::WebBackend& backend = *program->backend_;
    engine.SetBackend(&backend);
    backend.SetPictureSource([&engine](std::string_view name) { return engine.GetPictures().Find(name); });
    WebProgram* self = program.get();
    // A hidden, closed or reloaded tab keeps what the game has saved so far.
    backend.SetLeaveHandler([self] {
        if (self->engine_ && self->engine_->GetServices().prefs) self->engine_->GetServices().prefs->Flush();
    });
    engine.LoadSceneImmediately(scene);
    program->loop_.emplace(RunLoop{engine, program->options_, Script{}, program->bot_});
    program->player_ = std::make_unique<ScriptPlayer>(Script{}, engine);
    program->duties_ = std::make_unique<FrameDuties>(FrameDuties{*program->player_, program->bot_});
    StartBot(*program->loop_);
    return program;
}

WebProgram* WebProgram::Current() {
    return CurrentSlot();
}

void WebProgram::Run(std::unique_ptr<WebProgram> program) {
    WebProgram* self = program.get();
    RunningProgram() = std::move(program);
    CurrentSlot() = self;
    // Frame 0 of the browser's own callback: requestAnimationFrame, or as fast as the page can
    // go when the frame limit is off.
    emscripten_set_main_loop_arg(&WebProgram::FrameCallback, self, 0, EM_FALSE);
    if (!self->frameLimit_) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 1);
}

void WebProgram::FrameCallback(void* self) {
    static_cast<WebProgram*>(self)->Frame();
}

void WebProgram::Frame() {
    if (stopped_) return;
    platform::Engine& engine = *engine_;
    const double now = emscripten_get_now();
    const int rate = engine.GetTime().TargetFrameRate();
    if (frameLimit_ && rate > 0 && lastFrameMs_ >= 0.0) {
        const double period = 1000.0 / static_cast<double>(rate);
        if (now - lastFrameMs_ < period * (1.0 - kFrameSlack)) return;
    }
    float frameTime = static_cast<float>(kFirstFrameSeconds);
    if (options_.frameTimeGiven) {
        frameTime = options_.frameTime;
    } else if (lastFrameMs_ >= 0.0) {
        frameTime = static_cast<float>((now - lastFrameMs_) / 1000.0);
    }
    lastFrameMs_ = now;

    if (options_.seconds && engine.GetTime().UnscaledTime() >= *options_.seconds - 1e-9) {
        Stop();
        return;
    }
    // Unlimited frames wait for the GPU each time too: queued ahead without end, the browser's GPU
    // work would fall seconds behind the game.
    const bool measuring = times_.Measuring();
    backend_->SetFinishFrames(measuring || !frameLimit_);
    const bool goesOn = RunFrame(engine, *duties_, frameTime);
    if (measuring) times_.Add(emscripten_get_now() - now);
    if (!goesOn) Stop();
}

void WebProgram::Stop() {
    if (stopped_) return;
    stopped_ = true;
    emscripten_cancel_main_loop();
    FinishRun(*engine_, bot_);
    TellPageGameEnded(0);
}

}  // namespace app

#endif
