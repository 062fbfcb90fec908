#pragma once

#include <string_view>

#include "base/chaves_de_preferencia.hpp"

namespace tolvane {

// The player's shadows option: kept in the preference store under "Sombras" (1 on, anything else
// off) and applied to the engine's shadow setting (0 none, 1 hard only).
class SombrasHelper {
  public:
    static constexpr std::string_view kChave = ChavesDePreferencia::Sombras;

    // At boot: a first run only records "off"; later runs apply what is stored.
    static void Setup();
    static void LigarSombras();
    static void DesligarSombras();
    static bool GetSombrasOn();
};

}  // namespace tolvane
