#include "progress/player_status_menu.hpp"

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "progress/player_info.hpp"

namespace tolvane {

platform::ClassEvent<int> PlayerStatusMenu::MoedasAlteradas;
platform::ClassEvent<int, int> PlayerStatusMenu::MoedasRecebidas;

void PlayerStatusMenu::DesbloquearNivel(const std::string& nomeDoNivel) {
    Registro().DesbloquearNivel(nomeDoNivel);
}

void PlayerStatusMenu::SetupModoEconomico(bool vl) {
    PlayerStatus::SetupModoEconomico(vl);
    engine().GetTime().SetTargetFrameRate(vl ? 30 : 60);
}

void PlayerStatusMenu::AlterouInventario() {
    MoedasAlteradas.Raise(moedas);
}

void PlayerStatusMenu::AvisarMoedasRecebidas(int moedasAntes, int recebidas) {
    MoedasRecebidas.Raise(moedasAntes, recebidas);
}

}  // namespace tolvane
