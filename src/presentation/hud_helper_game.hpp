#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/match_types.hpp"
#include "platform/core/event.hpp"
#include "platform/core/weak_ref.hpp"
#include "presentation/hud_helper.hpp"

namespace platform {
class Button;
class Canvas;
class GameObject;
}  // namespace platform

namespace tolvane {

class GameManager;
class PlayerControls;
class Textos;

// The match's heads-up display: score and best lines, the reaction bar and its frozen look, the
// on-screen gate and pause buttons, the pause panel with its two switches, the instruction hands,
// the revive panel and the final screen. It holds no rules; the match and the player state tell it
// what to show.
class HUDHelperGame : public HUDHelper {
  public:
    platform::Text* acertos = nullptr;
    platform::Text* recorde = nullptr;
    // Each bar sits in a parent of its own; the bar's grandparent holds the whole time display.
    platform::Image* barraDeTempo = nullptr;
    platform::Image* barraDeTempoCongelada = nullptr;
    platform::Button* jogarDeNovo = nullptr;
    platform::Button* menu = nullptr;
    platform::GameObject* grupoGameOver = nullptr;
    // The gate controls destroy it when they go, so it is watched.
    platform::WeakRef<platform::GameObject> grupoControles;
    platform::GameObject* grupoJogoEmPausa = nullptr;
    platform::GameObject* grupoReviver = nullptr;
    // Inside grupoControles: they go when the gate controls destroy it, so read them only while
    // that group is present.
    platform::Button* btEsquerda = nullptr;
    platform::Button* btDireita = nullptr;
    platform::Button* btPause = nullptr;
    platform::Image* lbPause = nullptr;
    platform::Image* lbRetomar = nullptr;
    platform::Canvas* canvas = nullptr;
    platform::Button* menuDoEmPausa = nullptr;
    platform::Button* toggleVibrate = nullptr;
    platform::Image* lbVibrateOn = nullptr;
    platform::Image* lbVibrateOff = nullptr;
    platform::Button* toggleAudio = nullptr;
    platform::Image* lbAudioOn = nullptr;
    platform::Image* lbAudioOff = nullptr;
    platform::GameObject* painelHUD = nullptr;
    std::vector<platform::Image*> estrelasIco;
    platform::Text* textoResultados = nullptr;
    platform::Text* textoSemBonus = nullptr;
    // Destroyed for good when the instructions end.
    platform::WeakRef<platform::Image> maoEsquerda;
    platform::WeakRef<platform::Image> maoDireita;
    platform::Text* textoPausa = nullptr;
    platform::Button* btPlacares = nullptr;
    platform::Image* lbPlacares = nullptr;
    std::string lbPlacaresGoogle;  // picture
    platform::Button* btConquistas = nullptr;
    // The share button: bound to the match's Tweetar by the HUD's template.
    platform::Button* btCompartilhar = nullptr;
    platform::Image* lbConquistas = nullptr;
    std::string lbConquistasGoogle;  // picture
    platform::Image* barraTmpReviver = nullptr;
    platform::Button* btReviver = nullptr;
    platform::Text* lbContagemReviver = nullptr;
    platform::Text* lbContinue = nullptr;
    platform::Button* btAssistirVideo = nullptr;
    platform::Text* pontosFinal = nullptr;
    platform::Text* recordeFinal = nullptr;
    platform::Text* moedasFinal = nullptr;
    platform::Text* lbDobrarMoedas = nullptr;
    platform::Text* moedasBonus = nullptr;
    std::string lbSeta;  // picture: the arrow shown instead of the hands with a gamepad
    std::int32_t minMoedasColetadasParaDobrar = 10;
    Textos* textos = nullptr;
    bool somOn = true;
    bool vibrateOn = true;

    // The match's HUD; null when none is present.
    static HUDHelperGame* GetInstance();

    void AtualizarTempoDeReacao(float vl);
    void PartidaIniciada();
    void CongelarBarraDeTempo();
    void DescongelarBarraDeTempo();
    void RemoverInstrucoes();
    void AtualizarAcertos(const std::string& texto);
    void AtualizarRecorde(const std::string& texto);
    void TemNovoRecorde();
    void AtualizarHUDemPausa(bool emPausa);
    void AtualizaOpcoesUI();
    void PreencheTelaFinal(int pts, int mc, int estrelas, MotivoGameOver causaGameOver);
    void AtivarTelaFinal();
    platform::Sequence MostrarEstrelas(int qtd);
    // Selects `botao` once this frame's input has been read, so that it does not move it.
    platform::Sequence SelecionarNoFimDoQuadro(platform::Button* botao);

    platform::Button* GetBotaoJogarDeNovo() const { return jogarDeNovo; }
    platform::Button* GetBotaoMenu() const { return menu; }
    platform::Button* GetBotaoAssistirVideo() const { return btAssistirVideo; }

    // The revive panel and the coin-doubling offer: nothing in the match opens them, but the
    // scene's controls may.
    void MostrarPainelReviver();
    void AtualizarTempoDeReviver(float vl);
    void Reviveu();
    void CancelouReviver();
    void OcultarPainelReviver();
    void OcultarDobrarMoedas();
    void DobrouMoedas();
    void AtivarCanvas();
    void DesativarCanvas();
    void DesativaHUD();
    void FadeOut();

    // Handlers of the final screen's social buttons.
    void VerPlacaresSocial();
    void VerConquistasSocial();

    // The hand that points at the button answering the front entry, at this scale; the other
    // one is hidden.
    void MostrarInstrucao(bool maoDaDireita, float escala);

  protected:
    void OnCreate() override;
    // Listens to the match, its gate controls and the player state while enabled.
    void OnEnable() override;
    void Start() override;

  private:
    // The table taken at creation; the one in force if asked before that.
    const Textos& Tabela() const;

    void AoPrepararPartida(GameManager& gm);
    void AoAlternarPausa(GameManager& gm, bool emPausa);
    void AoIniciarControles(PlayerControls& controles);
    void AoRemoverControles();

    // The pause panel's switches, bound to the match while a pause lasts.
    platform::Subscription toggleVibrateClick_;
    platform::Subscription toggleAudioClick_;
    // The gate controls' listeners on the on-screen buttons, removed when the controls go.
    platform::WeakRef<platform::Button> btEsquerdaLigado_;
    platform::WeakRef<platform::Button> btDireitaLigado_;
    platform::WeakRef<platform::Button> btPauseLigado_;
    platform::Subscription esquerdaClick_;
    platform::Subscription direitaClick_;
    platform::Subscription pauseClick_;

    platform::Subscription placaresClick_;
    platform::Subscription conquistasClick_;

    static platform::WeakRef<HUDHelperGame> instance;
    static const bool resetRegistered;
};

}  // namespace tolvane
