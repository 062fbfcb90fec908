#include "progress/player_status_game.hpp"

#include "base/level_manager.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "progress/contagem.hpp"
#include "progress/player_info.hpp"

namespace tolvane {

platform::ClassEvent<int, int, int> PlayerStatusGame::InventarioAlterado;
platform::ClassEvent<int, int> PlayerStatusGame::MoedasRecebidas;
platform::ClassEvent<int, int, int, MotivoGameOver> PlayerStatusGame::PartidaFinalizada;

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
    InventarioAlterado.Raise(moedas, pontuacao, pontuacaoMaxima);
}

void PlayerStatusGame::AvisarMoedasRecebidas(int moedasAntes, int recebidas) {
    MoedasRecebidas.Raise(moedasAntes, recebidas);
}

void PlayerStatusGame::FinalizarPartida(const std::string& nomeDoNivel, int estrelasIneditas,
                                        MotivoGameOver motivo) {
    PlayerInfo& registro = Registro();
    registro.SetMoedas(moedas);
    registro.SetRevives(revives);
    registro.AtualizarPlacaresDoNivel(nomeDoNivel, pontuacao);
    // The stars just set on nivelAtivo belong to the record, so they are saved here too.
    registro.Salvar();
    PartidaFinalizada.Raise(pontuacao, moedasColetadas, estrelasIneditas, motivo);
    // Out of the scene, yet alive with its scene: the match controller and the class-wide
    // instance still read and change it (a delivery after the match lands here).
    engine().RemoveFromScene(*this);
}

}  // namespace tolvane
