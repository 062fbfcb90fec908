#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Animator;
class GameObject;
class SkinnedMeshRenderer;
class Texture;
}  // namespace platform

namespace tolvane {

class VeiculoVariavel;

// The sleigh: carries the gift sack on one side only and draws a new reindeer coat on every turn.
class Treno : public platform::Component {
  public:
    platform::WeakRef<VeiculoVariavel> veiculo;
    platform::GameObject* sacoPresente = nullptr;
    platform::Animator* duendeAnimator = nullptr;
    platform::SkinnedMeshRenderer* renaMeshRenderer = nullptr;
    std::vector<std::shared_ptr<platform::Texture>> texturas;
    platform::Vec3 posMoedaComSaco{0.0f};
    platform::Vec3 posMoedaSemSaco{0.0f};
    platform::GameObject* posMoeda = nullptr;

    void AtualizarSaco();
    void AtualizarRena();

  protected:
    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace tolvane
