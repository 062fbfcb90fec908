#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace tolvane::monkey {

// What must hold of a live match after every frame, whatever the player did: the queue keeps its
// sizes, one power-up at most, the bar within its cap and draining at the rate the score sets, no
// score or coins lost, no objects piling up. Call AfterFrame once after each engine step.
class MatchInvariants {
  public:
    // The first broken rule, described for the log; nullopt when all hold (or no match is live).
    std::optional<std::string> AfterFrame(const platform::Engine& engine);

    // After a scene has loaded: what the run keeps across scenes (the advert bridge, the sound
    // helper, the shop) exists once each.
    std::optional<std::string> AfterSceneLoad(const platform::Engine& engine) const;

    // A new scene (or a new engine): what was seen of the last match is forgotten.
    void Forget() {
        last_.reset();
        lastItem_ = nullptr;
    }

    long long Checks() const { return checks_; }
    // Checks made at a score of 100 or more, where the drain rate has grown.
    long long RampChecks() const { return rampChecks_; }
    int BestScore() const { return bestScore_; }
    // Power-ups seen in play.
    long long PowerUps() const { return powerUps_; }

  private:
    // What one frame showed, compared with the next.
    struct Seen {
        const void* match = nullptr;  // the controller seen, to tell matches apart
        int score = 0;
        int coins = 0;
        float reactionTime = 0.0f;
        bool running = false;  // started, not over, not being left
        bool over = false;     // ended
        bool draining = false;
        bool paused = false;
    };

    std::optional<std::string> CheckQueue(const platform::Engine& engine);

    std::optional<Seen> last_;
    long long checks_ = 0;
    long long rampChecks_ = 0;
    long long powerUps_ = 0;
    const void* lastItem_ = nullptr;
    std::size_t objectsAtStart_ = 0;
    int bestScore_ = 0;
};

}  // namespace tolvane::monkey
