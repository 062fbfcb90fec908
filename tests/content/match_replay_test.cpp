/*
 * Plays matches on three levels while recording the frame steps and button answers, then replays
 * the log and compares scores, which holds the recorder, the log's wire form and the replay to one
 * another. A replay has to agree with the played match in level, seed and log; the changed cases
 * alter the seed or the log and expect the proof of that score to be lost. The remaining tests
 * feed hand-made logs to the replay and the decoder, and short texts to the Base64 helpers, to pin
 * down what must be refused.
 */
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
#include "support/recorded_match.hpp"

namespace content {
namespace {

using tolvane::Direcao;
using tolvane::GameManager;
using tolvane::MatchLog;

class MatchReplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MatchReplayTest, APlayedMatchReplaysToExactlyItsScore) {
    const std::string level = GetParam();
    // The seed varies with the length of the name: 0xC0FFEE + 5 for "Porto" and "Natal", + 8 for
    // "Shopping". ReplayMatch below must get the same sum.
    const test_support::Played played = test_support::PlayRecorded(level, 0xC0FFEE + level.size(), 11);
    ASSERT_TRUE(played.valid);
    ASSERT_GT(played.score, 20) << "the match should get past the first power-ups";
    // The log went through its wire form and back.
    const auto decoded = MatchLog::Decode(played.log.Encode(), 1u << 20);
    ASSERT_TRUE(decoded.has_value());
    const ReplayOutcome outcome = ReplayMatch(level, 0xC0FFEE + level.size(), *decoded);
    EXPECT_TRUE(outcome.proven) << outcome.refusal;
    EXPECT_EQ(outcome.score, played.score);
    // The tolerance is close to exact, so the replay has to cover the same game time and not just
    // end on an equal score.
    EXPECT_NEAR(outcome.gameTime, played.log.GameTime(), 1e-9);
}

TEST_P(MatchReplayTest, AChangedLogOrSeedDoesNotReachTheScore) {
    const std::string level = GetParam();
    const std::uint64_t seed = 0xBEEF + level.size();
    const test_support::Played played = test_support::PlayRecorded(level, seed, 5);
    ASSERT_TRUE(played.valid);
    // The edits below touch answers[10] and answers[size / 2], so the log must be long enough for
    // both to exist.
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
             // A step of 1/60 s becomes 1/120 s: frames and answers keep their number and order,
             // but half the game time passes.
             for (float& step : log.steps) step *= 0.5f;
         }},
    };
    for (const Change& change : changes) {
        MatchLog log = played.log;
        change.edit(log);
        const ReplayOutcome outcome = ReplayMatch(level, change.seed, log);
        // A changed log may be refused or may play through to another score, and both are fine.
        // Only a proven replay with the original score fails.
        EXPECT_FALSE(outcome.proven && outcome.score == played.score) << change.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MatchReplayTest, ::testing::Values("Porto", "Shopping", "Natal"),
                         [](const auto& info) { return std::string(info.param); });

TEST(MatchReplay, RefusesStepsOutsideTheGamesBoundsAndUnknownLevels) {
    MatchLog log;
    // The first step is an ordinary frame, so the refusal has to come from the second: half a
    // second is too long, and 1e-5 below too short.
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
    // Eight steps mix a repeated value, a run of zeros, a lone zero and single values. The answers
    // put nine on one frame and one on a later frame, across three phases.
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
    // The log holds eight steps, so a limit of 7 is one too few.
    EXPECT_FALSE(MatchLog::Decode(bytes, 7).has_value()) << "more frames than allowed";
    EXPECT_FALSE(MatchLog::Decode(bytes.substr(0, bytes.size() - 1), 100).has_value()) << "cut short";
    // Byte 0 carries the version and byte 1 the header bits; each is spoiled alone, with the rest
    // of the bytes left valid.
    EXPECT_FALSE(MatchLog::Decode(std::string("\x02", 1) + bytes.substr(1), 100).has_value())
        << "unknown version";
    std::string badBits = bytes;
    badBits[1] = static_cast<char>(0x20);
    EXPECT_FALSE(MatchLog::Decode(badBits, 100).has_value()) << "unknown header bits";
}

TEST(MatchLogForm, Base64RoundTripsAndRefusesWhatIsNotCanonical) {
    // Lengths 0 to 4 cover each padding case. The last text needs its explicit length, because it
    // starts with a zero byte.
    for (const std::string& text : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                    std::string("\x00\xff\x10\x80", 4)}) {
        const auto back = tolvane::DecodeBase64(tolvane::EncodeBase64(text));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
    }
    EXPECT_EQ(tolvane::EncodeBase64("abc"), "YWJj");
    // In order: a length that is no multiple of four, padding before a letter, too few letters for
    // one byte, a character outside the alphabet, and leftover bits that are not zero. "a" encodes
    // as "YQ=="; "YR==" differs only in the bits a decoder would drop.
    for (const char* bad : {"YWJ", "YW=j", "Y===", "YWJ!", "YR=="})
        EXPECT_FALSE(tolvane::DecodeBase64(bad).has_value()) << bad;
}

}  // namespace
}  // namespace content
