#include "app/services_command.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/local_game_services.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

using platform::test_support::TempFolder;
using ::testing::HasSubstr;

struct Printed {
    int code = 0;
    std::string out;
    std::string err;
};

Printed ListServices(const std::vector<std::string>& args, const std::filesystem::path& dataDir) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunServicesCommand(args, dataDir, out, err);
    return {code, out.str(), err.str()};
}

TEST(ServicesCommand, AnythingButListIsAUsageError) {
    TempFolder folder;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"show"}, {"list", "extra"}}) {
        const Printed printed = ListServices(args, folder.Path());
        EXPECT_EQ(printed.code, 2) << ::testing::PrintToString(args);
        EXPECT_THAT(printed.err, HasSubstr("usage: tolvane services list"));
        EXPECT_EQ(printed.out, "");
    }
}

TEST(ServicesCommand, AFolderWithoutAStoreSaysSoAndMakesNone) {
    TempFolder folder;
    const Printed printed = ListServices({"list"}, folder.Path());
    EXPECT_EQ(printed.code, 1);
    EXPECT_THAT(printed.err, HasSubstr((folder / platform::kGameServicesFileName).string()));
    EXPECT_FALSE(std::filesystem::exists(folder / platform::kGameServicesFileName));
}

TEST(ServicesCommand, ListsThePlayerEveryAchievementAndEachBoardsBestScores) {
    TempFolder folder;
    platform::test_support::LogCapture log;
    {
        platform::LocalGameServices services(
            folder / platform::kGameServicesFileName,
            {{{"ach-a", "Port: 1 star"}, {"ach-b", "Port: 3 stars"}},
             {{"board-p", "Porto"}, {"board-n", "Natal"}}},
            {platform::LocalGameServicesSettings::SignIn::Succeed, 0.0, "Ana"});
        services.SetWallClock(
            [] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + std::chrono::hours{9}; });
        services.Authenticate({});
        services.Pump();
        ASSERT_TRUE(services.IsAuthenticated());
        services.ReportProgress("ach-a", 100.0, {});
        services.ReportProgress("ach-b", 33.3, {});
        services.ReportScore(120, "board-p", {});
        services.ReportScore(310, "board-p", {});
        services.Pump();
    }
    const Printed printed = ListServices({"list"}, folder.Path());

    EXPECT_EQ(printed.code, 0) << printed.err;
    std::istringstream lines(printed.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    ASSERT_EQ(all.size(), 6u) << printed.out;
    EXPECT_THAT(all[0], ::testing::MatchesRegex("player\tAna\tlocal-[0-9a-f]+\tsince 2026-12-23T09:00:00Z"));
    EXPECT_EQ(all[1], "achievement\tach-a\tPort: 1 star\tunlocked\t2026-12-23T09:00:00Z");
    EXPECT_EQ(all[2], "achievement\tach-b\tPort: 3 stars\tlocked\t33%");
    EXPECT_EQ(all[3], "leaderboard\tboard-p\tPorto\t310\t2026-12-23T09:00:00Z");
    EXPECT_EQ(all[4], "leaderboard\tboard-p\tPorto\t120\t2026-12-23T09:00:00Z");
    EXPECT_EQ(all[5], "leaderboard\tboard-n\tNatal\tno scores");
}

}  // namespace
}  // namespace app
