#include "scenery/noel.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"

namespace tolvane {

void Noel::Start() {
    Falar();
}

void Noel::Falar() {
    if (aSource == nullptr || sons.empty()) return;
    const int i = engine().GetSceneryRandom().Range(0, static_cast<int>(sons.size()));
    aSource->clip = sons[static_cast<std::size_t>(i)];
    aSource->Play();
}

}  // namespace tolvane
