#include <gtest/gtest.h>

#include "match_fixture.hpp"

namespace tolvane::match_test {
namespace {

class MatchPauseTest : public MatchFixture {
  protected:
    void SetUp() override { Montar(); }
    bool PainelDePausa() { return Hud().grupoJogoEmPausa->ActiveSelf(); }
};

TEST_F(MatchPauseTest, CannotPauseBeforeTheFirstAnswer) {
    std::vector<bool> eventos;
    gm->EventoPauseToggle.Subscribe([&](bool p) { eventos.push_back(p); });
    gm->PauseToggle();
    EXPECT_FALSE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(eventos.empty());
}

TEST_F(MatchPauseTest, PauseStopsGameTimeAndResumeStartsItAgain) {
    std::vector<bool> eventos;
    gm->EventoPauseToggle.Subscribe([&](bool p) { eventos.push_back(p); });
    Acertar();
    gm->PauseToggle();
    EXPECT_TRUE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(PainelDePausa());
    const float tempo = gm->tempoDeReacao;
    Segundos(5.0f);
    EXPECT_FLOAT_EQ(gm->tempoDeReacao, tempo);
    EXPECT_FALSE(gm->gameOver);
    gm->PauseToggle();
    EXPECT_FALSE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(PainelDePausa());
    EXPECT_EQ(eventos, (std::vector<bool>{true, false}));
    Segundos(0.5f);
    EXPECT_LT(gm->tempoDeReacao, tempo);
}

TEST_F(MatchPauseTest, PauseAndEscapeInOneFrameToggleOnce) {
    Acertar();
    engine.GetScriptedInput().PressKey(platform::Key::Pause);
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Passos(1);
    EXPECT_TRUE(GameManager::JogoEmPausa());
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Passos(1);
    EXPECT_FALSE(GameManager::JogoEmPausa());
}

TEST_F(MatchPauseTest, PausePanelShowsThePlayersOptions) {
    Acertar();
    status->SetSom(false);
    status->vibrar = true;
    gm->PauseToggle();
    EXPECT_FALSE(Hud().somOn);
    EXPECT_TRUE(Hud().vibrateOn);
    EXPECT_FALSE(Hud().lbAudioOn->gameObject().ActiveSelf());
    EXPECT_TRUE(Hud().lbAudioOff->gameObject().ActiveSelf());
    EXPECT_TRUE(Hud().lbVibrateOn->gameObject().ActiveSelf());
}

TEST_F(MatchPauseTest, SwitchesChangeTheOptionsAndTheyAreSavedOnceOnResume) {
    Acertar();
    status->SetSom(true);
    status->vibrar = false;
    gm->PauseToggle();
    const int flushes = Prefs().FlushCount();
    ASSERT_TRUE(Hud().toggleAudio->Click());
    EXPECT_FALSE(status->GetSom());
    EXPECT_EQ(engine.GetAudio().ListenerVolume(), 0.0f);
    ASSERT_TRUE(Hud().toggleAudio->Click());
    EXPECT_TRUE(status->GetSom());
    EXPECT_EQ(engine.GetAudio().ListenerVolume(), 1.0f);
    ASSERT_TRUE(Hud().toggleVibrate->Click());
    EXPECT_TRUE(status->vibrar);
    EXPECT_EQ(Device().Vibrations(), 1) << "switching vibration on vibrates once";
    EXPECT_EQ(Prefs().FlushCount(), flushes) << "nothing is saved while paused";
    gm->PauseToggle();
    EXPECT_EQ(Prefs().FlushCount(), flushes + 1);
    EXPECT_TRUE(PlayerInfo::GetInstance().GetVibrate());
    // The switches answer only while paused.
    EXPECT_EQ(Hud().toggleAudio->ListenerCount(), 0u);
    EXPECT_EQ(Hud().toggleVibrate->ListenerCount(), 0u);
}

TEST_F(MatchPauseTest, APauseWithNoSwitchSavesNothing) {
    Acertar();
    const int flushes = Prefs().FlushCount();
    gm->PauseToggle();
    gm->PauseToggle();
    EXPECT_EQ(Prefs().FlushCount(), flushes);
}

TEST_F(MatchPauseTest, ASecondPauseSavesOnlyItsOwnChanges) {
    Acertar();
    gm->PauseToggle();
    ASSERT_TRUE(Hud().toggleAudio->Click());
    gm->PauseToggle();
    const int flushes = Prefs().FlushCount();
    gm->PauseToggle();
    gm->PauseToggle();
    EXPECT_EQ(Prefs().FlushCount(), flushes);
}

TEST_F(MatchPauseTest, BackgroundPausesOnlyARunningMatchAndComingBackKeepsThePause) {
    engine.SetApplicationPaused(true);
    EXPECT_FALSE(GameManager::JogoEmPausa()) << "not before the first answer";
    engine.SetApplicationPaused(false);
    Acertar();
    engine.SetApplicationPaused(true);
    EXPECT_TRUE(GameManager::JogoEmPausa());
    engine.SetApplicationPaused(false);
    EXPECT_TRUE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    // Going to the background again while paused does not resume.
    engine.SetApplicationPaused(true);
    EXPECT_TRUE(GameManager::JogoEmPausa());
}

TEST_F(MatchPauseTest, TheFinalScreenCannotBePaused) {
    Acertar();
    Errar();
    engine.SetApplicationPaused(true);
    EXPECT_FALSE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    ASSERT_TRUE(Hud().menu->Click());
    Segundos(0.6f);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
}

TEST_F(MatchPauseTest, ABarThatRanOutJustBeforeAPauseEndsTheMatchUnpaused) {
    Acertar();
    gm->tempoDeReacao = 0.0f;  // reached in the last frame; it runs out in the next
    engine.SetApplicationPaused(true);
    ASSERT_TRUE(GameManager::JogoEmPausa());
    engine.SetApplicationPaused(false);
    Passos(1);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(gm->motivoGameOver, MotivoGameOver::FIM_DO_TEMPO);
    EXPECT_FALSE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(PainelDePausa());
    // The way out runs in game time, so it must still get there.
    ASSERT_TRUE(Hud().jogarDeNovo->Click());
    Segundos(0.6f);
    Pegar();
    EXPECT_FALSE(gm->gameOver) << "the level was loaded again";
}

TEST_F(MatchPauseTest, BackgroundWhileLeavingFromThePausePanelStillLeaves) {
    Acertar();
    gm->PauseToggle();
    ASSERT_TRUE(Hud().menuDoEmPausa->Click());
    Passos(1);
    engine.SetApplicationPaused(true);
    EXPECT_FALSE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    engine.SetApplicationPaused(false);
    Segundos(0.6f);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
    EXPECT_FALSE(GameManager::JogoEmPausa());
}

TEST_F(MatchPauseTest, APressWhilePausedOpensNoGateAndGivesNoAnswer) {
    Acertar();
    gm->PauseToggle();
    Passos(1);
    const int pontos = status->GetPontuacao();
    EXPECT_TRUE(Hud().btDireita->Click());
    EXPECT_TRUE(Hud().btEsquerda->Click());
    EXPECT_FALSE(cancelaDireita->IsTriggerSet("Abrir"));
    EXPECT_FALSE(cancelaEsquerda->IsTriggerSet("Abrir"));
    EXPECT_FALSE(somCancela->IsPlaying());
    EXPECT_EQ(status->GetPontuacao(), pontos);
}

}  // namespace
}  // namespace tolvane::match_test
