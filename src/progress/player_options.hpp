#pragma once

#include "platform/services/device.hpp"

namespace tolvane {

// The player's options, stored with the record.
struct PlayerOptions {
    // Starts as the device's language when the game has texts for it, else English.
    PlayerOptions();

    // English, Portuguese or Spanish (the only numbers the game stores).
    platform::SystemLanguage idioma = platform::SystemLanguage::English;
    bool audioOn = true;
    bool vibrateOn = true;
    // Battery saving: the menu lowers the frame rate.
    bool modoEconomico = false;

    // The language the options start with on a device that reports `sistema`.
    static platform::SystemLanguage IdiomaInicial(platform::SystemLanguage sistema);

    bool operator==(const PlayerOptions&) const = default;
};

}  // namespace tolvane
