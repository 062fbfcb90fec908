#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/content.hpp"
#include "match/game_manager.hpp"
#include "match/item.hpp"
#include "match/level_manager.hpp"
#include "match/player_controls.hpp"
#include "match/rena_treno.hpp"
#include "match/slot.hpp"
#include "match/treno.hpp"
#include "match/veiculo_variavel.hpp"
#include "monetization/ads_manager_info.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_by_name.hpp"
#include "presentation/ui_audio_helper.hpp"
#include "progress/player_status_game.hpp"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LevelSceneTest : public ::testing::TestWithParam<const char*> {
  protected:
    LevelSceneTest() : engine(std::make_unique<platform::Services>(platform::MakeTestServices())) {
        engine.SetBackend(&backend);
        engine.GetRandom().Seed(21);
        RegisterContent(engine);
    }

    platform::Button* Button(const char* name) { return platform::FindButton(engine, name); }

    platform::HeadlessBackend backend;
    platform::Engine engine;
};

// Started on its own, a level has everything its match needs, including what the boot would have
// made for the run.
TEST_P(LevelSceneTest, StartedAloneItHasItsMatchHudAndRunObjects) {
    const std::string name = GetParam();
    ASSERT_TRUE(engine.LoadSceneImmediately(name));
    engine.Step(kFrame);

    ASSERT_NE(tolvane::LevelManager::GetInstance(), nullptr);
    EXPECT_EQ(tolvane::LevelManager::GetNomeDoNivel(), name);
    tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->setupCompleto);
    EXPECT_EQ(static_cast<int>(gm->slots.size()), gm->qtdVeiculos);
    EXPECT_GE(gm->qtdVeiculos, 5);
    EXPECT_LE(gm->tempoInicialDeReacao, gm->maxTempoDeReacao);
    EXPECT_NE(tolvane::UIAudioHelper::GetInstance(), nullptr);
    EXPECT_NE(tolvane::AdsManagerInfo::GetInstance(), nullptr);

    for (const char* widget :
         {"btEsquerda", "btDireita", "btPause", "jogarDeNovo", "menu", "menuDoEmPausa"}) {
        EXPECT_NE(Button(widget), nullptr) << widget;
    }
    // Every power-up kind can be placed.
    std::set<tolvane::TipoItem> kinds;
    for (const platform::Template& recipe : gm->itens) {
        platform::GameObject& copy = engine.Instantiate(recipe);
        if (auto* item = copy.GetComponent<tolvane::Item>()) kinds.insert(item->tipoDoItem);
        engine.Destroy(copy);
    }
    EXPECT_EQ(kinds, (std::set<tolvane::TipoItem>{tolvane::TipoItem::CONGELAR, tolvane::TipoItem::ACELERAR,
                                                  tolvane::TipoItem::INC_TEMPO, tolvane::TipoItem::REVIVE}));
}

// The arrow keys press the gate buttons as a tap would: the right arrow presses the right button,
// which answers the front entry when it stands where that button answers.
TEST_P(LevelSceneTest, ArrowKeysPressTheGateButtons) {
    ASSERT_TRUE(engine.LoadSceneImmediately(GetParam()));
    engine.Step(kFrame);
    tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    const bool faceLeft = gm->slots.front()->GetDirecao() == tolvane::Direcao::ESQUERDA;
    const bool rightAnswers = tolvane::PlayerControls::controlesInvertidos ? faceLeft : !faceLeft;
    backend.PressKey(rightAnswers ? platform::Key::RightArrow : platform::Key::A);
    engine.Step(kFrame);
    auto* player = dynamic_cast<tolvane::PlayerStatusGame*>(tolvane::PlayerStatus::GetInstance());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(gm->partidaIniciada);
    EXPECT_EQ(player->GetPontuacao(), 1);
    EXPECT_FALSE(gm->gameOver);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSceneTest,
                         ::testing::Values("Porto", "Militar", "Shopping", "Halloween", "Natal"));

TEST(LevelContent, TheWinterLevelDrivesSleighsWithReindeer) {
    platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
    RegisterContent(engine);
    ASSERT_TRUE(engine.LoadSceneImmediately("Natal"));
    engine.Step(kFrame);
    EXPECT_FALSE(engine.FindObjectsOfType<tolvane::VeiculoVariavel>(true).empty());
    EXPECT_FALSE(engine.FindObjectsOfType<tolvane::Treno>(true).empty());
    EXPECT_FALSE(engine.FindObjectsOfType<tolvane::RenaTreno>(true).empty());
}

}  // namespace
}  // namespace content
