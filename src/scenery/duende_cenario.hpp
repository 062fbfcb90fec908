#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "scenery/personagem_cenario.hpp"

namespace platform {
class AudioSource;
}

namespace tolvane {

// An elf in the background: walks to and fro along x and, while it stands, now and then waves and
// says something.
class DuendeCenario : public PersonagemCenario {
  public:
    // Standing time bounds, seconds.
    platform::Vec2 minMaxIdle{5.0f, 10.0f};
    std::vector<std::shared_ptr<const platform::AudioClip>> sons;
    platform::AudioSource* aSource = nullptr;
    float tempoIdle = 0.0f;  // standing time of the current stop

    // Waves (the "acenar" trigger) and plays a random voice clip when it has any.
    void Falar();
    platform::Vec3 ObterPorDestino() override;

  protected:
    void AoIniciar() override;
    Parada SortearParada() override;
    void MeioDaParada() override;
};

}  // namespace tolvane
