#include "progress/player_options.hpp"

#include "platform/core/engine.hpp"

namespace tolvane {

namespace {

platform::SystemLanguage IdiomaDoAparelho() {
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) return platform::SystemLanguage::English;
    const auto& device = engine->GetServices().device;
    return device ? device->Language() : platform::SystemLanguage::English;
}

}  // namespace

PlayerOptions::PlayerOptions() : idioma(IdiomaInicial(IdiomaDoAparelho())) {}

platform::SystemLanguage PlayerOptions::IdiomaInicial(platform::SystemLanguage sistema) {
    switch (sistema) {
        case platform::SystemLanguage::English:
        case platform::SystemLanguage::Portuguese:
        case platform::SystemLanguage::Spanish:
            return sistema;
        default:
            return platform::SystemLanguage::English;
    }
}

}  // namespace tolvane
