#include "presentation/hud_helper.hpp"

#include <algorithm>
#include <string>

#include "base/escala_do_hud.hpp"
#include "base/ui_audio_helper.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace tolvane {

platform::CanvasScaler* HUDHelper::GetCanvasScaler() {
    return EscalaDoHUD::Get();
}

void HUDHelper::Start() {
    if (canvasScaler != nullptr) {
        EscalaDoHUD::Registrar(canvasScaler);
        pesoDaCena_ = canvasScaler->matchWidthOrHeight;
        AjustarEscala();
    }
    if (fade != nullptr) {
        fade->SetFillAmount(1.0f);
        abertura_ = StartSequence(FadeAbertura());
    }
}

void HUDHelper::Update() {
    AjustarEscala();
}

void HUDHelper::AjustarEscala() {
    if (canvasScaler == nullptr) return;
    const platform::Screen& screen = engine().GetScreen();
    if (screen.width == larguraJulgada_ && screen.height == alturaJulgada_) return;
    larguraJulgada_ = screen.width;
    alturaJulgada_ = screen.height;
    // Integer quotient on purpose: only screens at least twice as wide as tall change weight.
    // A zero height (a minimised window) has no shape to judge and keeps the scene's weight.
    const bool muitoLarga = screen.height > 0 && screen.width / screen.height >= 2;
    canvasScaler->matchWidthOrHeight = muitoLarga ? 0.5f : pesoDaCena_;
}

platform::Sequence HUDHelper::FadeAbertura() {
    if (fade == nullptr) co_return;
    while (fade->FillAmount() > 0.0f) {
        fade->SetFillAmount(fade->FillAmount() - 2.0f * engine().GetTime().DeltaTime());
        co_await platform::WaitForEndOfFrame{};
    }
    fade->gameObject().SetActive(false);
}

platform::Sequence HUDHelper::FechamentoFade() {
    if (fade == nullptr) co_return;
    // A close that comes while the scene is still opening takes over the wipe.
    StopSequence(abertura_);
    fade->gameObject().SetActive(true);
    while (fade->FillAmount() < 1.0f) {
        fade->SetFillAmount(fade->FillAmount() + 2.0f * engine().GetTime().DeltaTime());
        co_await platform::WaitForEndOfFrame{};
    }
}

void HUDHelper::AtualizarMoedas(const std::string& texto) {
    if (moedas != nullptr) moedas->text = texto;
}

void HUDHelper::AnimarAdicaoDeMoedas(int moedasAtuais, int moedasRecebidas) {
    StartSequence(AnimarIncrementoDeMoedas(moedasAtuais, moedasRecebidas));
}

platform::Sequence HUDHelper::AnimarIncrementoDeMoedas(int moedasAtuais, int moedasRecebidas) {
    const int valorFinal = moedasAtuais + moedasRecebidas;
    // Below ten coins the tenth is 0 and the count would never end: count those one by one.
    const int passo = std::max(moedasRecebidas / 10, 1);
    UIAudioHelper::SequenciaMoedas();

    int mostrado = moedasAtuais;
    int restante = moedasRecebidas;
    while (restante > 0) {
        // Whole steps only: when the tenth does not divide the amount, the last step passes the total
        // (124, 126) and the final write below settles on it (125).
        mostrado += passo;
        restante -= passo;
        if (moedas != nullptr) moedas->text = std::to_string(mostrado);
        co_await platform::WaitForSeconds{0.1f};
    }
    if (moedas != nullptr) moedas->text = std::to_string(valorFinal);
}

}  // namespace tolvane
