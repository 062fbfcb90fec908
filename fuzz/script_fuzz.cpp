// The script file as any text: reading it never fails hard, an error names the file and a line,
// and a script that was read holds only actions the player can carry out, in time order.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "app/script.hpp"
#include "fuzz_check.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"

namespace {

using app::ScriptAction;
using tolvane::fuzz::Check;

// Names and paths are trimmed of spaces and tabs, and of a line ending's '\r' at the end: a name
// that is only blanks is no name.
bool NomeAparado(const std::string& nome) {
    return !nome.empty() && nome.front() != ' ' && nome.front() != '\t' &&
           nome.find_last_not_of(" \t\r") == nome.size() - 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string texto = tolvane::fuzz::Text(data, size);
    const std::string arquivo = "fuzz.script";
    const auto lido = app::ParseScript(texto, arquivo);
    if (const auto* erro = std::get_if<app::ScriptError>(&lido)) {
        Check(erro->message.rfind(arquivo + ":", 0) == 0, "an error names the script file");
        Check(erro->message.size() > arquivo.size() + 1 && erro->message[arquivo.size() + 1] >= '1' &&
                  erro->message[arquivo.size() + 1] <= '9',
              "an error names a line from 1");
        return 0;
    }
    const auto& acoes = std::get<app::Script>(lido).actions;
    const int linhas = static_cast<int>(std::count(texto.begin(), texto.end(), '\n')) + 1;
    Check(std::is_sorted(acoes.begin(), acoes.end(),
                         [](const ScriptAction& a, const ScriptAction& b) { return a.seconds < b.seconds; }),
          "actions are in time order");
    for (const ScriptAction& acao : acoes) {
        Check(std::isfinite(acao.seconds) && acao.seconds >= 0.0, "an action's time is a time");
        Check(acao.line >= 1 && acao.line <= linhas, "an action names its line");
        Check(acao.argument.find('\n') == std::string::npos, "an argument stays on its line");
        switch (acao.verb) {
            case ScriptAction::Verb::Click:
            case ScriptAction::Verb::Screenshot:
                Check(NomeAparado(acao.argument), "a click or a screenshot names something");
                break;
            case ScriptAction::Verb::Key:
                Check(platform::KeyFromName(acao.argument).has_value(), "a key action names a key");
                break;
            case ScriptAction::Verb::Axis:
                Check(acao.value >= -1.0f && acao.value <= 1.0f, "an axis value is from -1 to 1");
                break;
            default:
                break;
        }
    }
    return 0;
}
