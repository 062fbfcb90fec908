#include "app/game_run.hpp"

#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <thread>
#include <variant>

#include "app/bot_player.hpp"
#include "app/desktop_services.hpp"
#include "app/frame_step.hpp"
#include "app/quit_signal.hpp"
#include "app/run_loop.hpp"
#include "app/script_player.hpp"
#include "app/settings.hpp"
#include "app/start_report.hpp"
#include "base/texts/textos.hpp"
#include "base/texts/textos_da_pagina.hpp"
#include "content/content.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/resources.hpp"

namespace app {
namespace {

void RunHeadless(RunLoop& loop, const std::string& scene) {
    platform::Engine& engine = loop.engine;
    platform::HeadlessBackend backend;
    engine.SetBackend(&backend);
    engine.LoadSceneImmediately(scene);
    ScriptPlayer player(std::move(loop.script), engine);
    StartBot(loop);
    QuitSignal::Install();

    const float frameTime = loop.options.frameTime;
    // Counted in whole frames, so "--seconds 2" at 1/60 is exactly 120 frames.
    const long long frames = loop.options.seconds ? std::llround(*loop.options.seconds / frameTime) : -1;
    // A run without an end is someone watching: keep it to real time instead of spinning a core.
    const bool paced = !loop.options.seconds;
    const auto frameDuration = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(frameTime));
    auto nextFrame = std::chrono::steady_clock::now();

    FrameDuties duties{player, loop.bot, nullptr, loop.startReport, &QuitSignal::Received};
    for (long long frame = 0; frames < 0 || frame < frames; ++frame) {
        if (!RunFrame(engine, duties, frameTime)) break;
        if (paced) {
            nextFrame += frameDuration;
            std::this_thread::sleep_until(nextFrame);
        }
    }
    engine.SetBackend(nullptr);
}

}  // namespace

int RunGame(const Options& options, const WindowDriver& window, StartReport* report) {
    if (options.printPageTexts) {
        std::cout << tolvane::ArquivoTextosDaPagina(tolvane::Textos::GetInstance());
        return 0;
    }
    if (!options.logFile.empty() &&
        !platform::Log::SetFile(options.logFile, platform::Log::FileStart::Afresh)) {
        std::cerr << "tolvane: cannot write the log file " << options.logFile << '\n';
        return kStartError;
    }
    auto settings = SettingsInForce(options);
    if (const auto* error = std::get_if<std::string>(&settings)) {
        std::cerr << "tolvane: " << *error << '\n';
        return kStartError;
    }
    const Settings& config = std::get<Settings>(settings);
    if (options.printSettings) {
        std::cout << config.ToJson();
        return 0;
    }
    Script script;
    if (!options.scriptFile.empty()) {
        auto loaded = LoadScript(options.scriptFile);
        if (const auto* error = std::get_if<ScriptError>(&loaded)) {
            std::cerr << "tolvane: " << error->message << '\n';
            return kStartError;
        }
        script = std::get<Script>(std::move(loaded));
    }
    const std::filesystem::path dataDir = ChooseDataDir({}, config.Get("data_dir"));
    const bool windowed = !options.headless && window.run;
    // Here, before the first log line starts the log's writer and before the sound makers start.
    if (windowed && window.start) window.start();

    // Before the store opens: a second game must not even read a record the first one may rewrite.
    const std::unique_ptr<platform::DataFolderLock> folderLock = LockDesktopDataFolder(dataDir);
    if (folderLock->HeldElsewhere() || folderLock->Refused()) {
        std::cerr << "tolvane: " << folderLock->Problem()
                  << (folderLock->HeldElsewhere() ? "; close it first" : "")
                  << "; or choose another folder with --data-dir\n";
        return kFolderInUse;
    }
    if (!folderLock->Held()) {
        platform::Log::Write("data folder: " + folderLock->Problem() +
                             "; playing on, and nothing is read or saved there until it can be locked");
    }

    platform::Engine engine(MakeDesktopServices(dataDir, config, folderLock.get()));
    AttachGameServices(engine, dataDir, config);
    PrepareEngine(engine, options);
    content::StartMakingSounds();
    ShowDesktopServicesInGame(engine);

    const std::string scene = ChooseScene(options.scene);
    if (auto problem = SceneProblem(engine, scene)) {
        std::cerr << "tolvane: " << *problem << '\n';
        return kStartError;
    }

    std::optional<BotPlayer> bot;
    RunLoop loop{engine, options, std::move(script), bot, report};
    if (windowed) {
        const int code = window.run(loop, scene, config);
        // A window that never opened ran no frame: nothing to report or save.
        return code == 0 ? FinishRun(engine, bot) : code;
    }
    if (!options.headless) platform::Log::Write("This build has no window backend; running headless");
    RunHeadless(loop, scene);
    return FinishRun(engine, bot);
}

}  // namespace app
