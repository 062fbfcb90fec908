#pragma once

#include <cstdint>
#include <string>

#include "base/match_types.hpp"
#include "platform/core/class_event.hpp"
#include "progress/player_status.hpp"

namespace tolvane {

// The player state of a level scene: also the score of the running match, the level's best as it
// stood when the match began, and the writing of the match's result into the record.
class PlayerStatusGame : public PlayerStatus {
  public:
    std::int32_t pontuacao = 0;
    // Not raised during the match.
    std::int32_t pontuacaoMaxima = 0;
    // The record's entry for the level being played; null when the level is not owned.
    NivelInfo* nivelAtivo = nullptr;
    std::int32_t moedasColetadas = 0;
    std::int32_t moedasInit = 0;

    void AddPonto(int vl);
    int GetPontuacao() const { return pontuacao; }
    int GetPontuacaoMaxima() const { return pontuacaoMaxima; }
    NivelInfo* GetNivelAtivo() const { return nivelAtivo; }
    int GetMoedasColetadas() const { return moedasColetadas; }

    // Coins, revives and the best score into the record, one save, the final screen; then this
    // component leaves its object at the end of the frame.
    void FinalizarPartida(const std::string& nomeDoNivel, int estrelasIneditas, MotivoGameOver motivo);

    void AlterouInventario() override;

    // The match's HUD listens to these while it is enabled; each is raised at once, inside the
    // call that changed the state.
    // Coins, score and the best score, after every change of any of them.
    static platform::ClassEvent<int, int, int> InventarioAlterado;
    // Coins added with animation: the amount before and the amount added.
    static platform::ClassEvent<int, int> MoedasRecebidas;
    // The match's result, once it is saved: score, coins collected, new stars and why it ended.
    static platform::ClassEvent<int, int, int, MotivoGameOver> PartidaFinalizada;

  protected:
    void Start() override;
    void AvisarMoedasRecebidas(int moedasAntes, int recebidas) override;
};

}  // namespace tolvane
