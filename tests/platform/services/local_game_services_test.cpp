#include "platform/services/local_game_services.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/raw_database.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;
using namespace std::chrono_literals;

using SignIn = LocalGameServicesSettings::SignIn;

// 2026-12-23 10:00:00 UTC
const std::chrono::system_clock::time_point kNoon =
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + std::chrono::hours{10};

GameServicesCatalog Catalog() {
    return {{{"ach-one", "One star"}, {"ach-three", "Three stars"}, {"ach-night", "Night owl"}},
            {{"board-porto", "Porto"}, {"board-natal", "Natal"}}};
}

// Answers of one call, filled in when its completion runs.
template <typename T>
struct Answer {
    std::optional<T> value;
    int calls = 0;
    auto Callback() {
        return [this](T v) {
            value = std::move(v);
            ++calls;
        };
    }
};

// Local services on a real file in a fresh folder (one level down, so the folder is made too),
// with a steady clock and a wall clock the test moves.
struct LocalServicesTest : ::testing::Test {
    std::unique_ptr<LocalGameServices> Make(LocalGameServicesSettings settings = {},
                                            GameServicesCatalog catalog = Catalog()) {
        auto services = std::make_unique<LocalGameServices>(file, std::move(catalog), std::move(settings),
                                                            [this] { return seconds; });
        services->SetWallClock([this] { return wall; });
        return services;
    }

    // Runs one call's completion: none before the Pump, exactly one after it.
    template <typename T, typename Call>
    std::optional<T> Answered(LocalGameServices& services, Call call) {
        Answer<T> answer;
        call(answer.Callback());
        EXPECT_EQ(answer.calls, 0) << "answered inside the call";
        services.Pump();
        EXPECT_EQ(answer.calls, 1);
        return answer.value;
    }

    bool SignInTo(LocalGameServices& services) {
        return Answered<bool>(services, [&](auto done) { services.Authenticate(done); }).value_or(false);
    }
    bool Progress(LocalGameServices& services, std::string id, double percent) {
        return Answered<bool>(services, [&](auto done) { services.ReportProgress(id, percent, done); })
            .value_or(false);
    }
    bool Score(LocalGameServices& services, std::int64_t score, std::string board) {
        return Answered<bool>(services, [&](auto done) { services.ReportScore(score, board, done); })
            .value_or(false);
    }

    LocalGameServicesRecord Stored() {
        std::string error;
        auto record = ReadLocalGameServicesStore(file, 10, error);
        EXPECT_TRUE(record.has_value()) << error;
        return record.value_or(LocalGameServicesRecord{});
    }

    std::string Logged() const {
        std::string text;
        for (const std::string& line : log.Lines()) text += line + "\n";
        return text;
    }

    test_support::TempFolder folder;
    test_support::LogCapture log;
    std::filesystem::path file = folder / "data" / kGameServicesFileName;
    double seconds = 100.0;
    std::chrono::system_clock::time_point wall = kNoon;
};

// --- Sign-in

TEST_F(LocalServicesTest, SignInCreatesTheAccountOnceAndKeepsItAcrossRuns) {
    auto first = Make({SignIn::Succeed, 5.0, "Ana"});
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is opened before the first use";
    EXPECT_FALSE(first->IsAuthenticated());
    EXPECT_EQ(first->UserId(), "");

    ASSERT_TRUE(SignInTo(*first));
    EXPECT_TRUE(first->IsAuthenticated());
    const std::string id = first->UserId();
    EXPECT_THAT(id, ::testing::StartsWith("local-"));
    ASSERT_TRUE(Stored().player.has_value());
    EXPECT_EQ(Stored().player->name, "Ana");
    EXPECT_EQ(Stored().player->created, "2026-12-23T10:00:00Z");
    first.reset();

    // The next run finds the same account; the player's name follows the setting.
    wall += 24h;
    auto second = Make({SignIn::Succeed, 5.0, "Bruno"});
    EXPECT_FALSE(second->IsAuthenticated()) << "each run signs in again";
    ASSERT_TRUE(SignInTo(*second));
    EXPECT_EQ(second->UserId(), id);
    const auto player = Stored().player;
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->userId, id);
    EXPECT_EQ(player->name, "Bruno");
    EXPECT_EQ(player->created, "2026-12-23T10:00:00Z");
}

TEST_F(LocalServicesTest, AFailingSignInAnswersNoAndLeavesEveryReportRefused) {
    auto services = Make({SignIn::Fail, 5.0, "Player"});
    EXPECT_FALSE(SignInTo(*services));
    EXPECT_FALSE(services->IsAuthenticated());
    EXPECT_EQ(services->UserId(), "");
    EXPECT_FALSE(Score(*services, 100, "board-porto"));
    EXPECT_FALSE(Progress(*services, "ach-one", 100.0));
    EXPECT_FALSE(std::filesystem::exists(file)) << "no account was made";
}

TEST_F(LocalServicesTest, ASlowSignInAnswersOnceItsSecondsHavePassedOnTheClock) {
    auto services = Make({SignIn::Slow, 5.0, "Player"});
    Answer<bool> signedIn;
    services->Authenticate(signedIn.Callback());
    // Other answers do not wait for it.
    Answer<bool> score;
    services->ReportScore(10, "board-porto", score.Callback());
    services->Pump();
    EXPECT_EQ(signedIn.calls, 0);
    EXPECT_THAT(score.value, Optional(false)) << "still signed out";

    for (double later : {1.0, 4.9}) {
        seconds = 100.0 + later;
        services->Pump();
        EXPECT_EQ(signedIn.calls, 0) << "after " << later << " s";
        EXPECT_FALSE(services->IsAuthenticated());
    }
    seconds = 105.0;
    services->Pump();
    EXPECT_EQ(signedIn.calls, 1);
    EXPECT_THAT(signedIn.value, Optional(true));
    EXPECT_TRUE(services->IsAuthenticated());
    services->Pump();
    EXPECT_EQ(signedIn.calls, 1);
}

TEST_F(LocalServicesTest, ACompletionThatCallsAgainIsAnsweredAtTheNextPump) {
    auto services = Make();
    std::vector<std::string> steps;
    services->Authenticate([&](bool ok) {
        steps.push_back(ok ? "signed in" : "signed out");
        services->LoadAchievements([&](std::vector<AchievementStatus> all) {
            steps.push_back(std::to_string(all.size()) + " achievements");
        });
    });
    services->Pump();
    EXPECT_THAT(steps, ElementsAre("signed in"));
    services->Pump();
    EXPECT_THAT(steps, ElementsAre("signed in", "3 achievements"));
}

// --- Reports that are refused

struct RefusedCase {
    const char* name;
    bool signedIn;
    bool score;  // else a progress report
    std::string id;
    double percent = 100.0;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalServicesRefused : public LocalServicesTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(LocalServicesRefused, AnswersFalseLaterAndStoresNothing) {
    auto services = Make();
    if (GetParam().signedIn) {
        ASSERT_TRUE(SignInTo(*services));
    }
    const bool reported = GetParam().score ? Score(*services, 250, GetParam().id)
                                           : Progress(*services, GetParam().id, GetParam().percent);
    EXPECT_FALSE(reported);
    if (!std::filesystem::exists(file)) return;  // signed out: nothing was even opened
    const auto stored = Stored();
    for (const auto& achievement : stored.achievements) {
        EXPECT_FALSE(achievement.completed) << achievement.id;
        EXPECT_EQ(achievement.percent, 0.0) << achievement.id;
    }
    for (const auto& board : stored.leaderboards) EXPECT_THAT(board.best, IsEmpty()) << board.id;
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalServicesRefused,
                         ::testing::Values(RefusedCase{"ScoreWhileSignedOut", false, true, "board-porto"},
                                           RefusedCase{"ProgressWhileSignedOut", false, false, "ach-one"},
                                           RefusedCase{"UnknownBoard", true, true, "board-lua"},
                                           RefusedCase{"BoardOfAnotherCase", true, true, "BOARD-PORTO"},
                                           RefusedCase{"EmptyBoard", true, true, ""},
                                           RefusedCase{"UnknownAchievement", true, false, "ach-lua"},
                                           RefusedCase{"ABoardIsNoAchievement", true, false, "board-porto"},
                                           RefusedCase{"ProgressNotANumber", true, false, "ach-one",
                                                       std::numeric_limits<double>::quiet_NaN()},
                                           RefusedCase{"ProgressInfinite", true, false, "ach-one",
                                                       std::numeric_limits<double>::infinity()}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LocalServicesTest, IdsThatLookLikeSqlAreOnlyIds) {
    const std::string hostile = "x'); DROP TABLE scores; --";
    auto services = Make({}, {{{hostile, "Quote's"}}, {{hostile, "Board's"}}});
    ASSERT_TRUE(SignInTo(*services));
    EXPECT_TRUE(Score(*services, 7, hostile));
    EXPECT_TRUE(Progress(*services, hostile, 100.0));
    EXPECT_FALSE(Score(*services, 7, "x"));
    const auto stored = Stored();
    ASSERT_EQ(stored.leaderboards.size(), 1u);
    EXPECT_EQ(stored.leaderboards[0].id, hostile);
    EXPECT_EQ(stored.leaderboards[0].name, "Board's");
    ASSERT_EQ(stored.leaderboards[0].best.size(), 1u);
    EXPECT_EQ(stored.leaderboards[0].best[0].value, 7);
    ASSERT_EQ(stored.achievements.size(), 1u);
    EXPECT_TRUE(stored.achievements[0].completed);
}

// --- Achievements

TEST_F(LocalServicesTest, ProgressOnlyRisesAndTheFirstCompletionKeepsItsDate) {
    auto services = Make();
    ASSERT_TRUE(SignInTo(*services));
    EXPECT_TRUE(Progress(*services, "ach-three", 40.0));
    EXPECT_TRUE(Progress(*services, "ach-three", 25.0));
    EXPECT_TRUE(Progress(*services, "ach-one", 100.0));
    wall += 2h;
    EXPECT_TRUE(Progress(*services, "ach-one", 100.0));
    EXPECT_TRUE(Progress(*services, "ach-one", 10.0));
    EXPECT_TRUE(Progress(*services, "ach-night", 250.0));

    const auto all = Answered<std::vector<AchievementStatus>>(
        *services, [&](auto done) { services->LoadAchievements(done); });
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ((*all)[0].id, "ach-one");
    EXPECT_TRUE((*all)[0].completed);
    EXPECT_DOUBLE_EQ((*all)[0].percent, 100.0);
    EXPECT_EQ((*all)[1].id, "ach-three");
    EXPECT_FALSE((*all)[1].completed);
    EXPECT_DOUBLE_EQ((*all)[1].percent, 40.0);
    EXPECT_EQ((*all)[2].id, "ach-night");
    EXPECT_TRUE((*all)[2].completed);
    EXPECT_DOUBLE_EQ((*all)[2].percent, 100.0) << "above 100 is 100";

    const auto stored = Stored();
    ASSERT_EQ(stored.achievements.size(), 3u);
    EXPECT_EQ(stored.achievements[0].completedAt, "2026-12-23T10:00:00Z");
    EXPECT_EQ(stored.achievements[1].completedAt, "");
    EXPECT_EQ(stored.achievements[2].completedAt, "2026-12-23T12:00:00Z");
}

TEST_F(LocalServicesTest, AchievementsLoadedWhileSignedOutAreNone) {
    auto services = Make();
    const auto all = Answered<std::vector<AchievementStatus>>(
        *services, [&](auto done) { services->LoadAchievements(done); });
    EXPECT_THAT(all, Optional(IsEmpty()));
}

TEST_F(LocalServicesTest, ACatalogThatChangesKeepsTheProgressMadeAndSkipsIdsListedTwice) {
    {
        auto services = Make();
        ASSERT_TRUE(SignInTo(*services));
        ASSERT_TRUE(Progress(*services, "ach-three", 100.0));
    }
    auto services = Make(
        {},
        {{{"ach-three", "Three stars, renamed"}, {"ach-new", "New"}, {"ach-new", "New again"}, {"", "No id"}},
         {}});
    ASSERT_TRUE(SignInTo(*services));
    const auto all = Answered<std::vector<AchievementStatus>>(
        *services, [&](auto done) { services->LoadAchievements(done); });
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0].id, "ach-three");
    EXPECT_TRUE((*all)[0].completed);
    EXPECT_EQ((*all)[1].id, "ach-new");
    EXPECT_FALSE((*all)[1].completed);
    const auto stored = Stored();
    ASSERT_GE(stored.achievements.size(), 2u);
    EXPECT_EQ(stored.achievements[1].name, "Three stars, renamed");
}

// --- Scores and queries

struct ScopeCase {
    const char* name;
    LeaderboardTimeScope scope;
    std::optional<LeaderboardScore> best;
};

void PrintTo(const ScopeCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalServicesScopes : public LocalServicesTest, public ::testing::WithParamInterface<ScopeCase> {};

// 900 ten days ago, 300 three days ago, 250 and 120 today (the day starts at midnight UTC).
TEST_P(LocalServicesScopes, TheQueryGivesTheBestInItsScope) {
    auto services = Make();
    ASSERT_TRUE(SignInTo(*services));
    const struct {
        std::int64_t value;
        std::chrono::system_clock::duration before;
    } reports[] = {{900, 24h * 10}, {300, 24h * 3}, {120, 10h}, {250, 1h}, {5, 0h}};
    for (const auto& report : reports) {
        wall = kNoon - report.before;
        ASSERT_TRUE(Score(*services, report.value, "board-porto"));
    }
    wall = kNoon;
    ASSERT_TRUE(Score(*services, 40, "board-natal"));

    auto query = services->CreateLeaderboard();
    query->id = "board-porto";
    query->timeScope = GetParam().scope;
    query->userIds = {services->UserId()};
    const auto loaded = Answered<bool>(*services, [&](auto done) { query->LoadScores(done); });
    EXPECT_THAT(loaded, Optional(true));
    const auto score = query->LocalUserScore();
    ASSERT_EQ(score.has_value(), GetParam().best.has_value());
    if (score) {
        EXPECT_EQ(score->value, GetParam().best->value);
        EXPECT_EQ(score->date, GetParam().best->date);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scopes, LocalServicesScopes,
    ::testing::Values(ScopeCase{"AllTime", LeaderboardTimeScope::AllTime, {{900, "2026-12-13T10:00:00Z"}}},
                      ScopeCase{"Week", LeaderboardTimeScope::Week, {{300, "2026-12-20T10:00:00Z"}}},
                      ScopeCase{"Today", LeaderboardTimeScope::Today, {{250, "2026-12-23T09:00:00Z"}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(LocalServicesTest, AQueryWithoutScoresLoadsEmptyAndABadOneFails) {
    auto services = Make();
    auto query = services->CreateLeaderboard();
    query->id = "board-porto";
    EXPECT_THAT(Answered<bool>(*services, [&](auto done) { query->LoadScores(done); }), Optional(false))
        << "signed out";

    ASSERT_TRUE(SignInTo(*services));
    EXPECT_THAT(Answered<bool>(*services, [&](auto done) { query->LoadScores(done); }), Optional(true));
    EXPECT_EQ(query->LocalUserScore(), std::nullopt);

    ASSERT_TRUE(Score(*services, 70, "board-porto"));
    EXPECT_THAT(Answered<bool>(*services, [&](auto done) { query->LoadScores(done); }), Optional(true));
    ASSERT_TRUE(query->LocalUserScore().has_value());
    EXPECT_EQ(query->LocalUserScore()->value, 70);

    query->id = "board-lua";
    EXPECT_THAT(Answered<bool>(*services, [&](auto done) { query->LoadScores(done); }), Optional(false));
    EXPECT_EQ(query->LocalUserScore(), std::nullopt) << "a failed load has no score";
}

TEST_F(LocalServicesTest, AQueryDroppedBeforeItsAnswerStillAnswersAndALateOneNever) {
    auto services = Make();
    ASSERT_TRUE(SignInTo(*services));
    ASSERT_TRUE(Score(*services, 420, "board-natal"));

    std::optional<std::int64_t> seen;
    auto query = services->CreateLeaderboard();
    query->id = "board-natal";
    LeaderboardQuery* raw = query.get();
    auto held = std::make_shared<std::unique_ptr<LeaderboardQuery>>(std::move(query));
    // The game's own pattern: the callback holds the query and reads it when it runs.
    raw->LoadScores([held, &seen](bool loaded) {
        if (loaded && (*held)->LocalUserScore()) seen = (*held)->LocalUserScore()->value;
    });
    held.reset();
    services->Pump();
    EXPECT_THAT(seen, Optional(420));

    auto late = services->CreateLeaderboard();
    late->id = "board-natal";
    services.reset();
    int answers = 0;
    late->LoadScores([&](bool) { ++answers; });
    EXPECT_EQ(answers, 0);
}

// --- Views

TEST_F(LocalServicesTest, TheAchievementsViewListsTheCatalogWithItsStateFromThePump) {
    auto services = Make();
    std::vector<ServicesView> shown;
    services->SetViewPresenter([&](ServicesView view) { shown.push_back(std::move(view)); });

    services->ShowAchievementsView();
    services->Pump();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0].rows, IsEmpty()) << "signed out";
    EXPECT_FALSE(shown[0].emptyText.empty());

    ASSERT_TRUE(SignInTo(*services));
    ASSERT_TRUE(Progress(*services, "ach-three", 100.0));
    ASSERT_TRUE(Progress(*services, "ach-night", 50.0));
    services->ShowAchievementsView();
    EXPECT_EQ(shown.size(), 1u) << "shown from the pump, not inside the call";
    services->Pump();
    ASSERT_EQ(shown.size(), 2u);
    const ServicesView& view = shown[1];
    EXPECT_EQ(view.title, "Achievements");
    ASSERT_EQ(view.rows.size(), 3u);
    EXPECT_EQ(view.rows[0].title, "One star");
    EXPECT_FALSE(view.rows[0].achieved);
    EXPECT_EQ(view.rows[0].detail, "Locked");
    EXPECT_EQ(view.rows[1].title, "Three stars");
    EXPECT_TRUE(view.rows[1].achieved);
    EXPECT_EQ(view.rows[1].detail, "Unlocked 2026-12-23");
    EXPECT_FALSE(view.rows[2].achieved);
    EXPECT_EQ(view.rows[2].detail, "Locked (50%)");
}

TEST_F(LocalServicesTest, TheLeaderboardViewShowsTheTenBestWithDatesUnderTheBoardsName) {
    auto services = Make();
    std::vector<ServicesView> shown;
    services->SetViewPresenter([&](ServicesView view) { shown.push_back(std::move(view)); });
    ASSERT_TRUE(SignInTo(*services));
    for (int i = 1; i <= 12; ++i) {
        wall = kNoon + std::chrono::minutes(i);
        ASSERT_TRUE(Score(*services, i % 4 == 0 ? 500 : i * 10, "board-porto"));  // 500 three times
    }
    ASSERT_TRUE(Score(*services, 9999, "board-natal"));

    services->ShowLeaderboardView("board-porto");
    services->ShowLeaderboardView("board-natal");
    services->ShowLeaderboardView("");
    services->Pump();
    ASSERT_EQ(shown.size(), 3u);
    const ServicesView& porto = shown[0];
    EXPECT_EQ(porto.title, "Porto");
    std::vector<std::string> titles;
    for (const auto& row : porto.rows) titles.push_back(row.title);
    EXPECT_THAT(titles, ElementsAre("1. 500", "2. 500", "3. 500", "4. 110", "5. 100", "6. 90", "7. 70",
                                    "8. 60", "9. 50", "10. 30"));
    // Equal scores: the earlier first.
    EXPECT_EQ(porto.rows[0].detail, "2026-12-23 10:04 UTC");
    EXPECT_EQ(porto.rows[2].detail, "2026-12-23 10:12 UTC");
    EXPECT_EQ(shown[1].title, "Natal");
    ASSERT_EQ(shown[1].rows.size(), 1u);
    EXPECT_EQ(shown[1].rows[0].title, "1. 9999");
    EXPECT_THAT(shown[2].rows, IsEmpty()) << "a level without a board";
    EXPECT_FALSE(shown[2].emptyText.empty());
}

TEST_F(LocalServicesTest, WithoutAPresenterTheViewGoesToTheLog) {
    auto services = Make();
    ASSERT_TRUE(SignInTo(*services));
    ASSERT_TRUE(Score(*services, 77, "board-natal"));
    services->ShowLeaderboardView("board-natal");
    services->Pump();
    EXPECT_THAT(Logged(), ::testing::HasSubstr("game services: view \"Natal\""));
    EXPECT_THAT(Logged(), ::testing::HasSubstr("game services:   1. 77 - 2026-12-23 10:00 UTC"));
}

// --- Files that are not ours, and a store that breaks

std::string Bytes(const std::filesystem::path& file) {
    return test_support::ReadFile(file);
}

struct ForeignCase {
    const char* name;
    const char* sql;  // run on a fresh SQLite file; null: the file is not a database at all
    bool truncate;    // then cut to about half
};

void PrintTo(const ForeignCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalServicesForeignFile : public LocalServicesTest,
                                 public ::testing::WithParamInterface<ForeignCase> {};

// A file at the store's name that is not a game services store: moved aside byte for byte and a
// new store made, instead of failing every sign-in; `services list` reads the new one.
TEST_P(LocalServicesForeignFile, IsMovedAsideWholeAndANewStoreMade) {
    std::filesystem::create_directories(file.parent_path());
    if (GetParam().sql == nullptr) {
        test_support::WriteFile(file, "these are not the pages of a database, just some words.");
    } else {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::string before = Bytes(file);
    if (GetParam().truncate) {
        before.resize(before.size() / 2 + 100);
        test_support::WriteFile(file, before);
    }

    auto services = Make();
    ASSERT_TRUE(SignInTo(*services));
    EXPECT_TRUE(Score(*services, 40, "board-porto"));
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(std::string(kGameServicesFileName) + ".damaged-")) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Bytes(aside[0]), before);
    EXPECT_THAT(Logged(), ::testing::HasSubstr("moved it aside to " + aside[0].string()));
    EXPECT_THAT(Stored().leaderboards.at(0).best, ::testing::SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LocalServicesForeignFile,
    ::testing::Values(ForeignCase{"NotADatabase", nullptr, false},
                      ForeignCase{"SomeoneElsesTables", "CREATE TABLE notes (text TEXT)", false},
                      ForeignCase{"ANewerStore", "PRAGMA user_version = 9", false},
                      ForeignCase{"OursWithoutItsTables",
                                  "PRAGMA user_version = 1; "
                                  "CREATE TABLE player (id INTEGER)",
                                  false},
                      ForeignCase{"Truncated",
                                  "CREATE TABLE filler (t TEXT); "
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                  "FROM n WHERE i < 400) "
                                  "INSERT INTO filler SELECT hex(randomblob(300)) FROM n",
                                  true}),
    [](const auto& info) { return info.param.name; });

// --- A store another program holds

// Answers of calls made while another program holds the store, in the order they were given.
struct Answers {
    std::vector<std::string> given;
    auto Of(std::string name) {
        return [this, name](bool ok) { given.push_back(name + (ok ? " yes" : " no")); };
    }
};

TEST_F(LocalServicesTest, WorkOnAHeldStoreWaitsAcrossPumpsAndGoesThroughInOrderOnceFree) {
    auto services = Make();
    ASSERT_TRUE(SignInTo(*services));
    Answers answers;
    {
        test_support::RawDatabase other(file);
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        services->ReportScore(120, "board-porto", answers.Of("score"));
        services->ReportProgress("ach-one", 100.0, answers.Of("progress"));
        auto query = services->CreateLeaderboard();
        query->id = "board-porto";
        query->LoadScores(answers.Of("query"));
        services->ShowAchievementsView();
        // Nearly the whole wait, one Pump a frame: nothing answered, nothing given up.
        for (int frame = 0; frame < 290; ++frame) {
            seconds += 1.0 / 60.0;
            services->Pump();
        }
        EXPECT_THAT(answers.given, IsEmpty());
        EXPECT_THAT(Logged(), ::testing::HasSubstr("another program holds " + file.string() +
                                                   "; trying the score for board-porto"));
        ASSERT_TRUE(other.Exec("COMMIT"));
        services->Pump();
        EXPECT_THAT(answers.given, ElementsAre("score yes", "progress yes", "query yes"));
        EXPECT_EQ(query->LocalUserScore().value_or(LeaderboardScore{}).value, 120);
    }
    // One try in the call, one in each of the 290 Pumps while held, and the one that went through.
    EXPECT_THAT(Logged(),
                ::testing::HasSubstr("the score for board-porto went through after 292 tries, one a frame"));
    EXPECT_THAT(Logged(), ::testing::HasSubstr("game services: view \"Achievements\""))
        << "the view came too";
    EXPECT_EQ(Stored().leaderboards.at(0).best.at(0).value, 120);
    EXPECT_TRUE(Stored().achievements.at(0).completed);
    EXPECT_EQ(Stored().achievements.at(0).completedAt, "2026-12-23T10:00:00Z") << "dated when reported";
}

TEST_F(LocalServicesTest, ASignInOnAStoreHeldFromTheStartWaitsForIt) {
    {
        auto first = Make();
        ASSERT_TRUE(SignInTo(*first));
    }
    auto services = Make();
    test_support::RawDatabase other(file);
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    Answers answers;
    services->Authenticate(answers.Of("sign-in"));
    for (int frame = 0; frame < 60; ++frame) {
        seconds += 1.0 / 60.0;
        services->Pump();
    }
    EXPECT_THAT(answers.given, IsEmpty());
    EXPECT_FALSE(services->IsAuthenticated());
    ASSERT_TRUE(other.Exec("COMMIT"));
    services->Pump();
    EXPECT_THAT(answers.given, ElementsAre("sign-in yes"));
}

TEST_F(LocalServicesTest, WorkOnAStoreHeldPastTheWaitFailsAndLaterWorkWaitsAfresh) {
    auto services = Make();
    ASSERT_TRUE(SignInTo(*services));
    Answers answers;
    test_support::RawDatabase other(file);
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    services->ReportScore(50, "board-porto", answers.Of("first"));
    services->ReportScore(60, "board-natal", answers.Of("second"));
    services->Pump();
    seconds += 4.9;
    services->Pump();
    EXPECT_THAT(answers.given, IsEmpty());
    seconds += 0.1;
    services->Pump();
    // The wait is spent: the work behind the first gets one try and fails too.
    EXPECT_THAT(answers.given, ElementsAre("first no", "second no"));
    EXPECT_THAT(Logged(), ::testing::HasSubstr("held " + file.string() +
                                               " past the wait; the score for board-porto failed"));

    // Later work gets a whole wait of its own.
    services->ReportScore(70, "board-porto", answers.Of("third"));
    seconds += 4.0;
    services->Pump();
    ASSERT_TRUE(other.Exec("COMMIT"));
    services->Pump();
    EXPECT_THAT(answers.given, ElementsAre("first no", "second no", "third yes"));
    EXPECT_EQ(Stored().leaderboards.at(0).best.at(0).value, 70);
    EXPECT_THAT(Stored().leaderboards.at(1).best, IsEmpty());
    EXPECT_FALSE(services->Settle()) << "the run lost two scores to the held store";
}

// As the game ends, work still waiting gets the rest of its wait, in real time.
TEST_F(LocalServicesTest, SettlingAtTheEndWaitsTheRestOfTheWaitThenSaysWhatWasLost) {
    auto services = Make();
    ASSERT_TRUE(SignInTo(*services));
    EXPECT_TRUE(services->Settle()) << "nothing waits";
    Answers answers;
    {
        test_support::RawDatabase other(file);
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        services->ReportScore(80, "board-porto", answers.Of("freed"));
        std::thread release([&] {
            std::this_thread::sleep_for(300ms);
            other.Exec("COMMIT");
        });
        EXPECT_TRUE(services->Settle());
        release.join();
    }
    EXPECT_THAT(answers.given, ElementsAre("freed yes"));
    EXPECT_EQ(Stored().leaderboards.at(0).best.at(0).value, 80);

    test_support::RawDatabase other(file);
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    services->ReportScore(90, "board-porto", answers.Of("still held"));
    seconds += 5.0;  // the whole wait already spent in frames: no more waiting
    EXPECT_FALSE(services->Settle());
    EXPECT_THAT(answers.given, ElementsAre("freed yes", "still held no"));
}

TEST_F(LocalServicesTest, AStoreThatBreaksAfterSignInAnswersFalseAndTheRestGoesOn) {
    auto services = Make();
    ASSERT_TRUE(SignInTo(*services));
    ASSERT_TRUE(Score(*services, 10, "board-porto"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE scores", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    log.Clear();
    EXPECT_FALSE(Score(*services, 20, "board-porto"));
    auto query = services->CreateLeaderboard();
    query->id = "board-porto";
    EXPECT_THAT(Answered<bool>(*services, [&](auto done) { query->LoadScores(done); }), Optional(false));
    EXPECT_FALSE(log.Lines().empty()) << "the failure is logged";
    EXPECT_TRUE(Progress(*services, "ach-one", 100.0)) << "the achievements still work";
}

TEST_F(LocalServicesTest, AFolderThatCannotBeMadeFailsTheSignInOnly) {
    test_support::WriteFile(folder / "data", "a file where the folder should be");
    auto services = Make();
    EXPECT_FALSE(SignInTo(*services));
    EXPECT_FALSE(services->IsAuthenticated());
}

}  // namespace
}  // namespace platform
