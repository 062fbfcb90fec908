#include "app/window_run.hpp"

#include <iostream>
#include <optional>
#include <string>

#include "app/frame_step.hpp"
#include "app/quit_signal.hpp"
#include "app/screenshot_series.hpp"
#include "app/script_player.hpp"
#include "app/start_report.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/desktop_device.hpp"

namespace app {

void StartWindowSystem() {
    platform::SdlBackend::StartLibrary();
}

int RunInWindow(RunLoop& loop, const std::string& scene, const Settings& config) {
    platform::Engine& engine = loop.engine;
    platform::SdlBackendOptions windowOptions;
    windowOptions.fullScreen = loop.options.fullScreen;
    windowOptions.fontFile = config.Get("font_file");
    windowOptions.width = config.WindowWidth();
    windowOptions.height = config.WindowHeight();
    windowOptions.frameLimit = config.Get("frame_limit") != "off";
    auto created = platform::SdlBackend::Create(windowOptions);
    if (!created.backend) {
        std::cerr << "tolvane: cannot open the game's window: " << created.error
                  << "\ntolvane: run it with --headless to play without a window\n";
        return kStartError;
    }
    platform::SdlBackend& window = *created.backend;
    if (window.VideoDriver() == "offscreen" && !loop.options.offscreen) {
        std::cerr << "tolvane: no display found (set DISPLAY, or run under xvfb-run)\n"
                  << "tolvane: run it with --headless to play without a window\n";
        return kStartError;
    }
    platform::Log::Write("Window: " + std::string(window.VideoDriver()) + ", " +
                         std::string(window.GlDescription()));
    engine.SetBackend(&window);
    window.SetPictureSource([&engine](std::string_view name) { return engine.GetPictures().Find(name); });
    if (auto* desktop = dynamic_cast<platform::DesktopDevice*>(engine.GetServices().device.get())) {
        desktop->SetVibrateHook([&window] { window.Vibrate(); });
    }
    std::optional<ScreenshotSeries> series;
    if (loop.options.screenshotEvery) {
        series.emplace(*loop.options.screenshotEvery, loop.options.screenshotDir);
        if (auto problem = series->Prepare()) {
            std::cerr << "tolvane: " << *problem << "\n";
            engine.SetBackend(nullptr);
            return kStartError;
        }
    }
    engine.LoadSceneImmediately(scene);
    ScriptPlayer player(std::move(loop.script), engine);
    StartBot(loop);
    QuitSignal::Install();

    // A chosen frame time steps the game exactly (recordings, tests); otherwise the game follows
    // the clock, one measured frame at a time.
    const bool fixedSteps = loop.options.frameTimeGiven;
    float frameTime = fixedSteps ? loop.options.frameTime : 1.0f / 60.0f;
    FrameDuties duties{player, loop.bot, series ? &*series : nullptr, loop.startReport,
                       &QuitSignal::Received};
    while (!window.QuitRequested()) {
        if (loop.options.seconds && engine.GetTime().UnscaledTime() >= *loop.options.seconds - 1e-9) break;
        if (!RunFrame(engine, duties, frameTime)) break;
        if (!fixedSteps) frameTime = window.NextFrameTime();
    }
    if (auto* desktop = dynamic_cast<platform::DesktopDevice*>(engine.GetServices().device.get())) {
        desktop->SetVibrateHook({});
    }
    engine.SetBackend(nullptr);
    return 0;
}

}  // namespace app
