#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "match/item.hpp"
#include "match/veiculo.hpp"
#include "match_fixture.hpp"
#include "platform/core/random.hpp"

namespace tolvane::match_test {
namespace {

class MatchQueueTest : public MatchFixture {};

// Where queue place k of a lane lies, for an entry facing `lado`.
platform::Vec3 Lugar(int k, Direcao lado, float espacamento, float colunas = 4.0f) {
    const float x = static_cast<float>(k) * espacamento;
    return lado == Direcao::DIREITA ? platform::Vec3{x, 0.0f, colunas} : platform::Vec3{-x, 0.0f, -colunas};
}

void EsperarPerto(const platform::Vec3& real, const platform::Vec3& esperado) {
    EXPECT_NEAR(real.x, esperado.x, 1e-4f);
    EXPECT_NEAR(real.y, esperado.y, 1e-4f);
    EXPECT_NEAR(real.z, esperado.z, 1e-4f);
}

TEST_F(MatchQueueTest, EveryEntryStandsOnItsOwnPlaceInTheLaneOfItsSide) {
    cenario.qtdVeiculos = 8;
    Montar();
    ASSERT_EQ(gm->slots.size(), 8u);
    std::set<Direcao> lados;
    for (std::size_t i = 0; i < gm->slots.size(); ++i) {
        Slot* s = gm->slots[i];
        const Direcao lado = s->GetDirecao();
        lados.insert(lado);
        EsperarPerto(s->transform().Position(),
                     Lugar(static_cast<int>(i) + 1, lado, tema.espacamentoVeiculos));
        // Right-facing entries turn +90 degrees about the vertical axis, left-facing ones -90.
        EXPECT_NEAR(s->transform().EulerAngles().y, lado == Direcao::DIREITA ? 90.0f : 270.0f, 1e-3f);
        EXPECT_FALSE(s->GetMovimentar());
    }
    EXPECT_EQ(lados.size(), 2u) << "with this seed both lanes should be in use";
}

TEST_F(MatchQueueTest, RightAnswerScoresAndMovesEveryWaitingEntryOnePlaceTowardsTheGate) {
    cenario.qtdVeiculos = 6;
    Montar();
    std::vector<Slot*> antes = gm->slots;
    Acertar();
    EXPECT_EQ(status->GetPontuacao(), 1);
    EXPECT_TRUE(gm->partidaIniciada);
    ASSERT_EQ(gm->slots.size(), 5u);
    for (std::size_t i = 0; i < gm->slots.size(); ++i) {
        EXPECT_EQ(gm->slots[i], antes[i + 1]);
        EsperarPerto(gm->slots[i]->GetPosicaoDestino(),
                     Lugar(static_cast<int>(i) + 1, gm->slots[i]->GetDirecao(), tema.espacamentoVeiculos));
    }
    // The passed entry drives through the gate line.
    EsperarPerto(antes[0]->GetPosicaoDestino(), Lugar(0, antes[0]->GetDirecao(), tema.espacamentoVeiculos));
    Passos(30);
    for (std::size_t i = 0; i < gm->slots.size(); ++i) {
        EsperarPerto(gm->slots[i]->transform().Position(), gm->slots[i]->GetPosicaoDestino());
    }
}

TEST_F(MatchQueueTest, WrongFirstAnswerEndsTheMatchAtOnceWithNothingMoved) {
    Montar();
    std::vector<platform::Vec3> destinos;
    for (Slot* s : gm->slots) destinos.push_back(s->GetPosicaoDestino());
    Errar();
    EXPECT_TRUE(gm->partidaIniciada);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(gm->motivoGameOver, MotivoGameOver::LADO_ERRADO);
    EXPECT_EQ(status->GetPontuacao(), 0);
    ASSERT_EQ(gm->slots.size(), static_cast<std::size_t>(tema.qtdVeiculos));
    for (std::size_t i = 0; i < destinos.size(); ++i)
        EsperarPerto(gm->slots[i]->GetPosicaoDestino(), destinos[i]);
    // Later answers are ignored without a trace.
    Acertar();
    EXPECT_EQ(status->GetPontuacao(), 0);
    EXPECT_EQ(gm->slots.size(), static_cast<std::size_t>(tema.qtdVeiculos));
}

TEST_F(MatchQueueTest, WrongAnswerVibratesOnlyWithVibrationOnAndPlaysItsSound) {
    for (const bool vibrar : {true, false}) {
        SCOPED_TRACE(vibrar);
        Montar();
        status->vibrar = vibrar;
        const int antes = Device().Vibrations();
        const auto sons = engine.GetAudio().ActiveOneShots().size();
        Errar();
        EXPECT_TRUE(gm->gameOver);
        EXPECT_EQ(Device().Vibrations() - antes, vibrar ? 1 : 0);
        EXPECT_EQ(engine.GetAudio().ActiveOneShots().size(), sons + 1) << "the wrong-side sound";
        engine.LoadSceneImmediately("Menu");
    }
}

TEST_F(MatchQueueTest, AnswersBeforeSetUpAreIgnored) {
    Montar();
    gm->setupCompleto = false;
    Acertar();
    EXPECT_FALSE(gm->partidaIniciada);
    EXPECT_EQ(status->GetPontuacao(), 0);
}

TEST_F(MatchQueueTest, WithFiveVehiclesTheFirstReuseStandsOnPlaceOneAndTheQueueNeverRunsEmpty) {
    cenario.qtdVeiculos = 5;
    Montar();
    Slot* primeiro = gm->slots.front();
    Acertar(4);
    EXPECT_EQ(gm->slots.size(), 1u);
    EXPECT_EQ(gm->slotsVencidos->size(), 4u);
    Acertar();
    ASSERT_EQ(gm->slots.size(), 1u);
    EXPECT_EQ(gm->slotsVencidos->size(), 4u);
    EXPECT_EQ(gm->slots.front(), primeiro) << "the oldest passed vehicle comes back";
    EsperarPerto(primeiro->transform().Position(),
                 Lugar(1, primeiro->GetDirecao(), tema.espacamentoVeiculos));
    for (int i = 0; i < 30; ++i) {
        ASSERT_FALSE(gm->slots.empty());
        Acertar();
    }
    EXPECT_FALSE(gm->gameOver);
}

TEST_F(MatchQueueTest, VehiclesArePooledAndPassedOnesDriveFourPlacesBeforeReuse) {
    cenario.qtdVeiculos = 9;
    Montar();
    const std::size_t veiculos = engine.FindObjectsOfType<Veiculo>(true).size();
    ASSERT_EQ(veiculos, 9u);
    for (int i = 0; i < 60; ++i) {
        Acertar();
        if (i >= 4) {
            // Between answers, after the first re-use: qtdVeiculos - 4 waiting, 4 passed.
            EXPECT_EQ(gm->slots.size(), 5u);
            EXPECT_EQ(gm->slotsVencidos->size(), 4u);
            // The newest entry stands just behind the last waiting one.
            Slot* ultimo = gm->slots.back();
            EsperarPerto(ultimo->transform().Position(),
                         Lugar(5, ultimo->GetDirecao(), tema.espacamentoVeiculos));
        }
    }
    EXPECT_EQ(engine.FindObjectsOfType<Veiculo>(true).size(), veiculos);
    // Passed vehicles stand one place further on for each answer since their own.
    const auto& vencidos = *gm->slotsVencidos;
    for (std::size_t i = 0; i < vencidos.size(); ++i) {
        const int lugar = -static_cast<int>(vencidos.size() - 1 - i);
        EsperarPerto(vencidos[i]->GetPosicaoDestino(),
                     Lugar(lugar, vencidos[i]->GetDirecao(), tema.espacamentoVeiculos));
    }
}

TEST_F(MatchQueueTest, DrainRateGrowsByAFifthOnTheAnswerThatReachesEachHundred) {
    Montar();
    struct Caso {
        int acertos;
        float taxa;
        int proximo;
    };
    const Caso casos[] = {
        {99, 1.0f, 100}, {100, 1.2f, 200}, {199, 1.2f, 200}, {200, 1.4f, 300}, {300, 1.6f, 400}};
    int feitos = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.acertos);
        Acertar(caso.acertos - feitos);
        feitos = caso.acertos;
        EXPECT_NEAR(gm->taxaDeReducaoDoTempo, caso.taxa, 1e-4f);
        EXPECT_EQ(gm->ptsParaAumentoDaTaxaRedTmp, caso.proximo);
        // The bar drains at that rate per second of game time.
        const float antes = gm->tempoDeReacao;
        engine.Step(0.1f);
        EXPECT_NEAR(antes - gm->tempoDeReacao, 0.1f * caso.taxa, 1e-4f);
        gm->tempoDeReacao = 3.0f;
    }
}

TEST_F(MatchQueueTest, RefillNeverRaisesTheBarAboveItsMaximum) {
    Montar();
    struct Caso {
        float antes;
        float depois;
    };
    for (const Caso caso : {Caso{4.9f, 5.0f}, Caso{4.75f, 5.0f}, Caso{2.0f, 2.25f}, Caso{5.0f, 5.0f}}) {
        SCOPED_TRACE(caso.antes);
        gm->tempoDeReacao = caso.antes;
        Acertar();
        EXPECT_NEAR(gm->tempoDeReacao, caso.depois, 1e-5f);
    }
}

TEST_F(MatchQueueTest, BarStandsStillUntilTheFirstAnswer) {
    Montar();
    Segundos(2.0f);
    EXPECT_FLOAT_EQ(gm->tempoDeReacao, tema.tempoInicialDeReacao);
    EXPECT_FALSE(gm->gameOver);
    ASSERT_NE(Hud().barraDeTempo, nullptr);
    EXPECT_NEAR(Hud().barraDeTempo->FillAmount(), tema.tempoInicialDeReacao / gm->maxTempoDeReacao, 1e-5f);
}

TEST_F(MatchQueueTest, EmptyBarEndsTheMatchOneFrameLaterWithExactlyZero) {
    Montar();
    Acertar();
    gm->tempoDeReacao = 0.05f;
    engine.Step(0.05f);  // reaches zero (or a little below) in this frame ...
    EXPECT_FALSE(gm->gameOver);
    EXPECT_LE(gm->tempoDeReacao, 0.0f);
    const auto somAntes = engine.GetAudio().ActiveOneShots().size();
    engine.Step(0.05f);  // ... and runs out in the next
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(gm->motivoGameOver, MotivoGameOver::FIM_DO_TEMPO);
    EXPECT_EQ(gm->tempoDeReacao, 0.0f);
    EXPECT_EQ(engine.GetAudio().ActiveOneShots().size(), somAntes + 1) << "the time-out sound";
    EXPECT_EQ(Hud().barraDeTempo->FillAmount(), 0.0f);
    Segundos(1.0f);
    EXPECT_EQ(gm->tempoDeReacao, 0.0f);
}

TEST_F(MatchQueueTest, CoinsOfAPassedVehicleGoToThePlayerWithoutAnimation) {
    cenario.probalidadeDeDrop = 0;  // every vehicle carries coins
    Montar();
    auto* frente = dynamic_cast<Veiculo*>(gm->slots.front());
    ASSERT_NE(frente, nullptr);
    ASSERT_TRUE(frente->TemDrop());
    const int moedas = frente->GetMoedas();
    const int antes = status->GetMoedas();
    Acertar();
    EXPECT_EQ(status->GetMoedas(), antes + moedas);
    EXPECT_EQ(status->GetMoedasColetadas(), moedas);
}

// A seed replays a match: every draw of the queue, in the order the rules make them. With five
// vehicles a single entry waits, so each entry placed at the back is the next front.
TEST_F(MatchQueueTest, ASeedReplaysTheQueueDrawForDraw) {
    constexpr int kDrop = 2;  // coins one time in three
    cenario.qtdVeiculos = 5;
    cenario.probalidadeDeDrop = kDrop;
    cenario.itens = {TipoItem::REVIVE, TipoItem::INC_TEMPO};
    cenario.probabilidadeItens = 3;
    Montar();

    struct Entrada {
        Direcao lado;
        bool temDrop = false;
        int moedas = 0;
        std::optional<TipoItem> item;
    };
    platform::Random replay(1234);
    // The level's day or night is drawn first, when the scene is made.
    if (tema.temNoturno) replay.Range(0, LevelManager::GetInstance()->probablidadeNoite);
    // The coin roll of a vehicle that is shown or re-used, then its side at the back.
    auto rolar = [&](Entrada& e) {
        e.temDrop = replay.Range(0, kDrop + 1) == kDrop;
        e.moedas = e.temDrop ? replay.Range(5, 20) : 0;
    };
    auto lado = [&] { return replay.Range(0, 2) == 1 ? Direcao::DIREITA : Direcao::ESQUERDA; };
    auto conferir = [&](const Slot* real, const Entrada& e) {
        EXPECT_EQ(real->GetDirecao(), e.lado);
        if (e.item) {
            const auto* item = dynamic_cast<const Item*>(real);
            ASSERT_NE(item, nullptr) << "a power-up was due";
            EXPECT_EQ(item->tipoDoItem, *e.item);
            return;
        }
        const auto* veiculo = dynamic_cast<const Veiculo*>(real);
        ASSERT_NE(veiculo, nullptr) << "a vehicle was due";
        EXPECT_EQ(veiculo->TemDrop(), e.temDrop);
        EXPECT_EQ(veiculo->GetMoedas(), e.moedas);
    };

    ASSERT_EQ(gm->slots.size(), 5u);
    for (Slot* real : gm->slots) {
        Entrada e;
        rolar(e);  // shown when made
        e.lado = lado();
        conferir(real, e);
    }

    bool itemVivo = false;
    bool itemNaFrente = false;
    int reusoDoEscondido = -1;
    int itens = 0;
    int escondidosReusados = 0;
    for (int n = 1; n <= 80; ++n) {
        SCOPED_TRACE(n);
        Acertar();
        if (itemNaFrente) {
            itemNaFrente = false;
            reusoDoEscondido = n + 4;  // the hidden vehicle passes now and comes back four answers on
        }
        if (n < 5) continue;
        Entrada e;
        rolar(e);
        e.lado = lado();
        if (n == reusoDoEscondido) {
            // Its power-up leaves; shown again, it rolls a second time, and that roll counts.
            rolar(e);
            itemVivo = false;
            ++escondidosReusados;
        }
        if (!itemVivo && n > 10 && replay.Range(0, 3) == 0) {
            e.item = replay.Range(0, 2) == 0 ? TipoItem::REVIVE : TipoItem::INC_TEMPO;
            itemVivo = itemNaFrente = true;
            ++itens;
        }
        ASSERT_EQ(gm->slots.size(), 1u);
        conferir(gm->slots.back(), e);
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GE(itens, 3) << "the seed should place a few power-ups";
    EXPECT_GE(escondidosReusados, 2);
}

}  // namespace
}  // namespace tolvane::match_test

namespace tolvane::match_test {
namespace {

// A controller that no level configured plays by the usual numbers, not by zeros (a zero chance
// would draw from an empty range, a zero refill would starve the bar).
TEST(MatchDefaults, AControllerMadeWithoutALevelHasTheUsualTuning) {
    const GameManager bare;
    EXPECT_EQ(bare.probabilidadeItens, 10);
    EXPECT_FLOAT_EQ(bare.incrementoDeTempoAoAcertar, 0.25f);
    EXPECT_FLOAT_EQ(bare.maxTempoDeReacao, 5.0f);
    EXPECT_FLOAT_EQ(bare.espacamentoEntreColunas, 4.0f);
    EXPECT_FLOAT_EQ(bare.taxaDeReducaoDoTempo, 1.0f);
    EXPECT_EQ(bare.ptsParaAumentoDaTaxaRedTmp, 100);
}

}  // namespace
}  // namespace tolvane::match_test
