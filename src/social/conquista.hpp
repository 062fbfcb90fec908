#pragma once

#include <cstdint>
#include <string>

#include "social/tipo_conquista.hpp"

namespace tolvane {

// One achievement definition, as read from "XML/conquistas".
struct Conquista {
    std::string codigo;             // the game's own identifier
    std::string nomeNivel;          // level name, compared exactly
    std::int32_t valor = 0;         // stars for ESTRELAS, points for NOTURNO
    std::string codigoGoogleGames;  // the achievement's code on the game services
    std::string codigoGameCenter;   // kept; nothing uses it
    TipoConquista tipo = TipoConquista::INDEFINIDO;

    const std::string& GetCodigoDaPlataformaSocial() const { return codigoGoogleGames; }
};

}  // namespace tolvane
