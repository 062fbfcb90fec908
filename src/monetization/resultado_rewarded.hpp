#pragma once

#include <cstdint>

namespace tolvane {

// How a rewarded video ended.
enum class ResultadoRewarded : std::int32_t {
    SEM_RESPOSTA = 0,  // no result pending
    CONCLUIDO = 1,     // watched to the end; the reward is granted
    CANCELADO = 2,     // closed without the reward
};

}  // namespace tolvane
