#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Renderer;
}

namespace tolvane {

// A ghost that shows up at a random spot near the middle of the world, fades in and out while it
// glides straight ahead, hides for a while and shows up again elsewhere.
class Fantasma : public platform::Component {
  public:
    float velocidade = 5.0f;                     // glide speed, units per second
    platform::Renderer* meshRenderer = nullptr;  // its material's alpha is the ghost's opacity
    float intervaloAparicoes = 3.0f;             // hidden time between appearances, seconds
    platform::Vec3 posInicial{0.0f};             // where the current appearance began (world)
    bool vagar = false;                          // out: fading and gliding
    bool fadeOut = false;                        // reached full opacity, now fading out

    // Picks a new spot off both axes and a heading for it, and starts an appearance there.
    void Reposicionar();

  protected:
    void Start() override;
    void Update() override;

  private:
    // The pause between appearances: hidden at once, out again after intervaloAparicoes.
    void Aguardar();
    // Waits are counted here, not in a timed sequence: a background prop must not add to the
    // sequences a match runs, whose room is sized by its first match.
    void Esperar(float segundos);
    void DefinirAlfa(float alfa);

    float alfa_ = 0.0f;  // kept here too, so a ghost without a body keeps its rhythm
    bool esperando_ = false;
    double ate_ = 0.0;
    std::uint64_t quadroDaEspera_ = 0;
};

}  // namespace tolvane
