#pragma once

#include <string_view>

namespace tolvane {

// Every key the game keeps in the preference store. Integer keys hold 32-bit values; an absent
// integer reads as 0, so callers that care test presence separately.
struct ChavesDePreferencia {
    // The player record, one compact JSON text.
    static constexpr std::string_view Save = "Save";
    // A "Save" text that could not be read whole, kept so that the next save cannot destroy it.
    static constexpr std::string_view SaveDanificado = "Save.damaged";
    // 1 once adverts were removed; absent means adverts are on.
    static constexpr std::string_view RmvAds = "RmvAds";
    // 1: the player wants to be signed in to the game services; 0: declined or switched off.
    static constexpr std::string_view Social = "Social";
    // 1: rated, or said the game is not liked; 0: not now; absent: never answered.
    static constexpr std::string_view AvaliouJogo = "AvaliouJogo";
    // 1: shadows on; 0: off.
    static constexpr std::string_view Sombras = "Sombras";
};

}  // namespace tolvane
