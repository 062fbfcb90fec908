#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace tolvane::monkey {

// One seed's long play: the real scenes in the headless engine with the real preference store in
// a temporary folder, the monkey at the controls, the match and the record checked as it goes.
struct SessionOptions {
    std::uint64_t seed = 1;
    double gameSeconds = 60.0;
    float frameTime = 1.0f / 60.0f;
    // The record on disk is checked this often (game seconds) and at every scene change.
    double recordCheckSeconds = 10.0;
    // The game is closed and opened again over the same folder about this often (game seconds).
    double restartSeconds = 600.0;
    // Prints every scene load and match end with its frame, to follow a finding.
    bool trace = false;
};

struct SessionReport {
    long long frames = 0;
    long long matchChecks = 0;
    long long rampChecks = 0;  // of them, at a score of 100 or more
    long long recordChecks = 0;
    long long monkeyActions = 0;
    long long answers = 0;
    int scenesLoaded = 0;
    int matchesEnded = 0;
    int restarts = 0;
    int bestScore = 0;
    long long powerUps = 0;
    // The levels where a match was live at some frame.
    std::set<std::string> levelsPlayed;
    // Empty when every check held; else the first fault with its seed, frame and scene.
    std::string failure;
};

SessionReport RunSession(const SessionOptions& options);

}  // namespace tolvane::monkey
