#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/level_manager.hpp"
#include "base/texts/textos.hpp"
#include "base/ui_audio_helper.hpp"
#include "content/banner_clearance.hpp"
#include "content/content.hpp"
#include "content/level_catalog.hpp"
#include "content/readme_objects.hpp"
#include "content/services_overlay.hpp"
#include "match/game_manager.hpp"
#include "match/item.hpp"
#include "match/player_controls.hpp"
#include "match/rena_treno.hpp"
#include "match/slot.hpp"
#include "match/treno.hpp"
#include "match/veiculo_variavel.hpp"
#include "match/veiculo_variavel_helper.hpp"
#include "monetization/ads_manager_info.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/services/services.hpp"
#include "platform/services/url_escape.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/rect_transform.hpp"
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
         {"btEsquerda", "btDireita", "btPause", "jogarDeNovo", "menu", "menuDoEmPausa", "btCompartilhar"}) {
        EXPECT_NE(Button(widget), nullptr) << widget;
    }
    const std::vector<std::string> listed = ReadmeObjectNames("A level's objects");
    ASSERT_GE(listed.size(), 20u) << "the README's table of a level's objects was not found";
    for (const std::string& object : listed) {
        EXPECT_NE(engine.FindObjectIncludingInactive(object), nullptr) << object;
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
// The match plays the numbers of the level's catalog entry, which alone holds them.
TEST_P(LevelSceneTest, TheMatchPlaysTheCatalogsNumbers) {
    const LevelTheme* theme = FindLevelTheme(GetParam());
    ASSERT_NE(theme, nullptr);
    ASSERT_TRUE(engine.LoadSceneImmediately(GetParam()));
    engine.Step(kFrame);
    const tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->qtdVeiculos, theme->qtdVeiculos);
    EXPECT_FLOAT_EQ(gm->espacamentoVeiculos, theme->espacamentoVeiculos);
    EXPECT_FLOAT_EQ(gm->tempoInicialDeReacao, theme->tempoInicialDeReacao);
    EXPECT_FLOAT_EQ(gm->tempoDeReacao, theme->tempoInicialDeReacao);
    EXPECT_FLOAT_EQ(gm->incrementoDeTempoAoAcertar, theme->incrementoDeTempoAoAcertar);
    EXPECT_EQ(gm->probabilidadeItens, theme->probabilidadeItens);
    EXPECT_GT(theme->espacamentoVeiculos, 0.0f);
    EXPECT_GT(theme->incrementoDeTempoAoAcertar, 0.0f);
    EXPECT_GE(theme->probabilidadeItens, 1);
    EXPECT_EQ(gm->playerControls->inverterControles, theme->inverterControles);
    // The first place of the queue stands one spacing from the gate.
    float nearest = 1e9f;
    for (const tolvane::Slot* slot : gm->slots)
        nearest = std::min(nearest, std::abs(slot->transform().Position().x));
    EXPECT_NEAR(nearest, theme->espacamentoVeiculos, 1e-3f);
}

TEST_P(LevelSceneTest, ArrowKeysPressTheGateButtons) {
    ASSERT_TRUE(engine.LoadSceneImmediately(GetParam()));
    engine.Step(kFrame);
    tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    const bool faceLeft = gm->slots.front()->GetDirecao() == tolvane::Direcao::ESQUERDA;
    const bool rightAnswers = tolvane::PlayerControls::controlesInvertidos ? faceLeft : !faceLeft;
    engine.GetScriptedInput().PressKey(rightAnswers ? platform::Key::RightArrow : platform::Key::A);
    engine.Step(kFrame);
    auto* player = dynamic_cast<tolvane::PlayerStatusGame*>(tolvane::PlayerStatus::GetInstance());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(gm->partidaIniciada);
    EXPECT_EQ(player->GetPontuacao(), 1);
    EXPECT_FALSE(gm->gameOver);
}

// Ends the match with a wrong answer; the final screen is then up.
void EndTheMatch(platform::Engine& engine) {
    tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    const bool faceLeft = gm->slots.front()->GetDirecao() == tolvane::Direcao::ESQUERDA;
    const bool rightAnswers = tolvane::PlayerControls::controlesInvertidos ? faceLeft : !faceLeft;
    engine.GetScriptedInput().PressKey(rightAnswers ? platform::Key::A : platform::Key::RightArrow);
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    ASSERT_TRUE(gm->gameOver);
}

// The final screen's share button: the click sound, then Twitter's tweet composer with the
// match's message, escaped for the address.
TEST_P(LevelSceneTest, TheFinalScreensShareButtonTweetsTheScore) {
    ASSERT_TRUE(engine.LoadSceneImmediately(GetParam()));
    engine.Step(kFrame);
    EndTheMatch(engine);
    auto& device = static_cast<platform::FakeDevice&>(*engine.GetServices().device);
    const std::size_t before = device.OpenedUrls().size();
    tolvane::UIAudioHelper* audio = tolvane::UIAudioHelper::GetInstance();
    audio->audioSrc->Stop();

    ASSERT_EQ(platform::ClickByName(engine, "btCompartilhar"), platform::ClickResult::Clicked);
    EXPECT_EQ(audio->audioSrc->clip, audio->clickBotao);
    EXPECT_TRUE(audio->audioSrc->IsPlaying());
    const std::string message = tolvane::Textos::GetInstance().GetMsgTwitter(0);
    ASSERT_NE(message.find(' '), std::string::npos) << "a message with spaces shows the escaping";
    ASSERT_EQ(device.OpenedUrls().size(), before + 1);
    EXPECT_EQ(device.OpenedUrls().back(),
              "https://twitter.com/intent/tweet?text=" + platform::EscapeUrl(message));
    EXPECT_EQ(device.OpenedUrls().back().find(' '), std::string::npos);
}

// With the host's banner strip shown (it is asked for when a level starts), no button of the final
// screen lies under it, on a wide, a usual and a squarer screen, signed in (all five buttons).
TEST_P(LevelSceneTest, TheFinalScreensButtonsStayClearOfTheBanner) {
    auto& games = static_cast<platform::FakeGameServices&>(*engine.GetServices().gameServices);
    games.SetAuthenticateResult(true);
    games.Authenticate([](bool) {});
    games.CompleteNext();
    ASSERT_TRUE(games.IsAuthenticated());
    ASSERT_TRUE(engine.LoadSceneImmediately(GetParam()));
    engine.Step(kFrame);
    EndTheMatch(engine);
    ShowHostAdvert(engine, platform::HostAdvertKind::Banner, 0.0);
    const platform::GameObject* faixa = engine.FindObject("faixaBanner");
    ASSERT_NE(faixa, nullptr);

    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        backend.SetScreenSize(width, height);
        engine.Step(kFrame);
        const platform::GameObject* fim = engine.FindObject("grupoGameOver");
        ASSERT_NE(fim, nullptr);
        const auto buttons = testing::ButtonsUnderTheBanner(engine, *fim);
        EXPECT_EQ(buttons.covered, std::set<std::string>{});
        EXPECT_EQ(buttons.shown, (std::set<std::string>{"jogarDeNovo", "menu", "btCompartilhar", "btPlacares",
                                                        "btConquistas"}));
    }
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

// The coin icon of a vehicle that carries coins stands on the coin point of the look shown, and
// its idle bob goes up from that point and back; on the sleigh the point, and the coin with it,
// moves with the sack.
TEST(LevelContent, TheCoinStandsOnTheShownLooksCoinPointAndBobsFromIt) {
    for (const char* level : {"Shopping", "Halloween", "Natal"}) {
        SCOPED_TRACE(level);
        platform::HeadlessBackend backend;
        platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
        engine.SetBackend(&backend);
        engine.GetRandom().Seed(8);
        RegisterContent(engine);
        ASSERT_TRUE(engine.LoadSceneImmediately(level));
        engine.Step(kFrame);
        tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
        ASSERT_NE(gm, nullptr);
        auto* vehicle = dynamic_cast<tolvane::VeiculoVariavel*>(gm->slots.back());
        ASSERT_NE(vehicle, nullptr);
        vehicle->probalidadeDeDrop = 0;  // every roll carries coins
        const bool sleigh = std::string(level) == "Natal";

        std::set<float> heights;
        std::set<float> depths;
        for (int roll = 0; roll < 6; ++roll) {
            vehicle->Reiniciar();
            if (sleigh)
                vehicle->SetDirecao(roll % 2 == 0 ? tolvane::Direcao::DIREITA : tolvane::Direcao::ESQUERDA);
            ASSERT_TRUE(vehicle->TemDrop());
            ASSERT_TRUE(vehicle->icoDrop->ActiveSelf());
            const platform::Transform* coin = vehicle->icoDrop->transform().Find("moeda/Moeda");
            ASSERT_NE(coin, nullptr);
            float highest = 0.0f;
            for (int frame = 0; frame < 100; ++frame) {  // over one bob and a half
                engine.Step(kFrame);
                const platform::Vec3 point = vehicle->veiculoAtivo->posicaoMoeda->transform().Position();
                const platform::Vec3 at = coin->Position();
                ASSERT_NEAR(at.x, point.x, 1e-3f) << "roll " << roll << ", frame " << frame;
                ASSERT_NEAR(at.z, point.z, 1e-3f) << "roll " << roll << ", frame " << frame;
                ASSERT_GE(at.y - point.y, -1e-3f) << "roll " << roll << ", frame " << frame;
                ASSERT_LE(at.y - point.y, 0.2f + 1e-3f) << "roll " << roll << ", frame " << frame;
                highest = std::max(highest, at.y - point.y);
            }
            EXPECT_GT(highest, 0.15f) << "the coin bobs";
            const platform::Vec3 local = vehicle->veiculoAtivo->posicaoMoeda->transform().LocalPosition();
            heights.insert(local.y);
            depths.insert(local.z);
        }
        if (sleigh) {
            EXPECT_EQ(depths.size(), 2u) << "with the sack and without";
        } else {
            EXPECT_GE(heights.size(), 2u) << "looks of different heights were shown";
        }
    }
}

}  // namespace
}  // namespace content
