// The settings file as any text: reading it never fails hard, an error names the file, and
// settings that were read, printed and read again print the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/setting_table.hpp"
#include "app/settings.hpp"
#include "fuzz_check.hpp"
#include "platform/core/log.hpp"
#include "platform/services/resources.hpp"

namespace {

using tolvane::fuzz::Check;

// The game's own table of settings, built once from the packaged assets.
const std::vector<app::SettingDefinition>& Tabela() {
    static const std::vector<app::SettingDefinition> tabela =
        app::SettingTable(platform::Resources(platform::DefaultAssetsRoot()));
    return tabela;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    Check(!Tabela().empty(), "the settings table has keys");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string arquivo = "fuzz.json";
    app::Settings settings(Tabela());
    const auto erro = app::ParseSettings(tolvane::fuzz::Text(data, size), arquivo, settings);
    if (erro) {
        Check(erro->rfind(arquivo + ": ", 0) == 0, "an error names the settings file");
        return 0;
    }
    const std::string impresso = settings.ToJson();
    app::Settings releitura(Tabela());
    const auto erroDaReleitura = app::ParseSettings(impresso, arquivo, releitura);
    Check(!erroDaReleitura, "printed settings read back without error");
    Check(releitura.ToJson() == impresso, "printed settings read back the same");
    for (const app::SettingDefinition& definicao : Tabela()) {
        Check(releitura.Get(definicao.key) == settings.Get(definicao.key), "every value reads back the same");
    }
    return 0;
}
