#include "menu/main_menu_manager.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/game_info.hpp"
#include "base/texts/textos_menu_opcoes.hpp"
#include "base/ui_audio_helper.hpp"
#include "menu/menu_widgets.hpp"
#include "monetization/ads_manager_info.hpp"
#include "platform/ui/toggle.hpp"
#include "presentation/display/sombras_helper.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "progress/player_status_menu.hpp"
#include "social/analytics_helper.hpp"
#include "social/social_helper.hpp"

namespace tolvane {

using namespace menu_ui;

namespace {

constexpr std::string_view kRotuloPortugues = "Português";
constexpr std::string_view kRotuloEspanhol = "Español";
constexpr std::string_view kRotuloIngles = "English";
constexpr const char* kCategoriaOpcoes = "Opções";

}  // namespace

// --- Options and language

void MainMenuManager::AbrirMenuOpcoes() {
    platform::Log::Write("OpenSetting===================");
    if (AdsManagerInfo* bridge = AdsManagerInfo::GetInstance()) bridge->AddInsertScreenAds([] {}, "1");
    if (hud != nullptr) {
        hud->AtualizarUIdeOpcoes(playerStatus->GetSom(), playerStatus->vibrar, playerStatus->modoEconomico,
                                 playerStatus->GetIdioma());
        // Attached only now: setting the boxes above must not run the handlers. Any left from an
        // earlier opening go first, so one flip never runs twice.
        DesligarCheckboxes();
        if (hud->checkboxSom != nullptr)
            somCheck_ = hud->checkboxSom->AddListener([this](bool vl) { CheckboxSom(vl); });
        if (hud->checkboxVibrar != nullptr)
            vibrarCheck_ = hud->checkboxVibrar->AddListener([this](bool vl) { CheckboxVibrar(vl); });
        if (hud->checkboxModoEconomico != nullptr)
            economicoCheck_ =
                hud->checkboxModoEconomico->AddListener([this](bool vl) { CheckboxModoEconomico(vl); });
        if (hud->checkboxSombras != nullptr)
            sombrasCheck_ = hud->checkboxSombras->AddListener([this](bool vl) { CheckboxSombras(vl); });
    }
    SelecionarIdiomaCorreto();
    UIAudioHelper::ClickBotao();
    AbrirTela(TelaMenu::OPCOES);
}

void MainMenuManager::DesligarCheckboxes() {
    if (hud == nullptr) return;
    if (hud->checkboxSom != nullptr) hud->checkboxSom->RemoveListener(somCheck_);
    if (hud->checkboxVibrar != nullptr) hud->checkboxVibrar->RemoveListener(vibrarCheck_);
    if (hud->checkboxModoEconomico != nullptr) hud->checkboxModoEconomico->RemoveListener(economicoCheck_);
    if (hud->checkboxSombras != nullptr) hud->checkboxSombras->RemoveListener(sombrasCheck_);
    somCheck_ = vibrarCheck_ = economicoCheck_ = sombrasCheck_ = {};
}

void MainMenuManager::FecharMenuOpcoes() {
    UIAudioHelper::ClickBotao();
    if (hud != nullptr && hud->GetTelaSobreAberta()) {
        hud->FecharTelaSobre();
        if (GameInfo::UsandoGamepad() && hud->btEsqIdioma != nullptr)
            SelecionarNaUI(&hud->btEsqIdioma->gameObject());
        return;
    }
    playerStatus->SalvarSomenteOpcoes();
    DesligarCheckboxes();
    AbrirTela(TelaMenu::PRINCIPAL);
}

void MainMenuManager::CheckboxSom(bool vl) {
    playerStatus->SetSom(vl);
    engine().GetAudio().SetListenerVolume(vl ? 1.0f : 0.0f);
    if (vl) UIAudioHelper::TocarClipe(checkboxTrueAc);
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Som", vl);
}

void MainMenuManager::CheckboxVibrar(bool vl) {
    playerStatus->vibrar = vl;
    if (vl) {
        if (const auto& device = engine().GetServices().device) device->Vibrate();
        UIAudioHelper::TocarClipe(checkboxTrueAc);
    } else {
        UIAudioHelper::TocarClipe(checkboxFalseAc);
    }
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Vibrar", vl);
}

void MainMenuManager::CheckboxModoEconomico(bool vl) {
    playerStatus->SetupModoEconomico(vl);
    UIAudioHelper::TocarClipe(vl ? checkboxTrueAc : checkboxFalseAc);
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Poupar Bateria", vl);
}

void MainMenuManager::CheckboxSombras(bool vl) {
    UIAudioHelper::TocarClipe(vl ? checkboxTrueAc : checkboxFalseAc);
    if (vl) {
        SombrasHelper::LigarSombras();
    } else {
        SombrasHelper::DesligarSombras();
    }
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Sombras", vl);
}

void MainMenuManager::CheckboxSocial(bool vl) {
    if (vl) {
        UIAudioHelper::TocarClipe(checkboxTrueAc);
        GravarPreferencia(ChavesDePreferencia::Social, 1);
        if (hud != nullptr) hud->MostrarPanelConectandoSocial();
        SocialHelper::Logar();
        InscreverAguardouSocial();
    } else {
        UIAudioHelper::TocarClipe(checkboxFalseAc);
        GravarPreferencia(ChavesDePreferencia::Social, 0);
        SocialHelper::Deslogar();
    }
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Social", vl);
}

platform::SystemLanguage MainMenuManager::IdiomaDoRotulo(std::string_view rotulo) {
    if (rotulo == kRotuloPortugues) return platform::SystemLanguage::Portuguese;
    if (rotulo == kRotuloEspanhol) return platform::SystemLanguage::Spanish;
    return platform::SystemLanguage::English;
}

void MainMenuManager::SelecionarIdiomaCorreto() {
    std::string_view rotulo = kRotuloIngles;
    indiceIdioma = 0;
    const platform::SystemLanguage idioma = playerStatus->GetIdioma();
    if (idioma == platform::SystemLanguage::Portuguese || idioma == platform::SystemLanguage::Spanish) {
        rotulo = idioma == platform::SystemLanguage::Portuguese ? kRotuloPortugues : kRotuloEspanhol;
        const auto encontrado = std::find(idiomasDisponiveis.begin(), idiomasDisponiveis.end(), rotulo);
        // A scene without that label keeps the chooser on its first entry.
        if (encontrado != idiomasDisponiveis.end())
            indiceIdioma = static_cast<int>(encontrado - idiomasDisponiveis.begin());
    }
    if (textosMenuOpcoes != nullptr) textosMenuOpcoes->AlterouIdioma(std::string(rotulo));
}

void MainMenuManager::AlternarIdioma(int sentido) {
    if (idiomasDisponiveis.empty()) return;
    const int ultimo = static_cast<int>(idiomasDisponiveis.size()) - 1;
    indiceIdioma += sentido;
    if (indiceIdioma < 0) indiceIdioma = ultimo;
    if (indiceIdioma > ultimo) indiceIdioma = 0;
    TocarAlterarTema();
    const std::string& rotulo = idiomasDisponiveis[static_cast<std::size_t>(indiceIdioma)];
    playerStatus->SetIdioma(IdiomaDoRotulo(rotulo));
    if (textosMenuOpcoes != nullptr) textosMenuOpcoes->AlterouIdioma(rotulo);
}

void MainMenuManager::AbrirTelaSobre() {
    UIAudioHelper::ClickBotao();
    if (hud != nullptr) hud->AbrirTelaSobre();
    SelecionarNaUI(nullptr);
}

}  // namespace tolvane
