#include "progress/player_info.hpp"

#include <algorithm>
#include <utility>

#include "base/chaves_de_preferencia.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "progress/contagem.hpp"
#include "progress/player_status.hpp"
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

// What the player chose while the store could not be read, kept over the stored values: a
// purchase, a rating answer, the sign-in wish. "Save" is merged by the record itself, and the
// defaults written for keys that looked absent (the shadows) are dropped.
void ManterMudancasDaSessao(platform::PreferenceStore& prefs,
                            const platform::PreferenceStore::Changes& sessao) {
    for (std::string_view chave :
         {ChavesDePreferencia::RmvAds, ChavesDePreferencia::Social, ChavesDePreferencia::AvaliouJogo}) {
        auto mudanca = sessao.find(chave);
        if (mudanca == sessao.end()) continue;
        if (!mudanca->second) {
            prefs.DeleteKey(chave);
        } else if (const int* numero = std::get_if<int>(&*mudanca->second)) {
            prefs.SetInt(chave, *numero);
        } else {
            prefs.SetString(chave, std::get<std::string>(*mudanca->second));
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
    if (prefs == nullptr) return;
    if (!prefs->Status().notLoaded.empty()) {
        if (auto meanwhile = prefs->LoadLate()) ManterMudancasDaSessao(*prefs, *meanwhile);
    }
    if (!prefs->Status().notLoaded.empty()) {
        aguardandoRegistro_ = true;
        platform::Log::Write("PlayerInfo: the saved record cannot be read yet (" + prefs->Status().notLoaded +
                             "); playing on a first run's record until it can");
        return;
    }
    LerRegistro(*prefs);
}

bool PlayerInfo::LerRegistro(platform::PreferenceStore& prefs) {
    if (!prefs.HasKey(ChavesDePreferencia::Save)) return false;

    const bool eTexto = prefs.TypeOf(ChavesDePreferencia::Save) == platform::PreferenceType::String;
    const std::string texto = eTexto ? prefs.GetString(ChavesDePreferencia::Save)
                                     : std::to_string(prefs.GetInt(ChavesDePreferencia::Save));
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
        const std::string chave = GuardarDanificado(prefs, texto);
        platform::Log::Write("PlayerInfo: the saved record was damaged (" + leitura.problema +
                             "); read what could be read, kept the text under \"" + chave + "\"");
    } else if (!leitura.estranho.empty()) {
        const std::string chave = GuardarDanificado(prefs, texto);
        platform::Log::Write("PlayerInfo: the saved record holds " + leitura.estranho +
                             "; read it as it is, kept the text under \"" + chave + "\"");
    }
    return true;
}

bool PlayerInfo::TentarCarregar() {
    if (!aguardandoRegistro_) return true;
    platform::PreferenceStore* prefs = Preferencias();
    if (prefs == nullptr) return false;
    std::optional<platform::PreferenceStore::Changes> meanwhile = prefs->LoadLate();
    if (!meanwhile) return false;
    ManterMudancasDaSessao(*prefs, *meanwhile);

    PlayerInfo lido;
    lido.LerRegistro(*prefs);
    const int moedasAntes = moedas;
    const int revivesAntes = revives;
    Juntar(lido);
    aguardandoRegistro_ = false;
    platform::Log::Write("PlayerInfo: read the saved record at last; added this run's " +
                         std::to_string(moedasAntes) + " coins and " + std::to_string(revivesAntes) +
                         " revives to it, and its best scores and stars where higher");
    if (PlayerStatus* estado = PlayerStatus::GetInstance()) {
        estado->RegistroRecarregado(moedas - moedasAntes, revives - revivesAntes);
    }
    Salvar();
    return true;
}

void PlayerInfo::Juntar(PlayerInfo& lido) {
    moedas = SomaLimitada(lido.moedas, moedas);
    revives = SomaLimitada(lido.revives, revives);
    // Entries are changed in place and added at the end: the scene holds references to them.
    for (NivelInfo& guardado : lido.niveisJogados) {
        NivelInfo* daSessao = nullptr;
        for (NivelInfo& nivel : niveisJogados) {
            if (nivel.nome == guardado.nome) {
                daSessao = &nivel;
                break;
            }
        }
        if (daSessao == nullptr) {
            niveisJogados.push_back(guardado);
            continue;
        }
        daSessao->recorde = std::max(daSessao->recorde, guardado.recorde);
        daSessao->estrelas = std::max(daSessao->estrelas, guardado.estrelas);
        daSessao->desbloqueado = daSessao->desbloqueado || guardado.desbloqueado;
    }
    opcoes = lido.opcoes;
    ultimoDiaJogado = std::move(lido.ultimoDiaJogado);
}

void PlayerInfo::Salvar() {
    platform::PreferenceStore* prefs = Preferencias();
    if (prefs == nullptr) return;
    // Reading it at last saves the merged record itself.
    if (aguardandoRegistro_ && TentarCarregar()) return;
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
