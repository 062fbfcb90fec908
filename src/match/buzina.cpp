#include "match/buzina.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/random.hpp"

namespace tolvane {
namespace {

constexpr int kChanceBuzina = 10;
constexpr float kVariacaoPitch = 0.05f;

}  // namespace

void TalvezBuzinar(platform::AudioSource* audioSrc, float pitchBuzina, platform::Random& random) {
    if (audioSrc == nullptr || random.Range(0, kChanceBuzina) != 0) return;
    audioSrc->SetPitch(random.Range(pitchBuzina - kVariacaoPitch, pitchBuzina + kVariacaoPitch));
    audioSrc->Play();
}

}  // namespace tolvane
