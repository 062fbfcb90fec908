#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Animator;
class Rigidbody;
}  // namespace platform

namespace tolvane {

class Obstaculo;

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
    // The cycle steps at the end of each frame, after everything else has updated.
    void LateUpdate() override;
    // At start, after the heading and startPos are set.
    virtual void AoIniciar() {}
    virtual Parada SortearParada() = 0;
    // Between the two waits of a stop.
    virtual void MeioDaParada() {}

  private:
    enum class Etapa : std::uint8_t { PrimeiraEspera, SegundaEspera, Escolhendo, Andando };

    // The cycle is counted here frame by frame rather than in a timed sequence: a background
    // character must not add to the sequences a match runs, whose room is sized by its first match.
    void IniciarParada();
    void Escolher();
    // Whether the straight walk from here to posDestino keeps this character's ground (its Obstaculo)
    // clear of every prop's and of every other character's, standing or on its way. The engine has no
    // colliders: a goal that fails this is drawn again, as one too near is.
    bool CaminhoLivre();
    // One step of the walk; false once within reach of the destination.
    bool Caminhar();
    // The walk is over: the body stops and a new stop begins.
    void Parar();
    // A wait of game time, as long as asked and at least one frame.
    void Esperar(float segundos);
    bool EsperaAcabou() const;

    Etapa etapa_ = Etapa::PrimeiraEspera;
    Parada parada_;
    double ate_ = 0.0;
    std::uint64_t quadroDaEspera_ = 0;
    std::vector<Obstaculo*> obstaculos_;  // reused by every check
};

}  // namespace tolvane
