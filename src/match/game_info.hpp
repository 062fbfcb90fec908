#pragma once

#include "match/plataforma_android.hpp"

namespace tolvane {

// Questions about the device and the build that many screens ask.
class GameInfo {
  public:
    GameInfo() = delete;

    // A game controller is connected: screens switch to their gamepad presentation.
    static bool UsandoGamepad();
    // The store this build is for; fixed when the game is built.
    static PlataformaAndroid GetPlataformaAndroid();
};

}  // namespace tolvane
