#include "app/game_run.hpp"

#include <optional>
#include <string>
#include <variant>

#include "app/bot_player.hpp"
#include "app/match_record_file.hpp"
#include "app/run_loop.hpp"
#include "app/settings.hpp"
#include "content/content.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/trace.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/resources.hpp"
#include "progress/player_info.hpp"

// What the desktop's and the browser's programs share: the settings in force, the engine with the
// game's content, the bot, the device's quit and the end of a run.
namespace app {

std::variant<Settings, std::string> SettingsInForce(const Options& options) {
    Settings settings(SettingTable(platform::Resources(platform::DefaultAssetsRoot())));
    if (auto error = LoadSettings(options.settingsFile, settings)) return *error;
    for (const auto& [key, value] : options.settingOverrides) {
        if (auto error = settings.Set(key, value, "--set")) return *error;
    }
    if (!options.dataDir.empty()) settings.Set("data_dir", options.dataDir, "--data-dir");
    if (!options.timeServiceUrl.empty()) {
        settings.Set(tolvane::MainMenuManager::kChaveUrlServicoHora, options.timeServiceUrl,
                     "--time-service");
    }
    return settings;
}

void StartBot(RunLoop& loop) {
    if (!loop.options.botDelay) return;
    loop.bot.emplace(loop.engine, BotPlayer::Options{.delay = *loop.options.botDelay,
                                                     .miss = loop.options.botMiss,
                                                     .replay = loop.options.botReplay,
                                                     .seed = loop.engine.RandomSeed(),
                                                     .pad = true,
                                                     .target = loop.options.botTarget});
}

bool DeviceQuit(platform::Engine& engine) {
    return engine.GetServices().device && engine.GetServices().device->QuitRequested();
}

std::string ChooseScene(const std::string& requested) {
    return requested.empty() ? std::string(kBootScene) : requested;
}

void PrepareEngine(platform::Engine& engine, const Options& options) {
    for (const std::string& topic : options.traceTopics) platform::Trace::Enable(topic);
    // Every run its own game unless a seed is asked for; the seed is logged, so any run can be replayed.
    engine.SeedRandom(options.seed ? *options.seed : platform::Random::EntropySeed());
    // A chosen frame time is honoured in full, however long.
    if (options.frameTime > engine.GetTime().MaximumDeltaTime())
        engine.GetTime().SetMaximumDeltaTime(options.frameTime);
    engine.RegisterScene(kEmptyScene, [](platform::Engine&) {});
    content::RegisterContent(engine);
    if (!options.recordMatchFile.empty()) RecordFirstMatch(engine, options.scene, options.recordMatchFile);
}

std::optional<std::string> SceneProblem(const platform::Engine& engine, const std::string& scene) {
    if (engine.HasScene(scene)) return std::nullopt;
    std::string names;
    for (const std::string& name : engine.SceneNames()) names += (names.empty() ? "" : ", ") + name;
    return "no scene named '" + scene + "'; known scenes: " + names;
}

int FinishRun(platform::Engine& engine, const std::optional<BotPlayer>& bot) {
    if (bot) {
        platform::Log::Write("Bot: " + std::to_string(bot->Taps()) + " taps, " +
                             std::to_string(bot->WrongTaps()) + " wrong, " +
                             std::to_string(bot->MatchesEnded()) + " matches ended");
    }
    platform::PreferenceStore* prefs = engine.GetServices().prefs.get();
    // Achievements and scores still waiting for a busy store get the rest of their wait too.
    platform::GameServices* games = engine.GetServices().gameServices.get();
    const bool gamesSettled = games == nullptr || games->Settle();
    // A record still unread is one last try away from keeping this run's progress.
    if (tolvane::PlayerInfo* record = tolvane::PlayerInfo::Existente()) record->TentarCarregar();
    if (prefs != nullptr) prefs->Settle();
    platform::Log::Write("Stopped after " + std::to_string(engine.GetTime().FrameCount()) +
                         " frames in scene " + engine.ActiveSceneName());
    if (prefs != nullptr && !prefs->Status().notLoaded.empty()) {
        platform::Log::Write("tolvane: the saved progress could not be read in this run (" +
                             prefs->Status().notLoaded +
                             "); it is left as it was, and this run's progress was not kept; exit code " +
                             std::to_string(kLastSaveFailed));
        return kLastSaveFailed;
    }
    if (prefs != nullptr && !prefs->Status().lastSaveFailure.empty()) {
        platform::Log::Write("tolvane: the last save failed (" + prefs->Status().lastSaveFailure +
                             "); progress since the last save that worked was not kept; exit code " +
                             std::to_string(kLastSaveFailed));
        return kLastSaveFailed;
    }
    if (!gamesSettled) {
        platform::Log::Write(
            "tolvane: another program held the game services' store past the wait; achievements or "
            "scores of this run were not kept; exit code " +
            std::to_string(kLastSaveFailed));
        return kLastSaveFailed;
    }
    return 0;
}

}  // namespace app
