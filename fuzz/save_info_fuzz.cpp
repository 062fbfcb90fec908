// The saved record "Save" as any text: reading never fails hard, and whatever it gave, written
// and read again, reads back whole and equal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"
#include "platform/core/log.hpp"
#include "platform/services/json.hpp"
#include "progress/save_info.hpp"

namespace {

using tolvane::PlayerInfo;
using tolvane::fuzz::Check;

// No day recorded is written as the empty day, so the two read as the same record.
bool MesmoRegistro(const PlayerInfo::SaveInfo& a, const PlayerInfo::SaveInfo& b) {
    return a.m == b.m && a.r == b.r && a.nj == b.nj && a.o == b.o && a.ud.value_or("") == b.ud.value_or("");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string texto = tolvane::fuzz::Text(data, size);
    const auto primeira = PlayerInfo::SaveInfo::FromJson(texto);
    Check(primeira.danificado != primeira.problema.empty(),
          "a damaged read says what was wrong, a whole one nothing");

    const std::string escrito = primeira.registro.ToJson();
    if (!primeira.danificado) {
        // Read whole, nothing of the text was dropped: the written record holds the same members
        // with the same values, in any order (a null day is written as the empty one).
        auto lido = platform::ParseJson(texto);
        Check(lido.has_value(), "a record read whole was JSON");
        if ((*lido)["ud"].is_null()) (*lido)["ud"] = "";
        // Stars and bests beyond their bounds are read within them (and the text kept aside).
        for (auto& nivel : (*lido)["nj"]) {
            nivel["estrelas"] = std::clamp(nivel["estrelas"].get<std::int32_t>(), 0,
                                           tolvane::NivelInfo::kEstrelasMaximas);
            nivel["recorde"] = std::max(nivel["recorde"].get<std::int32_t>(), 0);
        }
        Check(nlohmann::json::parse(lido->dump()) == nlohmann::json::parse(escrito),
              "a record read whole keeps every value of its text");
    }
    const auto segunda = PlayerInfo::SaveInfo::FromJson(escrito);
    Check(!segunda.danificado, "a written record reads back whole");
    Check(MesmoRegistro(primeira.registro, segunda.registro), "a written record reads back equal");
    Check(segunda.registro.ToJson() == escrito, "writing a record read back gives the same text");
    return 0;
}
