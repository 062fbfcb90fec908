#include "match/veiculo_variavel_helper.hpp"

#include "match/buzina.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"

namespace tolvane {
namespace {

// Material i to renderer i, only when both lists are given in full.
template <typename R>
void AplicarPorIndice(const std::vector<R*>& renderers,
                      const std::vector<std::shared_ptr<platform::Material>>& materiais) {
    if (renderers.empty() || renderers.size() != materiais.size()) return;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (renderers[i] != nullptr) renderers[i]->SetSharedMaterial(materiais[i]);
    }
}

}  // namespace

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
