#include "progress/player_status.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "progress/contagem.hpp"
#include "progress/player_info.hpp"

namespace tolvane {

platform::WeakRef<PlayerStatus> PlayerStatus::instance;
const bool PlayerStatus::resetRegistered =
    platform::ApplicationRun::OnNewRun([] { PlayerStatus::instance.Reset(); });

PlayerStatus* PlayerStatus::GetInstance() {
    return instance.Get();
}

PlayerInfo& PlayerStatus::Registro() {
    if (playerInfo == nullptr) playerInfo = &PlayerInfo::GetInstance();
    return *playerInfo;
}

void PlayerStatus::OnCreate() {
    instance.Reset(this);
    PlayerInfo& registro = Registro();
    niveisDesbloqueados = &registro.GetNiveisDesbloqueados();
    moedas = registro.GetMoedas();
    revives = registro.GetRevives();
    LerDiaEOpcoes(registro);
}

void PlayerStatus::LerDiaEOpcoes(const PlayerInfo& registro) {
    ultimoDiaJogado = registro.GetUltimoDiaJogado();
    vibrar = registro.GetVibrate();
    somLigado = registro.GetAudio();
    engine().GetAudio().SetListenerVolume(somLigado ? 1.0f : 0.0f);
    idioma = registro.GetIdioma();
    SetupModoEconomico(registro.GetModoEconomico());
}

void PlayerStatus::RegistroRecarregado(int moedasTrazidas, int revivesTrazidos) {
    PlayerInfo& registro = Registro();
    moedas = SomaLimitada(moedas, moedasTrazidas);
    revives = SomaLimitada(revives, revivesTrazidos);
    LerDiaEOpcoes(registro);
    AlterouInventario();
}

void PlayerStatus::Start() {
    AlterouInventario();
}

void PlayerStatus::SetUltimoDiaJogado(std::optional<std::string> vl) {
    Registro().SetUltimoDiaJogado(vl);
    ultimoDiaJogado = std::move(vl);
}

void PlayerStatus::SetupModoEconomico(bool vl) {
    modoEconomico = vl;
    // Smooth 3D edges cost the GPU a picture several times the screen's size: economy mode asks for
    // none. Outside it the backend grants what its renderer affords of the samples asked.
    engine().GetRenderSettings().antiAliasing = vl ? 0 : kAmostrasSuavizacao;
}

void PlayerStatus::AddMoedas(int vl, bool animar) {
    const int antes = moedas;
    moedas = SomaLimitada(moedas, vl);
    AlterouInventario();
    if (!animar) return;
    AvisarMoedasRecebidas(antes, vl);
}

void PlayerStatus::RemoverMoedas(int vl) {
    moedas = std::max(SomaLimitada(moedas, -static_cast<std::int64_t>(vl)), 0);
    AlterouInventario();
}

void PlayerStatus::AddRevive(int vl) {
    revives = SomaLimitada(revives, vl);
    AlterouInventario();
}

void PlayerStatus::RemoverRevives(int vl) {
    revives = std::max(SomaLimitada(revives, -static_cast<std::int64_t>(vl)), 0);
    AlterouInventario();
}

NivelInfo* PlayerStatus::GetNivel(const std::string& nomeDoNivel) const {
    if (nomeDoNivel.empty() || niveisDesbloqueados == nullptr) return nullptr;
    for (NivelInfo& nivel : *niveisDesbloqueados) {
        if (nivel.nome == nomeDoNivel) return &nivel;
    }
    return nullptr;
}

int PlayerStatus::GetTotalDeNiveisDesbloqueados() const {
    return niveisDesbloqueados != nullptr ? static_cast<int>(niveisDesbloqueados->size()) : 0;
}

void PlayerStatus::SalvarSomenteInventario() {
    PlayerInfo& registro = Registro();
    registro.SetMoedas(moedas);
    registro.SetRevives(revives);
    registro.Salvar();
}

void PlayerStatus::SalvarSomenteOpcoes() {
    PlayerInfo& registro = Registro();
    registro.SetAudio(somLigado);
    registro.SetModoEconomico(modoEconomico);
    registro.SetVibrate(vibrar);
    registro.SetIdioma(idioma);
    registro.Salvar();
}

void PlayerStatus::AdicionarItemAoInventorio(TipoItemInventario tipo, int quantidade) {
    switch (tipo) {
        case TipoItemInventario::MOEDAS:
            AddMoedas(quantidade, true);
            break;
        case TipoItemInventario::REVIVES:
            AddRevive(quantidade);
            break;
        default:
            return;
    }
    SalvarSomenteInventario();
}

}  // namespace tolvane
