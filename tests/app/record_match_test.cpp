/*
 * Runs the program headless on two levels and checks that each match it records can be replayed
 * from its file alone. The JSON record holds a seed, a score and a Base64 log; the log is decoded
 * and replayed in this process, and both scores must agree.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/match_replay.hpp"
#include "match/match_log.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

// The desktop program plays a level with its bot and records the match; the headless replay of
// that log reaches the very score the program reached.
TEST(RecordMatch, TheDesktopProgramsMatchReplaysToItsScore) {
    platform::test_support::TempFolder dir;
    for (const char* level : {"Porto", "Halloween"}) {
        const auto file = dir / (std::string(level) + ".json");
        const auto run = platform::test_support::RunTolvane(
            "--headless --data-dir '" + (dir / level).string() + "' --scene " + level +
                " --seed 42 --bot 0.25,0.02 --seconds 400 --record-match '" + file.string() + "'",
            dir / (std::string(level) + ".out"));
        ASSERT_EQ(run.code, 0) << run.output;
        // With exceptions turned off, broken JSON parses to a discarded value, which is no object,
        // so the next check reports it instead of a throw.
        const auto record = nlohmann::json::parse(platform::test_support::ReadFile(file), nullptr, false);
        ASSERT_TRUE(record.is_object()) << level << ": no record written";
        EXPECT_TRUE(record["valid"].get<bool>());
        const auto bytes = tolvane::DecodeBase64(record["log"].get<std::string>());
        ASSERT_TRUE(bytes.has_value());
        const auto log = tolvane::MatchLog::Decode(*bytes, 1u << 20);
        ASSERT_TRUE(log.has_value());
        const content::ReplayOutcome outcome =
            content::ReplayMatch(level, std::stoull(record["seed"].get<std::string>()), *log);
        EXPECT_TRUE(outcome.proven) << outcome.refusal;
        EXPECT_EQ(outcome.score, record["score"].get<int>()) << level;
        // Two scores of 0 would also agree, so the match must have got somewhere as well.
        EXPECT_GT(outcome.score, 5) << level;
    }
}

}  // namespace
}  // namespace app
