#include "social/social_helper.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "progress/player_info.hpp"
#include "social/placares_manager.hpp"
#include "social_test_support.hpp"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Board codes in table order (Porto, Militar, Shopping, Halloween, Natal).
const std::vector<std::string> kBoards = {"CgkI9tKpx7oUEAIQFg", "CgkI9tKpx7oUEAIQFw", "CgkI9tKpx7oUEAIQGA",
                                          "CgkI9tKpx7oUEAIQGQ", "CgkI9tKpx7oUEAIQGg"};
constexpr std::size_t kPorto = 0, kMilitar = 1, kShopping = 2, kHalloween = 3, kNatal = 4;

// Achievement codes of the packaged definitions.
constexpr const char* kPorto5Estrelas = "CgkI9tKpx7oUEAIQAw";
constexpr const char* kPortoNoturno = "CgkI9tKpx7oUEAIQBA";
constexpr const char* kShopping3Estrelas = "CgkI9tKpx7oUEAIQCg";
constexpr const char* kHalloween1Estrela = "CgkI9tKpx7oUEAIQDQ";
constexpr const char* kNatal3Estrelas = "CgkI9tKpx7oUEAIQEw";

NivelInfo Nivel(const char* nome, std::int32_t estrelas, std::int32_t recorde) {
    return NivelInfo{nome, estrelas, recorde, true};
}

std::vector<NivelInfo> Niveis() {
    const auto& niveis = PlayerInfo::GetInstance().GetNiveisDesbloqueados();
    return {niveis.begin(), niveis.end()};
}

// A run on a fresh record ("Shopping" only) whose account has scores on three boards (two boards
// at 0) and some achievements.
struct SignInRun : social_test::SocialRun {
    SignInRun() {
        games->SetLocalUserScore(kBoards[kPorto], {250, ""});
        games->SetLocalUserScore(kBoards[kMilitar], {0, ""});
        games->SetLocalUserScore(kBoards[kShopping], {120, ""});
        games->SetLocalUserScore(kBoards[kHalloween], {0, ""});
        games->SetLocalUserScore(kBoards[kNatal], {340, ""});
        games->SetAchievements({{kPorto5Estrelas, true, 100.0},
                                {kPortoNoturno, true, 100.0},
                                {kShopping3Estrelas, false, 60.0},
                                {kHalloween1Estrela, true, 100.0},
                                {kNatal3Estrelas, true, 100.0}});
    }

    // Signs in and answers the achievements query: the five score loads are then waiting.
    void UpToTheScoreQueries() {
        SocialHelper::Logar();
        ASSERT_TRUE(games->CompleteNext());
        ASSERT_THAT(games->PendingCalls(), ElementsAre("LoadAchievements"));
        ASSERT_TRUE(games->CompleteNext());
        ASSERT_EQ(games->PendingCount(), kBoards.size());
    }
};

// --- Sign-in

enum class Sem { Nada, Motor, Servicos, ServicosDeJogo };

struct FailedSignInCase {
    const char* name;
    Sem sem;  // what is missing; Nada: the platform answers "not signed in"
};

void PrintTo(const FailedSignInCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedSignIn : public ::testing::TestWithParam<FailedSignInCase> {};

TEST_P(FailedSignIn, LeavesBothFlagsDownAndNeverAsksForAchievements) {
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::FakeGameServices> games;
    switch (GetParam().sem) {
        case Sem::Motor: {
            platform::Engine previous(nullptr);  // starts a new run, then leaves no engine at all
            break;
        }
        case Sem::Servicos:
            engine = std::make_unique<platform::Engine>(nullptr);
            break;
        case Sem::ServicosDeJogo: {
            auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
            services->gameServices.reset();
            engine = std::make_unique<platform::Engine>(std::move(services));
            break;
        }
        case Sem::Nada: {
            engine = std::make_unique<platform::Engine>(
                std::make_unique<platform::Services>(platform::MakeTestServices()));
            games = std::static_pointer_cast<platform::FakeGameServices>(engine->GetServices().gameServices);
            games->SetAuthenticateResult(false);
            break;
        }
    }

    SocialHelper::Logar();
    if (games) {
        EXPECT_TRUE(SocialHelper::Conectando());
        EXPECT_FALSE(SocialHelper::Sincronizando());
        ASSERT_THAT(games->PendingCalls(), ElementsAre("Authenticate"));
        games->CompleteAll();
        EXPECT_THAT(games->PendingCalls(), IsEmpty());
        EXPECT_THAT(games->ScoreLoads(), IsEmpty());
        EXPECT_FALSE(games->IsAuthenticated());
    }
    EXPECT_FALSE(SocialHelper::Conectando());
    EXPECT_FALSE(SocialHelper::Sincronizando());
    // Nor does the board view need the services.
    SocialHelper::MostrarPlacarEspecifico(kBoards[kPorto]);
    if (games) {
        EXPECT_THAT(games->LeaderboardViewsShown(), ElementsAre(kBoards[kPorto]));
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedSignIn,
                         ::testing::Values(FailedSignInCase{"PlatformSaysNo", Sem::Nada},
                                           FailedSignInCase{"NoEngine", Sem::Motor},
                                           FailedSignInCase{"NoServices", Sem::Servicos},
                                           FailedSignInCase{"NoGameServices", Sem::ServicosDeJogo}),
                         [](const auto& info) { return info.param.name; });

TEST(SocialSignIn, ConnectsThenSynchronisesAndQueriesTheFiveBoardsAtOnce) {
    SignInRun run;
    run.games->SetAuthenticateResult(true, "player-7");
    SocialHelper::Logar();
    EXPECT_TRUE(SocialHelper::Conectando());
    EXPECT_FALSE(SocialHelper::Sincronizando());

    ASSERT_TRUE(run.games->CompleteNext());
    EXPECT_FALSE(SocialHelper::Conectando());
    EXPECT_TRUE(SocialHelper::Sincronizando());
    ASSERT_THAT(run.games->PendingCalls(), ElementsAre("LoadAchievements"));
    EXPECT_THAT(run.games->ScoreLoads(), IsEmpty());

    ASSERT_TRUE(run.games->CompleteNext());
    EXPECT_THAT(run.games->PendingCalls(),
                ElementsAre("LoadScores", "LoadScores", "LoadScores", "LoadScores", "LoadScores"));
    ASSERT_EQ(run.games->ScoreLoads().size(), kBoards.size());
    for (std::size_t i = 0; i < kBoards.size(); ++i) {
        const auto& load = run.games->ScoreLoads()[i];
        EXPECT_EQ(load.leaderboardId, kBoards[i]);
        EXPECT_EQ(load.timeScope, platform::LeaderboardTimeScope::AllTime);
        EXPECT_THAT(load.userIds, ElementsAre("player-7"));
    }
    EXPECT_TRUE(SocialHelper::Sincronizando());
}

// --- The score queries and the achievements step

struct SyncCase {
    const char* name;
    std::vector<std::size_t> answerOrder;  // boards, by table index
    std::set<std::size_t> failing;         // boards whose load fails
    std::vector<NivelInfo> after;          // the record, in any order
};

void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}

class SocialSync : public ::testing::TestWithParam<SyncCase> {};

// Porto and Natal are added by their scores and only then get their stars, so a run whose
// achievements step came before the last answer misses the stars of that answer's level.
TEST_P(SocialSync, WritesThePositiveScoresThenTheStarsAfterTheLastAnswer) {
    SignInRun run;
    for (std::size_t board : GetParam().failing) run.games->SetLoadScoresResult(kBoards[board], false);
    run.UpToTheScoreQueries();

    const auto& order = GetParam().answerOrder;
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_TRUE(SocialHelper::Sincronizando()) << "before answer " << i;
        ASSERT_TRUE(run.games->CompleteLoadScores(kBoards[order[i]]));
        EXPECT_EQ(run.games->QueriesDroppedBeforeAnswer(), 0) << "after answer " << i;
    }
    EXPECT_FALSE(SocialHelper::Sincronizando());
    EXPECT_FALSE(SocialHelper::Conectando());
    EXPECT_THAT(Niveis(), UnorderedElementsAreArray(GetParam().after));
    EXPECT_THAT(run.games->PendingCalls(), IsEmpty());
    // Nothing is saved by the sign-in.
    EXPECT_FALSE(run.engine.GetServices().prefs->HasKey("Save"));
}

const std::vector<NivelInfo> kTodosRespondem = {Nivel("Shopping", 0, 120), Nivel("Porto", 5, 250),
                                                Nivel("Natal", 3, 340)};

INSTANTIATE_TEST_SUITE_P(
    Answers, SocialSync,
    ::testing::Values(SyncCase{"InTableOrder", {0, 1, 2, 3, 4}, {}, kTodosRespondem},
                      SyncCase{"Reversed", {4, 3, 2, 1, 0}, {}, kTodosRespondem},
                      SyncCase{"ShuffledNatalLast", {2, 0, 3, 1, 4}, {}, kTodosRespondem},
                      SyncCase{"ShuffledPortoLast", {3, 4, 1, 2, 0}, {}, kTodosRespondem},
                      SyncCase{"ShuffledAZeroBoardLast", {4, 0, 2, 3, 1}, {}, kTodosRespondem},
                      // A failed load counts as answered and writes nothing, even when the board has a score.
                      SyncCase{"PortoFails",
                               {0, 1, 2, 3, 4},
                               {kPorto},
                               {Nivel("Shopping", 0, 120), Nivel("Natal", 3, 340)}},
                      SyncCase{"TheLastAnswerFails",
                               {4, 2, 1, 3, 0},
                               {kPorto},
                               {Nivel("Shopping", 0, 120), Nivel("Natal", 3, 340)}},
                      SyncCase{"AllFail", {1, 4, 0, 3, 2}, {0, 1, 2, 3, 4}, {Nivel("Shopping", 0, 0)}}),
    [](const auto& info) { return info.param.name; });

struct AchievementsCase {
    const char* name;
    SocialHelper::Conquistas achievements;
};

void PrintTo(const AchievementsCase& c, std::ostream* os) {
    *os << c.name;
}

class SocialSyncWithoutStars : public ::testing::TestWithParam<AchievementsCase> {};

TEST_P(SocialSyncWithoutStars, StillEndsTheRunWithTheScoresOnly) {
    SignInRun run;
    run.games->SetAchievements(GetParam().achievements);
    run.UpToTheScoreQueries();
    EXPECT_EQ(run.games->CompleteAll(), kBoards.size());
    EXPECT_FALSE(SocialHelper::Sincronizando());
    EXPECT_THAT(Niveis(), UnorderedElementsAreArray(std::vector<NivelInfo>{
                              Nivel("Shopping", 0, 120), Nivel("Porto", 0, 250), Nivel("Natal", 0, 340)}));
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, SocialSyncWithoutStars,
    ::testing::Values(AchievementsCase{"NoAchievements", {}},
                      AchievementsCase{"NoneCompleted",
                                       {{kPorto5Estrelas, false, 80.0}, {kNatal3Estrelas, false, 0.0}}},
                      AchievementsCase{"OnlyNightOnes", {{kPortoNoturno, true, 100.0}}},
                      AchievementsCase{"UnknownCodes", {{"CgkIunknown0000000", true, 100.0}}}),
    [](const auto& info) { return info.param.name; });

TEST(SocialSync, ScoresBelowOneAreNotWritten) {
    SignInRun run;
    run.games->SetLocalUserScore(kBoards[kMilitar], {-40, ""});
    run.games->SetLocalUserScore(kBoards[kHalloween], {1, ""});
    run.games->SetAchievements({});
    run.UpToTheScoreQueries();
    run.games->CompleteAll();
    EXPECT_THAT(Niveis(), UnorderedElementsAreArray(
                              std::vector<NivelInfo>{Nivel("Shopping", 0, 120), Nivel("Porto", 0, 250),
                                                     Nivel("Halloween", 0, 1), Nivel("Natal", 0, 340)}));
}

TEST(SocialSync, AQueryThatNeverAnswersKeepsTheRunWaitingAndAlive) {
    SignInRun run;
    run.UpToTheScoreQueries();
    for (std::size_t board : {kPorto, kMilitar, kHalloween, kNatal})
        ASSERT_TRUE(run.games->CompleteLoadScores(kBoards[board]));
    for (int frame = 0; frame < 30; ++frame) run.engine.Step(1.0f / 30.0f);

    EXPECT_TRUE(SocialHelper::Sincronizando());
    EXPECT_FALSE(SocialHelper::Conectando());
    EXPECT_EQ(run.games->QueriesDroppedBeforeAnswer(), 0);
    EXPECT_THAT(run.games->PendingCalls(), ElementsAre("LoadScores"));
    // The scores that came are in; the stars wait for the run's end.
    EXPECT_THAT(Niveis(), UnorderedElementsAreArray(std::vector<NivelInfo>{
                              Nivel("Shopping", 0, 0), Nivel("Porto", 0, 250), Nivel("Natal", 0, 340)}));

    // However late it comes, the last answer still ends the run.
    ASSERT_TRUE(run.games->CompleteLoadScores(kBoards[kShopping]));
    EXPECT_FALSE(SocialHelper::Sincronizando());
    EXPECT_THAT(Niveis(), UnorderedElementsAreArray(kTodosRespondem));
}

TEST(SocialSync, ASlowNetworkEndsTheRunThroughTheFrames) {
    SignInRun run;
    run.games->SetCompleteAfterPumps(3);
    SocialHelper::Logar();
    int frames = 0;
    while ((SocialHelper::Conectando() || SocialHelper::Sincronizando()) && frames < 100) {
        run.engine.Step(1.0f / 30.0f);
        ++frames;
    }
    // Sign-in, achievements, then the five queries together: three waits of three frames.
    EXPECT_EQ(frames, 9);
    EXPECT_THAT(Niveis(), UnorderedElementsAreArray(kTodosRespondem));
}

// --- Sign-out, the board view and a new run

struct SignOutCase {
    const char* name;
    bool signedIn;
};

void PrintTo(const SignOutCase& c, std::ostream* os) {
    *os << c.name;
}

class SocialSignOut : public ::testing::TestWithParam<SignOutCase> {};

TEST_P(SocialSignOut, LeavesThePlatformSignInAsItWas) {
    social_test::SocialRun run;
    if (GetParam().signedIn) run.SignIn();
    SocialHelper::Deslogar();
    EXPECT_EQ(run.games->IsAuthenticated(), GetParam().signedIn);
    EXPECT_THAT(run.games->PendingCalls(), IsEmpty());
    EXPECT_FALSE(SocialHelper::Conectando());
    EXPECT_FALSE(SocialHelper::Sincronizando());
}

INSTANTIATE_TEST_SUITE_P(States, SocialSignOut,
                         ::testing::Values(SignOutCase{"SignedIn", true}, SignOutCase{"SignedOut", false}),
                         [](const auto& info) { return info.param.name; });

TEST(SocialSignOut, DuringASyncLetsTheRunFinish) {
    SignInRun run;
    run.UpToTheScoreQueries();
    SocialHelper::Deslogar();
    EXPECT_TRUE(SocialHelper::Sincronizando());
    run.games->CompleteAll();
    EXPECT_FALSE(SocialHelper::Sincronizando());
    EXPECT_TRUE(run.games->IsAuthenticated());
    EXPECT_THAT(Niveis(), UnorderedElementsAreArray(kTodosRespondem));
}

TEST(SocialBoardView, OpensThePlatformViewOfThatBoard) {
    social_test::SocialRun run;
    SocialHelper::MostrarPlacarEspecifico(PlacaresManager::GetCodDaPlataforma("Halloween"));
    SocialHelper::MostrarPlacarEspecifico(PlacaresManager::GetCodDaPlataforma("Lua"));
    EXPECT_THAT(run.games->LeaderboardViewsShown(), ElementsAre(kBoards[kHalloween], ""));
}

TEST(SocialRunState, ANewRunStartsIdle) {
    {
        SignInRun run;
        SocialHelper::Logar();
        ASSERT_TRUE(SocialHelper::Conectando());
    }
    {
        SignInRun run;
        EXPECT_FALSE(SocialHelper::Conectando());
        EXPECT_FALSE(SocialHelper::Sincronizando());
        run.UpToTheScoreQueries();
        ASSERT_TRUE(SocialHelper::Sincronizando());
    }
    social_test::SocialRun run;
    EXPECT_FALSE(SocialHelper::Conectando());
    EXPECT_FALSE(SocialHelper::Sincronizando());
}

}  // namespace
}  // namespace tolvane
