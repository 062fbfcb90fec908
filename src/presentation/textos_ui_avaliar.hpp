#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace tolvane {

// The carousel's rating card: asks whether the player enjoys the game, then either whether to rate
// it now or for feedback. The menu controller's handlers drive it; it keeps the texts and the
// gamepad selection in step with the answer.
class TextosUIAvaliar : public platform::Component {
  public:
    enum class RespostaAvaliacao : std::int32_t { SEM_RESPOSTA = 0, CURTINDO = 1, NAO_CURTINDO = 2 };

    platform::Button* btPreAvaliarSim = nullptr;
    platform::Text* lbBtPreAvaliarSim = nullptr;
    platform::Button* btPreAvaliarNao = nullptr;
    platform::Text* lbBtPreAvaliarNao = nullptr;
    platform::Button* btAvaliarSim = nullptr;
    platform::Text* lbBtAvaliarSim = nullptr;
    platform::Button* btAvaliarMaisTarde = nullptr;
    platform::Text* lbBtAvaliarMaisTarde = nullptr;
    platform::Button* btDispensarAvaliacao = nullptr;
    platform::Text* lbBtDispensarAvaliacao = nullptr;
    platform::Text* lbAvaliarPanel = nullptr;

    // Captions from the current table; when the card is shown, also the question and (with a
    // gamepad) the selection for the answer so far, at the end of the frame.
    void AtualiarTextos();
    void ConcluirPrimeiraQuestao(bool curtiu);
    void MostrarPerguntaParaAvaliar();
    void MostrarRecadoFeedback();
    // The selection sits on a button from which a push to the left leaves the card.
    bool GetPodeIrParaEsquerda() const { return podeIrParaEsquerda; }
    RespostaAvaliacao GetRespostaAvaliacao() const { return respostaAvaliacao; }

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    platform::Sequence SelecionarComAtraso();

    bool podeIrParaEsquerda = false;
    RespostaAvaliacao respostaAvaliacao = RespostaAvaliacao::SEM_RESPOSTA;
    platform::SequenceId selecao_ = 0;
};

}  // namespace tolvane
