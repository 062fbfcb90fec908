#include "progress/save_info.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/services/json.hpp"

namespace tolvane {

namespace {

using platform::Json;

std::optional<std::int32_t> Inteiro32(const Json& valor) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (valor.is_number_unsigned()) {
        const auto u = valor.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(u);
        return std::nullopt;
    }
    if (valor.is_number_integer()) {
        const auto i = valor.get<std::int64_t>();
        if (i >= kMin && i <= kMax) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

// Reads a stored record member by member. Whatever cannot be read keeps its first-run value and
// marks the text as damaged, so that the caller keeps a copy of it.
class Leitor {
  public:
    bool danificado = false;
    std::string problema;

    void Marcar(std::string oQue) {
        if (danificado) return;
        danificado = true;
        problema = std::move(oQue);
    }

    void LerInteiro(const Json& valor, std::int32_t& destino, const char* nome) {
        if (auto lido = Inteiro32(valor)) {
            destino = *lido;
        } else {
            Marcar(std::string("\"") + nome + "\" is not a 32-bit integer");
        }
    }

    void LerBool(const Json& valor, bool& destino, const char* nome) {
        if (valor.is_boolean()) {
            destino = valor.get<bool>();
        } else {
            Marcar(std::string("\"") + nome + "\" is not a boolean");
        }
    }

    std::optional<NivelInfo> LerNivel(const Json& valor) {
        if (!valor.is_object()) {
            Marcar("a level is not an object");
            return std::nullopt;
        }
        // Owning an entry is what makes a level available, and the game only creates unlocked ones.
        NivelInfo nivel{.nome = {}, .estrelas = 0, .recorde = 0, .desbloqueado = true};
        bool temNome = false;
        int lidos = 0;
        for (const auto& [chave, membro] : valor.items()) {
            if (chave == "nome") {
                if (membro.is_string()) {
                    nivel.nome = membro.get<std::string>();
                    temNome = true;
                } else {
                    Marcar("a level's \"nome\" is not a string");
                }
            } else if (chave == "estrelas") {
                LerInteiro(membro, nivel.estrelas, "estrelas");
            } else if (chave == "recorde") {
                LerInteiro(membro, nivel.recorde, "recorde");
            } else if (chave == "desbloqueado") {
                LerBool(membro, nivel.desbloqueado, "desbloqueado");
            } else {
                Marcar("a level has an unknown member");
                continue;
            }
            ++lidos;
        }
        if (lidos < 4) Marcar("a level lacks members");
        // A level without a name unlocks nothing and would only skew the count of owned levels.
        if (!temNome) return std::nullopt;
        return nivel;
    }

    void LerNiveis(const Json& valor, std::deque<NivelInfo>& destino) {
        if (!valor.is_array()) {
            Marcar("\"nj\" is not an array");
            return;
        }
        std::deque<NivelInfo> niveis;
        for (const Json& item : valor) {
            if (auto nivel = LerNivel(item)) niveis.push_back(std::move(*nivel));
        }
        // Entries were there but none could be read: the first-run list keeps the game playable.
        if (niveis.empty() && !valor.empty()) return;
        destino = std::move(niveis);
    }

    void LerOpcoes(const Json& valor, PlayerOptions& destino) {
        if (!valor.is_object()) {
            Marcar("\"o\" is not an object");
            return;
        }
        int lidos = 0;
        for (const auto& [chave, membro] : valor.items()) {
            if (chave == "idioma") {
                LerIdioma(membro, destino.idioma);
            } else if (chave == "audioOn") {
                LerBool(membro, destino.audioOn, "audioOn");
            } else if (chave == "vibrateOn") {
                LerBool(membro, destino.vibrateOn, "vibrateOn");
            } else if (chave == "modoEconomico") {
                LerBool(membro, destino.modoEconomico, "modoEconomico");
            } else {
                Marcar("\"o\" has an unknown member");
                continue;
            }
            ++lidos;
        }
        if (lidos < 4) Marcar("\"o\" lacks members");
    }

    void LerIdioma(const Json& valor, platform::SystemLanguage& destino) {
        const auto numero = Inteiro32(valor);
        if (numero && *numero >= 0 &&
            *numero <= static_cast<std::int32_t>(platform::SystemLanguage::Unknown)) {
            destino = static_cast<platform::SystemLanguage>(*numero);
        } else {
            Marcar("\"idioma\" is not a language number");
        }
    }

    void LerDia(const Json& valor, std::optional<std::string>& destino) {
        if (valor.is_string()) {
            destino = valor.get<std::string>();
        } else if (!valor.is_null()) {
            // null reads as no day recorded, which loses nothing.
            Marcar("\"ud\" is not a string");
        }
    }
};

}  // namespace

PlayerInfo::SaveInfo::SaveInfo(std::int32_t _moedas, std::int32_t _revives,
                               std::deque<NivelInfo> _niveisJogados, PlayerOptions _opcoes,
                               std::optional<std::string> _ultimoDiaJogado)
    : m(_moedas), r(_revives), nj(std::move(_niveisJogados)), o(_opcoes), ud(std::move(_ultimoDiaJogado)) {}

std::string PlayerInfo::SaveInfo::ToJson() const {
    Json niveis = Json::array();
    for (const NivelInfo& nivel : nj) {
        Json item = Json::object();
        item["nome"] = nivel.nome;
        item["estrelas"] = nivel.estrelas;
        item["recorde"] = nivel.recorde;
        item["desbloqueado"] = nivel.desbloqueado;
        niveis.push_back(std::move(item));
    }
    Json opcoes = Json::object();
    opcoes["idioma"] = static_cast<std::int32_t>(o.idioma);
    opcoes["audioOn"] = o.audioOn;
    opcoes["vibrateOn"] = o.vibrateOn;
    opcoes["modoEconomico"] = o.modoEconomico;

    Json registro = Json::object();
    registro["m"] = m;
    registro["r"] = r;
    registro["nj"] = std::move(niveis);
    registro["o"] = std::move(opcoes);
    // No day recorded is stored as the empty string; reading it back gives a recorded empty day.
    registro["ud"] = ud.value_or(std::string());
    return platform::ToCompactJson(registro);
}

PlayerInfo::SaveInfo::Leitura PlayerInfo::SaveInfo::FromJson(std::string_view texto) {
    Leitura leitura{.registro = SaveInfo(0, 0, PlayerInfo::NiveisIniciais(), PlayerOptions(), std::nullopt),
                    .danificado = false,
                    .problema = {},
                    .estranho = {}};
    SaveInfo& registro = leitura.registro;

    const std::optional<Json> documento = platform::ParseJson(texto);
    Leitor leitor;
    if (!documento) {
        leitor.Marcar("not valid JSON");
    } else if (!documento->is_object()) {
        leitor.Marcar("not a JSON object");
    } else {
        int lidos = 0;
        for (const auto& [chave, membro] : documento->items()) {
            if (chave == "m") {
                leitor.LerInteiro(membro, registro.m, "m");
            } else if (chave == "r") {
                leitor.LerInteiro(membro, registro.r, "r");
            } else if (chave == "nj") {
                leitor.LerNiveis(membro, registro.nj);
            } else if (chave == "o") {
                leitor.LerOpcoes(membro, registro.o);
            } else if (chave == "ud") {
                leitor.LerDia(membro, registro.ud);
            } else {
                leitor.Marcar("an unknown member");
                continue;
            }
            ++lidos;
        }
        if (lidos < 5) leitor.Marcar("members are missing");
    }
    leitura.danificado = leitor.danificado;
    leitura.problema = std::move(leitor.problema);
    if (documento && documento->is_object()) {
        if (registro.m < 0) {
            leitura.estranho = "negative coins";
        } else if (platform::HasDuplicateKeys(texto)) {
            leitura.estranho = "a member named twice";
        }
        // Stars and bests the game could never have written: the text is kept as it was, and the
        // values are read within their bounds, so no screen or merge sees 7 stars or a best of -5.
        for (NivelInfo& nivel : registro.nj) {
            const std::int32_t estrelas = std::clamp(nivel.estrelas, 0, NivelInfo::kEstrelasMaximas);
            const std::int32_t recorde = std::max(nivel.recorde, 0);
            if (leitura.estranho.empty() && estrelas != nivel.estrelas) {
                leitura.estranho = "stars outside 0.." + std::to_string(NivelInfo::kEstrelasMaximas);
            } else if (leitura.estranho.empty() && recorde != nivel.recorde) {
                leitura.estranho = "a best score below 0";
            }
            nivel.estrelas = estrelas;
            nivel.recorde = recorde;
        }
    }
    return leitura;
}

}  // namespace tolvane
