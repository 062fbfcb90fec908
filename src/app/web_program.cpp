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

std::unique_ptr<WebProgram> WebProgram::Prepare(const Options& options, std::string& error) {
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
    return program;
}

bool WebProgram::TakeStartStep() {
    switch (startStep_) {
        case StartStep::Backend: {
            auto created = platform::WebBackend::Create({});
            if (!created.backend) {
                platform::Log::Write("Start failed: " + created.error);
                TellPageStartError(created.error, StartErrorKind::NoWebGl2);
                return false;
            }
            backend_ = std::move(created.backend);
            startStep_ = StartStep::Engine;
            return true;
        }
        case StartStep::Engine: {
            engine_ = std::make_unique<platform::Engine>(MakeWebServices(settings_));
            platform::Engine& engine = *engine_;
            AttachWebGameServices(engine, settings_);
            PrepareEngine(engine, options_);
            ShowWebServicesInGame(engine);
            scene_ = ChooseScene(options_.scene);
            if (auto problem = SceneProblem(engine, scene_)) {
                platform::Log::Write("Start failed: " + *problem);
                TellPageStartError(*problem, StartErrorKind::Parameters);
                return false;
            }
            startStep_ = StartStep::Scene;
            return true;
        }
        case StartStep::Scene: {
            platform::Engine& engine = *engine_;
            platform::WebBackend& backend = *backend_;
            engine.SetBackend(&backend);
            backend.SetPictureSource(
                [&engine](std::string_view name) { return engine.GetPictures().Find(name); });
            // A hidden, closed or reloaded tab keeps what the game has saved so far.
            backend.SetLeaveHandler([this] {
                if (engine_ && engine_->GetServices().prefs) engine_->GetServices().prefs->Flush();
            });
            engine.LoadSceneImmediately(scene_);
            loop_.emplace(RunLoop{engine, options_, Script{}, bot_});
            player_ = std::make_unique<ScriptPlayer>(Script{}, engine);
            duties_ = std::make_unique<FrameDuties>(FrameDuties{*player_, bot_});
            StartBot(*loop_);
            startStep_ = StartStep::Done;
            CurrentSlot() = this;
            TellPageGameStarted();
            return true;
        }
        case StartStep::Done:
            return true;
    }
    return true;
}

WebProgram* WebProgram::Current() {
    return CurrentSlot();
}

void WebProgram::Run(std::unique_ptr<WebProgram> program) {
    WebProgram* self = program.get();
    RunningProgram() = std::move(program);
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
    if (startStep_ != StartStep::Done) {
        if (!TakeStartStep()) {
            // Nothing of a run to finish: the page shows why there is none.
            stopped_ = true;
            emscripten_cancel_main_loop();
        }
        return;
    }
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
