#include "match/veiculo_variavel_helper.hpp"

#include "match/aplicar_materiais.hpp"
#include "match/buzina.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"

namespace tolvane {

void VeiculoVariavelHelper::AtivarFarois() {
    if (farois != nullptr) farois->SetActive(true);
}

void VeiculoVariavelHelper::Ativar() {
    gameObject().SetActive(true);
    if (!matAtivoLista.empty()) {
        platform::Random& random = engine().GetRandom();
        for (platform::MeshRenderer* mesh : meshesVeiculo) {
            const int i = random.Range(0, static_cast<int>(matAtivoLista.size()));
            if (mesh != nullptr) mesh->SetSharedMaterial(matAtivoLista[static_cast<std::size_t>(i)]);
        }
    }
    AplicarPorIndice(skinnedsExtras, matSkinnedExtras);
}

void VeiculoVariavelHelper::Desativar() {
    if (materialInativo) {
        for (platform::MeshRenderer* mesh : meshesVeiculo) {
            if (mesh != nullptr) mesh->SetSharedMaterial(materialInativo);
        }
    }
    AplicarPorIndice(skinnedsExtras, matInativoSkinnedExtras);
    TalvezBuzinar(audioSrc, pitchBuzina, engine().GetRandom());
}

platform::Vec3 VeiculoVariavelHelper::GetPosMoeda() const {
    return posicaoMoeda != nullptr ? posicaoMoeda->transform().Position() : platform::Vec3{0.0f};
}

}  // namespace tolvane
