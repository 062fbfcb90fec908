#pragma once

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Animator;
class Rigidbody;
}  // namespace platform

namespace tolvane {

// The walk cycle the background characters share: stand, choose a point near where the scene put
// them, walk there, and stand again, forever. Subclasses say how they stand and where they may go.
class PersonagemCenario : public platform::Component {
  public:
    platform::Animator* animator = nullptr;  // drives the "andar" flag
    float raioCaminhada = 5.0f;
    platform::Rigidbody* rb = nullptr;  // moved by setting its velocity
    float velocidade = 5.0f;            // units per second, and how fast it turns
    platform::Vec3 startPos{0.0f};      // centre of the walking area, taken at start
    platform::Vec3 posDestino{0.0f};

    // A new destination drawn around startPos.
    virtual platform::Vec3 ObterPorDestino() = 0;

  protected:
    // The two waits of one stop; a second wait below zero means the stop is one wait whole.
    struct Parada {
        float primeira = 0.0f;
        float segunda = -1.0f;
    };

    void Start() override;
    // At start, after the heading and startPos are set.
    virtual void AoIniciar() {}
    virtual Parada SortearParada() = 0;
    // Between the two waits of a stop.
    virtual void MeioDaParada() {}

  private:
    // One sequence runs the whole cycle for the character's life, so a stop or a walk starting in
    // the middle of a match never makes a new one.
    platform::Sequence Ciclo();
    // One step of the walk; false once within reach of the destination.
    bool Caminhar();
};

}  // namespace tolvane
