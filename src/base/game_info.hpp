#pragma once

#include <optional>

#include "base/plataforma_android.hpp"

namespace tolvane {

// Questions about the device and the build that many screens ask.
class GameInfo {
  public:
    GameInfo() = delete;

    // A game controller is connected: screens switch to their gamepad presentation.
    static bool UsandoGamepad();
    // The store this build is for; fixed when the game is built.
    static PlataformaAndroid GetPlataformaAndroid();

    // Lets tests play another store's build without rebuilding the game; empty restores the
    // build's own. A new application run restores it too.
    static void SubstituirPlataforma(std::optional<PlataformaAndroid> plataforma);

  private:
    static std::optional<PlataformaAndroid> substituta;
    static const bool resetRegistered;
};

}  // namespace tolvane
