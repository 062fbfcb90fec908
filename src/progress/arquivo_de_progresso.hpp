#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {
class PreferenceStore;
}

namespace tolvane {

// The player's progress as a file to keep elsewhere: the record and the options, each preference
// key as the game stores it (the record's own text byte for byte, the integers as numbers):
//
//     {"jogo":"Tolvane","formato":1,"preferencias":{"Save":"{\"m\":350,...}","Sombras":1}}
//
// Only the game's own keys travel; a file is read back only when it is one of these and every
// value is what the game would have stored, so a stray or damaged file changes nothing.
class ArquivoDeProgresso {
  public:
    using Valor = std::variant<int, std::string>;
    using Valores = std::map<std::string, Valor, std::less<>>;

    static constexpr std::string_view kNomeDoArquivo = "tolvane-progresso.json";
    static constexpr std::string_view kTipo = "application/json";

    // The file for what the store holds now.
    static std::string Exportar(const platform::PreferenceStore& prefs);
    // The values of a file, or nullopt when it is not one (`problema` says why, for the log).
    static std::optional<Valores> Ler(std::string_view texto, std::string& problema);
    // Puts the values in the store in place of the game's keys (a key the file lacks goes) and
    // flushes it; false when the flush failed.
    static bool Aplicar(platform::PreferenceStore& prefs, const Valores& valores);
};

}  // namespace tolvane
