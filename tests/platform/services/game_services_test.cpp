#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/doubles/fake_game_services.hpp"

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(GameServicesFake, CompletesOnlyWhenReleasedNeverInsideTheCall) {
    FakeGameServices services;
    std::optional<bool> signedIn;
    services.Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_FALSE(signedIn.has_value());
    EXPECT_FALSE(services.IsAuthenticated());
    EXPECT_EQ(services.PendingCount(), 1u);
    services.Pump();  // waits for the test by default, however many frames pass
    EXPECT_FALSE(signedIn.has_value());

    EXPECT_TRUE(services.CompleteNext());
    EXPECT_EQ(signedIn, true);
    EXPECT_TRUE(services.IsAuthenticated());
    EXPECT_EQ(services.UserId(), "test-player");
    EXPECT_FALSE(services.CompleteNext());
}

TEST(GameServicesFake, ReleasesCompletionsInAnyOrder) {
    FakeGameServices services;
    services.SetAchievements({{"first-win", true, 100.0}, {"collector", false, 40.0}});
    std::vector<std::string> order;
    std::vector<AchievementStatus> loaded;
    services.ReportScore(1200, "best", [&](bool) { order.push_back("score"); });
    services.ReportProgress("collector", 50.0, [&](bool) { order.push_back("progress"); });
    services.LoadAchievements([&](std::vector<AchievementStatus> achievements) {
        order.push_back("achievements");
        loaded = std::move(achievements);
    });
    EXPECT_THAT(services.PendingCalls(), ElementsAre("ReportScore", "ReportProgress", "LoadAchievements"));

    EXPECT_TRUE(services.CompleteAt(2));
    EXPECT_TRUE(services.CompleteAt(0));
    EXPECT_FALSE(services.CompleteAt(1));
    EXPECT_EQ(services.CompleteAll(), 1u);
    EXPECT_THAT(order, ElementsAre("achievements", "score", "progress"));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].id, "collector");
    EXPECT_DOUBLE_EQ(loaded[1].percent, 40.0);
    EXPECT_EQ(services.PendingCount(), 0u);
}

TEST(GameServicesFake, AnswersAsScriptedAndRecordsReports) {
    FakeGameServices services;
    services.SetAuthenticateResult(false);
    services.SetReportScoreResult(false);
    services.SetReportProgressResult(false);
    std::vector<bool> answers;
    services.Authenticate([&](bool ok) { answers.push_back(ok); });
    services.ReportScore(99, "weekly", [&](bool ok) { answers.push_back(ok); });
    services.ReportProgress("first-win", 100.0, [&](bool ok) { answers.push_back(ok); });
    services.ReportScore(5, "best", nullptr);  // no callback is fine
    services.ShowAchievementsView();
    services.ShowLeaderboardView("best");
    services.CompleteAll();

    EXPECT_THAT(answers, ElementsAre(false, false, false));
    EXPECT_FALSE(services.IsAuthenticated());
    EXPECT_EQ(services.UserId(), "");
    ASSERT_EQ(services.ReportedScores().size(), 2u);
    EXPECT_EQ(services.ReportedScores()[0].score, 99);
    EXPECT_EQ(services.ReportedScores()[0].leaderboardId, "weekly");
    ASSERT_EQ(services.ReportedProgresses().size(), 1u);
    EXPECT_EQ(services.ReportedProgresses()[0].id, "first-win");
    EXPECT_EQ(services.AchievementsViewsShown(), 1);
    EXPECT_THAT(services.LeaderboardViewsShown(), ElementsAre("best"));
}

TEST(GameServicesFake, LeaderboardScoresArriveAfterTheLoadEvenForADroppedQuery) {
    FakeGameServices services;
    services.SetLocalUserScore("best", {1200, "2026-01-02T10:00:00Z"});
    auto query = services.CreateLeaderboard();
    query->id = "best";
    query->timeScope = LeaderboardTimeScope::Week;
    query->userIds = {"friend-1"};
    std::optional<bool> loaded;
    query->LoadScores([&](bool ok) { loaded = ok; });
    EXPECT_EQ(query->LocalUserScore(), std::nullopt);

    auto dropped = services.CreateLeaderboard();
    dropped->id = "best";
    bool droppedCallbackRan = false;
    dropped->LoadScores([&](bool) { droppedCallbackRan = true; });
    dropped.reset();

    EXPECT_EQ(services.CompleteAll(), 2u);
    EXPECT_EQ(loaded, true);
    ASSERT_TRUE(query->LocalUserScore().has_value());
    EXPECT_EQ(query->LocalUserScore()->value, 1200);
    EXPECT_TRUE(droppedCallbackRan);
    ASSERT_EQ(services.ScoreLoads().size(), 2u);
    EXPECT_EQ(services.ScoreLoads()[0].timeScope, LeaderboardTimeScope::Week);
    EXPECT_THAT(services.ScoreLoads()[0].userIds, ElementsAre("friend-1"));

    services.SetLoadScoresResult(false);
    query->LoadScores([&](bool ok) { loaded = ok; });
    services.CompleteNext();
    EXPECT_EQ(loaded, false);
    EXPECT_EQ(query->LocalUserScore(), std::nullopt);
}

TEST(GameServicesFake, ScoreLoadsAreScriptedAndReleasedPerBoard) {
    FakeGameServices services;
    services.SetLocalUserScore("a", {10, ""});
    services.SetLocalUserScore("b", {20, ""});
    services.SetLoadScoresResult("b", false);
    std::vector<std::string> answers;
    std::vector<std::unique_ptr<LeaderboardQuery>> queries;
    for (const char* id : {"a", "b", "c"}) {
        queries.push_back(services.CreateLeaderboard());
        queries.back()->id = id;
        queries.back()->LoadScores(
            [&answers, id](bool ok) { answers.push_back(std::string(id) + (ok ? "+" : "-")); });
    }
    EXPECT_TRUE(services.CompleteLoadScores("c"));
    EXPECT_FALSE(services.CompleteLoadScores("c"));
    EXPECT_FALSE(services.CompleteLoadScores("z"));
    EXPECT_TRUE(services.CompleteLoadScores("b"));
    EXPECT_EQ(queries[1]->LocalUserScore(), std::nullopt);  // failed, although the board has a score
    EXPECT_EQ(services.QueriesDroppedBeforeAnswer(), 0);

    queries[0].reset();
    EXPECT_EQ(services.QueriesDroppedBeforeAnswer(), 1);
    queries[1].reset();  // already answered
    EXPECT_EQ(services.QueriesDroppedBeforeAnswer(), 1);
    EXPECT_TRUE(services.CompleteLoadScores("a"));
    EXPECT_THAT(answers, ElementsAre("c+", "b-", "a+"));
}

TEST(GameServicesFake, ASlowServiceCompletesAfterTheGivenPumps) {
    FakeGameServices services;
    services.SetCompleteAfterPumps(3);
    int reported = 0;
    services.ReportScore(1, "best", [&](bool) {
        ++reported;
        services.ReportScore(2, "best", [&](bool) { ++reported; });  // started from a completion
    });
    services.Pump();
    services.Pump();
    EXPECT_EQ(reported, 0);
    services.Pump();
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(services.PendingCount(), 1u);  // the second one waits its own three pumps
    services.Pump();
    services.Pump();
    EXPECT_EQ(reported, 1);
    services.Pump();
    EXPECT_EQ(reported, 2);
}

TEST(GameServicesFake, CompleteAllLeavesCompletionsStartedByCompletionsForLater) {
    FakeGameServices services;
    int calls = 0;
    std::function<void(bool)> again = [&](bool) {
        ++calls;
        services.ReportScore(calls, "best", again);
    };
    services.ReportScore(0, "best", again);
    EXPECT_EQ(services.CompleteAll(), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(services.PendingCount(), 1u);
}

}  // namespace
}  // namespace platform
