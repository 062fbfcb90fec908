#include <gtest/gtest.h>

#include "base/game_info.hpp"
#include "match_fixture.hpp"

namespace tolvane::match_test {
namespace {

class GateControlsTest : public MatchFixture {
  protected:
    // Which side each on-screen button answered, and which gate it opened.
    struct Resultado {
        bool acertou;
        bool abriuDireita;
        bool abriuEsquerda;
    };
    Resultado Apertar(platform::Button* botao) {
        const int antes = status->GetPontuacao();
        EXPECT_TRUE(botao->Click());
        return {status->GetPontuacao() == antes + 1, cancelaDireita->IsTriggerSet("Abrir"),
                cancelaEsquerda->IsTriggerSet("Abrir")};
    }
};

TEST_F(GateControlsTest, ButtonsAnswerTheOppositeSideUnlessInverted) {
    struct Caso {
        bool inverterControles;
        Direcao frente;
        bool botaoDireito;  // the button that answers that front correctly
    };
    for (const Caso caso : {Caso{false, Direcao::ESQUERDA, true}, Caso{false, Direcao::DIREITA, false},
                            Caso{true, Direcao::ESQUERDA, false}, Caso{true, Direcao::DIREITA, true}}) {
        SCOPED_TRACE(::testing::Message() << caso.inverterControles << " " << static_cast<int>(caso.frente));
        cenario.inverterControles = caso.inverterControles;
        Montar();
        EXPECT_EQ(PlayerControls::controlesInvertidos, !caso.inverterControles);
        gm->slots.front()->SetDirecao(caso.frente);
        const Resultado r = Apertar(caso.botaoDireito ? Hud().btDireita : Hud().btEsquerda);
        EXPECT_TRUE(r.acertou);
        // The gate of the answered side opens, with its sound.
        EXPECT_EQ(r.abriuDireita, caso.frente == Direcao::DIREITA);
        EXPECT_EQ(r.abriuEsquerda, caso.frente == Direcao::ESQUERDA);
        EXPECT_TRUE(somCancela->IsPlaying());
        engine.LoadSceneImmediately("Menu");
    }
}

TEST_F(GateControlsTest, AWrongPressStillOpensItsGate) {
    Montar();
    gm->slots.front()->SetDirecao(Direcao::ESQUERDA);
    const Resultado r = Apertar(Hud().btEsquerda);  // answers DIREITA
    EXPECT_FALSE(r.acertou);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_TRUE(r.abriuDireita);
}

TEST_F(GateControlsTest, GamepadStickAnswersOnlyWithAControllerConnected) {
    Montar();
    const int antes = status->GetPontuacao();
    gm->slots.front()->SetDirecao(Direcao::DIREITA);
    engine.GetScriptedInput().PushHorizontalAxis(-1.0f);  // left answers DIREITA without inverted controls
    Passos(2);
    EXPECT_EQ(status->GetPontuacao(), antes) << "no controller: the axis is never read";
    EXPECT_FALSE(gm->partidaIniciada);

    engine.GetScriptedInput().ConnectGamepad("pad");
    Passos(1);
    EXPECT_TRUE(GameInfo::UsandoGamepad());
    engine.GetScriptedInput().PushHorizontalAxis(-1.0f);
    Passos(1);
    EXPECT_EQ(status->GetPontuacao(), antes + 1);
    gm->slots.front()->SetDirecao(Direcao::ESQUERDA);
    engine.GetScriptedInput().PushHorizontalAxis(1.0f);
    Passos(1);
    EXPECT_EQ(status->GetPontuacao(), antes + 2);
    EXPECT_FALSE(gm->gameOver);
}

TEST_F(GateControlsTest, ADisconnectedControllerNoLongerCounts) {
    Montar();
    engine.GetScriptedInput().ConnectGamepad("pad");
    Passos(1);
    EXPECT_TRUE(GameInfo::UsandoGamepad());
    engine.GetScriptedInput().DisconnectGamepad();
    Passos(1);
    EXPECT_FALSE(engine.GetInput().GetJoystickNames().empty()) << "the slot stays, emptied";
    EXPECT_FALSE(GameInfo::UsandoGamepad());
}

TEST_F(GateControlsTest, DuringAutomaticPlayKeysAreNotReadAndTheButtonsHide) {
    cenario.itens = {TipoItem::ACELERAR};
    Montar();
    ASSERT_TRUE(AcertarAteItemNaFrente());
    Acertar();
    ASSERT_TRUE(gm->automatico);
    EXPECT_FALSE(Hud().grupoControles->ActiveSelf());
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Passos(2);
    EXPECT_FALSE(GameManager::JogoEmPausa());
}

TEST_F(GateControlsTest, OnScreenButtonsStopAnsweringOnceTheControlsAreGone) {
    Montar();
    const platform::WeakRef<platform::Button> direita(Hud().btDireita);
    const platform::WeakRef<platform::Button> pausa(Hud().btPause);
    Errar();
    Passos(1);
    // Buttons that outlive the controls keep no listener of theirs.
    EXPECT_FALSE(direita) << "the gate buttons go with the on-screen controls";
    ASSERT_TRUE(pausa);
    EXPECT_EQ(pausa->ListenerCount(), 0u);
}

// The hands point at the button that answers the front correctly until the first answer.
class InstructionHandsTest : public MatchFixture {
  protected:
    platform::Image* Direita() { return Hud().maoDireita.Get(); }
    platform::Image* Esquerda() { return Hud().maoEsquerda.Get(); }
};

TEST_F(InstructionHandsTest, HandPointsAtTheRightButtonAndPulses) {
    struct Caso {
        bool inverterControles;
        Direcao frente;
        bool maoDireita;  // the right button answers that front
    };
    for (const Caso caso : {Caso{false, Direcao::ESQUERDA, true}, Caso{false, Direcao::DIREITA, false},
                            Caso{true, Direcao::ESQUERDA, false}, Caso{true, Direcao::DIREITA, true}}) {
        SCOPED_TRACE(::testing::Message() << caso.inverterControles << " " << static_cast<int>(caso.frente));
        cenario.inverterControles = caso.inverterControles;
        Montar();
        const Direcao frente = caso.frente;
        gm->slots.front()->SetDirecao(frente);
        float menor = 10.0f;
        float maior = 0.0f;
        for (int i = 0; i < 70; ++i) {
            Passos(1);
            platform::Image* mao = caso.maoDireita ? Direita() : Esquerda();
            platform::Image* outra = caso.maoDireita ? Esquerda() : Direita();
            ASSERT_NE(mao, nullptr);
            ASSERT_TRUE(mao->gameObject().ActiveSelf());
            ASSERT_FALSE(outra->gameObject().ActiveSelf());
            const platform::Vec3 escala = mao->transform().LocalScale();
            EXPECT_FLOAT_EQ(escala.x, caso.maoDireita ? escala.y : -escala.y) << "the left hand is mirrored";
            menor = std::min(menor, escala.y);
            maior = std::max(maior, escala.y);
        }
        EXPECT_GE(menor, 0.85f - 1e-4f);
        EXPECT_LE(maior, 1.10f + 1e-4f);
        EXPECT_GT(maior - menor, 0.2f) << "it pulses within a second";
        engine.LoadSceneImmediately("Menu");
    }
}

TEST_F(InstructionHandsTest, HandsGoAtTheFirstAnswer) {
    Montar();
    Passos(2);
    Acertar();
    Passos(2);
    EXPECT_EQ(Direita(), nullptr);
    EXPECT_EQ(Esquerda(), nullptr);
}

TEST_F(InstructionHandsTest, OnTheFirstLevelANewPlayerKeepsThemUntilTheScorePassesFive) {
    struct Caso {
        int melhor;
        int ficamAte;  // answers after which they are still shown
    };
    for (const Caso caso : {Caso{0, 5}, Caso{20, 5}, Caso{21, 0}}) {
        SCOPED_TRACE(caso.melhor);
        PlayerInfo::GetInstance().AtualizarPlacaresDoNivel("Porto", caso.melhor);
        cenario.nivel = "Porto";
        cenario.qtdVeiculos = 10;
        Montar();
        for (int i = 1; i <= caso.ficamAte; ++i) {
            Acertar();
            Passos(1);
            EXPECT_NE(Direita(), nullptr) << i;
        }
        Acertar();
        Passos(2);
        EXPECT_EQ(Direita(), nullptr);
        EXPECT_EQ(Esquerda(), nullptr);
        engine.LoadSceneImmediately("Menu");
    }
}

}  // namespace
}  // namespace tolvane::match_test
