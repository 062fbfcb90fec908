#include "presentation/display/navegacao_por_teclas.hpp"

#include <string_view>

#include "base/game_info.hpp"
#include "base/ui_audio_helper.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/event_system.hpp"

namespace tolvane {
namespace {

bool EntreDesbloquearEConfirmar(const platform::GameObject& de, const platform::GameObject& para) {
    const std::string_view a = de.Name();
    const std::string_view b = para.Name();
    return (a == NavegacaoPorTeclas::kBtDesbloquear && b == NavegacaoPorTeclas::kBtConfirmar) ||
           (a == NavegacaoPorTeclas::kBtConfirmar && b == NavegacaoPorTeclas::kBtDesbloquear);
}

}  // namespace

void NavegacaoPorTeclas::LateUpdate() {
    if (!GameInfo::UsandoGamepad()) return;
    const platform::EventSystem* events = platform::EventSystem::Current(engine());
    platform::GameObject* selecionado = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    platform::GameObject* ultimo = ultimoUIselecionado.Get();
    if (selecionado == ultimo) return;
    if (ultimo != nullptr && selecionado != nullptr && !EntreDesbloquearEConfirmar(*ultimo, *selecionado)) {
        UIAudioHelper::AlternarBotoesUI();
    }
    ultimoUIselecionado.Reset(selecionado);
}

}  // namespace tolvane
