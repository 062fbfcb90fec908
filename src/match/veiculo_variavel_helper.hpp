#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {
class AudioSource;
class GameObject;
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace platform

namespace tolvane {

// One of the looks a variable vehicle can show; sits on a child object of the vehicle.
class VeiculoVariavelHelper : public platform::Component {
  public:
    platform::GameObject* farois = nullptr;
    std::vector<platform::MeshRenderer*> meshesVeiculo;
    std::vector<std::shared_ptr<platform::Material>> matAtivoLista;
    std::shared_ptr<platform::Material> materialInativo;
    platform::GameObject* posicaoMoeda = nullptr;
    platform::AudioSource* audioSrc = nullptr;
    float pitchBuzina = 1.0f;
    std::vector<std::shared_ptr<platform::Material>> matSkinnedExtras;
    std::vector<std::shared_ptr<platform::Material>> matInativoSkinnedExtras;
    std::vector<platform::SkinnedMeshRenderer*> skinnedsExtras;

    void AtivarFarois();
    void Ativar();
    void Desativar();
    // Where the coin icon goes: the world position of posicaoMoeda, or the origin without one.
    platform::Vec3 GetPosMoeda() const;
};

}  // namespace tolvane
