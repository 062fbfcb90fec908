#include <gtest/gtest.h>

#include "base/texts/textos.hpp"
#include "match_fixture.hpp"
#include "platform/services/url_escape.hpp"

namespace tolvane::match_test {
namespace {

class MatchExitTest : public MatchFixture {
  protected:
    void SetUp() override { Montar(); }
};

TEST_F(MatchExitTest, PlayAgainReloadsTheLevelHalfASecondLater) {
    Acertar();
    Errar();
    const platform::WeakRef<GameManager> antigo(gm);
    ASSERT_TRUE(Hud().jogarDeNovo->Click());
    EXPECT_TRUE(gm->saindoDoGameOver);
    EXPECT_EQ(gm->acaoPosGameOver, AcaoPosGameOver::JOGAR_DE_NOVO);
    Segundos(0.4f);
    EXPECT_TRUE(antigo);
    Segundos(0.2f);
    EXPECT_FALSE(antigo) << "the scene was built anew";
    EXPECT_EQ(engine.ActiveSceneName(), cenario.nivel);
    Pegar();
    EXPECT_FALSE(gm->gameOver);
    EXPECT_FALSE(gm->partidaIniciada);
    EXPECT_EQ(status->GetPontuacao(), 0);
}

TEST_F(MatchExitTest, EveryMenuPressAsksForAnInterstitialButTheMenuLoadsOnce) {
    Acertar();
    Errar();
    int cargas = 0;
    engine.SceneLoaded.Subscribe([&](const std::string& nome) { cargas += nome == "Menu" ? 1 : 0; });
    ASSERT_TRUE(Hud().menu->Click());
    ASSERT_TRUE(Hud().menu->Click());
    EXPECT_EQ(MensagensDeInterstitial("1"), 2);
    const auto linhas = log.Lines();
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "BackMain==================="), 2);
    // Play again is ignored once the scene is being left.
    ASSERT_TRUE(Hud().jogarDeNovo->Click());
    EXPECT_EQ(gm->acaoPosGameOver, AcaoPosGameOver::VOLTAR_AO_MENU);
    Segundos(1.0f);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
    EXPECT_EQ(cargas, 1);
}

TEST_F(MatchExitTest, LeavingFromThePausePanelResumesSavesAndGoesToTheMenu) {
    Acertar();
    gm->PauseToggle();
    ASSERT_TRUE(Hud().toggleVibrate->Click());
    const int flushes = Prefs().FlushCount();
    ASSERT_TRUE(Hud().menuDoEmPausa->Click());
    EXPECT_FALSE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(Prefs().FlushCount(), flushes + 1);
    EXPECT_EQ(MensagensDeInterstitial("1"), 1);
    Passos(1);
    EXPECT_EQ(engine.FindObjectOfType<PlayerControls>(true), nullptr);
    EXPECT_FALSE(Hud().grupoControles);
    // The bar stops while the scene is left.
    const float tempo = gm->tempoDeReacao;
    Segundos(0.3f);
    EXPECT_FLOAT_EQ(gm->tempoDeReacao, tempo);
    Segundos(0.3f);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
    EXPECT_FALSE(GameManager::JogoEmPausa());
}

TEST_F(MatchExitTest, MenuWithoutThePublisherBridgeStillLeaves) {
    // The level builder makes the bridge; a run that lost it must not stop at the menu button.
    Montar();
    for (auto* bridge : engine.FindObjectsOfType<AdsManagerInfo>(true)) engine.Destroy(bridge->gameObject());
    Passos(1);
    ASSERT_EQ(AdsManagerInfo::GetInstance(), nullptr);
    Errar();
    gm->VoltarAoMenu();
    Segundos(0.6f);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
}

TEST_F(MatchExitTest, ShareOpensTheTweetComposerWithTheEscapedMessage) {
    Acertar(7);
    Errar();
    gm->Tweetar();
    ASSERT_EQ(Device().OpenedUrls().size(), 1u);
    const std::string esperado = "https://twitter.com/intent/tweet?text=" +
                                 platform::EscapeUrl(Textos::GetInstance().GetMsgTwitter(7));
    EXPECT_EQ(Device().OpenedUrls().front(), esperado);
}

TEST_F(MatchExitTest, ShareUsesTheConfiguredHostAfterThePlayerStateHasLeft) {
    engine.GetServices().config->Set("twitter_host", "x.example");
    Acertar(3);
    Errar();
    Passos(2);  // the player state leaves the scene with the final screen
    gm->Tweetar();
    ASSERT_EQ(Device().OpenedUrls().size(), 1u);
    const std::string& url = Device().OpenedUrls().front();
    EXPECT_EQ(url.rfind("https://x.example/intent/tweet?text=", 0), 0u) << url;
    EXPECT_NE(url.find(platform::EscapeUrl(Textos::GetInstance().GetMsgTwitter(3))), std::string::npos)
        << url;
}

}  // namespace
}  // namespace tolvane::match_test
