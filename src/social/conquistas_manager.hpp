#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "social/conquista.hpp"

namespace platform {
class GameConfig;
class Resources;
}  // namespace platform

namespace tolvane {

// The achievements: definitions read once from the packaged "XML/conquistas", reported to the game
// services after every match, and star achievements of the account brought back into the player
// record after sign-in. Keeps no list of what was already reported: the platform does.
class ConquistasManager {
  public:
    static constexpr std::size_t kTotalDeConquistas = 21;
    static constexpr std::string_view kRecurso = "XML/conquistas";
    // Settings key that overrides one definition's game-services code: this prefix followed by the
    // definition's `codigo` ("play_games.achievement.C01"); the code in the resource is the default.
    static constexpr std::string_view kPrefixoDaChave = "play_games.achievement.";

    // The single instance, created (and the resource read) on first use.
    static ConquistasManager& GetInstance();

    // Reads the definitions from `resources`; either may be null (no definitions, no overrides).
    ConquistasManager(const platform::Resources* resources, const platform::GameConfig* config);

    // Exactly 21 slots in resource order when the resource was read, empty slots included; absent
    // when it could not be.
    std::optional<std::vector<std::optional<Conquista>>> listaConquistas;
    bool pronto = false;  // the whole resource has been read

    // At the end of every match: reports every definition of the level that this match earned.
    void VerificarDesempenho(const std::string& nivel, bool deNoite, int pontos, int estrelasConquistadas);
    void DesbloquearConquista(const Conquista& conquista);
    // After sign-in, once per achievement the account holds: raises the level's stars.
    void SincronizarConquistas(const std::string& idSocial);

  private:
    static std::unique_ptr<ConquistasManager> instance;
    static const bool resetRegistered;

    void Carregar(const platform::Resources* resources, const platform::GameConfig* config);

    std::function<void(bool)> aoReportar_;  // made on first report, shared by all
};

}  // namespace tolvane
