#pragma once

#include "platform/core/weak_ref.hpp"

namespace platform {
class CanvasScaler;
}

namespace tolvane {

// The UI scaler of the HUD that started most recently: the shop, below the HUDs, copies its
// weight so that both screens scale alike.
class EscalaDoHUD {
  public:
    EscalaDoHUD() = delete;

    // Null when no HUD started with one, or once that HUD's scene is gone.
    static platform::CanvasScaler* Get();
    static void Registrar(platform::CanvasScaler* escala);

  private:
    static platform::WeakRef<platform::CanvasScaler> escala_;
    static const bool resetRegistered;
};

}  // namespace tolvane
