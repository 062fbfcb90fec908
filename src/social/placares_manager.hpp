#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "social/placar.hpp"

namespace platform {
class GameConfig;
}

namespace tolvane {

// What proves a match's score to a game network that replays matches: the ticket the match was
// played with and its log (the compact form, in base64).
struct ProvaDaPartida {
    std::string bilhete;
    std::string registro;
};

// The five level leaderboards: posts new bests, gives the HUD a level's board code, and brings the
// account's scores back into the player record after sign-in.
class PlacaresManager {
  public:
    // Settings key of one board's game-services code: this prefix followed by the board's `codigo`
    // ("play_games.leaderboard.P01").
    static constexpr std::string_view kPrefixoDaChave = "play_games.leaderboard.";

    // The single instance, created on first use.
    static PlacaresManager& GetInstance();

    // Builds the table; the codes come from `config` (null: the defaults).
    explicit PlacaresManager(const platform::GameConfig* config);

    std::vector<Placar> listaPlacares;  // exactly 5, in level order

    const std::vector<Placar>& GetPlacares() const { return listaPlacares; }
    // Posts a score to the level's board while signed in. A network that proves scores takes it
    // only with the match's proof; a match played without one is not posted there.
    void AtualizarPlacar(const std::string& nomeNivel, int pontos, const ProvaDaPartida* prova = nullptr);
    // The level's board code, or "" when no board has that level name.
    static std::string GetCodDaPlataforma(const std::string& nomeNivel);
    // After sign-in, for each board where the account has a positive score.
    void SincronizarPlacar(const std::string& codigoSocial, std::int64_t pontos);

  private:
    static std::unique_ptr<PlacaresManager> instance;
    static const bool resetRegistered;

    std::function<void(bool)> aoReportar_;  // made on first report, shared by all
};

}  // namespace tolvane
