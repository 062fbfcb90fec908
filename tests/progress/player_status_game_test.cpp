#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/level_manager.hpp"
#include "base/match_types.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_factory.hpp"
#include "presentation/hud_helper_game.hpp"
#include "progress/player_info.hpp"
#include "progress/player_status_game.hpp"
#include "progress/player_status_menu.hpp"
#include "progress_test_support.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using platform::SystemLanguage;
using progress_test::RecordRun;

constexpr float kFrame = 0.05f;

// 500 coins, 4 revives, "Shopping" with 2 stars and a best of 212, "Porto" unplayed.
constexpr const char* kRegistro =
    R"({"m":500,"r":4,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
    R"({"nome":"Porto","estrelas":0,"recorde":0,"desbloqueado":true}],)"
    R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})";

// A level scene as far as the player state sees it: the level configuration, the checkpoint with
// the player state and, optionally, the match HUD with its counters.
struct LevelScene : RecordRun {
    explicit LevelScene(const std::string& nivel = "Shopping", bool withHud = true,
                        const char* saved = kRegistro)
        : RecordRun(SystemLanguage::English, saved) {
        engine->Build([&] {
            engine->CreateObject("LevelManager").AddComponent<LevelManager>().nomeDoNivel = nivel;
            if (withHud) {
                platform::GameObject& canvas = engine->CreateObject("HUD");
                hud = &canvas.AddComponent<HUDHelperGame>();
                hud->moedas = &platform::UiFactory::CreateText(canvas, "Moedas", "-");
                hud->acertos = &platform::UiFactory::CreateText(canvas, "Acertos", "-");
                hud->recorde = &platform::UiFactory::CreateText(canvas, "Recorde", "-");
                hud->pontosFinal = &platform::UiFactory::CreateText(canvas, "PontosFinal", "-");
                hud->moedasFinal = &platform::UiFactory::CreateText(canvas, "MoedasFinal", "-");
            }
            jogador = &engine->CreateObject("Jogador");
            status = &jogador->AddComponent<PlayerStatusGame>();
        });
        engine->Step(kFrame);
    }

    HUDHelperGame* hud = nullptr;
    platform::GameObject* jogador = nullptr;
    PlayerStatusGame* status = nullptr;
};

TEST(MatchPlayerState, StartsFromTheLevelsBestAndTheRecordsEntry) {
    LevelScene scene;
    PlayerStatusGame& s = *scene.status;
    EXPECT_EQ(s.GetPontuacaoMaxima(), 212);
    EXPECT_EQ(s.GetNivelAtivo(), &PlayerInfo::GetInstance().niveisJogados.front());
    EXPECT_EQ(s.GetPontuacao(), 0);
    EXPECT_EQ(s.GetMoedasColetadas(), 0);
    EXPECT_EQ(s.moedasInit, 500);
    EXPECT_EQ(scene.hud->moedas->text, "500");
    EXPECT_EQ(scene.hud->acertos->text, "0");
    EXPECT_THAT(scene.hud->recorde->text, testing::EndsWith(": 212"));
}

TEST(MatchPlayerState, ScoreAndCoinsShowOnTheHudWhileTheBestStaysAsItWas) {
    LevelScene scene;
    PlayerStatusGame& s = *scene.status;
    for (int i = 0; i < 215; ++i) s.AddPonto(1);
    s.AddMoedas(3, false);
    s.AddMoedas(2, false);
    EXPECT_EQ(s.GetPontuacao(), 215);
    EXPECT_EQ(s.GetPontuacaoMaxima(), 212) << "the best as it stood when the match began";
    EXPECT_EQ(s.GetMoedasColetadas(), 5);
    EXPECT_EQ(scene.hud->acertos->text, "215");
    EXPECT_EQ(scene.hud->moedas->text, "505");
    EXPECT_THAT(scene.hud->recorde->text, testing::EndsWith(": 212"));
    EXPECT_EQ(scene.prefs->FlushCount(), 0);
}

TEST(MatchPlayerState, FinishingWritesTheMatchIntoTheRecordWithOneSave) {
    LevelScene scene;
    PlayerStatusGame& s = *scene.status;
    for (int i = 0; i < 250; ++i) s.AddPonto(1);
    s.AddMoedas(12, false);
    s.AddRevive(1);
    s.GetNivelAtivo()->estrelas = 2;  // the match end raises the entry's stars in place first

    s.FinalizarPartida("Shopping", 0, MotivoGameOver::LADO_ERRADO);
    EXPECT_EQ(scene.prefs->FlushCount(), 1);
    EXPECT_EQ(scene.Saved(),
              R"({"m":512,"r":5,"nj":[{"nome":"Shopping","estrelas":2,"recorde":250,"desbloqueado":true},)"
              R"({"nome":"Porto","estrelas":0,"recorde":0,"desbloqueado":true}],)"
              R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})");
    EXPECT_EQ(scene.hud->pontosFinal->text, "250");
    EXPECT_EQ(scene.hud->moedasFinal->text, "12");
}

TEST(MatchPlayerState, ALowerScoreKeepsTheBestAndStoresTheNewStars) {
    LevelScene scene;
    PlayerStatusGame& s = *scene.status;
    for (int i = 0; i < 100; ++i) s.AddPonto(1);
    s.GetNivelAtivo()->estrelas = 3;
    s.FinalizarPartida("Shopping", 1, MotivoGameOver::FIM_DO_TEMPO);
    EXPECT_THAT(scene.Saved(),
                testing::HasSubstr(R"({"nome":"Shopping","estrelas":3,"recorde":212,"desbloqueado":true})"));
}

TEST(MatchPlayerState, FinishingRemovesTheComponentFromTheSceneButTheInstanceStaysUntilTheNextScenesState) {
    LevelScene scene;
    PlayerStatusGame& s = *scene.status;
    s.AddPonto(3);
    s.FinalizarPartida("Shopping", 0, MotivoGameOver::LADO_ERRADO);
    EXPECT_EQ(scene.jogador->GetComponent<PlayerStatusGame>(), nullptr) << "no longer present in the scene";
    for (int frame = 0; frame < 10; ++frame) scene.engine->Step(kFrame);
    ASSERT_EQ(PlayerStatus::GetInstance(), &s) << "still the class-wide player state";
    EXPECT_EQ(s.GetPontuacao(), 3);
    EXPECT_EQ(scene.prefs->FlushCount(), 1);

    // A delivery after the match still lands in the record, as the shop hands it over.
    PlayerStatus::GetInstance()->AdicionarItemAoInventorio(TipoItemInventario::MOEDAS, 100);
    EXPECT_EQ(scene.prefs->FlushCount(), 2);
    EXPECT_THAT(scene.Saved(), testing::StartsWith(R"({"m":600,)"));

    // The next scene's player state replaces it.
    PlayerStatusMenu* next = nullptr;
    scene.engine->Build([&] { next = &scene.engine->CreateObject("Menu").AddComponent<PlayerStatusMenu>(); });
    EXPECT_EQ(PlayerStatus::GetInstance(), next);
}

struct UnownedLevelCase {
    const char* name;
    int pontos;
    bool added;
};

TEST(MatchPlayerState, ALevelNotInTheRecordIsAddedAtTheEndWhenItScored) {
    const UnownedLevelCase cases[] = {{"scored", 7, true}, {"no score", 0, false}};
    for (const UnownedLevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene scene("Natal");
        PlayerStatusGame& s = *scene.status;
        EXPECT_EQ(s.GetNivelAtivo(), nullptr);
        EXPECT_EQ(s.GetPontuacaoMaxima(), 0);
        s.AddPonto(c.pontos);
        s.FinalizarPartida("Natal", 0, MotivoGameOver::FIM_DO_TEMPO);
        const std::string natal = R"({"nome":"Natal","estrelas":0,"recorde":7,"desbloqueado":true})";
        if (c.added) {
            EXPECT_THAT(scene.Saved(), testing::HasSubstr(natal));
        } else {
            EXPECT_THAT(scene.Saved(), testing::Not(testing::HasSubstr("Natal")));
        }
        EXPECT_EQ(scene.prefs->FlushCount(), 1);
    }
}

TEST(MatchPlayerState, WorksWithoutAHud) {
    LevelScene scene("Shopping", /*withHud=*/false);
    PlayerStatusGame& s = *scene.status;
    s.AddPonto(4);
    s.AddMoedas(2, true);
    s.FinalizarPartida("Shopping", 0, MotivoGameOver::LADO_ERRADO);
    EXPECT_THAT(scene.Saved(), testing::StartsWith(R"({"m":502,)"));
}

TEST(MatchPlayerState, SavingOptionsMidMatchStoresTheCoinsFromBeforeTheMatch) {
    LevelScene scene;
    PlayerStatusGame& s = *scene.status;
    s.AddMoedas(30, false);
    s.SetSom(false);
    s.vibrar = false;
    s.SalvarSomenteOpcoes();
    EXPECT_THAT(scene.Saved(), testing::StartsWith(R"({"m":500,"r":4,)"));
    EXPECT_THAT(scene.Saved(), testing::HasSubstr(R"("audioOn":false,"vibrateOn":false)"));

    s.FinalizarPartida("Shopping", 0, MotivoGameOver::LADO_ERRADO);
    EXPECT_THAT(scene.Saved(), testing::StartsWith(R"({"m":530,"r":4,)"));
}

TEST(MatchPlayerState, TheMenusFrameRateStaysInForceInTheLevel) {
    RecordRun run(
        SystemLanguage::English,
        R"({"m":0,"r":0,"nj":[],"o":{"idioma":10,"audioOn":false,"vibrateOn":true,"modoEconomico":true},"ud":""})");
    run.engine->RegisterScene("Menu", [](platform::Engine& engine) {
        engine.CreateObject("MainMenuManager").AddComponent<PlayerStatusMenu>();
    });
    run.engine->RegisterScene("Shopping", [](platform::Engine& engine) {
        engine.CreateObject("LevelManager").AddComponent<LevelManager>().nomeDoNivel = "Shopping";
        engine.CreateObject("Jogador").AddComponent<PlayerStatusGame>();
    });
    run.engine->LoadSceneImmediately("Menu");
    EXPECT_EQ(run.engine->GetTime().TargetFrameRate(), 30);
    run.engine->GetAudio().SetListenerVolume(1.0f);
    run.engine->LoadSceneImmediately("Shopping");
    run.engine->Step(kFrame);
    EXPECT_EQ(run.engine->GetTime().TargetFrameRate(), 30);
    EXPECT_EQ(run.engine->GetRenderSettings().antiAliasing, 0) << "economy mode holds in the level";
    EXPECT_EQ(run.engine->GetAudio().ListenerVolume(), 0.0f)
        << "the level sets the volume from the options too";
    ASSERT_NE(PlayerStatus::GetInstance(), nullptr);
    EXPECT_TRUE(PlayerStatus::GetInstance()->modoEconomico);
}

}  // namespace
}  // namespace tolvane
