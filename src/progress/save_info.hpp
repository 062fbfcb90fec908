#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "progress/nivel_info.hpp"
#include "progress/player_info.hpp"
#include "progress/player_options.hpp"

namespace tolvane {

// The record as it is stored under "Save": compact JSON with the members m, r, nj, o, ud in this
// order. An absent gift day is written as the empty string.
class PlayerInfo::SaveInfo {
  public:
    std::int32_t m = 0;
    std::int32_t r = 0;
    std::deque<NivelInfo> nj;
    PlayerOptions o;
    std::optional<std::string> ud;

    SaveInfo(std::int32_t _moedas, std::int32_t _revives, std::deque<NivelInfo> _niveisJogados,
             PlayerOptions _opcoes, std::optional<std::string> _ultimoDiaJogado);

    std::string ToJson() const;

    // What a stored text gave. Members that could not be read keep the first-run values.
    struct Leitura;
    static Leitura FromJson(std::string_view texto);
};

struct PlayerInfo::SaveInfo::Leitura {
    SaveInfo registro;
    // The text was not a whole record (unreadable, missing or unknown members, wrong types):
    // something in it did not make it into `registro`.
    bool danificado = false;
    // What was wrong first, for the log.
    std::string problema;
    // Read whole, but holding what the game never writes (a key named twice, negative coins, stars
    // outside 0..5, a best below 0): the record is used as read, stars and bests brought within
    // their bounds, and its text is kept aside too, in case it was not what it seems.
    std::string estranho;
};

}  // namespace tolvane
