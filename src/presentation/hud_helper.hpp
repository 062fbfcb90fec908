#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class CanvasScaler;
class Image;
class Text;
}  // namespace platform

namespace tolvane {

// What both heads-up displays share: the UI scaler (adjusted for very wide screens), the screen
// wipe that opens and closes a scene, and the coin counter with its count-up.
class HUDHelper : public platform::Component {
  public:
    platform::CanvasScaler* canvasScaler = nullptr;
    platform::Text* moedas = nullptr;
    // Covers the screen; only its fill amount and whether it is shown are used.
    platform::Image* fade = nullptr;

    // The scaler of the most recent HUD that started with one, so the shop can copy its weight.
    // Null when none, or once that HUD's scene is gone.
    static platform::CanvasScaler* GetCanvasScaler();

    // The opening wipe; started by the scene-start step.
    platform::Sequence FadeAbertura();
    // The closing wipe: callers start it on this HUD (StartSequence(hud.FechamentoFade())).
    platform::Sequence FechamentoFade();

    void AtualizarMoedas(const std::string& texto);
    // Starts the count-up and returns at once; the coins have already been added.
    void AnimarAdicaoDeMoedas(int moedasAtuais, int moedasRecebidas);
    platform::Sequence AnimarIncrementoDeMoedas(int moedasAtuais, int moedasRecebidas);

  protected:
    // The scene-start step. Subclasses override it and call this first.
    void Start() override;
    // Follows a change of the view's size (a device turned, a window resized): the scaler's weight
    // is judged again against the current shape, not only the one the scene started with.
    void Update() override;

  private:
    // The weight for screens under twice as wide as tall, as the scene set it, and the screen size
    // the weight was last judged for.
    void AjustarEscala();
    float pesoDaCena_ = 0.0f;
    int larguraJulgada_ = -1;
    int alturaJulgada_ = -1;

    platform::SequenceId abertura_ = 0;
};

}  // namespace tolvane
