#pragma once

#include <cstdint>

namespace tolvane {

// The kind of an achievement.
enum class TipoConquista : std::int32_t {
    INDEFINIDO = 0,  // never unlocks
    ESTRELAS = 1,    // one match reaches at least `valor` stars on the level
    NOTURNO = 2,     // one night match on the level reaches at least `valor` points
};

}  // namespace tolvane
