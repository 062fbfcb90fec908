#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Engine;
}

namespace tolvane {

// Where the game network proves scores by replaying matches, each match that may be reported is
// played from the seed of a ticket asked for just before its level loads (the menu's confirmation,
// play-again's wipe). The ticket that comes back in time prepares the level's match with its seed
// and a recorder; one that comes after the level was built is dropped, and that match is played
// without one, counted here and never posted.
class BilheteDePartida {
  public:
    // Asks for the next match of `nivel`'s ticket; nothing when the network proves no scores or the
    // player is not signed in.
    static void Pedir(platform::Engine& engine, const std::string& nivel);

  private:
    static std::uint64_t pedidos;  // asked for so far this run; only the last one counts
    static const bool resetRegistered;
};

}  // namespace tolvane
