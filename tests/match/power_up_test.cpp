#include <gtest/gtest.h>

#include "match/veiculo.hpp"
#include "match_fixture.hpp"
#include "platform/ui/image.hpp"

namespace tolvane::match_test {
namespace {

class MatchPowerUpTest : public MatchFixture {
  protected:
    // A level that places a power-up of this kind whenever the rules allow one.
    void MontarCom(TipoItem tipo) {
        cenario.itens = {tipo};
        cenario.probabilidadeItens = 1;
        Montar();
    }
};

TEST_F(MatchPowerUpTest, NoPowerUpWhileTheScoreIsTenOrLess) {
    MontarCom(TipoItem::INC_TEMPO);
    for (int i = 0; i < 10; ++i) {
        Acertar();
        EXPECT_EQ(GameManager::GetItemInstanciado(), nullptr) << "after answer " << i + 1;
    }
    Acertar();  // the score passes 10 and the vehicle re-used now becomes a power-up
    Item* item = GameManager::GetItemInstanciado();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(gm->slots.back(), item);
    // It takes the hidden vehicle's place, side and turn; the vehicle is in neither list.
    Veiculo* escondido = gm->veiculoInativoParaItem;
    ASSERT_NE(escondido, nullptr);
    EXPECT_FALSE(escondido->gameObject().ActiveSelf());
    EXPECT_EQ(item->GetSlotOcupado(), escondido);
    EXPECT_EQ(item->GetDirecao(), escondido->GetDirecao());
    EXPECT_NEAR(platform::Distance(item->transform().Position(), escondido->transform().Position()), 0.0f,
                1e-4f);
    EXPECT_EQ(std::count(gm->slots.begin(), gm->slots.end(), escondido), 0);
    EXPECT_EQ(std::count(gm->slotsVencidos->begin(), gm->slotsVencidos->end(), escondido), 0);
}

TEST_F(MatchPowerUpTest, RefillFillsTheBar) {
    MontarCom(TipoItem::INC_TEMPO);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    gm->tempoDeReacao = 0.3f;
    Acertar();
    EXPECT_FLOAT_EQ(gm->tempoDeReacao, gm->maxTempoDeReacao);
}

TEST_F(MatchPowerUpTest, ReviveAddsOneToTheStock) {
    MontarCom(TipoItem::REVIVE);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    const int antes = status->GetRevives();
    Acertar();
    EXPECT_EQ(status->GetRevives(), antes + 1);
}

TEST_F(MatchPowerUpTest, WrongSideOnAPowerUpEndsTheMatchWithoutItsEffect) {
    MontarCom(TipoItem::REVIVE);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    const int antes = status->GetRevives();
    Errar();
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(gm->motivoGameOver, MotivoGameOver::LADO_ERRADO);
    EXPECT_EQ(status->GetRevives(), antes);
    EXPECT_FALSE(GameManager::GetItemInstanciado()->GetColetado());
}

TEST_F(MatchPowerUpTest, FreezeStopsTheDrainForFiveSecondsAndAnswersAddNoTime) {
    MontarCom(TipoItem::CONGELAR);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    gm->tempoDeReacao = 2.0f;
    Acertar();  // the freeze answer itself still refills: the bar drained when it was given
    const float congelado = gm->tempoDeReacao;
    EXPECT_NEAR(congelado, 2.25f, 1e-5f);
    EXPECT_FALSE(gm->reduzirTempo);
    ASSERT_NE(Hud().barraDeTempoCongelada, nullptr);
    EXPECT_TRUE(Hud().barraDeTempoCongelada->transform().Parent()->gameObject().ActiveSelf());
    Acertar();
    EXPECT_FLOAT_EQ(gm->tempoDeReacao, congelado) << "no refill while frozen";
    Segundos(4.9f);
    EXPECT_FLOAT_EQ(gm->tempoDeReacao, congelado);
    Segundos(0.2f);
    EXPECT_TRUE(gm->reduzirTempo);
    EXPECT_FALSE(Hud().barraDeTempoCongelada->transform().Parent()->gameObject().ActiveSelf());
    Segundos(0.5f);
    EXPECT_LT(gm->tempoDeReacao, congelado);
}

TEST_F(MatchPowerUpTest, PausedFreezeDoesNotCountDown) {
    MontarCom(TipoItem::CONGELAR);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    Acertar();
    gm->PauseToggle();
    Segundos(10.0f);
    EXPECT_FALSE(gm->reduzirTempo);
    gm->PauseToggle();
    Segundos(5.1f);
    EXPECT_TRUE(gm->reduzirTempo);
}

TEST_F(MatchPowerUpTest, AutomaticPlayAnswersEveryFifthOfASecondForFiveSeconds) {
    MontarCom(TipoItem::ACELERAR);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    Acertar();
    const int inicio = status->GetPontuacao();
    EXPECT_TRUE(gm->automatico);
    EXPECT_FALSE(controles->Enabled());
    ASSERT_TRUE(Hud().grupoControles);
    EXPECT_FALSE(Hud().grupoControles->ActiveSelf()) << "the on-screen controls hide";
    Segundos(0.1f, 0.05f);
    EXPECT_EQ(status->GetPontuacao(), inicio);
    Segundos(0.15f, 0.05f);
    EXPECT_EQ(status->GetPontuacao(), inicio + 1) << "the first automatic answer comes 0.2 s after";
    Segundos(4.75f, 0.05f);
    EXPECT_FALSE(gm->automatico);
    const int aoFim = status->GetPontuacao();
    EXPECT_GE(aoFim - inicio, 24);
    EXPECT_LE(aoFim - inicio, 26);
    Segundos(0.5f, 0.05f);
    EXPECT_TRUE(controles->Enabled());
    EXPECT_TRUE(Hud().grupoControles->ActiveSelf());
    EXPECT_FALSE(gm->gameOver) << "every automatic answer is right";
    EXPECT_LE(status->GetPontuacao() - aoFim, 1);
}

TEST_F(MatchPowerUpTest, PausedAutomaticPlayGivesNoAnswer) {
    MontarCom(TipoItem::ACELERAR);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    Acertar();
    gm->PauseToggle();
    const int pausado = status->GetPontuacao();
    Segundos(3.0f);
    EXPECT_EQ(status->GetPontuacao(), pausado);
    EXPECT_TRUE(gm->automatico);
}

TEST_F(MatchPowerUpTest, TakenPowerUpLeavesWithItsVehicleAndTheNextComesAtThatReuse) {
    MontarCom(TipoItem::REVIVE);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    Item* item = GameManager::GetItemInstanciado();
    Veiculo* escondido = gm->veiculoInativoParaItem;
    Acertar();
    EXPECT_TRUE(item->GetColetado());
    EXPECT_EQ(gm->slotsVencidos->back(), escondido) << "the hidden vehicle passes in its place";
    // The taken power-up follows the hidden vehicle's destination.
    Passos(2);
    EXPECT_NEAR(platform::Distance(item->GetPosicaoDestino(), escondido->GetPosicaoDestino()), 0.0f, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        Acertar();
        EXPECT_EQ(GameManager::GetItemInstanciado(), item) << "still in play after " << i + 1;
    }
    Acertar();  // the fourth answer after it re-uses the hidden vehicle
    Item* proximo = GameManager::GetItemInstanciado();
    ASSERT_NE(proximo, nullptr);
    EXPECT_NE(proximo, item);
    EXPECT_EQ(proximo->GetSlotOcupado(), escondido) << "that very vehicle may become the next";
    Passos(1);
    EXPECT_EQ(engine.FindObjectsOfType<Item>(true).size(), 1u) << "the old power-up is gone";
}

TEST_F(MatchPowerUpTest, NoPowerUpIsPlacedWhileFrozen) {
    MontarCom(TipoItem::CONGELAR);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    Acertar();
    Acertar(8);  // the taken power-up has gone and vehicles keep being re-used
    EXPECT_EQ(GameManager::GetItemInstanciado(), nullptr);
    Segundos(5.1f);
    gm->tempoDeReacao = 3.0f;
    Acertar();
    EXPECT_NE(GameManager::GetItemInstanciado(), nullptr);
}

TEST_F(MatchPowerUpTest, NoPowerUpIsPlacedDuringAutomaticPlay) {
    MontarCom(TipoItem::ACELERAR);
    ASSERT_TRUE(AcertarAteItemNaFrente());
    Acertar();
    bool apareceu = false;
    for (int i = 0; i < 100 && gm->automatico; ++i) {
        engine.Step(0.05f);
        if (gm->automatico && GameManager::GetItemInstanciado() != nullptr &&
            !GameManager::GetItemInstanciado()->GetColetado()) {
            apareceu = true;
        }
    }
    EXPECT_FALSE(apareceu);
    EXPECT_GT(status->GetPontuacao(), 30);
}

}  // namespace
}  // namespace tolvane::match_test
