#include "base/escala_do_hud.hpp"

#include "platform/core/application_run.hpp"
#include "platform/ui/canvas_scaler.hpp"

namespace tolvane {

platform::WeakRef<platform::CanvasScaler> EscalaDoHUD::escala_;
const bool EscalaDoHUD::resetRegistered = platform::ApplicationRun::OnNewRun([] { escala_.Reset(); });

platform::CanvasScaler* EscalaDoHUD::Get() {
    return escala_.Get();
}

void EscalaDoHUD::Registrar(platform::CanvasScaler* escala) {
    escala_.Reset(escala);
}

}  // namespace tolvane
