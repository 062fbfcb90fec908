#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "content/content.hpp"
#include "content/match_replay.hpp"
#include "match/game_manager.hpp"
#include "match/match_recorder.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/services/services.hpp"
#include "support/test_support.hpp"

namespace content {
namespace {

using tolvane::Direcao;
using tolvane::GameManager;
using tolvane::MatchLog;

struct Played {
    int score = 0;
    MatchLog log;
    bool valid = false;
};

// One match on the shipped level, recorded, played by a small player that answers through every
// way a press reaches the gate controls: the keyboard (taken after the match's update), the
// on-screen buttons between frames, and a pause in the middle. Frame times jitter like a real
// display's, so nearly every step differs from the last.
Played PlayRecorded(const std::string& level, std::uint64_t seed, std::uint64_t playerSeed) {
    platform::test_support::LogCapture quiet;
    platform::HeadlessBackend backend;
    platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
    engine.SetBackend(&backend);
    RegisterContent(engine);
    Played played;
    auto recorder = std::make_shared<tolvane::MatchRecorder>(
        1u << 20, [&played](const tolvane::MatchRecorder&, int score) { played.score = score; });
    GameManager::PrepararPartida({level, seed, recorder});
    EXPECT_TRUE(engine.LoadSceneImmediately(level));

    platform::Random chance(playerSeed);
    double nextAnswer = 0.5;
    int pauseFrames = 0;
    for (int frame = 0; frame < 60 * 240 && !recorder->HasEnded(); ++frame) {
        GameManager* gm = GameManager::GetInstance();
        tolvane::PlayerControls* controls = gm != nullptr ? gm->playerControls.Get() : nullptr;
        const double now = engine.GetTime().GameTime();
        if (GameManager::JogoEmPausa()) {
            if (--pauseFrames <= 0 && controls != nullptr) controls->BtPause();
        } else if (gm != nullptr && controls != nullptr && controls->Enabled() && gm->setupCompleto &&
                   !gm->slots.empty() && now >= nextAnswer) {
            Direcao lado = gm->slots.front()->GetDirecao();
            if (chance.Range(0, 40) == 0)
                lado = lado == Direcao::ESQUERDA ? Direcao::DIREITA : Direcao::ESQUERDA;
            // The button that answers `lado`: without inversion each button answers the other side.
            const bool rightButton =
                controls->inverterControles ? lado == Direcao::DIREITA : lado == Direcao::ESQUERDA;
            if (chance.Range(0, 2) == 0) {
                backend.PressKey(rightButton ? platform::Key::RightArrow : platform::Key::LeftArrow);
            } else if (rightButton) {
                controls->BtGUIDireita();
            } else {
                controls->BtGUIEsquerda();
            }
            nextAnswer = now + chance.Range(0.12f, 0.45f);
            if (gm->Pontuacao() == 30 && pauseFrames == 0) {
                controls->BtPause();
                pauseFrames = 20;
            }
        }
        engine.Step(chance.Range(1.0f / 75.0f, 1.0f / 45.0f));
    }
    EXPECT_TRUE(recorder->HasEnded()) << level << ": the match did not end";
    played.log = recorder->Log();
    played.valid = recorder->Valid();
    return played;
}

class MatchReplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MatchReplayTest, APlayedMatchReplaysToExactlyItsScore) {
    const std::string level = GetParam();
    const Played played = PlayRecorded(level, 0xC0FFEE + level.size(), 11);
    ASSERT_TRUE(played.valid);
    ASSERT_GT(played.score, 20) << "the match should get past the first power-ups";
    // The log went through its wire form and back.
    const auto decoded = MatchLog::Decode(played.log.Encode(), 1u << 20);
    ASSERT_TRUE(decoded.has_value());
    const ReplayOutcome outcome = ReplayMatch(level, 0xC0FFEE + level.size(), *decoded);
    EXPECT_TRUE(outcome.proven) << outcome.refusal;
    EXPECT_EQ(outcome.score, played.score);
    EXPECT_NEAR(outcome.gameTime, played.log.GameTime(), 1e-9);
}

TEST_P(MatchReplayTest, AChangedLogOrSeedDoesNotReachTheScore) {
    const std::string level = GetParam();
    const std::uint64_t seed = 0xBEEF + level.size();
    const Played played = PlayRecorded(level, seed, 5);
    ASSERT_TRUE(played.valid);
    ASSERT_GT(played.log.answers.size(), 20u);

    struct Change {
        const char* what;
        std::uint64_t seed;
        std::function<void(MatchLog&)> edit;
    };
    const Change changes[] = {
        {"another seed", seed + 1, [](MatchLog&) {}},
        {"one answer flipped", seed,
         [](MatchLog& log) {
             auto& a = log.answers[log.answers.size() / 2];
             a.button = a.button == Direcao::ESQUERDA ? Direcao::DIREITA : Direcao::ESQUERDA;
         }},
        {"an answer added", seed,
         [](MatchLog& log) { log.answers.insert(log.answers.begin() + 10, log.answers[10]); }},
        {"the last frames cut", seed, [](MatchLog& log) { log.steps.resize(log.steps.size() - 3); }},
        {"frames added after the end", seed, [](MatchLog& log) { log.steps.push_back(1.0f / 60.0f); }},
        {"the frames slowed down", seed,
         [](MatchLog& log) {
             for (float& step : log.steps) step *= 0.5f;
         }},
    };
    for (const Change& change : changes) {
        MatchLog log = played.log;
        change.edit(log);
        const ReplayOutcome outcome = ReplayMatch(level, change.seed, log);
        EXPECT_FALSE(outcome.proven && outcome.score == played.score) << change.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MatchReplayTest, ::testing::Values("Porto", "Shopping", "Natal"),
                         [](const auto& info) { return std::string(info.param); });

TEST(MatchReplay, RefusesStepsOutsideTheGamesBoundsAndUnknownLevels) {
    MatchLog log;
    log.steps = {1.0f / 60.0f, 0.5f};
    EXPECT_FALSE(ReplayMatch("Porto", 1, log).proven);
    log.steps = {1.0f / 60.0f, 1e-5f};
    EXPECT_FALSE(ReplayMatch("Porto", 1, log).proven);
    log.steps = {1.0f / 60.0f};
    EXPECT_EQ(ReplayMatch("Lua", 1, log).refusal, "unknown level");
    EXPECT_FALSE(ReplayMatch("Porto", 1, MatchLog{}).proven);
}

TEST(MatchLogForm, EncodesAndDecodesEveryShapeOfFrame) {
    MatchLog log;
    log.steps = {0.016f, 0.016f, 0.0f, 0.0f, 0.0f, 0.02f, 0.0f, 0.017f};
    for (int i = 0; i < 9; ++i)
        log.answers.push_back({1, i % 2 ? Direcao::DIREITA : Direcao::ESQUERDA,
                               i < 3 ? MatchLog::Phase::BeforeUpdate : MatchLog::Phase::AfterFrame});
    log.answers.push_back({6, Direcao::DIREITA, MatchLog::Phase::AfterUpdate});
    const std::string bytes = log.Encode();
    const auto back = MatchLog::Decode(bytes, 100);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->steps, log.steps);
    ASSERT_EQ(back->answers.size(), log.answers.size());
    for (std::size_t i = 0; i < log.answers.size(); ++i) {
        EXPECT_EQ(back->answers[i].frame, log.answers[i].frame);
        EXPECT_EQ(back->answers[i].button, log.answers[i].button);
        EXPECT_EQ(back->answers[i].phase, log.answers[i].phase);
    }
    EXPECT_FALSE(MatchLog::Decode(bytes, 7).has_value()) << "more frames than allowed";
    EXPECT_FALSE(MatchLog::Decode(bytes.substr(0, bytes.size() - 1), 100).has_value()) << "cut short";
    EXPECT_FALSE(MatchLog::Decode(std::string("\x02", 1) + bytes.substr(1), 100).has_value())
        << "unknown version";
    std::string badBits = bytes;
    badBits[1] = static_cast<char>(0x20);
    EXPECT_FALSE(MatchLog::Decode(badBits, 100).has_value()) << "unknown header bits";
}

TEST(MatchLogForm, Base64RoundTripsAndRefusesWhatIsNotCanonical) {
    for (const std::string& text : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                    std::string("\x00\xff\x10\x80", 4)}) {
        const auto back = tolvane::DecodeBase64(tolvane::EncodeBase64(text));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
    }
    EXPECT_EQ(tolvane::EncodeBase64("abc"), "YWJj");
    for (const char* bad : {"YWJ", "YW=j", "Y===", "YWJ!", "YR=="})
        EXPECT_FALSE(tolvane::DecodeBase64(bad).has_value()) << bad;
}

}  // namespace
}  // namespace content
