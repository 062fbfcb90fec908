// The time service's reply as any bytes: a day key taken from it is a date at the start of the
// reply, earns no gift over itself, and survives writing and reading the saved record unchanged.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/core/log.hpp"
#include "progress/player_info.hpp"
#include "progress/save_info.hpp"

namespace {

using tolvane::MainMenuManager;
using tolvane::PlayerInfo;
using tolvane::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string resposta = tolvane::fuzz::Text(data, size);
    const std::optional<std::string> chave = MainMenuManager::ChaveDoDia(resposta);
    if (!chave) return 0;
    Check(chave->size() == 10 && (*chave)[4] == '-' && (*chave)[7] == '-', "a day key reads YYYY-MM-DD");
    const std::string_view peca = std::string_view(resposta).substr(0, resposta.find('/'));
    Check(peca.starts_with(*chave), "a day key is the start of the reply, before the first '/'");
    Check(peca.find_first_not_of(" \t\r\n", chave->size()) == std::string_view::npos,
          "only blanks and line ends follow the key");
    Check(!MainMenuManager::DiaNovo(*chave, *chave), "a day is not later than itself");

    const std::deque<tolvane::NivelInfo> niveis{
        {.nome = "Shopping", .estrelas = 3, .recorde = 41, .desbloqueado = true}};
    const PlayerInfo::SaveInfo registro(120, 2, niveis, tolvane::PlayerOptions(), chave);
    const auto lido = PlayerInfo::SaveInfo::FromJson(registro.ToJson());
    Check(!lido.danificado, "a record holding a day key reads back whole");
    Check(lido.registro.ud == chave, "the day key reads back unchanged from the record");
    return 0;
}
