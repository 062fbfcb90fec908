#pragma once

#include <cstdint>
#include <string>

namespace tolvane {

// Progress on one level. Owning an entry is what makes a level available; every entry the game
// creates is unlocked.
struct NivelInfo {
    // Also the name of the level's scene.
    std::string nome;
    static constexpr std::int32_t kEstrelasMaximas = 5;

    // 0 to kEstrelasMaximas; never lowered by the game.
    std::int32_t estrelas = 0;
    // Best score (correct answers in one match), never below 0.
    std::int32_t recorde = 0;
    bool desbloqueado = false;

    bool operator==(const NivelInfo&) const = default;
};

}  // namespace tolvane
