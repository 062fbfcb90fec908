#pragma once

#include <memory>
#include <vector>

#include "match/veiculo.hpp"

namespace platform {
class AudioSource;
class GameObject;
class Material;
class MeshRenderer;
}  // namespace platform

namespace tolvane {

// A vehicle with one model and a colour drawn at random.
class VeiculoSimples : public Veiculo {
  public:
    std::vector<std::shared_ptr<platform::Material>> matAtivo;
    std::shared_ptr<platform::Material> matDesativado;
    platform::GameObject* farois = nullptr;
    platform::MeshRenderer* veiculoMesh = nullptr;
    platform::AudioSource* audioSrc = nullptr;
    float pitchBuzina = 1.0f;

    void Reiniciar() override;
    void Desativar() override;

  protected:
    void Start() override;
};

}  // namespace tolvane
