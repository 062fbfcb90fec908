#include "monkey/monkey_session.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/prefs_command.hpp"
#include "base/chaves_de_preferencia.hpp"
#include "content/content.hpp"
#include "match/game_manager.hpp"
#include "monkey/match_invariants.hpp"
#include "monkey/monkey_player.hpp"
#include "monkey/saved_record_check.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/services/services.hpp"
#include "platform/services/sqlite_preference_store.hpp"
#include "support/test_support.hpp"

namespace tolvane::monkey {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kScenes = {"Splash",  "Menu",      "Shopping", "Porto",
                                          "Militar", "Halloween", "Natal"};
constexpr std::size_t kLogLinesKept = 30;

// Keeps the log off the test's output, and its last lines for a failure's report.
class LastLogLines {
  public:
    LastLogLines() {
        platform::Log::SetQuiet(true);
        platform::Log::SetCapture([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
            if (lines_.size() > kLogLinesKept) lines_.pop_front();
        });
    }
    ~LastLogLines() {
        platform::Log::SetCapture({});
        platform::Log::SetQuiet(false);
    }
    LastLogLines(const LastLogLines&) = delete;
    LastLogLines& operator=(const LastLogLines&) = delete;

    std::string Text() const {
        std::lock_guard lock(mutex_);
        std::string text;
        for (const std::string& line : lines_) text += "  | " + line + "\n";
        return text;
    }

  private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

// One run of the game, from opening to closing: the engine over the test doubles, with the real
// preference store on the session's data folder.
struct GameRun {
    platform::HeadlessBackend backend;
    std::unique_ptr<platform::Engine> engine;
    long long scenesLoaded = 0;
    bool sceneChanged = false;

    GameRun(const fs::path& prefsFile, std::uint64_t seed, const long long& frame, bool trace) {
        auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
        services->prefs = platform::SqlitePreferenceStore::Open(prefsFile);
        engine = std::make_unique<platform::Engine>(std::move(services));
        engine->GetRandom().Seed(seed);
        engine->SetBackend(&backend);
        content::RegisterContent(*engine);
        engine->SceneLoaded.Subscribe([this, &frame, trace](const std::string& scene) {
            if (trace) std::cout << "monkey: frame " << frame << ": scene " << scene << std::endl;
            ++scenesLoaded;
            sceneChanged = true;
        });
    }
    ~GameRun() {
        // Closing as the program does: what is pending reaches the disk, then everything goes.
        if (engine->GetServices().prefs) engine->GetServices().prefs->Flush();
        engine->SetBackend(nullptr);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    std::string SavedRecord() const {
        return engine->GetServices().prefs->GetString(ChavesDePreferencia::Save, "(none)");
    }
};

}  // namespace

SessionReport RunSession(const SessionOptions& options) {
    LastLogLines log;
    platform::test_support::TempFolder folder;
    const fs::path prefsFile = app::PreferencesFile(folder / "data");
    SavedRecordCheck record(prefsFile, folder / "scratch");
    MatchInvariants match;
    MonkeyPlayer monkey(options.seed, kScenes);
    platform::Random timing(options.seed ^ 0x5E55105ull);

    SessionReport report;
    const long long totalFrames = std::llround(options.gameSeconds / options.frameTime);
    const long long recordEvery = std::max(1LL, std::llround(options.recordCheckSeconds / options.frameTime));
    std::string lastRecord;
    bool reopened = false;
    bool endSeen = false;

    auto fail = [&](const GameRun& run, const std::string& fault) {
        std::ostringstream text;
        text << "seed " << options.seed << " frame " << report.frames << " (game second "
             << static_cast<double>(report.frames) * options.frameTime << ", run " << report.restarts + 1
             << ", scene " << run.engine->ActiveSceneName() << "): " << fault << "\n  last log lines:\n"
             << log.Text() << "  again: TOLVANE_MONKEY_FIRST_SEED=" << options.seed
             << " TOLVANE_MONKEY_SEEDS=1 TOLVANE_MONKEY_SECONDS=" << options.gameSeconds;
        report.failure = text.str();
    };

    while (report.frames < totalFrames && report.failure.empty()) {
        GameRun run(prefsFile, options.seed * 1000 + static_cast<std::uint64_t>(report.restarts),
                    report.frames, options.trace);
        monkey.NewEngine();
        match.Forget();
        // Reopened over the same folder: the game starts from exactly what the last run saved.
        if (reopened && run.SavedRecord() != lastRecord) {
            fail(run,
                 "reopened: the record reads " + run.SavedRecord() + ", the last run saved " + lastRecord);
            break;
        }
        run.engine->LoadSceneImmediately("Splash");
        const long long runEnd =
            report.frames + std::llround(timing.Range(0.5f, 1.5f) *
                                         static_cast<float>(options.restartSeconds) / options.frameTime);

        while (report.frames < totalFrames && report.frames < runEnd) {
            monkey.BeforeFrame(*run.engine, run.backend);
            run.engine->Step(options.frameTime);
            ++report.frames;
            const bool sceneChanged = std::exchange(run.sceneChanged, false);
            if (sceneChanged) match.Forget();
            if (sceneChanged) {
                if (auto fault = match.AfterSceneLoad(*run.engine)) {
                    fail(run, *fault);
                    break;
                }
            }
            if (auto fault = match.AfterFrame(*run.engine)) {
                fail(run, *fault);
                break;
            }
            if (const GameManager* gm = GameManager::GetInstance(); gm != nullptr && gm->setupCompleto) {
                report.levelsPlayed.insert(run.engine->ActiveSceneName());
                if (gm->gameOver && !endSeen) {
                    ++report.matchesEnded;
                    if (options.trace) {
                        std::cout << "monkey: frame " << report.frames << ": match over with score "
                                  << gm->Pontuacao()
                                  << (gm->motivoGameOver == MotivoGameOver::LADO_ERRADO ? " (wrong side)"
                                                                                        : " (bar ran out)")
                                  << std::endl;
                    }
                }
                endSeen = gm->gameOver;
            }
            if (sceneChanged || report.frames % recordEvery == 0) {
                if (auto fault = record.Check(*run.engine->GetServices().prefs)) {
                    fail(run, *fault);
                    break;
                }
            }
            // A quit from the game's own buttons closes it; the player opens it again.
            if (run.engine->GetServices().device && run.engine->GetServices().device->QuitRequested()) break;
        }
        report.scenesLoaded += static_cast<int>(run.scenesLoaded);
        if (report.failure.empty() && report.frames < totalFrames) {
            run.engine->GetServices().prefs->Flush();
            lastRecord = run.SavedRecord();
            reopened = true;
            ++report.restarts;
        }
    }

    report.matchChecks = match.Checks();
    report.rampChecks = match.RampChecks();
    report.recordChecks = record.Checks();
    report.monkeyActions = monkey.Actions();
    report.answers = monkey.Answers();
    report.bestScore = match.BestScore();
    report.powerUps = match.PowerUps();
    return report;
}

}  // namespace tolvane::monkey
