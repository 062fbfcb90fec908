#include "progress/arquivo_de_progresso.hpp"

#include <array>
#include <climits>

#include "base/chaves_de_preferencia.hpp"
#include "platform/services/json.hpp"
#include "platform/services/preference_store.hpp"
#include "progress/save_info.hpp"

namespace tolvane {
namespace {

constexpr std::string_view kJogo = "Tolvane";
constexpr int kFormato = 1;

// The keys that travel: the record and the options the game keeps beside it.
constexpr std::array<std::string_view, 5> kChaves = {
    ChavesDePreferencia::Save,        ChavesDePreferencia::RmvAds,  ChavesDePreferencia::Social,
    ChavesDePreferencia::AvaliouJogo, ChavesDePreferencia::Sombras,
};

bool ChaveDoJogo(std::string_view chave) {
    for (std::string_view conhecida : kChaves) {
        if (conhecida == chave) return true;
    }
    return false;
}

}  // namespace

std::string ArquivoDeProgresso::Exportar(const platform::PreferenceStore& prefs) {
    platform::Json valores = platform::Json::object();
    for (std::string_view chave : kChaves) {
        const auto tipo = prefs.TypeOf(chave);
        if (!tipo) continue;
        if (*tipo == platform::PreferenceType::Int) {
            valores[std::string(chave)] = prefs.GetInt(chave);
        } else {
            valores[std::string(chave)] = prefs.GetString(chave);
        }
    }
    platform::Json arquivo = platform::Json::object();
    arquivo["jogo"] = kJogo;
    arquivo["formato"] = kFormato;
    arquivo["preferencias"] = std::move(valores);
    return arquivo.dump() + "\n";
}

std::optional<ArquivoDeProgresso::Valores> ArquivoDeProgresso::Ler(std::string_view texto,
                                                                   std::string& problema) {
    const std::optional<platform::Json> lido = platform::ParseJson(texto);
    if (!lido || !lido->is_object()) {
        problema = "not a JSON object";
        return std::nullopt;
    }
    const auto jogo = lido->find("jogo");
    const auto formato = lido->find("formato");
    const auto preferencias = lido->find("preferencias");
    if (jogo == lido->end() || !jogo->is_string() || jogo->get<std::string>() != kJogo) {
        problema = "not a Tolvane progress file";
        return std::nullopt;
    }
    if (formato == lido->end() || !formato->is_number_integer() || formato->get<long long>() != kFormato) {
        problema = "a progress file of another format";
        return std::nullopt;
    }
    if (preferencias == lido->end() || !preferencias->is_object() || lido->size() != 3) {
        problema = "not a Tolvane progress file";
        return std::nullopt;
    }
    Valores valores;
    for (const auto& [chave, valor] : preferencias->items()) {
        if (!ChaveDoJogo(chave)) {
            problema = "a key the game does not keep: " + chave;
            return std::nullopt;
        }
        if (chave == ChavesDePreferencia::Save) {
            if (!valor.is_string()) {
                problema = "the record is not a text";
                return std::nullopt;
            }
            const std::string registro = valor.get<std::string>();
            const PlayerInfo::SaveInfo::Leitura leitura = PlayerInfo::SaveInfo::FromJson(registro);
            if (leitura.danificado || !leitura.estranho.empty()) {
                problema =
                    "a damaged record (" + (leitura.danificado ? leitura.problema : leitura.estranho) + ")";
                return std::nullopt;
            }
            valores.emplace(chave, registro);
        } else {
            const bool inteiro = valor.is_number_integer() &&
                                 !(valor.is_number_unsigned() && valor.get<unsigned long long>() > INT_MAX);
            if (!inteiro || valor.get<long long>() < INT_MIN || valor.get<long long>() > INT_MAX) {
                problema = chave + " is not a whole number";
                return std::nullopt;
            }
            valores.emplace(chave, static_cast<int>(valor.get<long long>()));
        }
    }
    if (valores.find(ChavesDePreferencia::Save) == valores.end()) {
        problema = "no record in it";
        return std::nullopt;
    }
    return valores;
}

bool ArquivoDeProgresso::Aplicar(platform::PreferenceStore& prefs, const Valores& valores) {
    for (std::string_view chave : kChaves) {
        const auto valor = valores.find(chave);
        if (valor == valores.end()) {
            prefs.DeleteKey(chave);
        } else if (const int* numero = std::get_if<int>(&valor->second)) {
            prefs.SetInt(chave, *numero);
        } else {
            prefs.SetString(chave, std::get<std::string>(valor->second));
        }
    }
    return prefs.Flush();
}

}  // namespace tolvane
