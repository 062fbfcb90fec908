#pragma once

#include <cstdint>

namespace tolvane {

// What a delivery from outside the match (the shop) puts into the inventory.
enum class TipoItemInventario : std::int32_t { INDEFINIDO = 0, MOEDAS = 1, REVIVES = 2 };

}  // namespace tolvane
