// The time service's reply as any bytes: a day key taken from it, stored in the saved record,
// survives writing and reading the record unchanged.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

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
    Check(!chave->empty(), "a day key is never empty");
    Check(chave->find('/') == std::string::npos, "a day key stops before the first '/'");
    Check(resposta.compare(0, chave->size(), *chave) == 0, "a day key is the start of the reply");

    const std::deque<tolvane::NivelInfo> niveis{
        {.nome = "Shopping", .estrelas = 3, .recorde = 41, .desbloqueado = true}};
    const PlayerInfo::SaveInfo registro(120, 2, niveis, tolvane::PlayerOptions(), chave);
    const auto lido = PlayerInfo::SaveInfo::FromJson(registro.ToJson());
    Check(!lido.danificado, "a record holding a day key reads back whole");
    Check(lido.registro.ud == chave, "the day key reads back unchanged from the record");
    return 0;
}
