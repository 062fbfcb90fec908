#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/services/device.hpp"
#include "presentation/hud_helper.hpp"

namespace platform {
class Button;
class GameObject;
class Renderer;
class Texture;
class Toggle;
}  // namespace platform

namespace tolvane {

// The menu scene's heads-up display: the carousel's buttons, stars and arrows, the options panel,
// the gift button and window, the social panels, the About screen and the background. It holds no
// rules; the menu controller tells it what to show.
class HUDHelperMenu : public HUDHelper {
  public:
    // A listener of the connecting panel's end after a successful sign-in.
    using AoAguardarSocial = std::function<void()>;
    // What the background shows for the selected level; the menu controller sets it.
    using FonteImagemFundo = std::function<std::shared_ptr<platform::Texture>()>;

    platform::Event<> AguardouSocial;
    platform::Button* selecionarNivel = nullptr;
    platform::Button* desbloquear = nullptr;
    platform::Text* textoBtDesbloquear = nullptr;
    platform::Text* recordeNivel = nullptr;
    platform::GameObject* grupoSelecao = nullptr;
    std::vector<platform::Image*> estrelasIcos;
    std::string estrelaSprt;       // picture
    std::string estrelaVaziaSprt;  // picture
    platform::Button* btEsquerda = nullptr;
    platform::Button* btDireita = nullptr;
    platform::GameObject* menuOpcoes = nullptr;
    platform::Toggle* checkboxSom = nullptr;
    platform::Toggle* checkboxVibrar = nullptr;
    platform::Toggle* checkboxModoEconomico = nullptr;
    platform::Button* botaoPresente = nullptr;
    // Opens the options.
    platform::Button* btOpcoes = nullptr;
    platform::GameObject* janelaPresente = nullptr;
    platform::Text* quantidadePresente = nullptr;
    platform::Button* botaoDobrarPresente = nullptr;
    platform::Text* cabecalhoPresente = nullptr;
    platform::Text* msgDobrarPresente = nullptr;
    platform::Text* lbBotaoFecharPresente = nullptr;
    platform::Text* msgBonus = nullptr;
    // The background surface; its material's main texture follows the selected level.
    platform::Renderer* fundo = nullptr;
    platform::Button* btAvaliarJogo = nullptr;
    platform::GameObject* msgSocialPanel = nullptr;
    platform::Text* lbTituloPlatSocial = nullptr;
    platform::Text* msgSocial = nullptr;
    platform::GameObject* conectandoSocialPanel = nullptr;
    platform::Text* msgConectandoSocial = nullptr;
    platform::Toggle* checkboxSombras = nullptr;
    platform::Button* btSobre = nullptr;
    platform::GameObject* telaSobre = nullptr;
    platform::Button* btMaisJogos = nullptr;
    platform::Button* btEsqIdioma = nullptr;
    platform::Button* btFecharPresente = nullptr;
    platform::Text* lbBtMaisJogos = nullptr;
    platform::Text* lbNomeMapa = nullptr;
    platform::GameObject* avaliarPanel = nullptr;
    // Asked by AtualizarUI; without it the background keeps its picture.
    FonteImagemFundo imagemFundo;

    static constexpr const char* kTituloPlatSocial = "Google Games";
    // Seconds-long tries of the sign-in watch before it gives up, and of the wait for the sync.
    static constexpr int kTentativasLogin = 20;
    static constexpr int kTentativasSincronizacao = 15;

    // The menu's HUD; null when none is present.
    static HUDHelperMenu* GetInstance();

    void OcultarBotaoAvaliarJogo();
    void MostrarBotaoAvaliarJogo();
    void AtivarLayoutSelecao();
    void DesativarLayoutSelecao();
    void FecharFade();
    // -1 hides the row; otherwise the first _estrelas icons are full and the rest empty.
    void AtualizarEstrelas(int _estrelas);
    // i: the selected slot; max: the last slot; temAvaliar: the last slot is the rating card.
    void AtualizarUI(int i, int max, bool temAvaliar);
    void AbrirMenuOpcoes();
    void FecharMenuOpcoes();
    void AtualizarUIdeOpcoes(bool som, bool vibrar, bool modoEconomico, platform::SystemLanguage idioma);
    void MostrarBotaoPresente();
    void OcultarBotaoPresente();
    void AbrirJanelaDePresente(int quantidade, bool temAnuncios);
    void DobrouPresente(int qtd);
    void FecharJanelaDePresente();
    void AtivarPopupSocial();
    void DesativarPopupSocial();
    // Shows the connecting panel and watches the sign-in until it succeeds or gives up.
    void MostrarPanelConectandoSocial();
    void AbrirTelaSobre();
    void FecharTelaSobre();
    bool GetTelaSobreAberta() const { return telaSobreAberta; }

  protected:
    void OnCreate() override;
    // Follows the player state's coins while enabled; shows the current amount when enabled.
    void OnEnable() override;
    void Start() override;

  private:
    platform::Sequence BalancarPresente();
    platform::Sequence AguardarLogin();
    bool Autenticado() const;

    bool telaSobreAberta = false;
    platform::SequenceId balanco_ = 0;
    platform::SequenceId aguardo_ = 0;

    static platform::WeakRef<HUDHelperMenu> instance;
    static const bool resetRegistered;
};

}  // namespace tolvane
