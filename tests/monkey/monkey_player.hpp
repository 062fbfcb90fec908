#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/random.hpp"

namespace platform {
class Engine;
class FakeHostActivity;
class FakeHttpClient;
class HeadlessBackend;
}  // namespace platform

namespace tolvane::monkey {

struct Mischief;

// A seeded random player. Before each frame it may press keys, click whatever widget is shown
// (through the pointer or straight on the widget), push or plug a game controller, send the game
// to the background, switch scenes, answer the host's adverts and vary the time service's reply.
// In a running match it mostly answers the front entry, rightly or wrongly, so matches last long
// enough to reach the later stages of the bar's ramp.
class MonkeyPlayer {
  public:
    MonkeyPlayer(std::uint64_t seed, std::vector<std::string> scenes);

    // Acts for the coming frame. The services must be the test doubles.
    void BeforeFrame(platform::Engine& engine, platform::HeadlessBackend& backend);
    // The engine is replaced (a restart): what the monkey waits for on the old one is dropped.
    void NewEngine();

    long long Actions() const { return actions_; }
    long long Answers() const { return answers_; }
    int ScenesRequested() const { return scenesRequested_; }

  private:
    void Answer(platform::Engine& engine);
    void Chaos(platform::Engine& engine, platform::HeadlessBackend& backend, const Mischief& odds);
    void ClickSomething(platform::Engine& engine);
    void AnswerHost(platform::FakeHostActivity& host, double now);
    void VaryTimeService(platform::Engine& engine, platform::FakeHttpClient& http);

    platform::Random random_;
    std::vector<std::string> scenes_;
    // How well it plays this stretch: the chance that an answer is right.
    float skill_ = 0.95f;
    // Seconds between answers, shortest and longest.
    std::pair<float, float> pace_{0.1f, 0.25f};
    double nextAnswer_ = 0.0;
    double nextSkillChange_ = 0.0;
    double resumeAt_ = -1.0;  // back from the background at this time; negative: in the foreground
    int gamepads_ = 0;
    std::string lastScene_;
    std::size_t hostSeen_ = 0;
    std::vector<std::pair<double, std::string>> hostAnswers_;  // due time, message
    long long actions_ = 0;
    long long answers_ = 0;
    int scenesRequested_ = 0;
};

}  // namespace tolvane::monkey
