#include "content/match_replay.hpp"

#include <memory>

#include "content/content.hpp"
#include "content/level_catalog.hpp"
#include "content/level_scene.hpp"
#include "content/level_sounds.hpp"
#include "match/game_manager.hpp"
#include "match/match_replayer.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/services.hpp"

namespace content {

ReplayOutcome ReplayMatch(std::string_view level, std::uint64_t seed, const tolvane::MatchLog& log,
                          const std::filesystem::path& assets) {
    ReplayOutcome outcome;
    outcome.gameTime = log.GameTime();
    if (FindLevelTheme(level) == nullptr) {
        outcome.refusal = "unknown level";
        return outcome;
    }
    if (log.steps.empty()) {
        outcome.refusal = "empty log";
        return outcome;
    }
    for (const float step : log.steps) {
        if (!tolvane::MatchLog::StepAllowed(step)) {
            outcome.refusal = "a frame's step lies outside the game's bounds";
            return outcome;
        }
    }

    // Nothing of a replay reaches outside: the services are the headless ones, a fresh record.
    platform::Services services = platform::MakeTestServices();
    if (!assets.empty()) services.resources = std::make_shared<platform::Resources>(assets);
    platform::HeadlessBackend backend;
    platform::Engine engine(std::make_unique<platform::Services>(std::move(services)));
    engine.SetBackend(&backend);
    RegisterContent(engine);
    // Silent: the clips only sound, and making them is most of a level's build.
    const LevelTheme* theme = FindLevelTheme(level);
    engine.RegisterScene(std::string(level), [theme](platform::Engine& e) {
        LevelParts silent;
        silent.sounds = LevelSounds{};
        BuildLevel(e, *theme, silent);
    });
    auto replayer = std::make_shared<tolvane::MatchReplayer>(log);
    tolvane::GameManager::PrepararPartida({std::string(level), seed, replayer, {}});
    if (!engine.LoadSceneImmediately(std::string(level))) {
        outcome.refusal = "unknown level";
        return outcome;
    }
    for (const float step : log.steps) {
        engine.Step(step);
        if (replayer->HasEnded()) break;
        if (tolvane::GameManager* gm = tolvane::GameManager::GetInstance()) replayer->BetweenFrames(*gm);
        if (replayer->HasEnded()) break;
    }
    if (!replayer->HasEnded()) {
        outcome.refusal = "the match does not end within the log";
    } else if (replayer->EndFrame() + 1 != log.steps.size() || replayer->FramesSeen() != log.steps.size()) {
        outcome.refusal = "the log goes on after the match ended";
    } else if (!replayer->AllAnswersGiven()) {
        outcome.refusal = "the log holds answers the match never took";
    } else {
        outcome.proven = true;
    }
    outcome.score = replayer->Score();
    return outcome;
}

}  // namespace content
