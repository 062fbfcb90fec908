#pragma once

#include <cstdint>
#include <limits>

namespace tolvane {

// Counts of coins, revives and points: sums that would leave the 32-bit range stop at its edge
// instead of wrapping round to a negative count.
inline std::int32_t SomaLimitada(std::int64_t a, std::int64_t b) {
    const std::int64_t soma = a + b;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(soma < kMin ? kMin : (soma > kMax ? kMax : soma));
}

}  // namespace tolvane
