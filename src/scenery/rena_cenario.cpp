#include "scenery/rena_cenario.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"

namespace tolvane {

void RenaCenario::AoIniciar() {
    if (meshRenderer == nullptr || texturas.empty()) return;
    const int i = engine().GetSceneryRandom().Range(0, static_cast<int>(texturas.size()));
    meshRenderer->material().mainTexture = texturas[static_cast<std::size_t>(i)];
}

PersonagemCenario::Parada RenaCenario::SortearParada() {
    tempoRuminando = engine().GetSceneryRandom().Range(minMaxRuminando.x, minMaxRuminando.y);
    return Parada{.primeira = tempoRuminando};
}

// On both ground axes, each reaching one unit further to the positive side.
platform::Vec3 RenaCenario::ObterPorDestino() {
    platform::Random& random = engine().GetSceneryRandom();
    const float x = startPos.x + random.Range(-raioCaminhada, raioCaminhada + 1.0f);
    const float z = startPos.z + random.Range(-raioCaminhada, raioCaminhada + 1.0f);
    return platform::Vec3{x, startPos.y, z};
}

}  // namespace tolvane
