#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/random.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class Button;
class Engine;
}  // namespace platform

namespace tolvane {
class PlayerStatusGame;
}

namespace app {

// A stand-in player for tests, benchmarks and balancing. It taps the on-screen gate button that
// answers the front entry, the way a person would: only when the button is shown and pressable,
// one tap per reaction delay, and now and then the wrong one. With a game controller connected it
// pushes the pad's "Horizontal" stick instead, as scripted input. With `replay` it taps
// play-again whenever the final screen offers it, so a long run keeps playing matches.
class BotPlayer {
  public:
    struct Options {
        float delay = 0.3f;  // seconds between seeing the front entry and tapping
        float miss = 0.0f;   // chance of a wrong tap, 0 to 1
        bool replay = false;
        std::uint64_t seed = 1;  // its own generator, so the bot never shifts the game's draws
        bool pad = false;  // pushes the stick while a controller is connected; off: on-screen buttons only
        std::optional<int> target = std::nullopt;  // from this score on, every tap is wrong: a match to order
    };

    BotPlayer(platform::Engine& engine, const Options& options);
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    // Call once before each engine step.
    void BeforeFrame();

    long long Taps() const { return taps_; }
    long long WrongTaps() const { return wrongTaps_; }
    int MatchesEnded() const { return matchesEnded_; }

  private:
    void SceneChanged();
    void FindButtons();
    bool Tap(platform::WeakRef<platform::Button>& button);
    bool Answer(bool right);

    platform::Engine& engine_;
    Options options_;
    platform::Random random_;
    std::uint64_t sceneLoads_ = 0;  // as last seen: a new scene, even the same level again, resets the bot

    platform::WeakRef<platform::Button> left_;
    platform::WeakRef<platform::Button> right_;
    platform::WeakRef<platform::Button> playAgain_;
    platform::WeakRef<tolvane::PlayerStatusGame> status_;
    int coins_ = 0;  // collected in the current match, as last seen
    double nextLookup_ = 0.0;
    double nextTap_ = 0.0;
    double endSeen_ = -1.0;
    bool endCounted_ = false;
    long long taps_ = 0;
    long long wrongTaps_ = 0;
    int matchesEnded_ = 0;
};

}  // namespace app
