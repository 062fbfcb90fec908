#include "platform/services/web/web_game_services_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/local_game_services.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using namespace std::chrono_literals;

// 2026-12-23 10:00:00 UTC
const std::chrono::system_clock::time_point kNoon =
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + std::chrono::hours{10};

GameServicesCatalog Catalog() {
    return {{{"ach-one", "One star"}, {"ach-three", "Three stars"}}, {{"board-porto", "Porto"}}};
}

// The game's local services as the browser build makes them, on an area that outlives each "run".
struct WebGameServicesTest : ::testing::Test {
    std::unique_ptr<LocalGameServices> Run(GameServicesCatalog catalog = Catalog()) {
        auto services = std::make_unique<LocalGameServices>(std::make_unique<WebGameServicesStore>(area),
                                                            std::move(catalog), LocalGameServicesSettings{},
                                                            [] { return 0.0; });
        services->SetWallClock([this] { return wall; });
        return services;
    }

    template <typename T, typename Call>
    std::optional<T> Answer(LocalGameServices& services, Call call) {
        std::optional<T> answer;
        call([&](T value) { answer = std::move(value); });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        services.Pump();
        return answer;
    }
    bool SignIn(LocalGameServices& s) {
        return Answer<bool>(s, [&](auto done) { s.Authenticate(done); }).value_or(false);
    }
    bool Progress(LocalGameServices& s, const std::string& id, double percent) {
        return Answer<bool>(s, [&](auto done) { s.ReportProgress(id, percent, done); }).value_or(false);
    }
    bool Score(LocalGameServices& s, std::int64_t value) {
        return Answer<bool>(s, [&](auto done) { s.ReportScore(value, "board-porto", done); }).value_or(false);
    }
    std::optional<LeaderboardScore> Best(LocalGameServices& s, LeaderboardTimeScope scope) {
        auto query = s.CreateLeaderboard();
        query->id = "board-porto";
        query->timeScope = scope;
        EXPECT_TRUE(Answer<bool>(s, [&](auto done) { query->LoadScores(done); }).value_or(false));
        return query->LocalUserScore();
    }

    std::shared_ptr<MemoryStorageArea> area = std::make_shared<MemoryStorageArea>();
    std::chrono::system_clock::time_point wall = kNoon;
    test_support::LogCapture log;
};

TEST_F(WebGameServicesTest, TheAccountAchievementsAndScoresOutliveTheRun) {
    std::string userId;
    {
        auto services = Run();
        ASSERT_TRUE(SignIn(*services));
        userId = services->UserId();
        EXPECT_TRUE(Progress(*services, "ach-one", 100.0));
        EXPECT_TRUE(Progress(*services, "ach-three", 40.0));
        EXPECT_TRUE(Score(*services, 212));
        EXPECT_TRUE(log.Contains("game services: created the local account " + userId));
    }
    wall += 48h;
    auto services = Run();
    ASSERT_TRUE(SignIn(*services));
    EXPECT_EQ(services->UserId(), userId);
    const auto statuses = Answer<std::vector<AchievementStatus>>(
        *services, [&](auto done) { services->LoadAchievements(done); });
    ASSERT_TRUE(statuses.has_value());
    ASSERT_THAT(*statuses, SizeIs(2));
    EXPECT_TRUE((*statuses)[0].completed);
    EXPECT_FALSE((*statuses)[1].completed);
    EXPECT_DOUBLE_EQ((*statuses)[1].percent, 40.0);
    const auto best = Best(*services, LeaderboardTimeScope::AllTime);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->value, 212);
    EXPECT_EQ(best->date, "2026-12-23T10:00:00Z");
    EXPECT_FALSE(Best(*services, LeaderboardTimeScope::Today).has_value());  // two days ago
    EXPECT_THAT(area->KeysWithPrefix("tolvane-services."),
                ElementsAre("tolvane-services.achievements", "tolvane-services.leaderboards",
                            "tolvane-services.player", "tolvane-services.scores.board-porto"));
}

// The store keeps the desktop's rules: progress never goes back, the first completion keeps its
// date, and the best score is the highest, the earliest among equals.
TEST_F(WebGameServicesTest, ProgressOnlyRisesAndTheBestScoreIsTheHighestEarliest) {
    auto services = Run();
    ASSERT_TRUE(SignIn(*services));
    ASSERT_TRUE(Progress(*services, "ach-three", 100.0));
    wall += 1h;
    ASSERT_TRUE(Progress(*services, "ach-three", 20.0));
    ASSERT_TRUE(Progress(*services, "ach-three", 100.0));
    EXPECT_FALSE(Progress(*services, "ach-unknown", 100.0));
    ASSERT_TRUE(Score(*services, 300));
    wall += 1h;
    ASSERT_TRUE(Score(*services, 300));
    ASSERT_TRUE(Score(*services, 120));

    std::vector<ServicesView> views;
    services->SetViewPresenter([&](ServicesView view) { views.push_back(std::move(view)); });
    services->ShowAchievementsView();
    services->ShowLeaderboardView("board-porto");
    services->Pump();
    ASSERT_THAT(views, SizeIs(2));
    EXPECT_EQ(views[0].rows[1].detail, "Unlocked 2026-12-23");
    ASSERT_THAT(views[1].rows, SizeIs(3));
    EXPECT_EQ(views[1].rows[0].title, "1. 300");
    EXPECT_EQ(views[1].rows[0].detail, "2026-12-23 11:00 UTC");
    EXPECT_EQ(views[1].rows[1].detail, "2026-12-23 12:00 UTC");
    EXPECT_EQ(views[1].rows[2].title, "3. 120");
}

// A part of the store that cannot be read is kept aside and that part starts afresh; the rest of
// the store is untouched.
TEST_F(WebGameServicesTest, ADamagedPartIsKeptAsideAndStartsAfresh) {
    {
        auto services = Run();
        ASSERT_TRUE(SignIn(*services));
        ASSERT_TRUE(Score(*services, 50));
    }
    std::string error;
    ASSERT_TRUE(area->Set("tolvane-services.achievements", "[{\"id\":", error));
    auto services = Run();
    ASSERT_TRUE(SignIn(*services));
    EXPECT_TRUE(Progress(*services, "ach-one", 10.0));
    EXPECT_EQ(Best(*services, LeaderboardTimeScope::AllTime)->value, 50);
    const auto aside = area->KeysWithPrefix("tolvane-damaged.services.achievements.");
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(area->Get(aside[0])->text, "[{\"id\":");
    EXPECT_TRUE(
        log.Contains("game services: \"tolvane-services.achievements\" was damaged; moved it aside to \"" +
                     aside[0] + "\" and started it afresh"));
}

// Without the browser's storage the services answer as the desktop's do without their file.
TEST_F(WebGameServicesTest, WithoutStorageSignInFailsAndSaysWhy) {
    area->SetAvailable(false);
    auto services = Run();
    EXPECT_FALSE(SignIn(*services));
    EXPECT_TRUE(log.Contains("game services: cannot open the browser's storage: it is not available"));
    area->SetAvailable(true);
    EXPECT_TRUE(SignIn(*services));
}

// A full storage refuses the write; what the game sees stays what is stored.
TEST_F(WebGameServicesTest, AFullStorageRefusesTheReportAndKeepsWhatWasThere) {
    auto services = Run();
    ASSERT_TRUE(SignIn(*services));
    ASSERT_TRUE(Score(*services, 10));
    area->SetFull(true);
    EXPECT_FALSE(Score(*services, 99));
    EXPECT_FALSE(Progress(*services, "ach-one", 100.0));
    EXPECT_TRUE(log.Contains("game services: score for board-porto not stored: the storage is full"));
    area->SetFull(false);
    EXPECT_EQ(Best(*services, LeaderboardTimeScope::AllTime)->value, 10);
    const auto statuses = Answer<std::vector<AchievementStatus>>(
        *services, [&](auto done) { services->LoadAchievements(done); });
    ASSERT_TRUE(statuses.has_value());
    EXPECT_FALSE((*statuses)[0].completed);
}

}  // namespace
}  // namespace platform
