#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content.hpp"
#include "match/game_manager.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "presentation/hud_helper_game.hpp"
#include "progress/player_status_game.hpp"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The match and the player state tell the HUD through events: every check here reads the HUD
// right after the call that changed the state, with no frame in between, on the level the game
// builds.
class HudFollowsMatchTest : public ::testing::TestWithParam<const char*> {
  protected:
    HudFollowsMatchTest() : engine(std::make_unique<platform::Services>(platform::MakeTestServices())) {
        engine.SetBackend(&backend);
        engine.GetRandom().Seed(5);
        RegisterContent(engine);
    }

    void SetUp() override {
        ASSERT_TRUE(engine.LoadSceneImmediately(GetParam()));
        engine.Step(kFrame);
        gm = tolvane::GameManager::GetInstance();
        hud = tolvane::HUDHelperGame::GetInstance();
        player = dynamic_cast<tolvane::PlayerStatusGame*>(tolvane::PlayerStatus::GetInstance());
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(hud->acertos, nullptr);
        ASSERT_NE(hud->moedas, nullptr);
    }

    // The answer that the front entry wants, or the other one.
    tolvane::Direcao Resposta(bool certa) const {
        const tolvane::Direcao frente = gm->slots.front()->GetDirecao();
        const tolvane::Direcao outra =
            frente == tolvane::Direcao::ESQUERDA ? tolvane::Direcao::DIREITA : tolvane::Direcao::ESQUERDA;
        return certa ? frente : outra;
    }

    static bool Mostrado(const platform::Image* image) {
        return image != nullptr && image->gameObject().ActiveInHierarchy();
    }

    platform::HeadlessBackend backend;
    platform::Engine engine;
    tolvane::GameManager* gm = nullptr;
    tolvane::HUDHelperGame* hud = nullptr;
    tolvane::PlayerStatusGame* player = nullptr;
};

TEST_P(HudFollowsMatchTest, PointsAndCoinsReachTheHudWithinTheCallThatAddsThem) {
    gm->ProcessarInput(Resposta(true));
    ASSERT_EQ(player->GetPontuacao(), 1);
    EXPECT_EQ(hud->acertos->text, "1") << "a right answer shows its point at once";

    player->AddPonto(4);
    EXPECT_EQ(hud->acertos->text, "5");
    player->AddMoedas(7, false);
    EXPECT_EQ(hud->moedas->text, std::to_string(player->GetMoedas()));

    // A disabled HUD stops listening; enabled again, it follows the next change.
    hud->SetEnabled(false);
    player->AddPonto(1);
    EXPECT_EQ(hud->acertos->text, "5");
    hud->SetEnabled(true);
    player->AddPonto(1);
    EXPECT_EQ(hud->acertos->text, "7");
}

TEST_P(HudFollowsMatchTest, PauseAndItsSwitchesShowAtOnce) {
    gm->ProcessarInput(Resposta(true));
    const bool som = player->GetSom();
    gm->PauseToggle();
    ASSERT_TRUE(tolvane::GameManager::JogoEmPausa());
    EXPECT_TRUE(hud->grupoJogoEmPausa->ActiveInHierarchy()) << "the pause panel opens with the pause";
    EXPECT_EQ(Mostrado(hud->lbAudioOn), som);

    ASSERT_EQ(platform::ClickByName(engine, "toggleAudio"), platform::ClickResult::Clicked);
    EXPECT_EQ(Mostrado(hud->lbAudioOn), !som) << "the sound switch flips on its click";
    EXPECT_EQ(player->GetSom(), !som);

    const std::size_t ligados = hud->toggleAudio->ListenerCount();
    gm->PauseToggle();
    EXPECT_FALSE(hud->grupoJogoEmPausa->ActiveInHierarchy());
    EXPECT_EQ(hud->toggleAudio->ListenerCount(), ligados - 1) << "bound to the match only while paused";
}

TEST_P(HudFollowsMatchTest, AWrongAnswerFillsTheFinalScreenBeforeItReturns) {
    gm->ProcessarInput(Resposta(true));
    gm->ProcessarInput(Resposta(true));
    gm->ProcessarInput(Resposta(false));
    ASSERT_TRUE(gm->gameOver);
    ASSERT_NE(hud->pontosFinal, nullptr);
    EXPECT_EQ(hud->pontosFinal->text, "2");
}

// Keys and a pad steer the selection from widget to widget. The gate buttons under the pause
// panel and the final screen are touch halves that the stick drives by itself: a push must never
// carry the selection from a panel onto them, where it would hide under the panel.
TEST_P(HudFollowsMatchTest, NoPushLeavesThePausePanelOrTheFinalScreenForTheGateButtons) {
    gm->ProcessarInput(Resposta(true));
    gm->PauseToggle();
    ASSERT_TRUE(tolvane::GameManager::JogoEmPausa());
    ASSERT_NE(hud->btEsquerda, nullptr);
    ASSERT_NE(hud->btDireita, nullptr);
    ASSERT_TRUE(hud->btEsquerda->IsPressable()) << "the gate buttons stay pressable under the panel";
    const platform::Selectable* gates[] = {hud->btEsquerda, hud->btDireita};
    const auto checkFrom = [&](const platform::Button* from, const char* name) {
        ASSERT_NE(from, nullptr) << name;
        for (const platform::MoveDirection way :
             {platform::MoveDirection::Left, platform::MoveDirection::Right, platform::MoveDirection::Up,
              platform::MoveDirection::Down}) {
            const platform::Selectable* to = from->FindSelectable(way, engine.GetScreen());
            for (const platform::Selectable* gate : gates)
                EXPECT_NE(to, gate) << name << " pushed " << static_cast<int>(way);
        }
    };
    checkFrom(hud->toggleAudio, "toggleAudio");
    checkFrom(hud->toggleVibrate, "toggleVibrate");
    checkFrom(hud->menuDoEmPausa, "menuDoEmPausa");
    gm->PauseToggle();

    gm->ProcessarInput(Resposta(false));
    ASSERT_TRUE(gm->gameOver);
    checkFrom(hud->jogarDeNovo, "jogarDeNovo");
    checkFrom(hud->GetBotaoMenu(), "menu");
}

INSTANTIATE_TEST_SUITE_P(Levels, HudFollowsMatchTest,
                         ::testing::Values("Porto", "Militar", "Shopping", "Halloween", "Natal"));

}  // namespace
}  // namespace content
