#include "progress/player_status_menu.hpp"

#include "platform/core/engine.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "progress/player_info.hpp"

namespace tolvane {

void PlayerStatusMenu::DesbloquearNivel(const std::string& nomeDoNivel) {
    Registro().DesbloquearNivel(nomeDoNivel);
}

void PlayerStatusMenu::SetupModoEconomico(bool vl) {
    PlayerStatus::SetupModoEconomico(vl);
    engine().GetTime().SetTargetFrameRate(vl ? 30 : 60);
}

void PlayerStatusMenu::AlterouInventario() {
    if (HUDHelper* hud = GetHUDHelper()) hud->AtualizarMoedas(std::to_string(moedas));
}

HUDHelper* PlayerStatusMenu::GetHUDHelper() {
    // The menu's HUD may sit under a hidden screen (the shop over it) and must still follow the coins.
    return HUDHelperMenu::GetInstance();
}

}  // namespace tolvane
