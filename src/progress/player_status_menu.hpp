#pragma once

#include <string>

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
    // The menu scene's HUD.
    HUDHelper* GetHUDHelper() override;
};

}  // namespace tolvane
