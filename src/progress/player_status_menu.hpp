#pragma once

#include <string>

#include "platform/core/class_event.hpp"
#include "progress/player_status.hpp"

namespace tolvane {

// The player state of the menu: shows the coins on the menu's HUD and sets the frame rate for the
// battery-saving option.
class PlayerStatusMenu : public PlayerStatus {
  public:
    // Not saved; the menu saves right after.
    void DesbloquearNivel(const std::string& nomeDoNivel);

    // 30 frames per second when on, 60 when off.
    void SetupModoEconomico(bool vl) override;
    void AlterouInventario() override;

    // Raised at once on every change (the coins); the menu's HUD listens while it is enabled.
    static platform::ClassEvent<int> MoedasAlteradas;
    // Coins added with animation: the amount before and the amount added.
    static platform::ClassEvent<int, int> MoedasRecebidas;

  protected:
    void AvisarMoedasRecebidas(int moedasAntes, int recebidas) override;
};

}  // namespace tolvane
