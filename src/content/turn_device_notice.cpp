#include "content/turn_device_notice.hpp"

#include "base/texts/textos.hpp"
#include "content/menu_style.hpp"
#include "content/ui_layout.hpp"
#include "match/game_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_factory.hpp"

namespace content {
namespace {

// Over everything, adverts and services views included: nothing under it can be used upright.
constexpr int kOrdemGirar = 1200;
constexpr platform::Color kFundoGirar{0.05f, 0.07f, 0.14f, 0.97f};

}  // namespace

bool AvisoGirarAparelho::VistaEmPe(const platform::Screen& screen) {
    return screen.height > screen.width;
}

void AvisoGirarAparelho::Update() {
    if (painel == nullptr || canvas == nullptr) return;
    const bool emPe = VistaEmPe(engine().GetScreen());
    if (emPe != canvas->Enabled()) {
        // The table in force when it shows: a change of language since is spoken too.
        if (emPe && texto != nullptr) texto->text = tolvane::Textos::GetInstance().girarAparelho;
        // The whole canvas, not only its panel: hidden, it is no layer at all over the others.
        canvas->SetEnabled(emPe);
        platform::Log::Write(emPe ? "View upright: asking to turn the device" : "View sideways again");
    }
    // Every frame while upright: a key that resumes the match under the notice pauses it again.
    if (emPe && !tolvane::GameManager::JogoEmPausa()) {
        if (tolvane::GameManager* gm = tolvane::GameManager::GetInstance()) gm->PauseToggle();
    }
}

void WatchOrientation(platform::Engine& engine) {
    engine.Build([&] {
        platform::GameObject& root = ui::OverlayCanvas(engine, "avisoGirar", kOrdemGirar);
        // It takes every press while shown, so nothing under it answers a tap.
        platform::Image& fundo = platform::UiFactory::CreateImage(root, "painelGirar", {}, kFundoGirar);
        fundo.GetComponent<platform::RectTransform>()->FillParent();
        auto& aviso = root.AddComponent<AvisoGirarAparelho>();
        aviso.painel = &fundo.gameObject();
        aviso.canvas = root.GetComponent<platform::Canvas>();
        aviso.canvas->SetEnabled(false);

        // A phone on its side, drawn as a frame with a screen, above the words.
        platform::Image& aparelho =
            ui::Panel(*aviso.painel, "aparelhoGirar", style::kClaro, platform::Vec2{0.5f},
                      platform::Vec2{0.0f, 90.0f}, platform::Vec2{150.0f, 84.0f});
        aparelho.raycastTarget = false;
        platform::Image& tela =
            ui::Panel(aparelho.gameObject(), "telaGirar", style::kAzul, platform::Vec2{0.5f},
                      platform::Vec2{0.0f}, platform::Vec2{124.0f, 66.0f});
        tela.raycastTarget = false;

        aviso.texto = &ui::Label(*aviso.painel, "textoGirar", 34.0f, platform::Vec2{0.5f},
                                 platform::Vec2{0.0f, -60.0f}, platform::Vec2{300.0f, 160.0f}, style::kTexto);
    });
}

}  // namespace content
