#include "presentation/hud_helper_menu.hpp"

#include <string>

#include "base/game_info.hpp"
#include "base/texts/textos.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/math/math.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "presentation/display/sombras_helper.hpp"
#include "presentation/optional_widgets.hpp"
#include "progress/player_status_menu.hpp"
#include "social/social_helper.hpp"

namespace tolvane {

using namespace widgets;
namespace {

// The bonus yellow: 255, 235, 4 in 8-bit channels.
constexpr platform::Color kAmareloBonus{1.0f, 0.92156863f, 0.015686275f, 1.0f};
// The gift button swings between -25 and +25 degrees, one full swing per second.
constexpr float kAmplitudeBalanco = 50.0f;
constexpr float kVelocidadeBalanco = 100.0f;

void Pressionavel(platform::Selectable* widget, bool pressable) {
    if (widget != nullptr) widget->interactable = pressable;
}

void Marcar(platform::Toggle* box, bool on) {
    if (box != nullptr) box->SetIsOn(on);
}

bool Mostrado(const platform::Component* widget) {
    return widget != nullptr && widget->gameObject().ActiveSelf();
}

}  // namespace

platform::WeakRef<HUDHelperMenu> HUDHelperMenu::instance;
const bool HUDHelperMenu::resetRegistered = platform::ApplicationRun::OnNewRun([] { instance.Reset(); });

HUDHelperMenu* HUDHelperMenu::GetInstance() {
    // A HUD built under a hidden screen has not been created yet, but the coins must still reach it.
    if (!instance) {
        if (const platform::Engine* engine = platform::Engine::Current())
            instance.Reset(engine->FindObjectOfType<HUDHelperMenu>(/*includeInactive=*/true));
    }
    return instance.Get();
}

void HUDHelperMenu::OnCreate() {
    instance.Reset(this);
}

void HUDHelperMenu::OnEnable() {
    ListenWhileEnabled(PlayerStatusMenu::MoedasAlteradas,
                       [this](int moedasAgora) { AtualizarMoedas(std::to_string(moedasAgora)); });
    ListenWhileEnabled(PlayerStatusMenu::MoedasRecebidas, [this](int moedasAntes, int recebidas) {
        AnimarAdicaoDeMoedas(moedasAntes, recebidas);
    });
    // A HUD shown again (or created late under a screen that was hidden) missed the changes made
    // meanwhile.
    if (const auto* status = dynamic_cast<const PlayerStatusMenu*>(PlayerStatus::GetInstance()))
        AtualizarMoedas(std::to_string(status->GetMoedas()));
}

void HUDHelperMenu::Start() {
    HUDHelper::Start();
    if (GameInfo::UsandoGamepad()) {
        Mostrar(btEsquerda, false);
        Mostrar(btDireita, false);
    }
    Mostrar(btMaisJogos, false);
}

void HUDHelperMenu::OcultarBotaoAvaliarJogo() {
    Mostrar(btAvaliarJogo, false);
}

void HUDHelperMenu::MostrarBotaoAvaliarJogo() {
    Mostrar(btAvaliarJogo, true);
}

void HUDHelperMenu::AtivarLayoutSelecao() {
    Mostrar(grupoSelecao, true);
    Escrever(lbBtMaisJogos, Textos::GetInstance().maisJogos);
}

void HUDHelperMenu::DesativarLayoutSelecao() {
    Mostrar(grupoSelecao, false);
}

void HUDHelperMenu::FecharFade() {
    StartSequence(FechamentoFade());
}

void HUDHelperMenu::AtualizarEstrelas(int _estrelas) {
    for (std::size_t i = 0; i < estrelasIcos.size(); ++i) {
        platform::Image* icone = estrelasIcos[i];
        if (icone == nullptr) continue;
        icone->gameObject().SetActive(_estrelas >= 0);
        icone->picture = static_cast<int>(i) < _estrelas ? estrelaSprt : estrelaVaziaSprt;
    }
}

void HUDHelperMenu::AtualizarUI(int i, int max, bool temAvaliar) {
    Pressionavel(btEsquerda, i != 0);
    Pressionavel(btDireita, i != max);
    // On the rating card no level is selected: the background stays as it was.
    if ((i < max || !temAvaliar) && fundo != nullptr && imagemFundo) {
        fundo->material().mainTexture = imagemFundo();
    }
}

void HUDHelperMenu::AbrirMenuOpcoes() {
    Mostrar(menuOpcoes, true);
}

void HUDHelperMenu::FecharMenuOpcoes() {
    Mostrar(menuOpcoes, false);
}

void HUDHelperMenu::AtualizarUIdeOpcoes(bool som, bool vibrar, bool modoEconomico,
                                        platform::SystemLanguage /*idioma: the chooser shows it*/) {
    Marcar(checkboxSom, som);
    Marcar(checkboxVibrar, vibrar);
    Marcar(checkboxModoEconomico, modoEconomico);
    Marcar(checkboxSombras, SombrasHelper::GetSombrasOn());
}

void HUDHelperMenu::MostrarBotaoPresente() {
    if (botaoPresente == nullptr) return;
    botaoPresente->gameObject().SetActive(true);
    botaoPresente->interactable = true;
    // Shown twice in a row: one swing, not two fighting over the rotation.
    StopSequence(balanco_);
    balanco_ = StartSequence(BalancarPresente());
}

void HUDHelperMenu::OcultarBotaoPresente() {
    if (botaoPresente == nullptr) return;
    botaoPresente->interactable = false;
    botaoPresente->gameObject().SetActive(false);
}

platform::Sequence HUDHelperMenu::BalancarPresente() {
    float angulo = 1.0f;
    while (Mostrado(botaoPresente)) {
        botaoPresente->transform().SetLocalEulerAngles(platform::Vec3{0.0f, 0.0f, angulo});
        const auto tempo = static_cast<float>(engine().GetTime().GameTime());
        angulo = platform::PingPong(tempo * kVelocidadeBalanco, kAmplitudeBalanco) - kAmplitudeBalanco / 2.0f;
        co_await platform::WaitForEndOfFrame{};
    }
}

void HUDHelperMenu::AbrirJanelaDePresente(int quantidade, bool temAnuncios) {
    const Textos& textos = Textos::GetInstance();
    Escrever(cabecalhoPresente, textos.msg08);
    Escrever(msgDobrarPresente, textos.msg04);
    Escrever(lbBotaoFecharPresente, textos.obrigado);
    Escrever(quantidadePresente, std::to_string(quantidade));
    Mostrar(janelaPresente, true);
    Mostrar(botaoDobrarPresente, temAnuncios);
    Mostrar(msgDobrarPresente, temAnuncios);
}

void HUDHelperMenu::DobrouPresente(int qtd) {
    Mostrar(botaoDobrarPresente, false);
    Mostrar(msgDobrarPresente, false);
    if (msgBonus == nullptr) return;
    msgBonus->text = Textos::GetInstance().bonus + " +" + std::to_string(qtd);
    msgBonus->color = kAmareloBonus;
    Mostrar(msgBonus, true);
}

void HUDHelperMenu::FecharJanelaDePresente() {
    Mostrar(janelaPresente, false);
}

void HUDHelperMenu::AtivarPopupSocial() {
    Escrever(lbTituloPlatSocial, kTituloPlatSocial);
    Escrever(msgSocial, Textos::GetInstance().msgSocial);
    Mostrar(msgSocialPanel, true);
}

void HUDHelperMenu::DesativarPopupSocial() {
    Mostrar(msgSocialPanel, false);
}

void HUDHelperMenu::MostrarPanelConectandoSocial() {
    Escrever(msgConectandoSocial, Textos::GetInstance().conectandoSocial);
    Mostrar(conectandoSocialPanel, true);
    // Asked again while a watch runs: one watch, so the event is raised once.
    StopSequence(aguardo_);
    aguardo_ = StartSequence(AguardarLogin());
}

bool HUDHelperMenu::Autenticado() const {
    const auto& games = engine().GetServices().gameServices;
    return games != nullptr && games->IsAuthenticated();
}

platform::Sequence HUDHelperMenu::AguardarLogin() {
    int tentativas = 0;
    bool falhou = false;
    while (!Autenticado()) {
        if (tentativas >= kTentativasLogin) {
            falhou = true;
            break;
        }
        co_await platform::WaitForSeconds{1.0f};
        ++tentativas;
    }

    const Textos& textos = Textos::GetInstance();
    Escrever(msgConectandoSocial, falhou ? textos.falhouConexao : textos.conectado);
    co_await platform::WaitForSeconds{1.0f};
    if (falhou) {
        Mostrar(conectandoSocialPanel, false);
        co_return;
    }

    Escrever(msgConectandoSocial, Textos::GetInstance().sincronizando);
    tentativas = 0;
    while (SocialHelper::Sincronizando() && tentativas < kTentativasSincronizacao) {
        co_await platform::WaitForSeconds{1.0f};
        ++tentativas;
    }
    Mostrar(conectandoSocialPanel, false);
    AguardouSocial.Raise();
}

void HUDHelperMenu::AbrirTelaSobre() {
    telaSobreAberta = true;
    Mostrar(btSobre, false);
    Mostrar(telaSobre, true);
}

void HUDHelperMenu::FecharTelaSobre() {
    Mostrar(telaSobre, false);
    Mostrar(btSobre, true);
    telaSobreAberta = false;
}

}  // namespace tolvane
