#include "content/match_hud.hpp"

#include <algorithm>
#include <string>

#include "content/safe_area_margin.hpp"
#include "content/ui_layout.hpp"
#include "match/game_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_factory.hpp"
#include "presentation/hud_helper_game.hpp"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using UI = platform::UiFactory;

// Laid out for a 1280x720 landscape canvas.
constexpr Vec2 kReferencia{1280.0f, 720.0f};

constexpr Color kPainel{0.05f, 0.07f, 0.12f, 0.82f};
constexpr Color kBotao{0.95f, 0.78f, 0.20f, 1.0f};
constexpr Color kBotaoClaro{0.92f, 0.92f, 0.95f, 1.0f};
constexpr Color kBarra{0.30f, 0.85f, 0.35f, 1.0f};
constexpr Color kBarraCongelada{0.45f, 0.80f, 1.0f, 1.0f};
constexpr Color kFundoBarra{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kLigado{0.30f, 0.85f, 0.35f, 1.0f};
constexpr Color kDesligado{0.85f, 0.25f, 0.25f, 1.0f};
constexpr Color kEstrela{1.0f, 0.85f, 0.10f, 1.0f};
constexpr Color kMao{1.0f, 0.90f, 0.75f, 1.0f};
constexpr Color kBotaoTwitter{0.11f, 0.63f, 0.95f, 1.0f};

// The final screen's two rows of buttons, as offsets from the screen's middle (the layout is 720
// high): the lower row's 90-high buttons stand just clear of the banner strip, the upper one above it.
// On a screen at least twice as wide as tall (a phone on its side) the HUD blends its scaler and
// keeps only about 620 of its 720 in height while the banner keeps its own scale, so both rows, and
// everything above them, stand 30 higher than a 720-high layout would need.
constexpr float kAcimaNaTelaLarga = 30.0f;
constexpr float kLinhaSocial = ui::AcimaDaFaixa(90.0f) - 360.0f + kAcimaNaTelaLarga;
constexpr float kLinhaPrincipal = kLinhaSocial + 105.0f;

using ui::Group;
using ui::GroupAt;
using ui::Label;
using ui::Placed;

platform::Button& IconButton(GameObject& parent, std::string name, Color color, Vec2 anchor, Vec2 offset,
                             Vec2 size) {
    platform::Button& button = Placed(UI::CreateButton(parent, std::move(name), ""), anchor, offset, size);
    button.GetComponent<platform::Image>()->color = color;
    return button;
}

platform::Image& Icon(GameObject& parent, std::string name, Color color, Vec2 size,
                      std::string picture = {}) {
    return Placed(UI::CreateImage(parent, std::move(name), std::move(picture), color), Vec2{0.5f}, Vec2{0.0f},
                  size);
}

// Three bars, the usual sign for "back to the menu", so the button reads without a caption.
void MenuSymbol(platform::Button& button) {
    GameObject& symbol =
        GroupAt(button.gameObject(), "simboloMenu", Vec2{0.5f}, Vec2{0.0f}, Vec2{56.0f, 44.0f});
    for (int i = 0; i < 3; ++i) {
        platform::Image& bar =
            UI::CreateImage(symbol, "barra" + std::to_string(i), {}, platform::colors::kBlack);
        Placed(bar, Vec2{0.5f}, Vec2{0.0f, static_cast<float>(1 - i) * 17.0f}, Vec2{56.0f, 9.0f});
        bar.raycastTarget = false;
    }
}

// A bar that fills from the left, in a parent of its own (freezing swaps the two parents).
platform::Image& Bar(GameObject& holder, std::string parentName, std::string barName, Color color) {
    GameObject& parent = Group(holder, std::move(parentName));
    platform::Image& back = parent.AddComponent<platform::Image>();
    back.color = kFundoBarra;
    back.raycastTarget = false;
    platform::Image& bar = UI::CreateImage(parent, std::move(barName), {}, color);
    bar.GetComponent<platform::RectTransform>()->FillParent();
    bar.type = platform::ImageType::Filled;
    bar.fillMethod = platform::FillMethod::Horizontal;
    bar.raycastTarget = false;
    return bar;
}

void BuildInMatch(GameObject& root, tolvane::HUDHelperGame& hud) {
    GameObject& painel = Group(root, "painelHUD");
    hud.painelHUD = &painel;

    hud.acertos = &Label(painel, "acertos", 64.0f, Vec2{0.5f, 1.0f}, Vec2{0.0f, -70.0f}, Vec2{400.0f, 80.0f});
    hud.recorde =
        &Label(painel, "recorde", 26.0f, Vec2{0.5f, 1.0f}, Vec2{0.0f, -125.0f}, Vec2{500.0f, 36.0f});
    hud.moedas =
        &Label(painel, "moedas", 32.0f, Vec2{1.0f, 1.0f}, Vec2{-110.0f, -40.0f}, Vec2{200.0f, 48.0f});
    hud.moedas->alignment = platform::TextAlignment::MiddleRight;

    // The time display: the group two levels above each bar, hidden by the final screen.
    GameObject& tempo =
        GroupAt(painel, "grupoTempo", Vec2{0.5f, 1.0f}, Vec2{0.0f, -165.0f}, Vec2{520.0f, 26.0f});
    hud.barraDeTempo = &Bar(tempo, "barraDeTempoFundo", "barraDeTempo", kBarra);
    hud.barraDeTempoCongelada =
        &Bar(tempo, "barraDeTempoCongeladaFundo", "barraDeTempoCongelada", kBarraCongelada);
    hud.barraDeTempoCongelada->gameObject().transform().Parent()->gameObject().SetActive(false);

    GameObject& controles = Group(painel, "grupoControles");
    hud.grupoControles = &controles;
    hud.btEsquerda = &IconButton(controles, "btEsquerda", Color{1.0f, 1.0f, 1.0f, 0.25f}, Vec2{0.0f, 0.0f},
                                 Vec2{170.0f, 150.0f}, Vec2{300.0f, 260.0f});
    hud.btDireita = &IconButton(controles, "btDireita", Color{1.0f, 1.0f, 1.0f, 0.25f}, Vec2{1.0f, 0.0f},
                                Vec2{-170.0f, 150.0f}, Vec2{300.0f, 260.0f});
    // The stick answers the gates by itself; a push on the pause panel or the final screen must not
    // carry the selection onto these halves hidden under them.
    hud.btEsquerda->navigation = platform::NavigationMode::None;
    hud.btDireita->navigation = platform::NavigationMode::None;

    // The match shows, mirrors and pulses the hands itself.
    auto& maoEsquerda = Placed(UI::CreateImage(painel, "maoEsquerda", "hud/mao", kMao), Vec2{0.0f, 0.0f},
                               Vec2{170.0f, 330.0f}, Vec2{120.0f, 150.0f});
    auto& maoDireita = Placed(UI::CreateImage(painel, "maoDireita", "hud/mao", kMao), Vec2{1.0f, 0.0f},
                              Vec2{-170.0f, 330.0f}, Vec2{120.0f, 150.0f});
    maoEsquerda.raycastTarget = maoDireita.raycastTarget = false;
    maoEsquerda.gameObject().SetActive(false);
    maoDireita.gameObject().SetActive(false);
    hud.maoEsquerda = &maoEsquerda;
    hud.maoDireita = &maoDireita;
    // The gates and their hints keep clear of a notch at the side the phone is held by.
    for (GameObject* widget : {&hud.btEsquerda->gameObject(), &hud.btDireita->gameObject(),
                               &maoEsquerda.gameObject(), &maoDireita.gameObject()}) {
        ManterNaAreaSegura(*widget);
    }
    hud.lbSeta = "hud/seta";
}

// A switch of the pause panel: a button with an on and an off symbol.
// A switch shows what it switches (a speaker, a shaking phone), green when on and red when off.
platform::Button& Switch(GameObject& panel, std::string name, float x, platform::Image*& on,
                         platform::Image*& off, const std::string& onName, const std::string& offName,
                         const std::string& picture) {
    platform::Button& button =
        IconButton(panel, std::move(name), kBotaoClaro, Vec2{0.5f}, Vec2{x, 0.0f}, Vec2{120.0f, 90.0f});
    on = &Icon(button.gameObject(), onName, kLigado, Vec2{70.0f}, picture);
    off = &Icon(button.gameObject(), offName, kDesligado, Vec2{70.0f}, picture);
    off->gameObject().SetActive(false);
    return button;
}

void BuildPause(GameObject& root, tolvane::HUDHelperGame& hud) {
    GameObject& pausa = Group(root, "grupoJogoEmPausa");
    pausa.AddComponent<platform::Image>().color = kPainel;  // takes presses meant for the match
    hud.grupoJogoEmPausa = &pausa;
    hud.textoPausa = &Label(pausa, "textoPausa", 48.0f, Vec2{0.5f}, Vec2{0.0f, 200.0f}, Vec2{600.0f, 70.0f});

    GameObject& opcoes = GroupAt(pausa, "opcoes", Vec2{0.5f}, Vec2{0.0f, 30.0f}, Vec2{400.0f, 120.0f});
    hud.toggleAudio = &Switch(opcoes, "toggleAudio", -90.0f, hud.lbAudioOn, hud.lbAudioOff, "lbAudioOn",
                              "lbAudioOff", "hud/som");
    hud.toggleVibrate = &Switch(opcoes, "toggleVibrate", 90.0f, hud.lbVibrateOn, hud.lbVibrateOff,
                                "lbVibrateOn", "lbVibrateOff", "hud/vibrar");

    hud.menuDoEmPausa =
        &IconButton(pausa, "menuDoEmPausa", kBotao, Vec2{0.5f}, Vec2{0.0f, -140.0f}, Vec2{220.0f, 80.0f});
    MenuSymbol(*hud.menuDoEmPausa);
    pausa.SetActive(false);
}

// The pause button sits over the pause panel: it is also the way back into the match.
void BuildPauseButton(GameObject& root, tolvane::HUDHelperGame& hud) {
    // Shown at the first answer, unless a gamepad is in use.
    hud.btPause =
        &IconButton(root, "btPause", kBotaoClaro, Vec2{0.0f, 1.0f}, Vec2{60.0f, -60.0f}, Vec2{80.0f});
    hud.lbPause =
        &Icon(hud.btPause->gameObject(), "lbPause", platform::colors::kBlack, Vec2{56.0f}, "hud/pausa");
    hud.lbRetomar =
        &Icon(hud.btPause->gameObject(), "lbRetomar", platform::colors::kBlack, Vec2{56.0f}, "hud/seta");
    hud.lbRetomar->gameObject().SetActive(false);
    ManterNaAreaSegura(hud.btPause->gameObject());
    hud.btPause->gameObject().SetActive(false);
}

void BuildRevive(GameObject& root, tolvane::HUDHelperGame& hud) {
    GameObject& reviver = Group(root, "grupoReviver");
    reviver.AddComponent<platform::Image>().color = kPainel;
    hud.grupoReviver = &reviver;
    hud.lbContinue =
        &Label(reviver, "lbContinue", 48.0f, Vec2{0.5f}, Vec2{0.0f, 160.0f}, Vec2{600.0f, 70.0f});
    GameObject& barra =
        GroupAt(reviver, "grupoBarraReviver", Vec2{0.5f}, Vec2{0.0f, 60.0f}, Vec2{480.0f, 26.0f});
    hud.barraTmpReviver = &Bar(barra, "barraTmpReviverFundo", "barraTmpReviver", kBotao);
    hud.btReviver =
        &IconButton(reviver, "btReviver", kBotao, Vec2{0.5f}, Vec2{0.0f, -60.0f}, Vec2{240.0f, 90.0f});
    hud.lbContagemReviver =
        &Label(reviver, "lbContagemReviver", 96.0f, Vec2{0.5f}, Vec2{0.0f}, Vec2{200.0f, 120.0f});
    hud.lbContagemReviver->gameObject().SetActive(false);
    reviver.SetActive(false);
}

void BuildFinalScreen(GameObject& root, tolvane::HUDHelperGame& hud) {
    GameObject& fim = Group(root, "grupoGameOver");
    fim.AddComponent<platform::Image>().color = kPainel;
    hud.grupoGameOver = &fim;

    hud.textoResultados =
        &Label(fim, "textoResultados", 52.0f, Vec2{0.5f}, Vec2{0.0f, 262.0f}, Vec2{700.0f, 70.0f});

    GameObject& estrelas = GroupAt(fim, "estrelasIco", Vec2{0.5f}, Vec2{0.0f, 255.0f}, Vec2{560.0f, 100.0f});
    for (int i = 0; i < 5; ++i) {
        auto& estrela =
            Placed(UI::CreateImage(estrelas, "estrela" + std::to_string(i), "hud/estrela", kEstrela),
                   Vec2{0.5f}, Vec2{(static_cast<float>(i) - 2.0f) * 110.0f, 0.0f}, Vec2{90.0f});
        estrela.raycastTarget = false;
        estrela.gameObject().SetActive(false);
        hud.estrelasIco.push_back(&estrela);
    }

    hud.pontosFinal = &Label(fim, "pontosFinal", 72.0f, Vec2{0.5f}, Vec2{0.0f, 163.0f}, Vec2{400.0f, 90.0f});
    hud.recordeFinal =
        &Label(fim, "recordeFinal", 30.0f, Vec2{0.5f}, Vec2{0.0f, 100.0f}, Vec2{600.0f, 40.0f});
    hud.moedasFinal = &Label(fim, "moedasFinal", 36.0f, Vec2{0.5f}, Vec2{0.0f, 48.0f}, Vec2{300.0f, 48.0f});

    // The coin-doubling offer and its results; this edition shows only the no-bonus line.
    hud.textoSemBonus =
        &Label(fim, "textoSemBonus", 26.0f, Vec2{0.5f}, Vec2{0.0f, -5.0f}, Vec2{600.0f, 36.0f});
    hud.lbDobrarMoedas =
        &Label(fim, "lbDobrarMoedas", 26.0f, Vec2{0.5f}, Vec2{-60.0f, -5.0f}, Vec2{400.0f, 36.0f});
    hud.btAssistirVideo =
        &IconButton(fim, "btAssistirVideo", kBotao, Vec2{0.5f}, Vec2{200.0f, -5.0f}, Vec2{90.0f, 50.0f});
    hud.moedasBonus = &Label(fim, "moedasBonus", 26.0f, Vec2{0.5f}, Vec2{0.0f, -5.0f}, Vec2{400.0f, 36.0f});
    hud.lbDobrarMoedas->gameObject().SetActive(false);
    hud.btAssistirVideo->gameObject().SetActive(false);
    hud.moedasBonus->gameObject().SetActive(false);

    // Every button stands clear of the host's banner strip, which the game asks for when a level
    // starts and which covers the bottom of the screen through the whole match.
    hud.jogarDeNovo = &IconButton(fim, "jogarDeNovo", kBotao, Vec2{0.5f}, Vec2{-130.0f, kLinhaPrincipal},
                                  Vec2{220.0f, 90.0f});
    hud.menu =
        &IconButton(fim, "menu", kBotaoClaro, Vec2{0.5f}, Vec2{130.0f, kLinhaPrincipal}, Vec2{220.0f, 90.0f});
    // Without captions, the arrow reads as "go again" and the bars as the menu.
    Icon(hud.jogarDeNovo->gameObject(), "simboloJogarDeNovo", platform::colors::kBlack, Vec2{72.0f},
         "hud/seta");
    MenuSymbol(*hud.menu);

    // Shares the score on Twitter, for everyone; between the two game-services buttons.
    hud.btCompartilhar =
        &IconButton(fim, "btCompartilhar", kBotaoTwitter, Vec2{0.5f}, Vec2{0.0f, kLinhaSocial}, Vec2{90.0f});
    Icon(hud.btCompartilhar->gameObject(), "lbCompartilhar", platform::colors::kWhite, Vec2{60.0f},
         "hud/compartilhar");
    hud.btCompartilhar->AddListener([] {
        if (tolvane::GameManager* match = tolvane::GameManager::GetInstance()) match->Tweetar();
    });

    // Shown only while signed in to the game services.
    hud.btPlacares =
        &IconButton(fim, "btPlacares", kBotaoClaro, Vec2{0.5f}, Vec2{-110.0f, kLinhaSocial}, Vec2{90.0f});
    hud.lbPlacares = &Icon(hud.btPlacares->gameObject(), "lbPlacares", platform::colors::kBlack, Vec2{56.0f});
    hud.btConquistas =
        &IconButton(fim, "btConquistas", kBotaoClaro, Vec2{0.5f}, Vec2{110.0f, kLinhaSocial}, Vec2{90.0f});
    hud.lbConquistas =
        &Icon(hud.btConquistas->gameObject(), "lbConquistas", platform::colors::kBlack, Vec2{56.0f});
    hud.lbPlacares->picture = "hud/placares";
    hud.lbConquistas->picture = "hud/conquistas";
    hud.lbPlacaresGoogle = "hud/placares_google";
    hud.lbConquistasGoogle = "hud/conquistas_google";
    hud.btPlacares->gameObject().SetActive(false);
    hud.btConquistas->gameObject().SetActive(false);

    fim.SetActive(false);
}

void BuildHud(GameObject& root) {
    platform::Engine& engine = root.engine();
    root.AddComponent<platform::RectTransform>().FillParent();
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.sortingOrder = 10;
    auto& scaler = root.AddComponent<platform::CanvasScaler>();
    scaler.referenceResolution = kReferencia;
    scaler.matchWidthOrHeight = 1.0f;  // landscape: keep the layout's height; very wide screens blend

    auto& hud = root.AddComponent<tolvane::HUDHelperGame>();
    hud.canvas = &canvas;
    hud.canvasScaler = &scaler;

    BuildInMatch(root, hud);
    BuildPause(root, hud);
    BuildPauseButton(root, hud);
    BuildRevive(root, hud);
    BuildFinalScreen(root, hud);

    // The HUD's texts stand over the level itself, light scenery and snow included: a dark rim
    // keeps them readable on every level, day and night. Captions of buttons sit on the button.
    for (platform::Text* text : root.GetComponentsInChildren<platform::Text>(true)) {
        if (text->gameObject().GetComponentInParent<platform::Button>() != nullptr) continue;
        text->outlineWidth = std::max(3.0f, text->fontSize * 0.05f);
    }

    // The wipe goes last so that it covers everything; it is shown when the scene starts.
    auto& fade = UI::CreateImage(root, "fade", {}, platform::colors::kBlack);
    fade.GetComponent<platform::RectTransform>()->FillParent();
    fade.type = platform::ImageType::Filled;
    fade.fillMethod = platform::FillMethod::Vertical;
    fade.raycastTarget = false;  // taps during the opening reach the match
    hud.fade = &fade;

    // The match scene's UI hub for pointer presses and gamepad selection, unless the scene has one.
    if (engine.FindObjectOfType<platform::EventSystem>(true) == nullptr) {
        engine.CreateObject("EventSystem", &root.transform()).AddComponent<platform::EventSystem>();
    }
}

}  // namespace

void RegisterMatchHud(platform::Engine& engine) {
    engine.RegisterTemplate("HUD/HUDGame", platform::Template("HUDGame", BuildHud));
}

}  // namespace content
