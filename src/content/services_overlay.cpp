#include "content/services_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "content/menu_style.hpp"
#include "content/services_overlay_view.hpp"
#include "content/ui_layout.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using namespace ui;
namespace st = style;

constexpr Vec2 kMeio{0.5f};

// Over everything the game draws: its HUDs, the shop, the rating card. The banner is part of the
// game's screen, so a services view covers it; a full-screen advert covers a view too, as the
// host's window would.
constexpr int kOrdemBanner = 900;
constexpr int kOrdemServicos = 1000;
constexpr int kOrdemAnuncio = 1100;
constexpr platform::Vec2 kTamanhoBanner = kTamanhoFaixaBanner;

// The list's area inside the window, and the most a row may take of it.
constexpr Vec2 kAreaLinhas{1120.0f, 520.0f};
constexpr float kAlturaMaximaLinha = 60.0f;
// More rows than this go into two columns, so the whole list fits without scrolling.
constexpr std::size_t kLinhasNumaColuna = 10;

constexpr Color kFundoConquistada{0.25f, 0.78f, 0.35f, 0.3f};
constexpr Color kFundoBloqueada{1.0f, 1.0f, 1.0f, 0.06f};
constexpr Color kTextoBloqueado{0.62f, 0.66f, 0.74f, 1.0f};

void BuildRow(GameObject& area, std::size_t index, const platform::ServicesViewRow& row, Vec2 at, Vec2 size) {
    const Color fundo = row.achieved ? kFundoConquistada : kFundoBloqueada;
    GameObject& linha =
        Panel(area, "linhaServicos" + std::to_string(index), fundo, kMeio, at, size).gameObject();
    linha.GetComponent<platform::Image>()->raycastTarget = false;
    const float fonte = std::clamp(size.y * 0.45f, 12.0f, 26.0f);
    const Vec2 tituloTamanho{size.x * 0.6f - 20.0f, size.y};
    const Vec2 detalheTamanho{size.x * 0.4f - 20.0f, size.y};
    platform::Text& titulo =
        Label(linha, "tituloLinha", fonte, kMeio, Vec2{-size.x * 0.2f, 0.0f}, tituloTamanho,
              row.achieved ? st::kOuro : kTextoBloqueado, platform::TextAlignment::MiddleLeft);
    titulo.text = row.title;
    platform::Text& detalhe =
        Label(linha, "detalheLinha", fonte * 0.75f, kMeio, Vec2{size.x * 0.3f, 0.0f}, detalheTamanho,
              row.achieved ? st::kTexto : kTextoBloqueado, platform::TextAlignment::MiddleRight);
    detalhe.text = row.detail;
}

void BuildRows(GameObject& painel, const platform::ServicesView& view) {
    GameObject& area = GroupAt(painel, "linhasServicos", kMeio, Vec2{0.0f, -35.0f}, kAreaLinhas);
    if (view.rows.empty()) {
        Label(area, "vazioServicos", 30.0f, kMeio, Vec2{0.0f}, Vec2{kAreaLinhas.x, 120.0f}, st::kTextoSuave)
            .text = view.emptyText;
        return;
    }
    const std::size_t colunas = view.rows.size() > kLinhasNumaColuna ? 2 : 1;
    const std::size_t porColuna = (view.rows.size() + colunas - 1) / colunas;
    const float altura = std::min(kAlturaMaximaLinha, kAreaLinhas.y / static_cast<float>(porColuna));
    const float largura = colunas == 1 ? 900.0f : kAreaLinhas.x / 2.0f - 10.0f;
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const std::size_t coluna = i / porColuna;
        const std::size_t linha = i % porColuna;
        const float x = colunas == 1 ? 0.0f : (coluna == 0 ? -1.0f : 1.0f) * (kAreaLinhas.x / 4.0f);
        const float y = kAreaLinhas.y / 2.0f - altura * (static_cast<float>(linha) + 0.5f);
        BuildRow(area, i, view.rows[i], Vec2{x, y}, Vec2{largura, altura - 4.0f});
    }
}

// Full-screen adverts first: only one shows at a time.
void DropAdverts(platform::Engine& engine, bool fullScreen) {
    for (HostAdvertView* advert : engine.FindObjectsOfType<HostAdvertView>(true)) {
        if (advert->CoversScreen() == fullScreen) advert->Close();
    }
}

}  // namespace

void ShowServicesView(platform::Engine& engine, platform::ServicesView view) {
    for (ServicesOverlayView* shown : engine.FindObjectsOfType<ServicesOverlayView>(true)) shown->Close();
    engine.Build([&] {
        GameObject& root = OverlayCanvas(engine, "servicosOverlay", kOrdemServicos);
        root.AddComponent<ServicesOverlayView>();
        // The veil takes every press aimed at the game below.
        GameObject& veu = Group(root, "veuServicos");
        veu.AddComponent<platform::Image>().color = st::kVeu;
        GameObject& painel =
            Panel(veu, "painelServicos", st::kPainel, kMeio, Vec2{0.0f}, Vec2{1180.0f, 660.0f}).gameObject();
        Label(painel, "tituloServicos", 40.0f, kMeio, Vec2{0.0f, 285.0f}, Vec2{1000.0f, 60.0f}).text =
            view.title;
        platform::Button& fechar = ColouredButton(painel, "btFecharServicos", st::kVermelho, kMeio,
                                                  Vec2{545.0f, 285.0f}, Vec2{64.0f});
        Icon(fechar.gameObject(), "icone", "menu/fechar", st::kTexto, Vec2{42.0f});
        platform::WeakRef<GameObject> alvo(root);
        fechar.AddListener([alvo] {
            if (GameObject* shown = alvo.Get()) {
                if (auto* vista = shown->GetComponent<ServicesOverlayView>()) vista->Close();
            }
        });
        BuildRows(painel, view);
    });
    RefreshModalInput(engine);
}

void ShowHostAdvert(platform::Engine& engine, platform::HostAdvertKind kind, double seconds) {
    const bool fullScreen = kind != platform::HostAdvertKind::Banner;
    DropAdverts(engine, fullScreen);
    // An unreadable length would keep the screen covered for good; such an advert goes at once.
    const double duracao = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    engine.Build([&] {
        GameObject& root = OverlayCanvas(engine, fullScreen ? "anuncioSimulado" : "bannerSimulado",
                                         fullScreen ? kOrdemAnuncio : kOrdemBanner);
        auto& advert = root.AddComponent<HostAdvertView>();
        advert.kind = kind;
        advert.endsAt = engine.GetTime().UnscaledTime() + duracao;
        if (fullScreen) {
            GameObject& tela = Group(root, "telaAnuncio");
            tela.AddComponent<platform::Image>().color = Color{0.03f, 0.03f, 0.05f, 1.0f};
            Label(tela, "textoAnuncio", 48.0f, kMeio, Vec2{0.0f, 20.0f}, Vec2{1000.0f, 80.0f}).text =
                kind == platform::HostAdvertKind::Video ? "Video advertisement" : "Advertisement";
            Label(tela, "avisoAnuncio", 24.0f, kMeio, Vec2{0.0f, -50.0f}, Vec2{1000.0f, 40.0f},
                  st::kTextoSuave)
                .text = "The game continues when it ends";
            return;
        }
        // A strip on the bottom edge; presses go through it to the game.
        GameObject& faixa = engine.CreateObject("faixaBanner", &root.transform());
        auto& rect = faixa.AddComponent<platform::RectTransform>();
        rect.anchorMin = rect.anchorMax = Vec2{0.5f, 0.0f};
        rect.pivot = Vec2{0.5f, 0.0f};
        rect.sizeDelta = kTamanhoBanner;
        auto& fundo = faixa.AddComponent<platform::Image>();
        fundo.color = Color{0.96f, 0.96f, 0.9f, 1.0f};
        fundo.raycastTarget = false;
        Label(faixa, "textoBanner", 30.0f, kMeio, Vec2{0.0f}, kTamanhoBanner, st::kEscuro).text =
            "Banner advertisement";
    });
    RefreshModalInput(engine);
}

void HideHostBanner(platform::Engine& engine) {
    DropAdverts(engine, false);
}

}  // namespace content
