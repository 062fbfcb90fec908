#include <gtest/gtest.h>

#include "match_fixture.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"

namespace tolvane::match_test {
namespace {

TEST(MatchStarsTest, OneStarForEachHundredPointsUpToFive) {
    struct Caso {
        int pontos;
        int estrelas;
    };
    for (const Caso caso : {Caso{0, 0}, Caso{99, 0}, Caso{100, 1}, Caso{199, 1}, Caso{200, 2}, Caso{399, 3},
                            Caso{400, 4}, Caso{499, 4}, Caso{500, 5}, Caso{2500, 5}}) {
        EXPECT_EQ(GameManager::EstrelasDaPontuacao(caso.pontos), caso.estrelas) << caso.pontos;
    }
}

class MatchEndTest : public MatchFixture {
  protected:
    // Plays a match that ends on a wrong answer with `pontos` points.
    void TerminarCom(int pontos) {
        if (pontos > 0) {
            status->pontuacao = pontos - 1;
            Acertar();
        }
        ASSERT_EQ(status->GetPontuacao(), pontos);
        Errar();
        ASSERT_TRUE(gm->gameOver);
    }
    NivelInfo* Nivel() { return status->GetNivelAtivo(); }
};

TEST_F(MatchEndTest, StarsOfTheLevelOnlyGoUpAndOnlyTheNewOnesCount) {
    struct Caso {
        int estrelasAntes;
        int pontos;
        int estrelasDepois;
    };
    // A level with 3 stars and a match worth 2 keeps 3; one with 1 star and a match worth 4 gets 4.
    for (const Caso caso : {Caso{3, 250, 3}, Caso{1, 420, 4}, Caso{0, 99, 0}, Caso{4, 500, 5}}) {
        SCOPED_TRACE(caso.pontos);
        PlayerInfo::GetInstance().GetNiveisDesbloqueados().front().estrelas = caso.estrelasAntes;
        Montar();
        ASSERT_NE(Nivel(), nullptr);
        TerminarCom(caso.pontos);
        EXPECT_EQ(Nivel()->estrelas, caso.estrelasDepois);
        // The record is saved with the new stars.
        EXPECT_EQ(PlayerInfo::GetInstance().GetNiveisDesbloqueados().front().estrelas, caso.estrelasDepois);
        engine.LoadSceneImmediately("Menu");
    }
}

TEST_F(MatchEndTest, FinalScreenShowsOnlyTheNewStars) {
    PlayerInfo::GetInstance().GetNiveisDesbloqueados().front().estrelas = 1;
    Montar();
    TerminarCom(420);
    Segundos(3.0f);
    const auto& estrelas = Hud().estrelasIco;
    ASSERT_GE(estrelas.size(), 5u);
    int mostradas = 0;
    for (platform::Image* estrela : estrelas) mostradas += estrela->gameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(mostradas, 3);
}

TEST_F(MatchEndTest, ALevelNotInTheRecordStillEndsWithTheFinalScreen) {
    cenario.nivel = "Natal";
    Montar();
    EXPECT_EQ(Nivel(), nullptr);
    TerminarCom(150);
    EXPECT_TRUE(Hud().grupoGameOver->ActiveSelf());
    // The level joins the record with the match's score as its best.
    EXPECT_EQ(PlayerInfo::GetInstance().GetPontuacaoMaxima("Natal"), 150);
}

TEST_F(MatchEndTest, OnlyAScoreAboveTheBestIsANewBest) {
    struct Caso {
        int melhor;
        int pontos;
        bool novoRecorde;
    };
    // Signed in, so that a post to the level's leaderboard would reach the game services.
    auto& servicos = static_cast<platform::FakeGameServices&>(*engine.GetServices().gameServices);
    servicos.SetAuthenticateResult(true);
    servicos.Authenticate([](bool) {});
    servicos.CompleteAll();
    ASSERT_TRUE(servicos.IsAuthenticated());
    for (const Caso caso : {Caso{30, 30, false}, Caso{30, 31, true}, Caso{30, 12, false}, Caso{0, 1, true}}) {
        SCOPED_TRACE(caso.pontos);
        PlayerInfo::GetInstance().GetNiveisDesbloqueados().front().recorde = caso.melhor;
        Montar();
        ASSERT_EQ(status->GetPontuacaoMaxima(), caso.melhor);
        const platform::Color antes = Hud().recordeFinal->color;
        const std::size_t postados = servicos.ReportedScores().size();
        TerminarCom(caso.pontos);
        EXPECT_EQ(Hud().recordeFinal->color != antes, caso.novoRecorde);
        ASSERT_EQ(servicos.ReportedScores().size(), postados + (caso.novoRecorde ? 1 : 0));
        if (caso.novoRecorde) {
            EXPECT_EQ(servicos.ReportedScores().back().score, caso.pontos);
        }
        EXPECT_EQ(PlayerInfo::GetInstance().GetPontuacaoMaxima(cenario.nivel),
                  std::max(caso.melhor, caso.pontos));
        engine.LoadSceneImmediately("Menu");
    }
}

TEST_F(MatchEndTest, EndWritesTheMatchIntoTheRecordOnceAndTakesTheControlsAway) {
    cenario.probalidadeDeDrop = 0;
    Montar();
    const int flushes = Prefs().FlushCount();
    Acertar(3);
    const int moedas = status->GetMoedasColetadas();
    ASSERT_GT(moedas, 0);
    Errar();
    EXPECT_EQ(Prefs().FlushCount(), flushes + 1);
    EXPECT_EQ(PlayerInfo::GetInstance().GetMoedas(), moedas);
    Passos(1);
    EXPECT_EQ(engine.FindObjectOfType<PlayerControls>(true), nullptr);
    EXPECT_FALSE(Hud().grupoControles) << "the on-screen controls go with them";
    EXPECT_TRUE(Hud().grupoGameOver->ActiveSelf());
    // Keys are no longer read: Escape does not pause the final screen.
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Passos(2);
    EXPECT_FALSE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
}

TEST_F(MatchEndTest, AnEndingAnswerAndEscapeInOneFrameDoNotPauseTheFinalScreen) {
    Montar();
    engine.GetScriptedInput().ConnectGamepad("pad");
    Acertar();
    // Without inverted controls a press answers the other side: pushing towards the front's own
    // side is the wrong answer.
    engine.GetScriptedInput().PushHorizontalAxis(Frente() == Direcao::ESQUERDA ? -1.0f : 1.0f);
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Passos(1);
    ASSERT_TRUE(gm->gameOver);
    EXPECT_FALSE(GameManager::JogoEmPausa());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
}

// The push that ends a match is an answer, not a move on the final screen it brings: with a pad,
// the final screen opens on play again whichever way that push went (towards the menu button on
// its right, or away from it).
TEST_F(MatchEndTest, TheEndingPushLeavesTheFinalScreensFirstSelectionOnPlayAgain) {
    for (const float push : {-1.0f, 1.0f}) {
        SCOPED_TRACE(push < 0.0f ? "ended by a push left" : "ended by a push right");
        Montar();
        engine.GetScriptedInput().ConnectGamepad("pad");
        Passos(1);
        // Without inverted controls a push answers the other side, so pushing towards the front's
        // own side is wrong: answer right until the front faces the way of the wanted push.
        const Direcao errada = push < 0.0f ? Direcao::ESQUERDA : Direcao::DIREITA;
        for (int i = 0; i < 40 && Frente() != errada; ++i) Acertar();
        ASSERT_EQ(Frente(), errada);
        ASSERT_FALSE(gm->gameOver);
        engine.GetScriptedInput().PushHorizontalAxis(push);
        Passos(1);
        ASSERT_TRUE(gm->gameOver);
        Passos(2);
        const platform::EventSystem* events = platform::EventSystem::Current(engine);
        ASSERT_NE(events, nullptr);
        ASSERT_NE(Hud().jogarDeNovo, nullptr);
        EXPECT_EQ(events->CurrentSelectedGameObject(), &Hud().jogarDeNovo->gameObject());
        // A push after the screen opened moves the selection as a player means it to.
        engine.GetScriptedInput().PushHorizontalAxis(1.0f);
        Passos(1);
        ASSERT_NE(Hud().menu, nullptr);
        EXPECT_EQ(events->CurrentSelectedGameObject(), &Hud().menu->gameObject());
        engine.GetScriptedInput().DisconnectGamepad();
        engine.LoadSceneImmediately("Menu");
    }
}

}  // namespace
}  // namespace tolvane::match_test
