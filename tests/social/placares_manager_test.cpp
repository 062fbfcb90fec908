#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "progress/player_info.hpp"
#include "social/placares_manager.hpp"
#include "social_test_support.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kPorto = "CgkI9tKpx7oUEAIQFg";
constexpr const char* kHalloween = "CgkI9tKpx7oUEAIQGQ";
constexpr const char* kNatal = "CgkI9tKpx7oUEAIQGg";

TEST(LeaderboardsTable, MapsTheFiveLevelsToTheirBoards) {
    social_test::SocialRun run;
    const auto& placares = PlacaresManager::GetInstance().GetPlacares();
    ASSERT_EQ(placares.size(), 5u);
    const char* const names[] = {"Porto", "Militar", "Shopping", "Halloween", "Natal"};
    for (std::size_t i = 0; i < placares.size(); ++i) {
        EXPECT_EQ(placares[i].codigo, "P0" + std::to_string(i + 1));
        EXPECT_EQ(placares[i].nomeNivel, names[i]);
        EXPECT_EQ(placares[i].GetCodigoDaPlataformaSocial().size(), 18u);
    }
    EXPECT_EQ(placares[4].codigoGameCenter, "tolvane.northpole_highscore");

    EXPECT_EQ(PlacaresManager::GetCodDaPlataforma("Natal"), kNatal);
    EXPECT_EQ(PlacaresManager::GetCodDaPlataforma("natal"), "");
    EXPECT_EQ(PlacaresManager::GetCodDaPlataforma(""), "");
}

TEST(LeaderboardsTable, TheBoardCodesAreSettingsOfEachRun) {
    {
        social_test::SocialRun run;
        EXPECT_EQ(PlacaresManager::GetCodDaPlataforma("Halloween"), kHalloween);
    }
    social_test::SocialRun run;
    run.Config().Set("play_games.leaderboard.P04", "CgkIaccount000004A");
    EXPECT_EQ(PlacaresManager::GetCodDaPlataforma("Halloween"), "CgkIaccount000004A");
    EXPECT_EQ(PlacaresManager::GetCodDaPlataforma("Porto"), kPorto);
}

TEST(LeaderboardsReport, PostsTheScoreToTheLevelsBoardOnlyWhileSignedIn) {
    social_test::SocialRun run;
    PlacaresManager& placares = PlacaresManager::GetInstance();
    placares.AtualizarPlacar("Porto", 250);
    EXPECT_THAT(run.games->ReportedScores(), IsEmpty());

    run.SignIn();
    placares.AtualizarPlacar("Porto", 250);
    placares.AtualizarPlacar("porto", 260);
    placares.AtualizarPlacar("Lua", 270);
    ASSERT_EQ(run.games->ReportedScores().size(), 1u);
    EXPECT_EQ(run.games->ReportedScores()[0].score, 250);
    EXPECT_EQ(run.games->ReportedScores()[0].leaderboardId, kPorto);
}

// A network that replays matches takes a score only with its match's ticket and log: a new best
// of a match played without a ticket counts here and is never posted there.
TEST(LeaderboardsReport, ANetworkThatProvesScoresTakesThemOnlyWithTheMatchsProof) {
    platform::test_support::LogCapture log;
    social_test::SocialRun run;
    run.games->SetProvesScores(true);
    run.SignIn();
    PlacaresManager& placares = PlacaresManager::GetInstance();
    placares.AtualizarPlacar("Porto", 250);
    EXPECT_TRUE(log.Contains("Score not posted: the match was played without a match ticket"));
    const ProvaDaPartida prova{"t1.7.mac", "AQID"};
    placares.AtualizarPlacar("Natal", 340, &prova);
    placares.AtualizarPlacar("natal", 350, &prova);
    EXPECT_THAT(run.games->ReportedScores(), IsEmpty());
    ASSERT_EQ(run.games->ReportedMatches().size(), 1u);
    const platform::MatchReport& report = run.games->ReportedMatches()[0];
    EXPECT_EQ(report.leaderboardId, kNatal);
    EXPECT_EQ(report.score, 340);
    EXPECT_EQ(report.ticket, "t1.7.mac");
    EXPECT_EQ(report.log, "AQID");
    run.games->CompleteAll();
    EXPECT_TRUE(log.Contains("Reported score successfully"));

    // A network that proves nothing takes the score as it always did, proof or not.
    social_test::SocialRun local;
    local.SignIn();
    PlacaresManager::GetInstance().AtualizarPlacar("Porto", 120, &prova);
    ASSERT_EQ(local.games->ReportedScores().size(), 1u);
    EXPECT_THAT(local.games->ReportedMatches(), IsEmpty());
}

TEST(LeaderboardsReport, LogsEachAnswerWhenItArrivesWhateverTheOrder) {
    platform::test_support::LogCapture log;
    social_test::SocialRun run;
    run.SignIn();
    PlacaresManager& placares = PlacaresManager::GetInstance();
    placares.AtualizarPlacar("Porto", 120);
    run.games->SetReportScoreResult(false);
    placares.AtualizarPlacar("Natal", 340);
    EXPECT_FALSE(log.Contains("Reported score successfully"));
    EXPECT_FALSE(log.Contains("Failed to report score"));

    ASSERT_TRUE(run.games->CompleteAt(1));
    ASSERT_TRUE(run.games->CompleteAt(0));
    std::vector<std::string> answers;
    for (const auto& line : log.Lines()) {
        if (line == "Reported score successfully" || line == "Failed to report score")
            answers.push_back(line);
    }
    EXPECT_THAT(answers, ElementsAre("Failed to report score", "Reported score successfully"));
    EXPECT_EQ(run.games->ReportedScores().size(), 2u);  // no retry
}

TEST(LeaderboardsReport, ASlowAnswerIsLoggedWhenItComes) {
    platform::test_support::LogCapture log;
    social_test::SocialRun run;
    run.SignIn();
    run.games->SetCompleteAfterPumps(3);
    PlacaresManager::GetInstance().AtualizarPlacar("Shopping", 90);
    run.engine.Step(0.1f);
    run.engine.Step(0.1f);
    EXPECT_FALSE(log.Contains("Reported score successfully"));
    run.engine.Step(0.1f);
    EXPECT_TRUE(log.Contains("Reported score successfully"));
}

TEST(LeaderboardsReport, AnAnswerThatArrivesAfterItsRunEndedIsStillOnlyLogged) {
    platform::test_support::LogCapture log;
    std::shared_ptr<platform::FakeGameServices> oldGames;
    {
        social_test::SocialRun run;
        run.SignIn();
        PlacaresManager::GetInstance().AtualizarPlacar("Porto", 120);
        oldGames = run.games;
    }
    social_test::SocialRun next;  // the manager that reported is gone now
    ASSERT_TRUE(oldGames->CompleteNext());
    EXPECT_TRUE(log.Contains("Reported score successfully"));
    EXPECT_THAT(next.games->ReportedScores(), IsEmpty());
}

struct SyncCase {
    const char* name;
    std::string code;
    std::int64_t pontos;
    std::vector<NivelInfo> before;
    std::vector<NivelInfo> after;
};

void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}

class LeaderboardsSync : public ::testing::TestWithParam<SyncCase> {};

NivelInfo Nivel(const char* nome, std::int32_t recorde) {
    return NivelInfo{nome, 0, recorde, true};
}

TEST_P(LeaderboardsSync, RaisesTheLocalBestFromTheAccountsScore) {
    social_test::SocialRun run;
    auto& niveis = PlayerInfo::GetInstance().GetNiveisDesbloqueados();
    niveis.assign(GetParam().before.begin(), GetParam().before.end());
    PlacaresManager::GetInstance().SincronizarPlacar(GetParam().code, GetParam().pontos);
    EXPECT_THAT(std::vector<NivelInfo>(niveis.begin(), niveis.end()),
                ::testing::ElementsAreArray(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(
    Scores, LeaderboardsSync,
    ::testing::Values(
        SyncCase{"RaisesALowerBest", kHalloween, 320, {Nivel("Halloween", 200)}, {Nivel("Halloween", 320)}},
        SyncCase{"KeepsAHigherBest", kHalloween, 320, {Nivel("Halloween", 400)}, {Nivel("Halloween", 400)}},
        SyncCase{"UnlocksALevelNotOwned",
                 kHalloween,
                 320,
                 {Nivel("Shopping", 10)},
                 {Nivel("Shopping", 10), Nivel("Halloween", 320)}},
        SyncCase{
            "UnknownCode", "CgkIunknown0000000", 320, {Nivel("Halloween", 200)}, {Nivel("Halloween", 200)}},
        SyncCase{"ZeroChangesNothing", kHalloween, 0, {Nivel("Shopping", 10)}, {Nivel("Shopping", 10)}},
        // A score beyond a best's range is held at the largest best, not wrapped into a small one.
        SyncCase{"BeyondTheRangeOfABest",
                 kHalloween,
                 (std::int64_t{1} << 32) + 5,
                 {Nivel("Halloween", 200)},
                 {Nivel("Halloween", std::numeric_limits<std::int32_t>::max())}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane
