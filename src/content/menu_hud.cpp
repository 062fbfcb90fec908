#include "content/menu_hud.hpp"

#include <string>

#include "base/texts/textos.hpp"
#include "base/texts/textos_menu_opcoes.hpp"
#include "content/account_transfer.hpp"
#include "content/carousel_swipe.hpp"
#include "content/menu_style.hpp"
#include "content/progress_exchange.hpp"
#include "content/safe_area_margin.hpp"
#include "content/shown_with.hpp"
#include "content/table_text.hpp"
#include "content/ui_layout.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_factory.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "presentation/textos_ui_avaliar.hpp"

namespace content {
namespace {

using platform::Button;
using platform::Color;
using platform::GameObject;
using platform::Text;
using platform::Vec2;
using tolvane::MainMenuManager;
using tolvane::Textos;
using namespace ui;
namespace st = style;

using Tela = MainMenuManager::TelaMenu;

constexpr Vec2 kMeio{0.5f};
// The credits: the game, its music and its sounds are all made by the studio (the sounds by code).
constexpr const char* kEstudio = "Tolvane Studio";
constexpr Vec2 kBaixo{0.5f, 0.0f};
constexpr Vec2 kTopoEsquerda{0.0f, 1.0f};
constexpr Vec2 kTopoDireita{1.0f, 1.0f};

// The carousel's select and unlock buttons stand just clear of the banner strip, which the menu keeps
// once a level has been played; the level's name, stars and best stand above them.
constexpr float kAlturaBotaoNivel = 110.0f;
constexpr float kLinhaBotaoNivel = AcimaDaFaixa(kAlturaBotaoNivel);
constexpr float kLinhaNivel = kLinhaBotaoNivel + 133.0f;

// A round-cornered-looking icon button: a coloured square with a white picture.
Button& IconButton(GameObject& parent, std::string name, Color color, std::string picture, Vec2 anchor,
                   Vec2 offset, float size, Color iconColor = st::kTexto) {
    Button& button = ColouredButton(parent, std::move(name), color, anchor, offset, Vec2{size});
    Icon(button.gameObject(), "icone", std::move(picture), iconColor, Vec2{size * 0.66f});
    return button;
}

// A button whose caption is named after the field that holds it.
Button& CaptionButton(GameObject& parent, std::string name, std::string captionName, Color color, Vec2 offset,
                      Vec2 size, Text** caption = nullptr, float fontSize = 30.0f) {
    Button& button = ColouredButton(parent, std::move(name), color, kMeio, offset, size);
    Text& label = Caption(button);
    label.gameObject().SetName(std::move(captionName));
    label.fontSize = fontSize;
    label.color = st::kEscuro;
    if (caption != nullptr) *caption = &label;
    return button;
}

// A window over a dimmed screen: the veil takes every press meant for what lies behind.
GameObject& Window(GameObject& parent, std::string name, Vec2 size, GameObject*& inner) {
    GameObject& veil = Group(parent, std::move(name));
    auto& shade = veil.AddComponent<platform::Image>();
    shade.color = st::kVeu;
    inner = &Panel(veil, "janela", st::kPainel, kMeio, Vec2{0.0f}, size).gameObject();
    return veil;
}

void BuildTopBar(GameObject& root, tolvane::HUDHelperMenu& hud, MainMenuManager& menu) {
    Panel(root, "faixaMoedas", st::kFaixa, kTopoEsquerda, Vec2{160.0f, -52.0f}, Vec2{280.0f, 72.0f});
    Placed(Icon(root, "icoMoedas", "menu/moeda", st::kOuro, Vec2{52.0f}), kTopoEsquerda, Vec2{55.0f, -52.0f},
           Vec2{52.0f});
    Text& moedas = Label(root, "moedas", 40.0f, kTopoEsquerda, Vec2{185.0f, -52.0f}, Vec2{200.0f, 60.0f},
                         st::kTexto, platform::TextAlignment::MiddleLeft);
    // The shop mirrors the menu's counter; it finds it by this tag.
    moedas.gameObject().SetTag("MainHUD");
    hud.moedas = &moedas;

    Button& opcoes = IconButton(root, "btOpcoes", st::kClaro, "menu/engrenagem", kTopoDireita,
                                Vec2{-65.0f, -60.0f}, 90.0f, st::kEscuro);
    opcoes.AddListener([&menu] { menu.AbrirMenuOpcoes(); });
    hud.btOpcoes = &opcoes;
    Button& loja = IconButton(root, "btLoja", st::kAmarelo, "menu/loja", kTopoDireita, Vec2{-170.0f, -60.0f},
                              90.0f, st::kEscuro);
    loja.AddListener([&menu] { menu.AbrirLojaGUI(); });
    Button& social =
        IconButton(root, "btSocial", st::kAzul, "menu/sinal", kTopoDireita, Vec2{-275.0f, -60.0f}, 90.0f);
    social.AddListener([&menu] { menu.AbrirTela(Tela::SOCIAL); });
    hud.btAvaliarJogo = &IconButton(root, "btAvaliarJogo", st::kVermelho, "menu/coracao", kTopoDireita,
                                    Vec2{-380.0f, -60.0f}, 90.0f);
    hud.btAvaliarJogo->AddListener([&menu] { menu.AvaliarJogo(); });
    for (Button* edge : {&opcoes, &loja, &social, hud.btAvaliarJogo}) ManterNaAreaSegura(edge->gameObject());

    // Swings while a gift waits; the HUD shows it.
    hud.botaoPresente = &IconButton(root, "botaoPresente", st::kVermelho, "menu/presente", kTopoEsquerda,
                                    Vec2{75.0f, -170.0f}, 110.0f);
    hud.botaoPresente->AddListener([&menu] { menu.AbrirJanelaDePresente(); });
    hud.botaoPresente->gameObject().SetActive(false);

    // The HUD hides it in this edition.
    hud.btMaisJogos = &ColouredButton(root, "btMaisJogos", st::kClaro, Vec2{0.0f, 0.0f}, Vec2{130.0f, 50.0f},
                                      Vec2{220.0f, 64.0f});
    hud.lbBtMaisJogos = &Caption(*hud.btMaisJogos);
    hud.lbBtMaisJogos->gameObject().SetName("lbBtMaisJogos");
    hud.btMaisJogos->AddListener([&menu] { menu.VerMaisJogos(); });
}

void BuildCarousel(GameObject& root, tolvane::HUDHelperMenu& hud, MainMenuManager& menu) {
    GameObject& grupo = Group(root, "grupoSelecao");
    hud.grupoSelecao = &grupo;

    hud.btEsquerda = &IconButton(grupo, "btEsquerda", Color{1.0f, 1.0f, 1.0f, 0.85f}, "menu/seta_esquerda",
                                 Vec2{0.0f, 0.5f}, Vec2{80.0f, -20.0f}, 110.0f, st::kEscuro);
    hud.btEsquerda->AddListener([&menu] { menu.TrocarSelecaoGUI(-1); });
    hud.btDireita = &IconButton(grupo, "btDireita", Color{1.0f, 1.0f, 1.0f, 0.85f}, "menu/seta_direita",
                                Vec2{1.0f, 0.5f}, Vec2{-80.0f, -20.0f}, 110.0f, st::kEscuro);
    hud.btDireita->AddListener([&menu] { menu.TrocarSelecaoGUI(1); });
    ManterNaAreaSegura(hud.btEsquerda->gameObject());
    ManterNaAreaSegura(hud.btDireita->gameObject());
    auto& deslizar = grupo.AddComponent<DeslizarCarrossel>();
    deslizar.setaEsquerda = hud.btEsquerda;
    deslizar.setaDireita = hud.btDireita;

    // A dark band behind the level's name, or its stars and best score, so they read on any scenery.
    GameObject& faixa =
        Panel(grupo, "faixaNivel", st::kFaixa, kBaixo, Vec2{0.0f, kLinhaNivel}, Vec2{560.0f, 150.0f})
            .gameObject();
    faixa.GetComponent<platform::Image>()->raycastTarget = false;

    hud.lbNomeMapa =
        &Label(grupo, "lbNomeMapa", 60.0f, kBaixo, Vec2{0.0f, kLinhaNivel + 22.0f}, Vec2{800.0f, 80.0f});

    GameObject& estrelas =
        GroupAt(grupo, "estrelasIcos", kBaixo, Vec2{0.0f, kLinhaNivel + 27.0f}, Vec2{440.0f, 80.0f});
    hud.estrelaSprt = "hud/estrela";
    hud.estrelaVaziaSprt = "menu/estrela_vazia";
    for (int i = 0; i < 5; ++i) {
        platform::Image& estrela =
            Icon(estrelas, "estrela" + std::to_string(i), hud.estrelaVaziaSprt, st::kOuro, Vec2{72.0f},
                 Vec2{(static_cast<float>(i) - 2.0f) * 82.0f, 0.0f});
        hud.estrelasIcos.push_back(&estrela);
    }
    hud.recordeNivel =
        &Label(grupo, "recordeNivel", 36.0f, kBaixo, Vec2{0.0f, kLinhaNivel - 43.0f}, Vec2{400.0f, 46.0f});
    auto& faixaSegue = grupo.AddComponent<ShownWith>();
    faixaSegue.backing = &faixa;
    faixaSegue.targets = {&hud.lbNomeMapa->gameObject(), &hud.recordeNivel->gameObject(),
                          &hud.estrelasIcos.front()->gameObject()};

    // The select and the unlock button share one place: a level shows one or the other.
    hud.selecionarNivel = &IconButton(grupo, "btConfirmar", st::kVerde, "menu/jogar", kBaixo,
                                      Vec2{0.0f, kLinhaBotaoNivel}, kAlturaBotaoNivel);
    Placed(*hud.selecionarNivel, kBaixo, Vec2{0.0f, kLinhaBotaoNivel}, Vec2{280.0f, kAlturaBotaoNivel});
    hud.selecionarNivel->AddListener([&menu] { menu.ConfirmarSelecaoGUI(); });

    hud.desbloquear = &ColouredButton(grupo, "btDesbloquear", st::kAmarelo, kBaixo,
                                      Vec2{0.0f, kLinhaBotaoNivel}, Vec2{320.0f, kAlturaBotaoNivel});
    Icon(hud.desbloquear->gameObject(), "cadeado", "menu/cadeado", st::kEscuro, Vec2{56.0f},
         Vec2{-112.0f, 0.0f});
    Icon(hud.desbloquear->gameObject(), "moeda", "menu/moeda", Color{0.75f, 0.5f, 0.0f, 1.0f}, Vec2{48.0f},
         Vec2{118.0f, 0.0f});
    hud.textoBtDesbloquear = &Caption(*hud.desbloquear);
    hud.textoBtDesbloquear->gameObject().SetName("textoBtDesbloquear");
    hud.textoBtDesbloquear->fontSize = 60.0f;
    hud.textoBtDesbloquear->color = st::kEscuro;
    hud.desbloquear->AddListener([&menu] { menu.DesbloquearNivelGUI(); });
    hud.desbloquear->gameObject().SetActive(false);

    // A gamepad's selection rests here while the unlock button cannot be pressed.
    Button& proxy = ColouredButton(grupo, "btSelecaoProxy", Color{1.0f, 1.0f, 1.0f, 0.05f}, kBaixo,
                                   Vec2{0.0f, kLinhaBotaoNivel}, Vec2{330.0f, 120.0f});
    proxy.AddListener([&menu] { menu.DesbloquearNivelGUI(); });
    proxy.gameObject().SetActive(false);
    menu.btSelecaoProxy = &proxy.gameObject();

    // The stick moves the carousel, and the menu itself puts the selection back on whichever of
    // these three the level shown has. Were they open to the UI's key navigation, the same push
    // would also carry the selection off to a neighbour, and A would press that one instead.
    for (Button* carrossel : {hud.selecionarNivel, hud.desbloquear, &proxy})
        carrossel->navigation = platform::NavigationMode::None;
}

void BuildRatingCard(GameObject& root, tolvane::HUDHelperMenu& hud, MainMenuManager& menu) {
    // Its answers (70 below its middle, 90 high) stand just clear of the banner strip.
    constexpr float kLinhaCartao = AcimaDaFaixa(90.0f) + 70.0f;
    GameObject& card =
        Panel(root, "avaliarPanel", st::kPainel, kBaixo, Vec2{0.0f, kLinhaCartao}, Vec2{760.0f, 300.0f})
            .gameObject();
    hud.avaliarPanel = &card;
    auto& avaliar = card.AddComponent<tolvane::TextosUIAvaliar>();
    avaliar.lbAvaliarPanel =
        &Label(card, "lbAvaliarPanel", 36.0f, kMeio, Vec2{0.0f, 70.0f}, Vec2{700.0f, 130.0f});
    auto add = [&](const char* name, const char* caption, Color color, float x, bool shown, Button*& field,
                   Text*& label, void (MainMenuManager::*handler)()) {
        field = &CaptionButton(card, name, caption, color, Vec2{x, -70.0f}, Vec2{260.0f, 90.0f}, &label);
        field->AddListener([&menu, handler] { (menu.*handler)(); });
        field->gameObject().SetActive(shown);
    };
    add("btPreAvaliarSim", "lbBtPreAvaliarSim", st::kVerde, -150.0f, true, avaliar.btPreAvaliarSim,
        avaliar.lbBtPreAvaliarSim, &MainMenuManager::GostouDoJogo);
    add("btPreAvaliarNao", "lbBtPreAvaliarNao", st::kClaro, 150.0f, true, avaliar.btPreAvaliarNao,
        avaliar.lbBtPreAvaliarNao, &MainMenuManager::NaoGostouDoJogo);
    add("btAvaliarSim", "lbBtAvaliarSim", st::kVerde, -150.0f, false, avaliar.btAvaliarSim,
        avaliar.lbBtAvaliarSim, &MainMenuManager::AvaliarAgora);
    add("btAvaliarMaisTarde", "lbBtAvaliarMaisTarde", st::kClaro, 150.0f, false, avaliar.btAvaliarMaisTarde,
        avaliar.lbBtAvaliarMaisTarde, &MainMenuManager::NaoAvaliarAgora);
    add("btDispensarAvaliacao", "lbBtDispensarAvaliacao", st::kVerde, 0.0f, false,
        avaliar.btDispensarAvaliacao, avaliar.lbBtDispensarAvaliacao,
        &MainMenuManager::DispensarQuestionarioDeAvaliacao);
    card.SetActive(false);
    menu.textosUIAvaliar = &avaliar;
    menu.uiAvaliar = &avaliar;
}

// The record taken away and brought back: two buttons under the credits (TrocaDeProgresso shows
// them only where files can be exchanged) and, over everything, its question or refusal.
void BuildProgressButtons(GameObject& sobre) {
    const tolvane::Textos& textos = Textos::GetInstance();
    auto& troca = sobre.AddComponent<TrocaDeProgresso>();
    Text* legenda = nullptr;
    troca.btExportar = &CaptionButton(sobre, "btExportarProgresso", "lbExportarProgresso", st::kClaro,
                                      Vec2{-190.0f, -225.0f}, Vec2{350.0f, 76.0f}, &legenda, 26.0f);
    legenda->text = textos.exportarProgresso;
    troca.btExportar->AddListener([&troca] { troca.Exportar(); });
    troca.btImportar = &CaptionButton(sobre, "btImportarProgresso", "lbImportarProgresso", st::kClaro,
                                      Vec2{190.0f, -225.0f}, Vec2{350.0f, 76.0f}, &legenda, 26.0f);
    legenda->text = textos.importarProgresso;
    troca.btImportar->AddListener([&troca] { troca.Importar(); });
}

void BuildProgressQuestion(GameObject& root, GameObject& sobre) {
    auto* troca = sobre.GetComponent<TrocaDeProgresso>();
    if (troca == nullptr) return;
    const tolvane::Textos& textos = Textos::GetInstance();
    GameObject* painel = nullptr;
    troca->janela = &Window(root, "janelaImportar", Vec2{700.0f, 380.0f}, painel);
    troca->mensagem = &Label(*painel, "msgImportar", 32.0f, kMeio, Vec2{0.0f, 60.0f}, Vec2{620.0f, 180.0f});
    Text* legenda = nullptr;
    troca->btSim = &CaptionButton(*painel, "btImportarSim", "lbImportarSim", st::kVerde,
                                  Vec2{-150.0f, -110.0f}, Vec2{240.0f, 88.0f}, &legenda);
    legenda->text = textos.sim;
    troca->btSim->AddListener([troca] { troca->Confirmar(); });
    troca->btNao = &CaptionButton(*painel, "btImportarNao", "lbImportarNao", st::kClaro,
                                  Vec2{150.0f, -110.0f}, Vec2{240.0f, 88.0f}, &legenda);
    legenda->text = textos.nao;
    troca->btNao->AddListener([troca] { troca->Fechar(); });
    troca->btEntendi = &CaptionButton(*painel, "btImportarEntendi", "lbImportarEntendi", st::kClaro,
                                      Vec2{0.0f, -110.0f}, Vec2{240.0f, 88.0f}, &legenda);
    legenda->text = textos.entendi;
    troca->btEntendi->AddListener([troca] { troca->Fechar(); });
    troca->janela->SetActive(false);
}

// "Other device": a button on the About screen (TrocaDeConta shows it only where the game network
// keeps accounts) and its window over everything: this device's code, and the other's entered
// letter by letter.
void BuildAccountTransferButton(GameObject& sobre, Button& vizinho) {
    auto& troca = sobre.AddComponent<TrocaDeConta>();
    troca.vizinho = &vizinho;
    Text* legenda = nullptr;
    troca.btAbrir = &CaptionButton(sobre, "btOutroAparelho", "lbOutroAparelho", st::kClaro,
                                   Vec2{210.0f, -130.0f}, Vec2{340.0f, 80.0f}, &legenda, 28.0f);
    FromTable(*legenda, &Textos::transferirConta);
    troca.btAbrir->AddListener([&troca] { troca.Abrir(); });
}

void BuildAccountTransferWindow(GameObject& root, GameObject& sobre) {
    auto* troca = sobre.GetComponent<TrocaDeConta>();
    if (troca == nullptr) return;
    GameObject* painel = nullptr;
    troca->janela = &Window(root, "janelaOutroAparelho", Vec2{860.0f, 560.0f}, painel);
    Label(*painel, "tituloOutroAparelho", 40.0f, kMeio, Vec2{0.0f, 235.0f}, Vec2{700.0f, 56.0f}).text =
        Textos::GetInstance().transferirConta;
    troca->codigo = &Label(*painel, "codigoDesteAparelho", 30.0f, kMeio, Vec2{0.0f, 150.0f},
                           Vec2{800.0f, 100.0f}, st::kOuro);
    troca->estado = &Label(*painel, "estadoDoCodigo", 26.0f, kMeio, Vec2{0.0f, 60.0f}, Vec2{800.0f, 44.0f},
                           st::kTextoSuave);
    constexpr float kCasa = 56.0f;
    for (std::size_t i = 0; i < TrocaDeConta::kLetras; ++i) {
        // Three groups of four, as the code is shown.
        const float x =
            (static_cast<float>(i) - 5.5f) * (kCasa + 6.0f) + (static_cast<float>(i / 4) - 1.0f) * 18.0f;
        Button& casa = ColouredButton(*painel, "casa" + std::to_string(i + 1), st::kClaro, kMeio,
                                      Vec2{x, -10.0f}, Vec2{kCasa, 70.0f});
        Text& letra = Caption(casa);
        letra.fontSize = 36.0f;
        letra.color = st::kEscuro;
        troca->casas[i] = &casa;
        troca->letras[i] = &letra;
        casa.AddListener([troca, i] { troca->Selecionar(i); });
    }
    // The picked cell's letter, one forward or one back in the code's alphabet.
    Text* sinal = nullptr;
    CaptionButton(*painel, "btLetraAcima", "lbLetraAcima", st::kAzul, Vec2{-240.0f, -110.0f},
                  Vec2{80.0f, 80.0f}, &sinal, 44.0f)
        .AddListener([troca] { troca->Mudar(1); });
    sinal->text = "+";
    sinal->color = st::kTexto;
    CaptionButton(*painel, "btLetraAbaixo", "lbLetraAbaixo", st::kAzul, Vec2{-330.0f, -110.0f},
                  Vec2{80.0f, 80.0f}, &sinal, 44.0f)
        .AddListener([troca] { troca->Mudar(-1); });
    sinal->text = "-";
    sinal->color = st::kTexto;
    Text* legenda = nullptr;
    CaptionButton(*painel, "btUsarCodigo", "lbUsarCodigo", st::kVerde, Vec2{60.0f, -110.0f},
                  Vec2{280.0f, 80.0f}, &legenda)
        .AddListener([troca] { troca->Usar(); });
    FromTable(*legenda, &Textos::usarCodigo);
    IconButton(*painel, "btFecharOutroAparelho", st::kVermelho, "menu/fechar", kMeio, Vec2{390.0f, 240.0f},
               70.0f)
        .AddListener([troca] { troca->Fechar(); });
    troca->janela->SetActive(false);
}

void BuildOptions(GameObject& root, tolvane::HUDHelperMenu& hud, MainMenuManager& menu) {
    GameObject* painel = nullptr;
    GameObject& opcoes = Window(root, "menuOpcoes", Vec2{820.0f, 600.0f}, painel);
    hud.menuOpcoes = &opcoes;
    auto& textos = opcoes.AddComponent<tolvane::TextosMenuOpcoes>();
    textos.codigoVersao = "1.0";
    menu.textosMenuOpcoes = &textos;

    textos.cabecalho = &Label(*painel, "cabecalho", 46.0f, kMeio, Vec2{0.0f, 245.0f}, Vec2{600.0f, 64.0f});
    hud.checkboxSom =
        &Checkbox(*painel, "checkboxSom", "som", kMeio, Vec2{-190.0f, 150.0f}, 340.0f, textos.som);
    hud.checkboxVibrar =
        &Checkbox(*painel, "checkboxVibrar", "vibrar", kMeio, Vec2{190.0f, 150.0f}, 340.0f, textos.vibrar);
    hud.checkboxModoEconomico = &Checkbox(*painel, "checkboxModoEconomico", "bateria", kMeio,
                                          Vec2{-190.0f, 70.0f}, 340.0f, textos.bateria);
    hud.checkboxSombras = &Checkbox(*painel, "checkboxSombras", "lbSombras", kMeio, Vec2{190.0f, 70.0f},
                                    340.0f, textos.lbSombras);

    textos.idioma =
        &Label(*painel, "idioma", 30.0f, kMeio, Vec2{0.0f, -10.0f}, Vec2{500.0f, 44.0f}, st::kTextoSuave);
    hud.btEsqIdioma = &IconButton(*painel, "btEsqIdioma", st::kClaro, "menu/seta_esquerda", kMeio,
                                  Vec2{-200.0f, -75.0f}, 70.0f, st::kEscuro);
    hud.btEsqIdioma->AddListener([&menu] { menu.AlternarIdioma(-1); });
    Panel(*painel, "fundoIdioma", Color{1.0f, 1.0f, 1.0f, 0.12f}, kMeio, Vec2{0.0f, -75.0f},
          Vec2{300.0f, 70.0f})
        .raycastTarget = false;
    textos.idiomaEscolhido =
        &Label(*painel, "idiomaEscolhido", 36.0f, kMeio, Vec2{0.0f, -75.0f}, Vec2{300.0f, 70.0f});
    Button& direita = IconButton(*painel, "btIdiomaDireita", st::kClaro, "menu/seta_direita", kMeio,
                                 Vec2{200.0f, -75.0f}, 70.0f, st::kEscuro);
    direita.AddListener([&menu] { menu.AlternarIdioma(1); });

    hud.btSobre = &CaptionButton(*painel, "btSobre", "lbSobre", st::kClaro, Vec2{-150.0f, -180.0f},
                                 Vec2{260.0f, 80.0f}, &textos.lbSobre);
    Icon(hud.btSobre->gameObject(), "icone", "menu/info", st::kEscuro, Vec2{44.0f}, Vec2{-100.0f, 0.0f});
    hud.btSobre->AddListener([&menu] { menu.AbrirTelaSobre(); });
    Text* removerAds = nullptr;
    Button& remover = CaptionButton(*painel, "btRemoverAdsOpcoes", "lbRemoverAdsOpcoes", st::kAmarelo,
                                    Vec2{150.0f, -180.0f}, Vec2{260.0f, 80.0f}, &removerAds, 26.0f);
    FromTable(*removerAds, &Textos::removerAds);
    remover.AddListener([&menu] { menu.AbrirTelaRemoverAds(); });
    textos.versao =
        &Label(*painel, "versao", 20.0f, kMeio, Vec2{0.0f, -265.0f}, Vec2{400.0f, 30.0f}, st::kTextoSuave);

    // The About screen covers the panel's content; the close button stays on top of it.
    GameObject& sobre =
        Panel(*painel, "telaSobre", st::kPainel, kMeio, Vec2{0.0f, -10.0f}, Vec2{800.0f, 560.0f})
            .gameObject();
    hud.telaSobre = &sobre;
    // Each heading of the credits with its name under it.
    const struct {
        const char* heading;
        const char* name;
        float y;
    } credits[] = {{"lbCriadoPor", "creditoCriadoPor", 180.0f},
                   {"lbMusicBy", "creditoMusica", 70.0f},
                   {"lbSoundsBy", "creditoSons", -40.0f}};
    Text** headings[] = {&textos.lbCriadoPor, &textos.lbMusicBy, &textos.lbSoundsBy};
    for (std::size_t i = 0; i < 3; ++i) {
        *headings[i] = &Label(sobre, credits[i].heading, 26.0f, kMeio, Vec2{0.0f, credits[i].y + 22.0f},
                              Vec2{720.0f, 40.0f}, st::kTextoSuave);
        Label(sobre, credits[i].name, 34.0f, kMeio, Vec2{0.0f, credits[i].y - 22.0f}, Vec2{720.0f, 48.0f})
            .text = kEstudio;
    }
    // Where the game network keeps accounts, "Other device" stands beside it; else it is centred.
    Button& twitter =
        CaptionButton(sobre, "btSeguirNoTwitter", "lbSeguirNoTwitter", st::kAzul, Vec2{0.0f, -130.0f},
                      Vec2{460.0f, 80.0f}, &textos.lbSeguirNoTwitter, 28.0f);
    textos.lbSeguirNoTwitter->color = st::kTexto;
    textos.btSeguirNoTwitter = &twitter;
    twitter.AddListener([&menu] { menu.SeguirNoTwitter(); });
    BuildProgressButtons(sobre);
    BuildAccountTransferButton(sobre, twitter);
    sobre.SetActive(false);

    Button& fechar = IconButton(*painel, "btFecharOpcoes", st::kVermelho, "menu/fechar", kMeio,
                                Vec2{370.0f, 260.0f}, 70.0f);
    fechar.AddListener([&menu] { menu.FecharMenuOpcoes(); });
    textos.btFechar = &fechar;
    opcoes.SetActive(false);
}

void BuildGift(GameObject& root, tolvane::HUDHelperMenu& hud, MainMenuManager& menu) {
    GameObject* painel = nullptr;
    GameObject& janela = Window(root, "janelaPresente", Vec2{620.0f, 460.0f}, painel);
    hud.janelaPresente = &janela;
    hud.cabecalhoPresente =
        &Label(*painel, "cabecalhoPresente", 40.0f, kMeio, Vec2{0.0f, 170.0f}, Vec2{580.0f, 90.0f});
    Icon(*painel, "icoPresente", "menu/presente", st::kVermelho, Vec2{110.0f}, Vec2{-150.0f, 40.0f});
    Icon(*painel, "icoMoeda", "menu/moeda", st::kOuro, Vec2{70.0f}, Vec2{150.0f, 40.0f});
    hud.quantidadePresente = &Label(*painel, "quantidadePresente", 84.0f, kMeio, Vec2{0.0f, 40.0f},
                                    Vec2{220.0f, 110.0f}, st::kOuro);
    hud.msgDobrarPresente =
        &Label(*painel, "msgDobrarPresente", 26.0f, kMeio, Vec2{-60.0f, -60.0f}, Vec2{400.0f, 60.0f});
    hud.botaoDobrarPresente = &ColouredButton(*painel, "botaoDobrarPresente", st::kAmarelo, kMeio,
                                              Vec2{200.0f, -60.0f}, Vec2{120.0f, 60.0f});
    hud.msgDobrarPresente->gameObject().SetActive(false);
    hud.botaoDobrarPresente->gameObject().SetActive(false);
    hud.msgBonus = &Label(*painel, "msgBonus", 30.0f, kMeio, Vec2{0.0f, -60.0f}, Vec2{500.0f, 50.0f});
    hud.msgBonus->gameObject().SetActive(false);
    hud.btFecharPresente =
        &CaptionButton(*painel, "btFecharPresente", "lbBotaoFecharPresente", st::kVerde, Vec2{0.0f, -160.0f},
                       Vec2{300.0f, 90.0f}, &hud.lbBotaoFecharPresente, 34.0f);
    hud.btFecharPresente->AddListener([&menu] { menu.FecharJanelaDePresente(); });
    // The window covers the menu: a push moves only between its own two buttons, never onto the
    // menu's buttons under it.
    hud.btFecharPresente->navigation = platform::NavigationMode::Explicit;
    hud.btFecharPresente->selectOnUp.Reset(hud.botaoDobrarPresente);
    hud.btFecharPresente->selectOnRight.Reset(hud.botaoDobrarPresente);
    hud.botaoDobrarPresente->navigation = platform::NavigationMode::Explicit;
    hud.botaoDobrarPresente->selectOnDown.Reset(hud.btFecharPresente);
    hud.botaoDobrarPresente->selectOnLeft.Reset(hud.btFecharPresente);
    janela.SetActive(false);
}

void BuildSocial(GameObject& root, tolvane::HUDHelperMenu& hud, MainMenuManager& menu) {
    GameObject* painel = nullptr;
    GameObject& mensagem = Window(root, "msgSocialPanel", Vec2{700.0f, 420.0f}, painel);
    hud.msgSocialPanel = &mensagem;
    hud.lbTituloPlatSocial =
        &Label(*painel, "lbTituloPlatSocial", 42.0f, kMeio, Vec2{0.0f, 150.0f}, Vec2{640.0f, 60.0f});
    hud.msgSocial = &Label(*painel, "msgSocial", 28.0f, kMeio, Vec2{0.0f, 30.0f}, Vec2{620.0f, 160.0f});
    Text* sim = nullptr;
    Button& logar = CaptionButton(*painel, "btLogarSocial", "lbLogarSocial", st::kVerde,
                                  Vec2{-150.0f, -140.0f}, Vec2{260.0f, 90.0f}, &sim);
    FromTable(*sim, &Textos::sim);
    logar.AddListener([&menu] { menu.LogarSocial(); });
    Text* agoraNao = nullptr;
    Button& fechar = CaptionButton(*painel, "btFecharMsgSocial", "lbFecharMsgSocial", st::kClaro,
                                   Vec2{150.0f, -140.0f}, Vec2{260.0f, 90.0f}, &agoraNao);
    FromTable(*agoraNao, &Textos::agoraNao);
    fechar.AddListener([&menu] { menu.FecharMsgSocial(); });
    mensagem.SetActive(false);

    GameObject* caixa = nullptr;
    GameObject& conectando = Window(root, "conectandoSocialPanel", Vec2{620.0f, 200.0f}, caixa);
    hud.conectandoSocialPanel = &conectando;
    hud.msgConectandoSocial =
        &Label(*caixa, "msgConectandoSocial", 34.0f, kMeio, Vec2{0.0f}, Vec2{580.0f, 160.0f});
    conectando.SetActive(false);
}

}  // namespace

tolvane::HUDHelperMenu& BuildMenuHud(platform::Engine& engine, MainMenuManager& menu) {
    GameObject& root = engine.CreateObject("HUDMenu");
    root.AddComponent<platform::RectTransform>().FillParent();
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.sortingOrder = 10;
    auto& scaler = root.AddComponent<platform::CanvasScaler>();
    scaler.referenceResolution = Vec2{1280.0f, 720.0f};
    scaler.matchWidthOrHeight = 1.0f;  // landscape: keep the layout's height; very wide screens blend

    auto& hud = root.AddComponent<tolvane::HUDHelperMenu>();
    hud.canvasScaler = &scaler;
    menu.hud = &hud;

    BuildCarousel(root, hud, menu);
    BuildRatingCard(root, hud, menu);
    BuildTopBar(root, hud, menu);
    BuildOptions(root, hud, menu);
    BuildGift(root, hud, menu);
    BuildSocial(root, hud, menu);
    if (hud.telaSobre != nullptr) BuildProgressQuestion(root, *hud.telaSobre);
    if (hud.telaSobre != nullptr) BuildAccountTransferWindow(root, *hud.telaSobre);

    // The wipe goes last so that it covers everything; it is shown when the scene starts.
    auto& fade = platform::UiFactory::CreateImage(root, "fade", {}, platform::colors::kBlack);
    fade.GetComponent<platform::RectTransform>()->FillParent();
    fade.type = platform::ImageType::Filled;
    fade.fillMethod = platform::FillMethod::Vertical;
    fade.raycastTarget = false;
    hud.fade = &fade;
    return hud;
}

}  // namespace content
