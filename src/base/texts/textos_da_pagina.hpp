#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/texts/textos.hpp"

namespace tolvane {

// The texts the browser's page shows around the game (install, update, the game ended, a failed
// load), under the names the page reads them by. The page cannot ask the game for them before the
// game has loaded, so the build writes them beside the page as a JSON file.
struct TextoDaPagina {
    std::string_view chave;  // the page's name for it
    std::string Textos::*campo;
};

// Every text the page reads, in the file's order.
std::span<const TextoDaPagina> TextosDaPagina();

// The file's contents for a table: its language tag under "lang", then each text under its name;
// indented, ending with a line break.
std::string ArquivoTextosDaPagina(const Textos& textos);

}  // namespace tolvane
