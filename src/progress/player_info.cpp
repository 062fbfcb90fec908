#include "progress/player_info.hpp"

#include <utility>

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "progress/chaves_de_preferencia.hpp"
#include "progress/save_info.hpp"

namespace tolvane {

std::unique_ptr<PlayerInfo> PlayerInfo::instance;
const bool PlayerInfo::resetRegistered =
    platform::ApplicationRun::OnNewRun([] { PlayerInfo::instance.reset(); });

namespace {

platform::PreferenceStore* Preferencias() {
    platform::Engine* engine = platform::Engine::Current();
    return engine != nullptr ? engine->GetServices().prefs.get() : nullptr;
}

// Keeps `texto` aside in a slot of its own, so that one damaged record never replaces the copy of
// another; a text kept already (the same record read again before a save) is not kept twice.
std::string GuardarDanificado(platform::PreferenceStore& prefs, const std::string& texto) {
    const std::string base(ChavesDePreferencia::SaveDanificado);
    for (int n = 1;; ++n) {
        const std::string chave = n == 1 ? base : base + "." + std::to_string(n);
        if (!prefs.HasKey(chave)) {
            prefs.SetString(chave, texto);
            return chave;
        }
        if (prefs.TypeOf(chave) == platform::PreferenceType::String && prefs.GetString(chave) == texto) {
            return chave;
        }
    }
}

}  // namespace

std::deque<NivelInfo> PlayerInfo::NiveisIniciais() {
    return {NivelInfo{.nome = "Shopping", .estrelas = 0, .recorde = 0, .desbloqueado = true}};
}

PlayerInfo::PlayerInfo() : niveisJogados(NiveisIniciais()) {}

PlayerInfo& PlayerInfo::GetInstance() {
    if (!instance) {
        instance = std::make_unique<PlayerInfo>();
        instance->Carregar();
    }
    return *instance;
}

void PlayerInfo::Carregar() {
    platform::PreferenceStore* prefs = Preferencias();
    if (prefs == nullptr || !prefs->HasKey(ChavesDePreferencia::Save)) return;

    const bool eTexto = prefs->TypeOf(ChavesDePreferencia::Save) == platform::PreferenceType::String;
    const std::string texto = eTexto ? prefs->GetString(ChavesDePreferencia::Save)
                                     : std::to_string(prefs->GetInt(ChavesDePreferencia::Save));
    SaveInfo::Leitura leitura = SaveInfo::FromJson(eTexto ? std::string_view(texto) : std::string_view());
    if (!eTexto) leitura.problema = "not a text";

    SaveInfo& registro = leitura.registro;
    moedas = registro.m;
    revives = registro.r;
    niveisJogados = std::move(registro.nj);
    opcoes = registro.o;
    ultimoDiaJogado = std::move(registro.ud);

    if (leitura.danificado) {
        // The next save rewrites "Save" from what could be read; the original text stays here.
        const std::string chave = GuardarDanificado(*prefs, texto);
        platform::Log::Write("PlayerInfo: the saved record was damaged (" + leitura.problema +
                             "); read what could be read, kept the text under \"" + chave + "\"");
    } else if (!leitura.estranho.empty()) {
        const std::string chave = GuardarDanificado(*prefs, texto);
        platform::Log::Write("PlayerInfo: the saved record holds " + leitura.estranho +
                             "; read it as it is, kept the text under \"" + chave + "\"");
    }
}

void PlayerInfo::Salvar() {
    platform::PreferenceStore* prefs = Preferencias();
    if (prefs == nullptr) return;
    const SaveInfo registro(moedas, revives, niveisJogados, opcoes, ultimoDiaJogado);
    prefs->SetString(ChavesDePreferencia::Save, registro.ToJson());
    prefs->Flush();
}

int PlayerInfo::GetPontuacaoMaxima(const std::string& nomeDoNivel) const {
    if (nomeDoNivel.empty()) return 0;
    for (const NivelInfo& nivel : niveisJogados) {
        if (nivel.nome == nomeDoNivel) return nivel.recorde;
    }
    return 0;
}

void PlayerInfo::DesbloquearNivel(const std::string& nomeDoNivel) {
    for (const NivelInfo& nivel : niveisJogados) {
        if (nivel.nome == nomeDoNivel) return;
    }
    niveisJogados.push_back(
        NivelInfo{.nome = nomeDoNivel, .estrelas = 0, .recorde = 0, .desbloqueado = true});
}

void PlayerInfo::AtualizarPlacaresDoNivel(const std::string& nomeDoNivel, int acertos) {
    if (acertos <= 0) return;
    for (NivelInfo& nivel : niveisJogados) {
        if (nivel.nome != nomeDoNivel) continue;
        if (nivel.recorde < acertos) nivel.recorde = acertos;
        return;
    }
    AdicionarPlacar(nomeDoNivel, acertos);
}

void PlayerInfo::AdicionarPlacar(const std::string& nomeDoNivel, int acertos) {
    if (nomeDoNivel.empty()) return;
    niveisJogados.push_back(
        NivelInfo{.nome = nomeDoNivel, .estrelas = 0, .recorde = acertos, .desbloqueado = true});
}

}  // namespace tolvane
