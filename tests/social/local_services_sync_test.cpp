// The game's sign-in, achievements and leaderboards against the real local game services on a
// real file, with the engine stepped headless.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop_services.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/services.hpp"
#include "progress/player_info.hpp"
#include "social/conquistas_manager.hpp"
#include "social/placares_manager.hpp"
#include "social/social_helper.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Settings = platform::LocalGameServicesSettings;

constexpr float kFrame = 1.0f / 30.0f;

// The codes of the packaged definitions and the default boards.
constexpr const char* kPorto1Estrela = "CgkI9tKpx7oUEAIQAQ";
constexpr const char* kPorto3Estrelas = "CgkI9tKpx7oUEAIQAg";
constexpr const char* kPortoNoturno = "CgkI9tKpx7oUEAIQBA";
constexpr const char* kNatal1Estrela = "CgkI9tKpx7oUEAIQEg";
constexpr const char* kBoardPorto = "CgkI9tKpx7oUEAIQFg";
constexpr const char* kBoardNatal = "CgkI9tKpx7oUEAIQGg";

// One run of the game (a fresh player record) whose game services live in `file`, with the
// desktop program's catalog. The slow sign-in's clock is the engine's own.
struct LocalRun {
    LocalRun(const std::filesystem::path& file, Settings settings = {}) {
        engine = std::make_unique<platform::Engine>(
            std::make_unique<platform::Services>(platform::MakeTestServices()));
        platform::Services& services = engine->GetServices();
        games = std::make_shared<platform::LocalGameServices>(
            file, app::GameServicesCatalogOf(ConquistasManager::GetInstance(), *services.config),
            std::move(settings), [this] { return engine->GetTime().UnscaledTime(); });
        games->SetViewPresenter([this](platform::ServicesView view) { views.push_back(std::move(view)); });
        services.gameServices = games;
    }

    // Steps until the sign-in and its synchronisation are over; the number of frames it took.
    int StepWhileBusy() {
        int frames = 0;
        while ((SocialHelper::Conectando() || SocialHelper::Sincronizando()) && frames < 1000) {
            engine->Step(kFrame);
            ++frames;
        }
        return frames;
    }

    std::map<std::string, std::pair<int, int>> Niveis() const {
        std::map<std::string, std::pair<int, int>> niveis;  // name -> stars, best
        for (const auto& nivel : PlayerInfo::GetInstance().GetNiveisDesbloqueados())
            niveis[nivel.nome] = {nivel.estrelas, nivel.recorde};
        return niveis;
    }

    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::LocalGameServices> games;
    std::vector<platform::ServicesView> views;
};

struct LocalServicesSync : ::testing::Test {
    platform::LocalGameServicesRecord Stored() {
        std::string error;
        auto record = platform::ReadLocalGameServicesStore(file, 10, error);
        EXPECT_TRUE(record.has_value()) << error;
        return record.value_or(platform::LocalGameServicesRecord{});
    }
    std::vector<std::string> Completed() {
        std::vector<std::string> ids;
        for (const auto& achievement : Stored().achievements)
            if (achievement.completed) ids.push_back(achievement.id);
        return ids;
    }
    std::vector<std::int64_t> Best(const std::string& board) {
        std::vector<std::int64_t> values;
        for (const auto& each : Stored().leaderboards)
            if (each.id == board)
                for (const auto& score : each.best) values.push_back(score.value);
        return values;
    }

    platform::test_support::TempFolder folder;
    platform::test_support::LogCapture log;
    std::filesystem::path file = folder / platform::kGameServicesFileName;
};

TEST_F(LocalServicesSync, MatchEndsLandInTheFileAndAReinstallGetsItsScoresAndStarsBack) {
    {
        LocalRun first(file);
        SocialHelper::Logar();
        EXPECT_TRUE(SocialHelper::Conectando());
        EXPECT_GT(first.StepWhileBusy(), 0);
        ASSERT_TRUE(first.games->IsAuthenticated());
        // A new account has nothing to bring back.
        EXPECT_EQ(first.Niveis(), (std::map<std::string, std::pair<int, int>>{{"Shopping", {0, 0}}}));
        EXPECT_THAT(Completed(), IsEmpty());

        // A night match of 320 points (3 stars) on the port, a day match of 150 at the North Pole.
        ConquistasManager::GetInstance().VerificarDesempenho("Porto", true, 320, 3);
        PlacaresManager::GetInstance().AtualizarPlacar("Porto", 320);
        ConquistasManager::GetInstance().VerificarDesempenho("Natal", false, 150, 1);
        PlacaresManager::GetInstance().AtualizarPlacar("Natal", 150);
        EXPECT_FALSE(log.Contains("Reported score successfully")) << "answered from the frame, not at once";
        first.engine->Step(kFrame);
        int successes = 0;
        for (const auto& line : log.Lines()) successes += line == "Reported score successfully" ? 1 : 0;
        EXPECT_EQ(successes, 2);
    }
    EXPECT_THAT(Completed(),
                UnorderedElementsAre(kPorto1Estrela, kPorto3Estrelas, kPortoNoturno, kNatal1Estrela));
    EXPECT_THAT(Best(kBoardPorto), ElementsAre(320));
    EXPECT_THAT(Best(kBoardNatal), ElementsAre(150));

    // A fresh install on the same account: the sign-in brings the bests back, then the stars.
    LocalRun second(file);
    EXPECT_EQ(second.Niveis(), (std::map<std::string, std::pair<int, int>>{{"Shopping", {0, 0}}}));
    SocialHelper::Logar();
    second.StepWhileBusy();
    EXPECT_FALSE(SocialHelper::Sincronizando());
    EXPECT_EQ(second.Niveis(), (std::map<std::string, std::pair<int, int>>{
                                   {"Shopping", {0, 0}}, {"Porto", {3, 320}}, {"Natal", {1, 150}}}));
    EXPECT_FALSE(second.engine->GetServices().prefs->HasKey("Save")) << "the sign-in saves nothing";
}

TEST_F(LocalServicesSync, PlayingWhileSignedOutReportsNothingAndALaterBestIsPosted) {
    LocalRun run(file);
    ConquistasManager::GetInstance().VerificarDesempenho("Porto", false, 500, 5);
    PlacaresManager::GetInstance().AtualizarPlacar("Porto", 500);
    run.engine->Step(kFrame);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing reached the services";

    SocialHelper::Logar();
    run.StepWhileBusy();
    ASSERT_TRUE(run.games->IsAuthenticated());
    ConquistasManager::GetInstance().VerificarDesempenho("Porto", false, 120, 1);
    PlacaresManager::GetInstance().AtualizarPlacar("Porto", 120);
    // The same qualifying match again is reported again, and the platform keeps it unlocked.
    ConquistasManager::GetInstance().VerificarDesempenho("Porto", false, 130, 1);
    PlacaresManager::GetInstance().AtualizarPlacar("Porto", 130);
    run.engine->Step(kFrame);
    EXPECT_THAT(Completed(), ElementsAre(kPorto1Estrela));
    EXPECT_THAT(Best(kBoardPorto), ElementsAre(130, 120));
}

TEST_F(LocalServicesSync, AFailingSignInLeavesBothFlagsDownAndTouchesNoFile) {
    LocalRun run(file, {Settings::SignIn::Fail, 5.0, "Player"});
    SocialHelper::Logar();
    EXPECT_TRUE(SocialHelper::Conectando());
    EXPECT_EQ(run.StepWhileBusy(), 1);
    EXPECT_FALSE(SocialHelper::Conectando());
    EXPECT_FALSE(SocialHelper::Sincronizando());
    EXPECT_FALSE(run.games->IsAuthenticated());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LocalServicesSync, ASlowSignInKeepsTheGameConnectingForItsSecondsOfFrames) {
    LocalRun run(file, {Settings::SignIn::Slow, 2.0, "Player"});
    SocialHelper::Logar();
    int connecting = 0;
    while (SocialHelper::Conectando() && connecting < 1000) {
        run.engine->Step(kFrame);
        ++connecting;
    }
    // Two seconds at 30 frames a second; the last frame may fall either side of the mark.
    EXPECT_GE(connecting, 60);
    EXPECT_LE(connecting, 61);
    EXPECT_TRUE(run.games->IsAuthenticated());
    EXPECT_TRUE(SocialHelper::Sincronizando());
    EXPECT_LE(run.StepWhileBusy(), 3) << "achievements, then the five boards together";
    EXPECT_FALSE(SocialHelper::Sincronizando());
}

TEST_F(LocalServicesSync, TheHudsButtonsOpenTheLevelsBoardAndTheAchievements) {
    LocalRun run(file);
    SocialHelper::Logar();
    run.StepWhileBusy();
    PlacaresManager::GetInstance().AtualizarPlacar("Porto", 210);
    ConquistasManager::GetInstance().VerificarDesempenho("Porto", false, 210, 2);
    SocialHelper::MostrarPlacarEspecifico(PlacaresManager::GetCodDaPlataforma("Porto"));
    run.games->ShowAchievementsView();
    run.engine->Step(kFrame);

    ASSERT_EQ(run.views.size(), 2u);
    EXPECT_EQ(run.views[0].title, "Porto");
    ASSERT_EQ(run.views[0].rows.size(), 1u);
    EXPECT_EQ(run.views[0].rows[0].title, "1. 210");
    const auto& achievements = run.views[1].rows;
    ASSERT_EQ(achievements.size(), ConquistasManager::kTotalDeConquistas);
    int unlocked = 0;
    for (const auto& row : achievements) unlocked += row.achieved ? 1 : 0;
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(achievements[0].title, "Porto: 1 star");
    EXPECT_TRUE(achievements[0].achieved);
}

}  // namespace
}  // namespace tolvane
