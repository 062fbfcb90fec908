#include "presentation/textos_ui_avaliar.hpp"

#include <gtest/gtest.h>

#include <string>

#include "menu_hud_fixture.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_factory.hpp"

namespace tolvane {
namespace {

using platform::UiFactory;
using Resposta = TextosUIAvaliar::RespostaAvaliacao;
using test::Shown;

// The rating card as the editor leaves it: the two first-question buttons shown, the other three
// hidden; one more button outside the card for the selection to move to.
class RatingCard : public ::testing::Test, public test::MenuEngine {
  protected:
    platform::HeadlessBackend backend;
    TextosUIAvaliar* card = nullptr;
    platform::Button* fora = nullptr;

    RatingCard() { engine.SetBackend(&backend); }

    void Make(bool gamepad, bool cardShown = true) {
        if (gamepad) UseGamepad();
        engine.Build([&] {
            UiFactory::CreateEventSystem(engine);
            platform::GameObject& canvas = UiFactory::CreateCanvas(engine, "Canvas");
            fora = &UiFactory::CreateButton(canvas, "btOpcoes", "Options");
            platform::GameObject& painel = engine.CreateObject("avaliarPanel", &canvas.transform());
            TextosUIAvaliar& c = painel.AddComponent<TextosUIAvaliar>();
            card = &c;
            auto button = [&](const char* name, platform::Text*& label, bool shown) {
                platform::Button& b = UiFactory::CreateButton(painel, name, "-");
                label = b.gameObject().GetComponentInChildren<platform::Text>(true);
                b.gameObject().SetActive(shown);
                return &b;
            };
            c.btPreAvaliarSim = button("btPreAvaliarSim", c.lbBtPreAvaliarSim, true);
            c.btPreAvaliarNao = button("btPreAvaliarNao", c.lbBtPreAvaliarNao, true);
            c.btAvaliarSim = button("btAvaliarSim", c.lbBtAvaliarSim, false);
            c.btAvaliarMaisTarde = button("btAvaliarMaisTarde", c.lbBtAvaliarMaisTarde, false);
            c.btDispensarAvaliacao = button("btDispensarAvaliacao", c.lbBtDispensarAvaliacao, false);
            c.lbAvaliarPanel = &UiFactory::CreateText(painel, "lbAvaliarPanel", "-");
            // Side by side: a right push on yes goes to no, a left push on no back to yes.
            c.btPreAvaliarSim->navigation = platform::NavigationMode::Explicit;
            c.btPreAvaliarSim->selectOnRight = c.btPreAvaliarNao;
            c.btPreAvaliarNao->navigation = platform::NavigationMode::Explicit;
            c.btPreAvaliarNao->selectOnLeft = c.btPreAvaliarSim;
            if (!cardShown) painel.SetActive(false);
        });
        Step();
    }

    void ShowCardAgain() {
        card->gameObject().SetActive(false);
        Select(fora);
        Step();
        card->gameObject().SetActive(true);
        Step();
    }

    const std::string& Question() const { return card->lbAvaliarPanel->text; }
    bool IsSelected(const platform::Component* widget) { return Selected() == &widget->gameObject(); }
};

TEST_F(RatingCard, StartsWithTheFirstQuestionAndItsCaptions) {
    Make(/*gamepad=*/true);
    EXPECT_EQ(card->lbBtPreAvaliarSim->text, T().sim);
    EXPECT_EQ(card->lbBtPreAvaliarNao->text, T().nao);
    EXPECT_EQ(card->lbBtAvaliarSim->text, T().claro + "!");
    EXPECT_EQ(card->lbBtAvaliarMaisTarde->text, T().depois);
    EXPECT_EQ(card->lbBtDispensarAvaliacao->text, T().entendi);
    EXPECT_EQ(Question(), T().msg10);
    EXPECT_EQ(card->GetRespostaAvaliacao(), Resposta::SEM_RESPOSTA);
    EXPECT_TRUE(IsSelected(card->btPreAvaliarSim));
}

TEST_F(RatingCard, WithoutAGamepadTheCardLeavesTheSelectionAlone) {
    Make(/*gamepad=*/false);
    EXPECT_EQ(Question(), T().msg10);
    EXPECT_EQ(Selected(), nullptr);
    card->ConcluirPrimeiraQuestao(true);
    card->MostrarPerguntaParaAvaliar();
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_TRUE(Shown(card->btAvaliarSim));
}

TEST_F(RatingCard, TheQuestionAndSelectionComeAtTheEndOfTheFrame) {
    Make(/*gamepad=*/true);
    card->lbAvaliarPanel->text = "-";
    Select(fora);
    card->AtualiarTextos();
    EXPECT_EQ(Question(), "-");
    EXPECT_TRUE(IsSelected(fora));
    Step();
    EXPECT_EQ(Question(), T().msg10);
    EXPECT_TRUE(IsSelected(card->btPreAvaliarSim));
}

TEST_F(RatingCard, ShowingTheCardAgainAfterYesKeepsTheSecondQuestion) {
    Make(/*gamepad=*/true);
    card->ConcluirPrimeiraQuestao(true);
    card->MostrarPerguntaParaAvaliar();
    EXPECT_EQ(card->GetRespostaAvaliacao(), Resposta::CURTINDO);
    EXPECT_FALSE(Shown(card->btPreAvaliarSim));
    EXPECT_FALSE(Shown(card->btPreAvaliarNao));
    EXPECT_TRUE(Shown(card->btAvaliarSim));
    EXPECT_TRUE(Shown(card->btAvaliarMaisTarde));
    EXPECT_TRUE(IsSelected(card->btAvaliarSim));

    ShowCardAgain();
    EXPECT_EQ(Question(), T().msg11);
    EXPECT_TRUE(Shown(card->btAvaliarSim));
    EXPECT_TRUE(Shown(card->btAvaliarMaisTarde));
    EXPECT_FALSE(Shown(card->btPreAvaliarSim));
    EXPECT_TRUE(IsSelected(card->btAvaliarSim));
}

TEST_F(RatingCard, ANoAnswerAsksForFeedbackAndKeepsAskingForIt) {
    Make(/*gamepad=*/true);
    card->ConcluirPrimeiraQuestao(false);
    card->MostrarRecadoFeedback();
    EXPECT_EQ(card->GetRespostaAvaliacao(), Resposta::NAO_CURTINDO);
    EXPECT_FALSE(Shown(card->btPreAvaliarSim));
    EXPECT_FALSE(Shown(card->btPreAvaliarNao));
    EXPECT_FALSE(Shown(card->btAvaliarSim));
    EXPECT_TRUE(Shown(card->btDispensarAvaliacao));
    EXPECT_TRUE(IsSelected(card->btDispensarAvaliacao));

    ShowCardAgain();
    EXPECT_EQ(Question(), T().msg12);
    EXPECT_TRUE(IsSelected(card->btDispensarAvaliacao));
}

TEST_F(RatingCard, AHiddenCardOnlyTakesTheCaptions) {
    Make(/*gamepad=*/true, /*cardShown=*/false);
    EXPECT_EQ(card->lbBtPreAvaliarSim->text, "-") << "not shown yet";
    const std::size_t running = engine.Sequences().Count();
    card->AtualiarTextos();
    EXPECT_EQ(card->lbBtPreAvaliarSim->text, T().sim);
    EXPECT_EQ(card->lbBtDispensarAvaliacao->text, T().entendi);
    EXPECT_EQ(engine.Sequences().Count(), running);
    Step();
    EXPECT_EQ(Question(), "-");
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(RatingCard, LeavingToTheLeftIsAllowedExactlyOnTheYesAndRateButtons) {
    Make(/*gamepad=*/true);
    EXPECT_FALSE(card->GetPodeIrParaEsquerda()) << "selected at the end of the first frame, after it looked";
    Step();
    EXPECT_TRUE(card->GetPodeIrParaEsquerda()) << "on the first yes";

    engine.GetScriptedInput().PressKey(platform::Key::RightArrow);
    Step();
    ASSERT_TRUE(IsSelected(card->btPreAvaliarNao));
    EXPECT_FALSE(card->GetPodeIrParaEsquerda()) << "false in the frame the selection moved";

    engine.GetScriptedInput().PressKey(platform::Key::LeftArrow);
    Step();
    ASSERT_TRUE(IsSelected(card->btPreAvaliarSim));
    EXPECT_TRUE(card->GetPodeIrParaEsquerda());

    card->ConcluirPrimeiraQuestao(true);
    card->MostrarPerguntaParaAvaliar();
    Step();
    EXPECT_TRUE(card->GetPodeIrParaEsquerda()) << "on rate now";
    Select(card->btAvaliarMaisTarde);
    Step();
    EXPECT_FALSE(card->GetPodeIrParaEsquerda());
    Select(fora);
    Step();
    EXPECT_FALSE(card->GetPodeIrParaEsquerda());
    Select(nullptr);
    Step();
    EXPECT_FALSE(card->GetPodeIrParaEsquerda());
}

}  // namespace
}  // namespace tolvane
