#include "presentation/textos_ui_avaliar.hpp"

#include <string>

#include "base/game_info.hpp"
#include "base/texts/textos.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"
#include "presentation/optional_widgets.hpp"

namespace tolvane {

using namespace widgets;
namespace {

void Selecionar(platform::Engine& engine, const platform::Component* widget) {
    if (widget == nullptr) return;
    if (platform::EventSystem* events = platform::EventSystem::Current(engine)) {
        events->SetSelectedGameObject(&widget->gameObject());
    }
}

bool Selecionado(const platform::GameObject* selected, const platform::Component* widget) {
    return widget != nullptr && selected == &widget->gameObject();
}

}  // namespace

void TextosUIAvaliar::OnEnable() {
    AtualiarTextos();
}

void TextosUIAvaliar::AtualiarTextos() {
    const Textos& textos = Textos::GetInstance();
    Escrever(lbBtPreAvaliarSim, textos.sim);
    Escrever(lbBtPreAvaliarNao, textos.nao);
    Escrever(lbBtAvaliarSim, textos.claro + "!");
    Escrever(lbBtAvaliarMaisTarde, textos.depois);
    Escrever(lbBtDispensarAvaliacao, textos.entendi);
    if (!gameObject().ActiveInHierarchy()) return;
    // Shown and asked again in one frame: one selection at the end of it.
    StopSequence(selecao_);
    selecao_ = StartSequence(SelecionarComAtraso());
}

platform::Sequence TextosUIAvaliar::SelecionarComAtraso() {
    // The menu's own selection for the screen it opens lands first; this one wins.
    co_await platform::WaitForEndOfFrame{};
    const bool gamepad = GameInfo::UsandoGamepad();
    const Textos& textos = Textos::GetInstance();
    switch (respostaAvaliacao) {
        case RespostaAvaliacao::SEM_RESPOSTA:
            if (gamepad) Selecionar(engine(), btPreAvaliarSim);
            Escrever(lbAvaliarPanel, textos.msg10);
            break;
        case RespostaAvaliacao::CURTINDO:
            if (gamepad) Selecionar(engine(), btAvaliarSim);
            Escrever(lbAvaliarPanel, textos.msg11);
            break;
        case RespostaAvaliacao::NAO_CURTINDO:
            if (gamepad) Selecionar(engine(), btDispensarAvaliacao);
            Escrever(lbAvaliarPanel, textos.msg12);
            break;
    }
}

void TextosUIAvaliar::ConcluirPrimeiraQuestao(bool curtiu) {
    Mostrar(btPreAvaliarSim, false);
    Mostrar(btPreAvaliarNao, false);
    respostaAvaliacao = curtiu ? RespostaAvaliacao::CURTINDO : RespostaAvaliacao::NAO_CURTINDO;
}

void TextosUIAvaliar::MostrarPerguntaParaAvaliar() {
    Mostrar(btAvaliarSim, true);
    Mostrar(btAvaliarMaisTarde, true);
    if (GameInfo::UsandoGamepad()) Selecionar(engine(), btAvaliarSim);
}

void TextosUIAvaliar::MostrarRecadoFeedback() {
    Mostrar(btDispensarAvaliacao, true);
    if (GameInfo::UsandoGamepad()) Selecionar(engine(), btDispensarAvaliacao);
}

void TextosUIAvaliar::LateUpdate() {
    const platform::EventSystem* events = platform::EventSystem::Current(engine());
    const platform::GameObject* selected = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    podeIrParaEsquerda = selected != nullptr &&
                         (Selecionado(selected, btPreAvaliarSim) || Selecionado(selected, btAvaliarSim));
}

}  // namespace tolvane
