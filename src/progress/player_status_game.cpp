#include "progress/player_status_game.hpp"

#include "base/level_manager.hpp"
#include "platform/core/engine.hpp"
#include "presentation/hud_helper_game.hpp"
#include "progress/contagem.hpp"
#include "progress/player_info.hpp"

namespace tolvane {

void PlayerStatusGame::Start() {
    const std::string& nomeDoNivel = LevelManager::GetNomeDoNivel();
    pontuacaoMaxima = Registro().GetPontuacaoMaxima(nomeDoNivel);
    nivelAtivo = GetNivel(nomeDoNivel);
    AlterouInventario();
    moedasColetadas = 0;
    moedasInit = moedas;
}

void PlayerStatusGame::AddPonto(int vl) {
    pontuacao = SomaLimitada(pontuacao, vl);
    AlterouInventario();
}

void PlayerStatusGame::AlterouInventario() {
    moedasColetadas = SomaLimitada(moedas, -static_cast<std::int64_t>(moedasInit));
    HUDHelperGame* hud = HUDHelperGame::GetInstance();
    if (hud == nullptr) return;
    hud->AtualizarMoedas(std::to_string(moedas));
    hud->AtualizarAcertos(std::to_string(pontuacao));
    hud->AtualizarRecorde(std::to_string(pontuacaoMaxima));
}

HUDHelper* PlayerStatusGame::GetHUDHelper() {
    return HUDHelperGame::GetInstance();
}

void PlayerStatusGame::FinalizarPartida(const std::string& nomeDoNivel, int estrelasIneditas,
                                        MotivoGameOver motivo) {
    PlayerInfo& registro = Registro();
    registro.SetMoedas(moedas);
    registro.SetRevives(revives);
    registro.AtualizarPlacaresDoNivel(nomeDoNivel, pontuacao);
    // The stars just set on nivelAtivo belong to the record, so they are saved here too.
    registro.Salvar();
    if (HUDHelperGame* hud = HUDHelperGame::GetInstance()) {
        hud->PreencheTelaFinal(pontuacao, moedasColetadas, estrelasIneditas, motivo);
    }
    engine().Destroy(*this);
}

}  // namespace tolvane
