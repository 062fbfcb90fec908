#include "menu/main_menu_manager.hpp"

#include <algorithm>
#include <string>

#include "base/game_info.hpp"
#include "base/texts/textos.hpp"
#include "base/ui_audio_helper.hpp"
#include "menu/menu_widgets.hpp"
#include "platform/services/url_escape.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "presentation/display/sombras_helper.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "presentation/textos_ui_avaliar.hpp"
#include "social/social_helper.hpp"

namespace tolvane {

using namespace menu_ui;

// --- Rating questionnaire

bool MainMenuManager::AvaliouJogoIgualA(int valor) const {
    const auto& prefs = engine().GetServices().prefs;
    return prefs && prefs->HasKey(ChavesDePreferencia::AvaliouJogo) &&
           prefs->GetInt(ChavesDePreferencia::AvaliouJogo) == valor;
}

void MainMenuManager::GravarPreferencia(std::string_view chave, int valor) const {
    if (const auto& prefs = engine().GetServices().prefs) prefs->SetInt(chave, valor);
}

void MainMenuManager::GostouDoJogo() {
    if (textosUIAvaliar != nullptr) {
        textosUIAvaliar->ConcluirPrimeiraQuestao(true);
        textosUIAvaliar->MostrarPerguntaParaAvaliar();
        if (textosUIAvaliar->lbAvaliarPanel != nullptr)
            textosUIAvaliar->lbAvaliarPanel->text = Textos::GetInstance().msg11;
    }
    UIAudioHelper::ClickBotao();
}

void MainMenuManager::NaoGostouDoJogo() {
    GravarPreferencia(ChavesDePreferencia::AvaliouJogo, 1);
    if (hud != nullptr) hud->OcultarBotaoAvaliarJogo();
    if (textosUIAvaliar != nullptr) {
        textosUIAvaliar->ConcluirPrimeiraQuestao(false);
        textosUIAvaliar->MostrarRecadoFeedback();
        if (textosUIAvaliar->lbAvaliarPanel != nullptr)
            textosUIAvaliar->lbAvaliarPanel->text = Textos::GetInstance().msg12;
    }
    temAvaliar = false;
    UIAudioHelper::ClickBotao();
}

void MainMenuManager::AvaliarAgora() {
    AvaliarJogo();
}

void MainMenuManager::AvaliarJogo() {
    AbrirLink(LinkAvaliarJogo(GameInfo::GetPlataformaAndroid(), Configuracao(engine())));
    UIAudioHelper::ClickBotao();
    if (hud != nullptr) hud->OcultarBotaoAvaliarJogo();
    GravarPreferencia(ChavesDePreferencia::AvaliouJogo, 1);

    if (GameInfo::UsandoGamepad() && hud != nullptr) {
        if (Visivel(hud->desbloquear) && hud->desbloquear->interactable) {
            SelecionarNaUI(&hud->desbloquear->gameObject());
        } else if (hud->selecionarNivel != nullptr) {
            SelecionarNaUI(&hud->selecionarNivel->gameObject());
        }
    }

    if (!temAvaliar) return;
    const bool noCartao = NoCartaoDeAvaliacao();
    temAvaliar = false;
    if (!noCartao) {
        if (hud != nullptr) hud->AtualizarUI(indiceSelecao, selecaoMax - 1, false);
        return;
    }
    indiceSelecao = std::max(indiceSelecao - 1, 0);
    TrocarSelecao(0);
}

void MainMenuManager::NaoAvaliarAgora() {
    GravarPreferencia(ChavesDePreferencia::AvaliouJogo, 0);
    temAvaliar = false;
    indiceSelecao = std::max(indiceSelecao - 1, 0);
    TrocarSelecao(0);
}

void MainMenuManager::DispensarQuestionarioDeAvaliacao() {
    temAvaliar = false;
    indiceSelecao = std::max(indiceSelecao - 1, 0);
    TrocarSelecao(0);
}

// --- Social sign-in

void MainMenuManager::InscreverAguardouSocial() {
    if (hud == nullptr) return;
    // One subscription at a time: a second sign-in while the first is watched refreshes once.
    StopListening(aguardouSocial_);
    aguardouSocial_ = Listen(hud->AguardouSocial, [this] { AguardouSocial(); });
}

void MainMenuManager::DesinscreverAguardouSocial() {
    StopListening(aguardouSocial_);
    aguardouSocial_ = {};
}

void MainMenuManager::LogarSocial() {
    GravarPreferencia(ChavesDePreferencia::Social, 1);
    if (hud != nullptr) hud->MostrarPanelConectandoSocial();
    UIAudioHelper::ClickBotao();
    SocialHelper::Logar();
    AbrirTela(TelaMenu::PRINCIPAL);
    InscreverAguardouSocial();
}

void MainMenuManager::FecharMsgSocial() {
    GravarPreferencia(ChavesDePreferencia::Social, 0);
    UIAudioHelper::ClickBotao();
    AbrirTela(TelaMenu::PRINCIPAL);
}

void MainMenuManager::AguardouSocial() {
    DesinscreverAguardouSocial();
    AtualizarCustoDeNovoNivel();
    TrocarSelecao(0);
}

// --- Links

std::string MainMenuManager::LinkAvaliarJogo(PlataformaAndroid plataforma,
                                             const platform::GameConfig& config) {
    // Settings go into the link escaped, so a value cannot change what the link asks for.
    const std::string pacote = platform::EscapeUrl(config.Get(kChavePacote, kPacotePadrao));
    switch (plataforma) {
        case PlataformaAndroid::GOOGLE_PLAY:
            return "market://details?id=" + pacote;
        case PlataformaAndroid::AMAZON:
            return "amzn://apps/android?p=" + pacote;
        case PlataformaAndroid::SAMSUNG:
            return "samsungapps://ProductDetail/" + pacote;
    }
    return {};
}

std::string MainMenuManager::LinkMaisJogos(PlataformaAndroid plataforma, const platform::GameConfig& config) {
    switch (plataforma) {
        case PlataformaAndroid::GOOGLE_PLAY:
            return "market://search?q=pub:" + platform::EscapeUrl(config.Get(kChaveEditora, kEditoraPadrao));
        case PlataformaAndroid::AMAZON:
            return "amzn://apps/android?p=" + platform::EscapeUrl(config.Get(kChavePacote, kPacotePadrao)) +
                   "&showAll=1";
        case PlataformaAndroid::SAMSUNG:
            return "samsungapps://SellerDetail/" +
                   platform::EscapeUrl(config.Get(kChaveVendedor, kVendedorPadrao));
    }
    return {};
}

void MainMenuManager::AbrirLink(const std::string& link) const {
    if (link.empty()) return;
    if (const auto& device = engine().GetServices().device) device->OpenUrl(link);
}

void MainMenuManager::VerMaisJogos() {
    UIAudioHelper::ClickBotao();
    AbrirLink(LinkMaisJogos(GameInfo::GetPlataformaAndroid(), Configuracao(engine())));
}

void MainMenuManager::SeguirNoTwitter() {
    UIAudioHelper::ClickBotao();
    AbrirLink(Configuracao(engine()).Get(kChaveTwitter, kTwitterPadrao));
}

}  // namespace tolvane
