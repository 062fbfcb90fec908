#pragma once

#include <memory>
#include <vector>

#include "scenery/personagem_cenario.hpp"

namespace platform {
class SkinnedMeshRenderer;
class Texture;
}  // namespace platform

namespace tolvane {

// A reindeer in the background: ruminates, then wanders to a nearby spot; wears a coat drawn at start.
class RenaCenario : public PersonagemCenario {
  public:
    // Ruminating time bounds, seconds.
    platform::Vec2 minMaxRuminando{5.0f, 10.0f};
    std::vector<std::shared_ptr<platform::Texture>> texturas;
    platform::SkinnedMeshRenderer* meshRenderer = nullptr;  // its material receives the coat
    float tempoRuminando = 0.0f;

    platform::Vec3 ObterPorDestino() override;

  protected:
    void AoIniciar() override;
    Parada SortearParada() override;
};

}  // namespace tolvane
