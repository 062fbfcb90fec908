#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "base/game_info.hpp"
#include "base/texts/textos.hpp"
#include "monetization/anuncios_helper.hpp"
#include "monetization/loja_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_factory.hpp"
#include "presentation/hud_helper.hpp"
#include "presentation/sound_fixture.hpp"
#include "progress/player_status.hpp"
#include "progress/progress_test_support.hpp"

namespace tolvane {
namespace {

using platform::GameObject;
using platform::NetworkReachability;
using platform::Text;
using platform::UiFactory;

// Exact in binary, so 45 one-second waits end on a known frame.
constexpr float kFrame = 0.25f;

// A HUD base whose scene-start step can be reached from the scene, so it publishes its scaler.
class HudDoMenu : public HUDHelper {};

// The menu scene as the shop sees it: the player state, the menu's HUD with the coin counter tagged
// "MainHUD", and the shop with its panel under its own object.
struct ShopScene : progress_test::RecordRun {
    explicit ShopScene(NetworkReachability rede = NetworkReachability::ViaLocalAreaNetwork)
        : RecordRun(platform::SystemLanguage::English, progress_test::kPrimeiraExecucao) {
        device->SetReachability(rede);
        engine->RegisterScene("Menu", [this](platform::Engine& e) { Build(e); });
        engine->LoadSceneImmediately("Menu");
        engine->Step(kFrame);
    }

    void Build(platform::Engine& e) {
        status = &e.CreateObject("MainMenuManager").AddComponent<PlayerStatus>();
        GameObject& menuCanvas = UiFactory::CreateCanvas(e, "MenuCanvas");
        menuCanvas.GetComponent<platform::CanvasScaler>()->matchWidthOrHeight = 0.8f;
        auto& menuHud = menuCanvas.AddComponent<HudDoMenu>();
        menuHud.canvasScaler = menuCanvas.GetComponent<platform::CanvasScaler>();
        Text& contador = UiFactory::CreateText(menuCanvas, "moedas", "350");
        contador.gameObject().SetTag(LojaManager::kTagMainHUD);
        menuHud.moedas = &contador;
        menuCoins = &contador;

        GameObject& raiz = e.CreateObject("LojaManager");
        auto& nova = raiz.AddComponent<LojaManager>();
        GameObject& painel = UiFactory::CreateCanvas(e, "lojaUI");
        painel.transform().SetParent(&raiz.transform(), false);
        painel.GetComponent<platform::CanvasScaler>()->matchWidthOrHeight = 0.0f;
        nova.canvasScaler = painel.GetComponent<platform::CanvasScaler>();
        nova.lojaUI = &painel;
        nova.msgErro = &UiFactory::CreateText(painel, "msgErro", "");
        GameObject& grupoHud = e.CreateObject("hud", &painel.transform());
        nova.hud = &grupoHud;
        nova.moedasHUDLoja = &UiFactory::CreateText(grupoHud, "moedasHUDLoja", "");
        GameObject& expositores = e.CreateObject("grupoExpositores", &painel.transform());
        nova.grupoExpositores = &expositores;
        nova.btInicial = &UiFactory::CreateButton(expositores, "btInicial", "100");
        GameObject& removerAds = e.CreateObject("grupoRemoverAds", &painel.transform());
        nova.grupoRemoverAds = &removerAds;
        nova.btRemoverAd = &UiFactory::CreateButton(removerAds, "btRemoverAd", "Remove");
        platform::Button& resgatar = UiFactory::CreateButton(painel, "btResgatarAds", "");
        nova.btResgatarAds = &resgatar;
        nova.lbBtResgatarAds = resgatar.gameObject().GetComponentInChildren<Text>();
        nova.btFechar = &UiFactory::CreateButton(painel, "btFechar", "X");
        painel.SetActive(false);
        lojas.push_back(&nova);
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }
    double Now() const { return engine->GetTime().GameTime(); }

    LojaManager& Loja() const { return *lojas.front(); }
    static bool Shown(const GameObject* object) { return object != nullptr && object->ActiveInHierarchy(); }
    template <typename T>
    static bool Shown(const platform::WeakRef<T>& ref) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return Shown(ref.Get());
        } else {
            return ref && Shown(&ref->gameObject());
        }
    }
    std::string Status() const { return Loja().msgErro->text; }
    int CoinsInRecord() const {
        const std::string saved = Saved();
        const auto at = saved.find("\"m\":");
        return at == std::string::npos ? -1 : std::stoi(saved.substr(at + 4));
    }

    PlayerStatus* status = nullptr;
    Text* menuCoins = nullptr;
    std::vector<LojaManager*> lojas;
    const Textos& textos = Textos::GetInstance();
};

struct FaceCase {
    const char* name;
    TipoLoja face;
};

void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.name;
}

class OfflineShop : public ::testing::TestWithParam<FaceCase> {};

TEST_P(OfflineShop, ShowsOnlyTheUnavailableLine) {
    ShopScene scene(NetworkReachability::NotReachable);
    LojaManager& loja = scene.Loja();
    EXPECT_TRUE(loja.erroAoCarregar) << "no network is known at the scene's start";

    loja.AbrirLoja(GetParam().face);
    EXPECT_EQ(loja.GetTipoLoja(), GetParam().face);
    EXPECT_TRUE(ShopScene::Shown(loja.lojaUI));
    EXPECT_TRUE(ShopScene::Shown(loja.msgErro));
    EXPECT_EQ(scene.Status(), scene.textos.msg02);
    EXPECT_FALSE(ShopScene::Shown(loja.hud));
    EXPECT_FALSE(ShopScene::Shown(loja.grupoExpositores));
    EXPECT_FALSE(ShopScene::Shown(loja.grupoRemoverAds));
    EXPECT_EQ(loja.lbBtResgatarAds->text, scene.textos.resgatar);

    // Each opening while unavailable tries again; still offline, it stays unavailable.
    loja.FechouLoja();
    loja.AbrirLoja(GetParam().face);
    scene.Run(50.0f);
    EXPECT_EQ(scene.Status(), scene.textos.msg02);
    EXPECT_FALSE(loja.lojaPronta);
}

INSTANTIATE_TEST_SUITE_P(Faces, OfflineShop,
                         ::testing::Values(FaceCase{"Coins", TipoLoja::MOEDAS},
                                           FaceCase{"Ads", TipoLoja::ADS}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineShop, LoadsForFortyFiveSecondsThenTurnsUnavailableWhileOpen) {
    ShopScene scene;
    const double inicio = scene.Now();
    scene.Run(10.0f);
    LojaManager& loja = scene.Loja();
    loja.AbrirLoja(TipoLoja::MOEDAS);
    EXPECT_EQ(scene.Status(), scene.textos.msg01);
    EXPECT_TRUE(ShopScene::Shown(loja.msgErro));

    while (scene.Now() - inicio < 44.5) scene.engine->Step(kFrame);
    EXPECT_EQ(scene.Status(), scene.textos.msg01) << "still waiting at " << scene.Now() - inicio << " s";
    EXPECT_FALSE(loja.demorouParaCarregar);

    while (scene.Now() - inicio < 45.5) scene.engine->Step(kFrame);
    EXPECT_TRUE(loja.demorouParaCarregar);
    EXPECT_FALSE(loja.erroAoCarregar);
    EXPECT_EQ(scene.Status(), scene.textos.msg02);
    EXPECT_TRUE(ShopScene::Shown(loja.lojaUI)) << "the line changes under the open panel";
    EXPECT_FALSE(ShopScene::Shown(loja.grupoExpositores));
}

TEST(OnlineShop, OpeningCopiesTheMenuScalerAndMirrorsTheMenuCounter) {
    ShopScene scene;
    LojaManager& loja = scene.Loja();
    loja.AbrirLoja(TipoLoja::MOEDAS);
    EXPECT_FLOAT_EQ(loja.canvasScaler->matchWidthOrHeight, 0.8f);
    EXPECT_EQ(loja.mHUDmoedas.Get(), scene.menuCoins);
    EXPECT_EQ(loja.playerStatus.Get(), scene.status);

    scene.engine->Step(kFrame);
    EXPECT_EQ(loja.moedasHUDLoja->text, "350");
    scene.menuCoins->text = "1350";
    scene.engine->Step(kFrame);
    EXPECT_EQ(loja.moedasHUDLoja->text, "1350");

    // A restore freezes the mirror and keeps the shop open.
    loja.ResgatarCompras();
    EXPECT_EQ(scene.Status(), scene.textos.msg05);
    EXPECT_TRUE(ShopScene::Shown(loja.msgErro));
    scene.menuCoins->text = "9";
    scene.engine->Step(kFrame);
    EXPECT_EQ(loja.moedasHUDLoja->text, "1350");
    int fechou = 0;
    loja.AoFechar.Subscribe([&] { ++fechou; });
    loja.FechouLoja();
    EXPECT_EQ(fechou, 0);
    EXPECT_TRUE(ShopScene::Shown(loja.lojaUI));
}

TEST(OnlineShop, ClosingHidesThePanelAndRaisesTheEventOnce) {
    ShopScene scene;
    LojaManager& loja = scene.Loja();
    int fechou = 0;
    loja.AoFechar.Subscribe([&] { ++fechou; });
    loja.AbrirLoja(TipoLoja::ADS);
    loja.FechouLoja();
    EXPECT_EQ(fechou, 1);
    EXPECT_FALSE(ShopScene::Shown(loja.lojaUI));
    EXPECT_FALSE(loja.msgErro->gameObject().ActiveSelf());

    // Closed, the counter is no longer mirrored.
    scene.menuCoins->text = "7";
    scene.engine->Step(kFrame);
    EXPECT_NE(loja.moedasHUDLoja->text, "7");
}

TEST(OnlineShop, AGamepadHidesTheCloseButtonOnEveryRedraw) {
    ShopScene scene;
    LojaManager& loja = scene.Loja();
    loja.AbrirLoja(TipoLoja::MOEDAS);
    EXPECT_TRUE(ShopScene::Shown(loja.btFechar)) << "no gamepad: the close button stays";
    loja.FechouLoja();

    scene.engine->GetInput().SetJoystickNames({"Pad"});
    loja.AbrirLoja(TipoLoja::MOEDAS);
    EXPECT_FALSE(ShopScene::Shown(loja.btFechar));
    loja.btFechar->gameObject().SetActive(true);
    loja.AtualizarUI();
    EXPECT_FALSE(ShopScene::Shown(loja.btFechar));
}

// What a store service would see once it reports the store ready: the face's own group, and with a
// gamepad its first button selected.
TEST(ReadyShop, EachFaceShowsItsGroupAndSelectsItsButtonWithAGamepad) {
    for (const TipoLoja face : {TipoLoja::MOEDAS, TipoLoja::ADS}) {
        const bool ads = face == TipoLoja::ADS;
        SCOPED_TRACE(ads ? "ADS" : "MOEDAS");
        ShopScene scene;
        platform::EventSystem* eventos = nullptr;
        scene.engine->Build([&] { eventos = &UiFactory::CreateEventSystem(*scene.engine); });
        scene.engine->GetInput().SetJoystickNames({"Pad"});
        scene.engine->Step(kFrame);
        LojaManager& loja = scene.Loja();
        loja.lojaPronta = true;
        loja.AbrirLoja(face);

        EXPECT_FALSE(ShopScene::Shown(loja.msgErro));
        EXPECT_EQ(ShopScene::Shown(loja.grupoRemoverAds), ads);
        EXPECT_EQ(ShopScene::Shown(loja.grupoExpositores), !ads);
        EXPECT_EQ(ShopScene::Shown(loja.hud), !ads);
        EXPECT_EQ(ShopScene::Shown(loja.btResgatarAds), !ads);
        EXPECT_FALSE(ShopScene::Shown(loja.btFechar));
        EXPECT_EQ(loja.lbBtResgatarAds->text, scene.textos.resgatar);
        const platform::Button* esperado = ads ? loja.btRemoverAd.Get() : loja.btInicial.Get();
        EXPECT_EQ(eventos->CurrentSelectedGameObject(), &esperado->gameObject());
    }
}

struct DeliveryCase {
    const char* name;
    std::string codigo;
    bool abrirAntes;
    int moedasGanhas;
};

void PrintTo(const DeliveryCase& c, std::ostream* os) {
    *os << c.name;
}

class CoinDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(CoinDelivery, AddsThePacksCoinsAndSavesOrIgnoresIt) {
    ShopScene scene;
    LojaManager& loja = scene.Loja();
    if (GetParam().abrirAntes) loja.AbrirLoja(TipoLoja::MOEDAS);
    const int flushes = scene.prefs->FlushCount();

    loja.EntregarProduto(GetParam().codigo);
    EXPECT_EQ(scene.status->GetMoedas(), GetParam().moedasGanhas);
    if (GetParam().moedasGanhas > 0) {
        EXPECT_EQ(scene.CoinsInRecord(), GetParam().moedasGanhas);
        EXPECT_GT(scene.prefs->FlushCount(), flushes);
    } else {
        EXPECT_EQ(scene.prefs->FlushCount(), flushes) << "nothing is saved";
    }
    EXPECT_FALSE(scene.prefs->HasKey("RmvAds"));
}

INSTANTIATE_TEST_SUITE_P(Codes, CoinDelivery,
                         ::testing::Values(DeliveryCase{"Pack1000", "Pacote_04_mds1000", true, 1000},
                                           DeliveryCase{"Pack100", "Pacote_01_mds100", true, 100},
                                           DeliveryCase{"Pack5000", "Pacote_06_mds5000", true, 5000},
                                           DeliveryCase{"PlatformIdIsNotACode", "tolvane.moedas100", true, 0},
                                           DeliveryCase{"CodesAreCaseSensitive", "pacote_04_mds1000", true,
                                                        0},
                                           DeliveryCase{"EmptyCode", "", true, 0},
                                           DeliveryCase{"BeforeAnyOpening", "Pacote_04_mds1000", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdvertRemovalDelivery, WritesTheFlagAndOnTheAdsFaceSaysSo) {
    for (const TipoLoja face : {TipoLoja::ADS, TipoLoja::MOEDAS}) {
        SCOPED_TRACE(face == TipoLoja::ADS ? "ADS" : "MOEDAS");
        ShopScene scene;
        LojaManager& loja = scene.Loja();
        loja.AbrirLoja(face);
        const std::string antes = scene.Status();
        const int flushes = scene.prefs->FlushCount();

        loja.EntregarProduto("Remover Ads");
        EXPECT_EQ(scene.prefs->GetInt("RmvAds"), 1);
        EXPECT_GT(scene.prefs->FlushCount(), flushes) << "written at once";
        EXPECT_TRUE(AnunciosHelper::RemoveuAds());
        EXPECT_EQ(scene.status->GetMoedas(), 0);
        if (face == TipoLoja::ADS) {
            EXPECT_EQ(scene.Status(), scene.textos.msg06);
            EXPECT_TRUE(ShopScene::Shown(loja.msgErro));
            EXPECT_FALSE(ShopScene::Shown(loja.grupoRemoverAds));
        } else {
            EXPECT_EQ(scene.Status(), antes);
        }
    }
}

TEST(AdvertRemovalDelivery, WorksBeforeAnyOpening) {
    ShopScene scene;
    scene.Loja().EntregarProduto("Remover Ads");
    EXPECT_EQ(scene.prefs->GetInt("RmvAds"), 1);
}

TEST(ShopInstance, TheFirstSurvivesSceneLoadsAndLaterCopiesAreDestroyed) {
    ShopScene scene;
    LojaManager* primeira = LojaManager::GetInstance();
    ASSERT_EQ(primeira, &scene.Loja());
    EXPECT_TRUE(primeira->gameObject().SurvivesSceneLoads());

    scene.engine->LoadSceneImmediately("Menu");
    scene.engine->Step(kFrame);
    ASSERT_EQ(scene.lojas.size(), 2u);
    EXPECT_EQ(LojaManager::GetInstance(), primeira);
    const auto vivas = scene.engine->FindObjectsOfType<LojaManager>(true);
    ASSERT_EQ(vivas.size(), 1u);
    EXPECT_EQ(vivas.front(), primeira);
    EXPECT_EQ(scene.engine->FindObjectsOfType<platform::CanvasScaler>(true).size(), 2u)
        << "the first shop's panel and the new menu canvas; the copy's panel went with it";

    // The survivor works with the new scene's player state and counter.
    primeira->AbrirLoja(TipoLoja::MOEDAS);
    EXPECT_EQ(primeira->playerStatus.Get(), scene.status);
    primeira->EntregarProduto("Pacote_02_mds200");
    EXPECT_EQ(scene.status->GetMoedas(), 200);
}

TEST(ShopInstance, ADeliveryAfterThePlayerStateWentIsIgnored) {
    ShopScene scene;
    LojaManager& loja = scene.Loja();
    loja.AbrirLoja(TipoLoja::MOEDAS);
    scene.engine->RegisterScene("Vazia", [](platform::Engine&) {});
    scene.engine->LoadSceneImmediately("Vazia");
    const int flushes = scene.prefs->FlushCount();
    loja.EntregarProduto("Pacote_04_mds1000");
    EXPECT_EQ(scene.prefs->FlushCount(), flushes);
    EXPECT_EQ(scene.CoinsInRecord(), 0);
}

TEST(ShopPurchase, OnlyPlaysTheClick) {
    ShopScene scene;
    test::RegisterTestSounds(*scene.engine);
    LojaManager& loja = scene.Loja();
    loja.AbrirLoja(TipoLoja::ADS);
    loja.RemoverAds();
    UIAudioHelper* sons = UIAudioHelper::GetInstance();
    ASSERT_NE(sons, nullptr);
    ASSERT_NE(sons->audioSrc->clip, nullptr);
    EXPECT_EQ(sons->audioSrc->clip->Name(), "click");
    EXPECT_TRUE(sons->audioSrc->IsPlaying());
    EXPECT_FALSE(scene.prefs->HasKey("RmvAds"));
    EXPECT_EQ(scene.status->GetMoedas(), 0);
}

struct ProductRow {
    const char* codigo;
    int quantidade;
    const char* codLojas;
    const char* codAppStore;
    TipoItemInventario tipo;
};

TEST(ProductTable, HoldsTheSevenProductsInOrder) {
    constexpr auto kM = TipoItemInventario::MOEDAS;
    const ProductRow esperado[] = {
        {"Pacote_01_mds100", 100, "tolvane.moedas100", "tolvane.moedas100", kM},
        {"Pacote_02_mds200", 200, "tolvane.moedas200", "tolvane.moedas200", kM},
        {"Pacote_03_mds500", 500, "tolvane.moedas500", "tolvane.moedas500", kM},
        {"Pacote_04_mds1000", 1000, "tolvane.moedas1000", "tolvane.moedas1000", kM},
        {"Pacote_05_mds2000", 2000, "tolvane.moedas2000", "tolvane.moedas2000", kM},
        {"Pacote_06_mds5000", 5000, "tolvane.moedas5000", "tolvane.moedas5000", kM},
        {"Remover Ads", 0, "tolvane.remover_ads", "tolvane.remove_ads", TipoItemInventario::INDEFINIDO},
    };
    ShopScene scene;
    const auto& produtos = scene.Loja().produtos;
    ASSERT_EQ(produtos.size(), std::size(esperado));
    for (std::size_t i = 0; i < produtos.size(); ++i) {
        SCOPED_TRACE(i);
        const ProdutoIAP& p = produtos[i];
        EXPECT_EQ(p.codigo, esperado[i].codigo);
        EXPECT_EQ(p.quantidade, esperado[i].quantidade);
        EXPECT_EQ(p.codGooglePlay, esperado[i].codLojas);
        EXPECT_EQ(p.codAmazonStore, esperado[i].codLojas);
        EXPECT_EQ(p.codSamsungApps, esperado[i].codLojas);
        EXPECT_EQ(p.codAppStore, esperado[i].codAppStore);
        EXPECT_TRUE(p.codWindowsStore.empty());
        EXPECT_EQ(p.tipoNoInventario, esperado[i].tipo);
        EXPECT_FALSE(p.custo || p.nome || p.descricao);
    }
}

TEST(ProductTable, StoreIdFollowsTheBuildsPlatform) {
    ShopScene scene;  // a new run: the build's own platform
    ProdutoIAP produto;
    produto.codigo = "codigo";
    produto.codGooglePlay = "google";
    produto.codAmazonStore = "amazon";
    produto.codSamsungApps = "samsung";
    produto.codAppStore = "apple";
    const struct {
        PlataformaAndroid plataforma;
        const char* esperado;
    } casos[] = {{PlataformaAndroid::GOOGLE_PLAY, "google"},
                 {PlataformaAndroid::AMAZON, "amazon"},
                 {PlataformaAndroid::SAMSUNG, "samsung"},
                 {static_cast<PlataformaAndroid>(7), "codigo"}};
    for (const auto& caso : casos) {
        GameInfo::SubstituirPlataforma(caso.plataforma);
        EXPECT_EQ(produto.GetCodigoLoja(), caso.esperado);
    }
    GameInfo::SubstituirPlataforma(PlataformaAndroid::AMAZON);
    EXPECT_EQ(scene.Loja().produtos[LojaManager::kIndiceRemoverAds].GetCodigoLoja(), "tolvane.remover_ads");
    GameInfo::SubstituirPlataforma(std::nullopt);
}

}  // namespace
}  // namespace tolvane
