#include "scenery/duende_cenario.hpp"

#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"

namespace tolvane {

void DuendeCenario::AoIniciar() {
    // Declared now, so the first wave in the middle of a match adds no parameter.
    if (animator != nullptr) animator->ResetTrigger("acenar");
}

PersonagemCenario::Parada DuendeCenario::SortearParada() {
    tempoIdle = engine().GetSceneryRandom().Range(minMaxIdle.x, minMaxIdle.y);
    return Parada{.primeira = tempoIdle * 0.5f, .segunda = tempoIdle * 0.5f};
}

void DuendeCenario::MeioDaParada() {
    if (engine().GetSceneryRandom().Range(0, 4) == 0) Falar();
}

void DuendeCenario::Falar() {
    if (animator != nullptr) animator->SetTrigger("acenar");
    if (sons.empty() || aSource == nullptr) return;
    const int i = engine().GetSceneryRandom().Range(0, static_cast<int>(sons.size()));
    aSource->clip = sons[static_cast<std::size_t>(i)];
    aSource->Play();
}

// Along x only, one unit further to the positive side than to the negative.
platform::Vec3 DuendeCenario::ObterPorDestino() {
    const float x = startPos.x + engine().GetSceneryRandom().Range(-raioCaminhada, raioCaminhada + 1.0f);
    return platform::Vec3{x, startPos.y, startPos.z};
}

}  // namespace tolvane
