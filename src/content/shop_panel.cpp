#include "content/shop_panel.hpp"

#include <string>

#include "base/texts/textos.hpp"
#include "content/menu_style.hpp"
#include "content/table_text.hpp"
#include "content/ui_layout.hpp"
#include "monetization/expositor_loja.hpp"
#include "monetization/loja_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/image.hpp"

namespace content {
namespace {

using platform::Button;
using platform::Color;
using platform::GameObject;
using platform::Text;
using platform::Vec2;
using tolvane::LojaManager;
using namespace ui;
namespace st = style;

constexpr Vec2 kMeio{0.5f};

// The six coin packs, three by two; the first pack's buy button is where a gamepad starts.
void BuildPacks(GameObject& painel, LojaManager& loja) {
    GameObject& grupo = GroupAt(painel, "grupoExpositores", kMeio, Vec2{0.0f, -10.0f}, Vec2{840.0f, 400.0f});
    loja.grupoExpositores = &grupo;
    for (int i = 0; i < LojaManager::kIndiceRemoverAds; ++i) {
        const float x = (static_cast<float>(i % 3) - 1.0f) * 280.0f;
        const float y = i < 3 ? 100.0f : -100.0f;
        GameObject& slot = Panel(grupo, "expositor" + std::to_string(i), Color{1.0f, 1.0f, 1.0f, 0.1f}, kMeio,
                                 Vec2{x, y}, Vec2{260.0f, 180.0f})
                               .gameObject();
        auto& expositor = slot.AddComponent<tolvane::ExpositorLoja>();
        expositor.tipo = tolvane::TipoItemInventario::MOEDAS;
        Icon(slot, "icone", "menu/moeda", st::kOuro, Vec2{50.0f}, Vec2{-90.0f, 50.0f});
        expositor.textoNomeProduto =
            &Label(slot, "textoNomeProduto", 26.0f, kMeio, Vec2{20.0f, 50.0f}, Vec2{180.0f, 44.0f});
        expositor.textoPrecoProduto =
            &Label(slot, "textoPrecoProduto", 24.0f, kMeio, Vec2{0.0f, 0.0f}, Vec2{220.0f, 40.0f});
        Button& comprar = ColouredButton(slot, i == 0 ? "btInicial" : "btComprar" + std::to_string(i),
                                         st::kVerde, kMeio, Vec2{0.0f, -55.0f}, Vec2{200.0f, 56.0f});
        Icon(comprar.gameObject(), "icone", "menu/loja", st::kEscuro, Vec2{40.0f});
        comprar.AddListener([&loja, i] { loja.Comprar(loja.produtos[static_cast<std::size_t>(i)]); });
        expositor.botaoComprar = &comprar;
        if (i == 0) loja.btInicial = &comprar;
        loja.expositores.push_back(&expositor);
    }
}

void BuildRemoveAds(GameObject& painel, LojaManager& loja) {
    GameObject& grupo = GroupAt(painel, "grupoRemoverAds", kMeio, Vec2{0.0f, -10.0f}, Vec2{700.0f, 400.0f});
    loja.grupoRemoverAds = &grupo;
    loja.lbRemoverAds = &Label(grupo, "lbRemoverAds", 44.0f, kMeio, Vec2{0.0f, 120.0f}, Vec2{640.0f, 64.0f});
    FromTable(*loja.lbRemoverAds.Get(), &tolvane::Textos::removerAds);
    loja.descRemoverAds = &Label(grupo, "descRemoverAds", 26.0f, kMeio, Vec2{0.0f, 30.0f},
                                 Vec2{640.0f, 90.0f}, st::kTextoSuave);
    loja.precoRemoverAds =
        &Label(grupo, "precoRemoverAds", 34.0f, kMeio, Vec2{0.0f, -50.0f}, Vec2{300.0f, 50.0f}, st::kOuro);
    Button& remover =
        ColouredButton(grupo, "btRemoverAd", st::kVerde, kMeio, Vec2{0.0f, -140.0f}, Vec2{260.0f, 80.0f});
    Icon(remover.gameObject(), "icone", "menu/loja", st::kEscuro, Vec2{52.0f});
    remover.AddListener([&loja] { loja.RemoverAds(); });
    loja.btRemoverAd = &remover;
    grupo.SetActive(false);
}

}  // namespace

LojaManager& BuildShopPanel(platform::Engine& engine) {
    GameObject& root = engine.CreateObject("Loja");
    root.AddComponent<platform::RectTransform>().FillParent();
    root.AddComponent<platform::Canvas>().sortingOrder = 20;  // over the menu's HUD
    auto& scaler = root.AddComponent<platform::CanvasScaler>();
    scaler.referenceResolution = Vec2{1280.0f, 720.0f};
    scaler.matchWidthOrHeight = 1.0f;
    auto& loja = root.AddComponent<LojaManager>();
    loja.canvasScaler = &scaler;

    GameObject& ui = Group(root, "lojaUI");
    ui.AddComponent<platform::Image>().color = st::kVeu;  // the menu behind cannot be pressed
    loja.lojaUI = &ui;
    GameObject& painel =
        Panel(ui, "painelLoja", st::kPainel, kMeio, Vec2{0.0f}, Vec2{920.0f, 620.0f}).gameObject();

    // The shop's own coin counter.
    GameObject& hud = GroupAt(painel, "hud", kMeio, Vec2{0.0f, 255.0f}, Vec2{300.0f, 70.0f});
    Panel(hud, "faixa", st::kFaixa, kMeio, Vec2{0.0f}, Vec2{260.0f, 64.0f}).raycastTarget = false;
    Icon(hud, "icone", "menu/moeda", st::kOuro, Vec2{46.0f}, Vec2{-90.0f, 0.0f});
    loja.moedasHUDLoja = &Label(hud, "moedasHUDLoja", 36.0f, kMeio, Vec2{25.0f, 0.0f}, Vec2{180.0f, 56.0f});
    loja.hud = &hud;

    BuildPacks(painel, loja);
    BuildRemoveAds(painel, loja);

    // The status line: loading, unavailable, restoring, adverts removed.
    loja.msgErro = &Label(painel, "msgErro", 38.0f, kMeio, Vec2{0.0f, -60.0f}, Vec2{820.0f, 200.0f});
    // A cart over the status line, shown and hidden with it.
    Icon(loja.msgErro.Get()->gameObject(), "icone", "menu/loja", Color{1.0f, 1.0f, 1.0f, 0.35f}, Vec2{150.0f},
         Vec2{0.0f, 170.0f});

    Button& resgatar = ColouredButton(painel, "btResgatarAds", st::kClaro, kMeio, Vec2{-300.0f, -255.0f},
                                      Vec2{240.0f, 70.0f});
    loja.lbBtResgatarAds = &Caption(resgatar);
    loja.lbBtResgatarAds.Get()->gameObject().SetName("lbBtResgatarAds");
    resgatar.AddListener([&loja] { loja.ResgatarCompras(); });
    loja.btResgatarAds = &resgatar;
    // Shown only once a store service is ready, which never happens in this edition.
    resgatar.gameObject().SetActive(false);

    Button& fechar =
        ColouredButton(painel, "btFechar", st::kVermelho, kMeio, Vec2{420.0f, 270.0f}, Vec2{70.0f});
    Icon(fechar.gameObject(), "icone", "menu/fechar", st::kTexto, Vec2{46.0f});
    fechar.AddListener([&loja] { loja.FechouLoja(); });
    loja.btFechar = &fechar;

    ui.SetActive(false);
    return loja;
}

}  // namespace content
