#include "base/game_info.hpp"

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"

namespace tolvane {

std::optional<PlataformaAndroid> GameInfo::substituta;
const bool GameInfo::resetRegistered = platform::ApplicationRun::OnNewRun([] { substituta.reset(); });

bool GameInfo::UsandoGamepad() {
    const platform::Engine* engine = platform::Engine::Current();
    // A controller that went away leaves an empty name behind; only live ones count.
    return engine != nullptr && engine->GetInput().AnyControllerConnected();
}

void GameInfo::SubstituirPlataforma(std::optional<PlataformaAndroid> plataforma) { substituta = plataforma; }

PlataformaAndroid GameInfo::GetPlataformaAndroid() {
    if (substituta) return *substituta;
#if defined(TOLVANE_PLATFORM_GOOGLE_PLAY)
    return PlataformaAndroid::GOOGLE_PLAY;
#elif defined(TOLVANE_PLATFORM_SAMSUNG)
    return PlataformaAndroid::SAMSUNG;
#else
    return PlataformaAndroid::AMAZON;
#endif
}

}  // namespace tolvane
