// Every run of the real program is its own game, and the seed it logs plays that game again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace app {
namespace {

using platform::test_support::ProgramRun;
using platform::test_support::TempFolder;

// A level the bot plays for twenty seconds, playing again after each end, with the queue's sides
// in the log.
constexpr const char* kMatch =
    "--headless --scene Porto --bot 0.2,0.05 --bot-replay --seconds 20 --trace queue";

struct Played {
    ProgramRun run;
    std::vector<std::string> seeds;  // every "Random seed: N" line's N
    std::vector<std::string> sides;  // "left" / "right", in the order drawn
};

class RandomStartTest : public ::testing::Test {
  protected:
    TempFolder folder;
    int runs = 0;

    // Each run on a data folder of its own, so no run starts from another's record.
    Played Play(const std::string& args) {
        const std::string name = std::to_string(++runs);
        Played played;
        played.run = platform::test_support::RunTolvane(
            args + " --data-dir '" + (folder / ("data" + name)).string() + "'",
            folder / ("out" + name + ".txt"), "timeout -s KILL 120 ");
        const std::string seedLine = "Random seed: ";
        const std::string sideLine = "queue: side ";
        std::istringstream lines(played.run.output);
        for (std::string line; std::getline(lines, line);) {
            const std::string rest = line.substr(std::min(line.size(), seedLine.size()));
            if (line.starts_with(seedLine) && !rest.empty() &&
                rest.find_first_not_of("0123456789") == std::string::npos)
                played.seeds.push_back(rest);
            if (line.starts_with(sideLine)) played.sides.push_back(line.substr(sideLine.size()));
        }
        return played;
    }
};

TEST_F(RandomStartTest, TwoUnseededRunsPlayDifferentGamesAndTheLoggedSeedReplaysOneExactly) {
    const Played first = Play(kMatch);
    const Played second = Play(kMatch);
    for (const Played* played : {&first, &second}) {
        ASSERT_EQ(played->run.code, 0) << played->run.output;
        ASSERT_EQ(played->seeds.size(), 1u) << "one seed line per run:\n" << played->run.output;
        ASSERT_GE(played->sides.size(), 20u) << played->run.output;
    }
    EXPECT_NE(first.seeds[0], second.seeds[0]);
    const std::vector<std::string> firstTwenty(first.sides.begin(), first.sides.begin() + 20);
    const std::vector<std::string> secondTwenty(second.sides.begin(), second.sides.begin() + 20);
    EXPECT_NE(firstTwenty, secondTwenty) << "the same queue twice (one chance in a million)";

    // The same game again, line for line: the queue, every match's score and coins, the frames.
    const Played again = Play(std::string(kMatch) + " --seed " + first.seeds[0]);
    ASSERT_EQ(again.run.code, 0) << again.run.output;
    EXPECT_EQ(again.run.output, first.run.output);
    EXPECT_THAT(again.run.output, testing::HasSubstr("Bot: match 1 ended with score"));
}

// The boot through the splash to the menu and into a level: the seed is logged once, and without
// --trace not one queue line is.
TEST_F(RandomStartTest, ARunLogsItsSeedOnceAndTheQueueOnlyWhenAskedTo) {
    const Played boot = Play("--headless --seconds 3");
    ASSERT_EQ(boot.run.code, 0) << boot.run.output;
    EXPECT_EQ(boot.seeds.size(), 1u) << boot.run.output;
    const Played level = Play("--headless --scene Porto --bot 0.2 --seconds 5");
    ASSERT_EQ(level.run.code, 0) << level.run.output;
    EXPECT_EQ(level.seeds.size(), 1u) << level.run.output;
    EXPECT_THAT(level.run.output, testing::Not(testing::HasSubstr("queue:")));
}

}  // namespace
}  // namespace app
