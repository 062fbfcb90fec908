#pragma once

#include <cstdint>
#include <string>

namespace tolvane {

// One level's all-time high-score leaderboard.
struct Placar {
    std::string codigo;             // the game's own identifier
    std::string nomeNivel;          // level name, compared exactly
    std::int32_t valor = 0;         // never set, never read
    std::string codigoGoogleGames;  // the leaderboard's code on the game services
    std::string codigoGameCenter;   // kept; nothing uses it

    const std::string& GetCodigoDaPlataformaSocial() const { return codigoGoogleGames; }
};

}  // namespace tolvane
