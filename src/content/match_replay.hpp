#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "match/match_log.hpp"

namespace content {

// What playing a logged match again on the level's real scene came to.
struct ReplayOutcome {
    bool proven = false;    // the match ran to its end exactly on the log's last frame
    int score = 0;          // the score reached when it ended
    double gameTime = 0.0;  // seconds of game time the log covers
    std::string refusal;    // why it is not proven, for the log and the answer; empty when proven
};

// Builds the level's scene headless, plays it from `seed` frame by frame with the log's steps and
// answers, and says what score the match ended with. `assets` is the game's assets folder (empty:
// the source tree's). Class-wide game state is the run's own, so replays run one at a time in a
// process; each starts a new run.
ReplayOutcome ReplayMatch(std::string_view level, std::uint64_t seed, const tolvane::MatchLog& log,
                          const std::filesystem::path& assets = {});

}  // namespace content
