#include "match/veiculo_variavel.hpp"

#include "base/level_manager.hpp"
#include "match/veiculo_variavel_helper.hpp"
#include "platform/core/engine.hpp"

namespace tolvane {

void VeiculoVariavel::Start() {
    Veiculo::Start();
    if (!LevelManager::EstaNoite()) return;
    for (VeiculoVariavelHelper* look : veiculos) {
        if (look != nullptr) look->AtivarFarois();
    }
}

void VeiculoVariavel::Reiniciar() {
    Veiculo::Reiniciar();
    if (veiculos.empty()) return;
    const int sorteado = engine().GetRandom().Range(0, static_cast<int>(veiculos.size()));
    veiculoAtivo = veiculos[static_cast<std::size_t>(sorteado)];
    for (VeiculoVariavelHelper* look : veiculos) {
        if (look == nullptr) continue;
        if (look == veiculoAtivo) {
            look->Ativar();
        } else {
            look->gameObject().SetActive(false);
        }
    }
    if (veiculoAtivo != nullptr && veiculoAtivo->gameObject().ActiveSelf()) AtualizarPosMoeda();
}

void VeiculoVariavel::Desativar() {
    if (veiculoAtivo != nullptr && veiculoAtivo->gameObject().ActiveSelf()) veiculoAtivo->Desativar();
    Veiculo::Desativar();
}

void VeiculoVariavel::AtualizarPosMoeda() {
    if (icoDrop == nullptr || veiculoAtivo == nullptr) return;
    icoDrop->transform().SetPosition(veiculoAtivo->GetPosMoeda());
}

}  // namespace tolvane
