#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/texts/textos.hpp"
#include "base/ui_audio_helper.hpp"
#include "content/account_transfer.hpp"
#include "content/banner_clearance.hpp"
#include "content/content.hpp"
#include "content/menu_pictures.hpp"
#include "content/progress_exchange.hpp"
#include "content/readme_objects.hpp"
#include "menu/main_menu_manager.hpp"
#include "menu/splash.hpp"
#include "menu/tema.hpp"
#include "monetization/ads_manager_info.hpp"
#include "monetization/anuncios_helper.hpp"
#include "monetization/loja_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/desktop_device.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/doubles/memory_file_exchange.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "presentation/textos_ui_avaliar.hpp"
#include "progress/arquivo_de_progresso.hpp"
#include "progress/player_status.hpp"
#include "support/test_support.hpp"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A player who owns "Shopping" with a best of 240 (so the rating card is offered) and 5000 coins.
constexpr const char* kRecord =
    R"({"m":5000,"r":0,"nj":[{"nome":"Shopping","estrelas":2,"recorde":240,"desbloqueado":true}],)"
    R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":"2026-12-22"})";

// The gift window's doubling offer is never shown in this edition and has no handler.
constexpr const char* kUnwired[] = {"botaoDobrarPresente"};

using tolvane::MainMenuManager;
using Tela = MainMenuManager::TelaMenu;

class MenuSceneTest : public ::testing::Test {
  protected:
    MenuSceneTest() : engine(std::make_unique<platform::Services>(platform::MakeTestServices())) {
        engine.SetBackend(&backend);
        engine.GetRandom().Seed(5);
        RegisterContent(engine);
        Prefs().SetString("Save", kRecord);
    }

    platform::PreferenceStore& Prefs() { return *engine.GetServices().prefs; }
    platform::FakeDevice& Device() {
        return static_cast<platform::FakeDevice&>(*engine.GetServices().device);
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }

    MainMenuManager& OpenMenu() {
        EXPECT_TRUE(engine.LoadSceneImmediately("Menu"));
        Steps(3);
        MainMenuManager* menu = MainMenuManager::GetInstance();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    platform::HeadlessBackend backend;
    platform::Engine engine;
};

TEST_F(MenuSceneTest, SplashShowsAPictureFillsItsBarAndReachesTheMenuAfterFourSeconds) {
    ASSERT_TRUE(engine.LoadSceneImmediately("Splash"));
    EXPECT_NE(tolvane::AnunciosHelper::GetInstance(), nullptr) << "the boot warms up the advert controller";
    EXPECT_NE(tolvane::AdsManagerInfo::GetInstance(), nullptr);
    Steps(1);
    const auto* picture = engine.FindObject("imgSplash")->GetComponent<platform::Image>();
    const std::vector<std::string> candidates = SplashPictures();
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), picture->picture), candidates.end());
    EXPECT_TRUE(engine.GetPictures().Contains(picture->picture));

    Steps(119);  // 2 s
    const auto* bar = engine.FindObject("barra")->GetComponent<platform::Image>();
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.02f);
    Steps(115);  // just under 4 s
    EXPECT_EQ(engine.ActiveSceneName(), "Splash");
    Steps(10);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
    EXPECT_NE(MainMenuManager::GetInstance(), nullptr);
    EXPECT_NE(tolvane::AnunciosHelper::GetInstance(), nullptr) << "it outlives the boot";
}

TEST_F(MenuSceneTest, HasEveryObjectTheReadmeListsAndTheFiveThemesInOrder) {
    MainMenuManager& menu = OpenMenu();
    const std::vector<std::string> names = ReadmeObjectNames("The menu's objects");
    ASSERT_GE(names.size(), 50u) << "the README's table of the menu's objects was not found";
    for (const std::string& name : names) {
        EXPECT_NE(engine.FindObjectIncludingInactive(name), nullptr) << name;
    }

    std::vector<std::string> order;
    float lastX = -1e9f;
    for (const tolvane::Tema* tema : menu.temasNiveis) {
        order.push_back(tema->nome);
        EXPECT_NE(tema->imagemFundo, nullptr) << tema->nome;
        EXPECT_GT(tema->transform().Position().x, lastX) << "side by side along x, slot 0 leftmost";
        lastX = tema->transform().Position().x;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Shopping", "Porto", "Militar", "Halloween", "Natal"}));
    EXPECT_NE(menu.proxyAvaliar, nullptr);
    EXPECT_NE(menu.lojaManager.Get(), nullptr) << "the shop is there when the menu starts";
    EXPECT_EQ(menu.idiomasDisponiveis, (std::vector<std::string>{"English", "Português", "Español"}));
    for (const auto& clip : {menu.ganharPresente, menu.checkboxTrueAc, menu.checkboxFalseAc,
                             menu.selecionarNivelAc, menu.desbloquearNivelAc}) {
        EXPECT_NE(clip, nullptr);
    }
    ASSERT_NE(menu.alterarTema, nullptr);
    EXPECT_NE(menu.alterarTema->clip, nullptr);

    // The background follows the selected theme.
    tolvane::HUDHelperMenu* hud = tolvane::HUDHelperMenu::GetInstance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->fundo, nullptr);
    EXPECT_EQ(hud->fundo->material().mainTexture, menu.temasNiveis[0]->imagemFundo);
    menu.TrocarSelecao(1);
    EXPECT_EQ(hud->fundo->material().mainTexture, menu.temasNiveis[1]->imagemFundo);
}

TEST_F(MenuSceneTest, EveryButtonHasAHandler) {
    OpenMenu();
    int buttons = 0;
    for (const platform::Button* button : engine.FindObjectsOfType<platform::Button>(true)) {
        const std::string& name = button->gameObject().Name();
        if (std::find(std::begin(kUnwired), std::end(kUnwired), name) != std::end(kUnwired)) continue;
        EXPECT_GT(button->ListenerCount(), 0u) << name;
        ++buttons;
    }
    EXPECT_GE(buttons, 30);
}

// One button of the menu, the state it is clicked in and what its handler leaves behind.
platform::MemoryFileExchange& Files(platform::Engine& engine) {
    return static_cast<platform::MemoryFileExchange&>(*engine.GetServices().files);
}

struct ClickCase {
    const char* button;
    std::function<void(MainMenuManager&)> before;
    std::function<bool(MainMenuManager&, platform::Engine&)> reached;
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.button;
}

class MenuButtonTest : public MenuSceneTest, public ::testing::WithParamInterface<ClickCase> {};

// Shows the object and every parent, as the screen that holds it would when it is open.
void Reveal(platform::GameObject& object) {
    for (platform::Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        t->gameObject().SetActive(true);
    }
}

bool Shown(platform::Engine& engine, const char* name) {
    const platform::GameObject* object = engine.FindObjectIncludingInactive(name);
    return object != nullptr && object->ActiveInHierarchy();
}

bool ClickSounded() {
    const tolvane::UIAudioHelper* audio = tolvane::UIAudioHelper::GetInstance();
    return audio != nullptr && audio->audioSrc->clip == audio->clickBotao && audio->audioSrc->IsPlaying();
}

TEST_P(MenuButtonTest, ClickingItReachesItsHandler) {
    const ClickCase& c = GetParam();
    MainMenuManager& menu = OpenMenu();
    if (c.before) c.before(menu);
    Steps(1);
    platform::GameObject* object = engine.FindObjectIncludingInactive(c.button);
    ASSERT_NE(object, nullptr);
    Reveal(*object);
    auto* button = object->GetComponent<platform::Button>();
    ASSERT_NE(button, nullptr);
    button->interactable = true;
    tolvane::UIAudioHelper::GetInstance()->audioSrc->Stop();
    EXPECT_TRUE(button->Click());
    Steps(2);
    EXPECT_TRUE(c.reached(menu, engine));
}

TrocaDeConta& Troca(platform::Engine& engine) {
    return *engine.FindObjectOfType<TrocaDeConta>(true);
}

std::string TextoDe(platform::Engine& engine, const char* name) {
    return engine.FindObjectIncludingInactive(name)->GetComponent<platform::Text>()->text;
}

void ToRatingCard(MainMenuManager& menu) {
    for (int i = 0; i < 5; ++i) menu.TrocarSelecao(1);
}

const ClickCase kClickCases[] = {
    {"btDireita", nullptr, [](MainMenuManager& m, platform::Engine&) { return m.indiceSelecao == 1; }},
    {"btEsquerda", [](MainMenuManager& m) { m.TrocarSelecao(1); },
     [](MainMenuManager& m, platform::Engine&) { return m.indiceSelecao == 0; }},
    {"btDesbloquear", [](MainMenuManager& m) { m.TrocarSelecao(1); },
     [](MainMenuManager&, platform::Engine&) {
         return tolvane::PlayerStatus::GetInstance()->GetNivel("Porto") != nullptr &&
                tolvane::PlayerStatus::GetInstance()->GetMoedas() == 5000 - 700;
     }},
    {"btConfirmar", nullptr, [](MainMenuManager& m, platform::Engine&) { return m.carregandoNivel; }},
    {"btSelecaoProxy", [](MainMenuManager& m) { m.TrocarSelecao(1); },
     [](MainMenuManager&, platform::Engine&) {
         return tolvane::PlayerStatus::GetInstance()->GetNivel("Porto") != nullptr;
     }},
    {"btOpcoes", nullptr,
     [](MainMenuManager& m, platform::Engine& e) {
         return m.telaAtiva == Tela::OPCOES && Shown(e, "menuOpcoes");
     }},
    {"btFecharOpcoes", [](MainMenuManager& m) { m.AbrirMenuOpcoes(); },
     [](MainMenuManager& m, platform::Engine& e) {
         return m.telaAtiva == Tela::PRINCIPAL && !Shown(e, "menuOpcoes");
     }},
    {"btEsqIdioma", [](MainMenuManager& m) { m.AbrirMenuOpcoes(); },
     [](MainMenuManager& m, platform::Engine&) { return m.indiceIdioma == 2; }},
    {"btIdiomaDireita", [](MainMenuManager& m) { m.AbrirMenuOpcoes(); },
     [](MainMenuManager& m, platform::Engine&) { return m.indiceIdioma == 1; }},
    {"btSobre", [](MainMenuManager& m) { m.AbrirMenuOpcoes(); },
     [](MainMenuManager&, platform::Engine& e) { return Shown(e, "telaSobre"); }},
    {"btSeguirNoTwitter", [](MainMenuManager& m) { m.AbrirMenuOpcoes(); },
     [](MainMenuManager&, platform::Engine& e) {
         const auto& urls = static_cast<platform::FakeDevice&>(*e.GetServices().device).OpenedUrls();
         return urls.size() == 1 && urls[0] == MainMenuManager::kTwitterPadrao;
     }},
    {"btRemoverAdsOpcoes", [](MainMenuManager& m) { m.AbrirMenuOpcoes(); },
     [](MainMenuManager& m, platform::Engine& e) {
         return m.telaAtiva == Tela::REMOVER_ADS && Shown(e, "lojaUI");
     }},
    {"btLoja", nullptr,
     [](MainMenuManager& m, platform::Engine& e) { return m.telaAtiva == Tela::LOJA && Shown(e, "lojaUI"); }},
    {"btFechar", [](MainMenuManager& m) { m.AbrirLojaGUI(); },
     [](MainMenuManager& m, platform::Engine& e) {
         return m.telaAtiva == Tela::PRINCIPAL && !Shown(e, "lojaUI");
     }},
    {"btInicial", [](MainMenuManager& m) { m.AbrirLojaGUI(); },
     [](MainMenuManager&, platform::Engine&) { return ClickSounded(); }},
    {"btComprar5", [](MainMenuManager& m) { m.AbrirLojaGUI(); },
     [](MainMenuManager&, platform::Engine&) { return ClickSounded(); }},
    {"btRemoverAd", [](MainMenuManager& m) { m.AbrirTelaRemoverAds(); },
     [](MainMenuManager&, platform::Engine&) { return ClickSounded(); }},
    {"btResgatarAds", [](MainMenuManager& m) { m.AbrirLojaGUI(); },
     [](MainMenuManager&, platform::Engine&) {
         return tolvane::LojaManager::GetInstance()->resgatandoCompras;
     }},
    {"btSocial", nullptr,
     [](MainMenuManager& m, platform::Engine& e) {
         return m.telaAtiva == Tela::SOCIAL && Shown(e, "msgSocialPanel");
     }},
    {"btLogarSocial", [](MainMenuManager& m) { m.AbrirTela(Tela::SOCIAL); },
     [](MainMenuManager& m, platform::Engine& e) {
         return e.GetServices().prefs->GetInt("Social", -1) == 1 && m.telaAtiva == Tela::PRINCIPAL;
     }},
    {"btFecharMsgSocial", [](MainMenuManager& m) { m.AbrirTela(Tela::SOCIAL); },
     [](MainMenuManager& m, platform::Engine& e) {
         return e.GetServices().prefs->GetInt("Social", -1) == 0 && m.telaAtiva == Tela::PRINCIPAL;
     }},
    {"botaoPresente", [](MainMenuManager&) { MainMenuManager::temPresente = true; },
     [](MainMenuManager& m, platform::Engine& e) {
         return m.recuperouPresente && Shown(e, "janelaPresente");
     }},
    {"btFecharPresente", [](MainMenuManager& m) { m.AbrirTela(Tela::PRESENTE); },
     [](MainMenuManager& m, platform::Engine& e) {
         return !m.recuperouPresente && !Shown(e, "janelaPresente");
     }},
    {"btAvaliarJogo", nullptr,
     [](MainMenuManager&, platform::Engine& e) {
         return e.GetServices().prefs->GetInt("AvaliouJogo", -1) == 1;
     }},
    {"btMaisJogos", nullptr,
     [](MainMenuManager&, platform::Engine& e) {
         return static_cast<platform::FakeDevice&>(*e.GetServices().device).OpenedUrls().size() == 1;
     }},
    {"btPreAvaliarSim", ToRatingCard,
     [](MainMenuManager& m, platform::Engine&) {
         return m.textosUIAvaliar->GetRespostaAvaliacao() ==
                tolvane::TextosUIAvaliar::RespostaAvaliacao::CURTINDO;
     }},
    {"btPreAvaliarNao", ToRatingCard,
     [](MainMenuManager& m, platform::Engine& e) {
         return e.GetServices().prefs->GetInt("AvaliouJogo", -1) == 1 && !m.temAvaliar;
     }},
    {"btAvaliarSim", ToRatingCard,
     [](MainMenuManager& m, platform::Engine& e) {
         return e.GetServices().prefs->GetInt("AvaliouJogo", -1) == 1 && m.indiceSelecao == 4;
     }},
    {"btAvaliarMaisTarde", ToRatingCard,
     [](MainMenuManager& m, platform::Engine& e) {
         return e.GetServices().prefs->GetInt("AvaliouJogo", -1) == 0 && m.indiceSelecao == 4;
     }},
    {"btDispensarAvaliacao", ToRatingCard,
     [](MainMenuManager& m, platform::Engine& e) {
         return !e.GetServices().prefs->HasKey("AvaliouJogo") && !m.temAvaliar && m.indiceSelecao == 4;
     }},
    {"btOutroAparelho", nullptr,
     [](MainMenuManager&, platform::Engine& e) { return Shown(e, "janelaOutroAparelho"); }},
    {"casa12", nullptr,
     [](MainMenuManager&, platform::Engine& e) {
         Troca(e).Mudar(1);
         return Troca(e).Entrada()[11] == 'A' && Troca(e).Entrada()[0] == '\0';
     }},
    {"btLetraAcima", nullptr,
     [](MainMenuManager&, platform::Engine& e) { return Troca(e).Entrada()[0] == 'A'; }},
    {"btLetraAbaixo", nullptr,
     [](MainMenuManager&, platform::Engine& e) { return Troca(e).Entrada()[0] == '9'; }},
    {"btUsarCodigo", nullptr,
     [](MainMenuManager&, platform::Engine& e) {
         return TextoDe(e, "estadoDoCodigo") == tolvane::Textos::GetInstance().digiteOCodigo;
     }},
    {"btFecharOutroAparelho", [](MainMenuManager& m) { Troca(m.engine()).Abrir(); },
     [](MainMenuManager&, platform::Engine& e) {
         return !e.FindObjectIncludingInactive("janelaOutroAparelho")->ActiveSelf();
     }},
    {"btExportarProgresso", nullptr,
     [](MainMenuManager&, platform::Engine& e) { return Files(e).OfferedFiles().size() == 1; }},
    {"btImportarProgresso", nullptr, [](MainMenuManager&, platform::Engine& e) { return Files(e).Asking(); }},
    {"btImportarNao", nullptr,
     [](MainMenuManager&, platform::Engine& e) {
         return !e.FindObjectIncludingInactive("janelaImportar")->ActiveSelf();
     }},
    {"btImportarEntendi", nullptr,
     [](MainMenuManager&, platform::Engine& e) {
         return !e.FindObjectIncludingInactive("janelaImportar")->ActiveSelf();
     }},
    {"btImportarSim",
     [](MainMenuManager& m) {
         // A good file picked and read, waiting for the player's yes.
         platform::Engine& e = m.engine();
         platform::MemoryPreferenceStore other;
         other.SetString("Save", kRecord);
         other.SetInt("Sombras", 1);
         Files(e).Pick(tolvane::ArquivoDeProgresso::Exportar(other));
         e.FindObjectOfType<TrocaDeProgresso>(true)->Importar();
         Files(e).Pump();
     },
     [](MainMenuManager&, platform::Engine& e) {
         return Files(e).Restarts() == 1 && e.GetServices().prefs->GetInt("Sombras") == 1;
     }},
};

INSTANTIATE_TEST_SUITE_P(Menu, MenuButtonTest, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.button); });

// Every button of the scene has a case above, so none is left untried.
TEST_F(MenuSceneTest, EveryButtonIsClickedByACase) {
    OpenMenu();
    for (const platform::Button* button : engine.FindObjectsOfType<platform::Button>(true)) {
        const std::string& name = button->gameObject().Name();
        if (std::find(std::begin(kUnwired), std::end(kUnwired), name) != std::end(kUnwired)) continue;
        if (name.rfind("btComprar", 0) == 0) continue;  // the coin packs are one case, btComprar5
        if (name.rfind("casa", 0) == 0) continue;       // the code's cells are one case, casa12
        const bool covered = std::any_of(std::begin(kClickCases), std::end(kClickCases),
                                         [&](const ClickCase& c) { return name == c.button; });
        EXPECT_TRUE(covered) << name;
    }
}

// The shop of the first visit survives with its panel; the next visit's copy goes, and the menu's
// shop button still opens and closes the one that stayed.
// The stick moves the carousel both ways, and the selection stays on the carousel's button: keys
// and pads must not carry it sideways off to the top bar while the stick is the carousel's.
TEST_F(MenuSceneTest, AGamepadsStickMovesTheCarouselBothWaysWithTheSelectionOnIt) {
    engine.GetScriptedInput().ConnectGamepad("Gamepad");
    Steps(1);
    MainMenuManager& menu = OpenMenu();
    const auto selected = [this] {
        const platform::EventSystem* events = platform::EventSystem::Current(engine);
        const platform::GameObject* object =
            events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
        return object != nullptr ? object->Name() : std::string();
    };
    ASSERT_EQ(selected(), "btConfirmar");
    for (int round = 0; round < 2; ++round) {
        engine.GetScriptedInput().PushHorizontalAxis(1.0f);
        Steps(3);
        EXPECT_EQ(menu.indiceSelecao, 1);
        EXPECT_TRUE(selected() == "btDesbloquear" || selected() == "btSelecaoProxy") << selected();
        engine.GetScriptedInput().PushHorizontalAxis(-1.0f);
        Steps(3);
        EXPECT_EQ(menu.indiceSelecao, 0);
        EXPECT_EQ(selected(), "btConfirmar");
    }
}

// The gift window covers the menu: no push of the stick or the arrow keys takes the selection from
// its close button onto the menu's buttons under it.
TEST_F(MenuSceneTest, NoPushLeavesTheGiftWindowForTheMenuUnderIt) {
    engine.GetScriptedInput().ConnectGamepad("Gamepad");
    Steps(1);
    MainMenuManager& menu = OpenMenu();
    MainMenuManager::temPresente = true;
    menu.AbrirTela(Tela::PRESENTE);
    Steps(3);
    const platform::EventSystem* events = platform::EventSystem::Current(engine);
    ASSERT_NE(events, nullptr);
    const auto selected = [events] {
        const platform::GameObject* object = events->CurrentSelectedGameObject();
        return object != nullptr ? object->Name() : std::string();
    };
    ASSERT_EQ(selected(), "btFecharPresente");
    for (const float push : {1.0f, -1.0f, 1.0f}) {
        engine.GetScriptedInput().PushHorizontalAxis(push);
        Steps(3);
        engine.GetScriptedInput().PushHorizontalAxis(0.0f);
        Steps(2);
        EXPECT_EQ(selected(), "btFecharPresente") << "after a push of " << push;
    }
    const platform::Selectable* close = platform::FindButton(engine, "btFecharPresente");
    ASSERT_NE(close, nullptr);
    for (const platform::MoveDirection way : {platform::MoveDirection::Left, platform::MoveDirection::Right,
                                              platform::MoveDirection::Up, platform::MoveDirection::Down}) {
        const platform::Selectable* to = close->FindSelectable(way, engine.GetScreen());
        EXPECT_TRUE(to == nullptr || to->gameObject().Name() == "botaoDobrarPresente")
            << "the arrow " << static_cast<int>(way) << " leads to " << to->gameObject().Name();
    }
}

// A controller that comes after the menu opened (in a browser a pad only shows itself with its
// first press) finds the level shown selected, so its first push already moves the carousel.
TEST_F(MenuSceneTest, AGamepadConnectedLaterSelectsTheLevelShownAndItsStickMovesTheCarousel) {
    MainMenuManager& menu = OpenMenu();
    const auto selected = [this] {
        const platform::EventSystem* events = platform::EventSystem::Current(engine);
        const platform::GameObject* object =
            events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
        return object != nullptr ? object->Name() : std::string("(nothing)");
    };
    Steps(2);
    ASSERT_EQ(selected(), "(nothing)");
    engine.GetScriptedInput().ConnectGamepad("Gamepad");
    Steps(2);
    EXPECT_EQ(selected(), "btConfirmar");
    engine.GetScriptedInput().PushHorizontalAxis(1.0f);
    Steps(3);
    EXPECT_EQ(menu.indiceSelecao, 1);
    EXPECT_TRUE(selected() == "btDesbloquear" || selected() == "btSelecaoProxy") << selected();
}

TEST_F(MenuSceneTest, ASecondVisitKeepsTheFirstShopAndItsPanel) {
    OpenMenu();
    tolvane::LojaManager* first = tolvane::LojaManager::GetInstance();
    ASSERT_TRUE(engine.LoadSceneImmediately("Porto"));
    Steps(2);
    EXPECT_EQ(tolvane::LojaManager::GetInstance(), first);
    MainMenuManager& menu = OpenMenu();
    EXPECT_EQ(engine.FindObjectsOfType<tolvane::LojaManager>(true).size(), 1u);
    EXPECT_EQ(menu.lojaManager.Get(), first);
    ASSERT_EQ(platform::ClickByName(engine, "btLoja"), platform::ClickResult::Clicked);
    Steps(1);
    EXPECT_TRUE(Shown(engine, "lojaUI"));
    EXPECT_TRUE(Shown(engine, "msgErro"));
    ASSERT_EQ(platform::ClickByName(engine, "btFechar"), platform::ClickResult::Clicked);
    Steps(1);
    EXPECT_FALSE(Shown(engine, "lojaUI"));
    EXPECT_EQ(menu.telaAtiva, Tela::PRINCIPAL);
}

// A player on a game controller who owns three levels: every push of the stick moves the
// carousel one level, and A plays or unlocks the level shown. The UI's own key navigation never
// takes the selection off the carousel.
TEST_F(MenuSceneTest, AGamepadWalksTheCarouselOneLevelPerPushAndAPlaysOrUnlocksIt) {
    Prefs().SetString(
        "Save",
        R"({"m":5000,"r":0,"nj":[{"nome":"Shopping","estrelas":1,"recorde":120,"desbloqueado":true},)"
        R"({"nome":"Porto","estrelas":0,"recorde":0,"desbloqueado":true},)"
        R"({"nome":"Militar","estrelas":0,"recorde":0,"desbloqueado":true}],)"
        R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":"2026-12-22"})");
    engine.GetScriptedInput().ConnectGamepad("Gamepad");
    MainMenuManager& menu = OpenMenu();
    auto selected = [&]() -> std::string {
        const platform::EventSystem* events = platform::EventSystem::Current(engine);
        const platform::GameObject* object =
            events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
        return object != nullptr ? object->Name() : "(nothing)";
    };
    auto push = [&](float value) {
        engine.GetScriptedInput().PushHorizontalAxis(value);
        Steps(2);
    };
    ASSERT_EQ(selected(), "btConfirmar");

    const struct {
        float push;
        int slot;
        const char* selected;
    } walk[] = {{1.0f, 1, "btConfirmar"},
                {1.0f, 2, "btConfirmar"},
                {1.0f, 3, "btDesbloquear"},
                {-1.0f, 2, "btConfirmar"},
                {1.0f, 3, "btDesbloquear"}};
    for (const auto& step : walk) {
        push(step.push);
        EXPECT_EQ(menu.indiceSelecao, step.slot);
        EXPECT_EQ(selected(), step.selected) << "after the push to slot " << step.slot;
    }

    // A on "Halloween", which is not owned: it is bought, and the select button takes over.
    engine.GetScriptedInput().PressKey(platform::Key::JoystickButton0);
    Steps(2);
    auto* status = tolvane::PlayerStatus::GetInstance();
    ASSERT_NE(status->GetNivel("Halloween"), nullptr);
    EXPECT_EQ(status->GetMoedas(), 5000 - (700 + 500 * 2));
    EXPECT_EQ(selected(), "btConfirmar");
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");

    // Back one level, and A plays it.
    push(-1.0f);
    EXPECT_EQ(menu.indiceSelecao, 2);
    engine.GetScriptedInput().PressKey(platform::Key::JoystickButton0);
    Steps(2);
    EXPECT_TRUE(menu.carregandoNivel);
    Steps(70);
    EXPECT_EQ(engine.ActiveSceneName(), "Militar");
}

// After the first level the host's banner strip stays over the menu's bottom edge: the carousel's
// select and unlock buttons and the rating card's answers stand clear of it on a usual, a wide and a
// squarer screen, and a real press on the lower part of the select button plays the level.
TEST_F(MenuSceneTest, TheCarouselsButtonsStayClearOfTheBanner) {
    MainMenuManager& menu = OpenMenu();
    ShowHostAdvert(engine, platform::HostAdvertKind::Banner, 0.0);
    Steps(1);
    const platform::GameObject* grupo = engine.FindObject("grupoSelecao");
    ASSERT_NE(grupo, nullptr);
    const platform::GameObject& hudRoot = *engine.FindObject("HUDMenu");
    const struct {
        int steps;  // carousel pushes from the first level
        const char* button;
    } places[] = {{0, "btConfirmar"}, {1, "btDesbloquear"}, {5, "btPreAvaliarSim"}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.button);
        while (menu.indiceSelecao < place.steps) menu.TrocarSelecao(1);
        Steps(2);
        for (const auto& [width, height] :
             {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1024, 768}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            backend.SetScreenSize(width, height);
            Steps(1);
            const auto buttons = testing::ButtonsUnderTheBanner(engine, hudRoot);
            EXPECT_EQ(buttons.covered, std::set<std::string>{});
            EXPECT_TRUE(buttons.shown.count(place.button)) << "the place's button is not shown";
        }
    }

    while (menu.indiceSelecao > 0) menu.TrocarSelecao(-1);
    backend.SetScreenSize(1280, 720);
    Steps(2);
    const platform::GameObject* jogar = engine.FindObject("btConfirmar");
    ASSERT_NE(jogar, nullptr);
    const auto rect = platform::ComputeScreenRect(*jogar, engine.GetScreen());
    ASSERT_TRUE(rect);
    // Window pixels run downwards: a few pixels above the button's lower edge.
    engine.GetScriptedInput().PointerPress(
        platform::Vec2{rect->windowPixels.Center().x, rect->windowPixels.max.y - 4.0f});
    Steps(2);
    EXPECT_TRUE(menu.carregandoNivel);
}

// The rating button and the card's "rate now" on the desktop device itself: the store link of this
// edition, which no desktop handles, opens the store's web page for the game's package.
class MenuRatingLinkTest : public MenuSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuRatingLinkTest, OpensTheStoresWebPageOnTheDesktop) {
    platform::test_support::TempFolder folder;
    const std::filesystem::path opener = folder / "opener";
    const std::filesystem::path seen = folder / "seen";
    platform::test_support::WriteFile(opener,
                                      "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + seen.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    platform::DesktopDeviceSettings settings;
    settings.urlOpener = opener.string();
    engine.GetServices().device = std::make_shared<platform::DesktopDevice>(settings);

    MainMenuManager& menu = OpenMenu();
    const std::string button = GetParam();
    if (button == "btAvaliarSim") {
        ASSERT_TRUE(menu.temAvaliar);
        ToRatingCard(menu);
        Steps(1);
        ASSERT_EQ(platform::ClickByName(engine, "btPreAvaliarSim"), platform::ClickResult::Clicked);
        Steps(1);
    }
    ASSERT_EQ(platform::ClickByName(engine, button), platform::ClickResult::Clicked);
    const std::string expected = "https://www.amazon.com/gp/mas/dl/android?p=com.tolvane.game\n";
    for (int i = 0;
         i < 1000 && (!std::filesystem::exists(seen) || platform::test_support::ReadFile(seen) != expected);
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(platform::test_support::ReadFile(seen), expected);
    EXPECT_EQ(Prefs().GetInt("AvaliouJogo", -1), 1);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuRatingLinkTest, ::testing::Values("btAvaliarJogo", "btAvaliarSim"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(MenuSceneTest, OptionsCheckboxesReachTheirHandlersOnlyWhileTheOptionsAreOpen) {
    MainMenuManager& menu = OpenMenu();
    auto* som = engine.FindObjectIncludingInactive("checkboxSom")->GetComponent<platform::Toggle>();
    EXPECT_EQ(som->ListenerCount(), 0u) << "attached when the options open";
    ASSERT_EQ(platform::ClickByName(engine, "btOpcoes"), platform::ClickResult::Clicked);
    Steps(1);
    for (const char* name : {"checkboxSom", "checkboxVibrar", "checkboxModoEconomico", "checkboxSombras"}) {
        auto* toggle = engine.FindObjectIncludingInactive(name)->GetComponent<platform::Toggle>();
        ASSERT_NE(toggle, nullptr) << name;
        EXPECT_GT(toggle->ListenerCount(), 0u) << name;
        EXPECT_TRUE(toggle->IsPressable()) << name;
    }
    ASSERT_EQ(platform::ToggleByName(engine, "checkboxSombras", true), platform::ClickResult::Clicked);
    EXPECT_EQ(Prefs().GetInt("Sombras", -1), 1);
    ASSERT_EQ(platform::ClickByName(engine, "btFecharOpcoes"), platform::ClickResult::Clicked);
    Steps(1);
    EXPECT_EQ(menu.telaAtiva, Tela::PRINCIPAL);
}

}  // namespace
}  // namespace content
