#include "match/veiculo_simples.hpp"

#include "base/level_manager.hpp"
#include "match/buzina.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"

namespace tolvane {

void VeiculoSimples::Start() {
    Veiculo::Start();
    if (LevelManager::EstaNoite() && farois != nullptr) farois->SetActive(true);
}

void VeiculoSimples::Reiniciar() {
    Veiculo::Reiniciar();
    if (veiculoMesh != nullptr && !matAtivo.empty()) {
        const int i = engine().GetRandom().Range(0, static_cast<int>(matAtivo.size()));
        veiculoMesh->SetSharedMaterial(matAtivo[static_cast<std::size_t>(i)]);
    }
}

void VeiculoSimples::Desativar() {
    if (veiculoMesh != nullptr && matDesativado) veiculoMesh->SetSharedMaterial(matDesativado);
    TalvezBuzinar(audioSrc, pitchBuzina, engine().GetRandom());
    Veiculo::Desativar();
}

}  // namespace tolvane
