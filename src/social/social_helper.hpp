#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/game_services.hpp"

namespace tolvane {

// Signs the player in to the platform's game services and then brings the account's best scores
// and star achievements back into the local player record. The menu polls the two flags to block
// its input and show the waiting panel while this runs.
//
// All state is class-wide; the platform calls the completions back on the single instance, on the
// main thread. Nothing here saves the player record: the record's next save writes the changes.
class SocialHelper {
  public:
    using Conquistas = std::vector<platform::AchievementStatus>;

    // The single instance, created on first use.
    static SocialHelper& GetInstance();

    // True from the start of a sign-in until the platform answers it.
    static bool Conectando() { return conectando; }
    // True from a successful sign-in until the synchronisation has finished.
    static bool Sincronizando() { return sincronizando; }

    // Starts a sign-in. Without game services it ends at once as a failed one.
    static void Logar();
    // Leaves the platform sign-in as it is: switching "Social" off only stops future automatic
    // sign-ins.
    static void Deslogar();
    // Opens the platform's view of the leaderboard with that code.
    static void MostrarPlacarEspecifico(const std::string& codigoPlacar);

    // The sign-in's completion.
    void ProcessAuthentication(bool success);
    // The achievements query's completion; passes the array on to CarregarPlacares.
    void ProcessLoadedAchievements(const Conquistas& achievements);
    // Starts the five score queries at once; the last one to answer calls SincronizaAchievements.
    void CarregarPlacares(const Conquistas& achievements);
    // Last step: the account's completed achievements raise the local stars, then the run ends.
    void SincronizaAchievements(const Conquistas& achievements);

  private:
    static std::unique_ptr<SocialHelper> instance;
    static bool conectando;
    static bool sincronizando;
    static const bool resetRegistered;
};

}  // namespace tolvane
