#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/texts/textos.hpp"
#include "menu_fixture.hpp"
#include "monetization/ads_manager_info.hpp"
#include "platform/services/doubles/fake_host_activity.hpp"
#include "presentation/display/sombras_helper.hpp"
#include "social/social_helper.hpp"

namespace tolvane::menu_test {
namespace {

using Tela = MainMenuManager::TelaMenu;

class Telas : public MenuFixture {};

TEST_F(Telas, BackKeyOnTheMainScreenQuits) {
    Abrir();
    EXPECT_FALSE(Device().QuitRequested());
    Tecla(platform::Key::Escape);
    EXPECT_TRUE(Device().QuitRequested());
}

TEST_F(Telas, ShopOpensOnItsCoinFaceAndTheBackKeyClosesIt) {
    Abrir();
    menu->AbrirLojaGUI();
    EXPECT_EQ(menu->telaAtiva, Tela::LOJA);
    EXPECT_TRUE(Visivel(lojaUI));
    EXPECT_EQ(loja->GetTipoLoja(), LojaManager::TipoLoja::MOEDAS);
    EXPECT_FALSE(Visivel(hud->grupoSelecao));

    Tecla(platform::Key::Escape);
    EXPECT_FALSE(Visivel(lojaUI));
    EXPECT_EQ(menu->telaAtiva, Tela::PRINCIPAL);
    EXPECT_TRUE(Visivel(hud->grupoSelecao));
    EXPECT_FALSE(Device().QuitRequested());
}

TEST_F(Telas, TheShopThatOutlivesTheMenuServesOnlyTheLiveOne) {
    Abrir();
    LojaManager* primeira = loja;
    ASSERT_TRUE(engine->LoadSceneImmediately("Menu"));
    Passos(1);
    menu = MainMenuManager::GetInstance();
    ASSERT_EQ(LojaManager::GetInstance(), primeira);
    EXPECT_EQ(primeira->AoFechar.Count(), 1u);
    menu->AbrirLojaGUI();
    Tecla(platform::Key::Escape);
    EXPECT_EQ(menu->telaAtiva, Tela::PRINCIPAL);
}

TEST_F(Telas, AdvertRemovalOpenedFromTheOptionsReturnsToThem) {
    Abrir();
    menu->AbrirMenuOpcoes();
    menu->AbrirTelaRemoverAds();
    EXPECT_EQ(menu->telaAtiva, Tela::REMOVER_ADS);
    EXPECT_EQ(loja->GetTipoLoja(), LojaManager::TipoLoja::ADS);
    EXPECT_FALSE(Visivel(hud->menuOpcoes));

    Tecla(platform::Key::Escape);
    EXPECT_EQ(menu->telaAtiva, Tela::OPCOES);
    EXPECT_TRUE(Visivel(hud->menuOpcoes));
    EXPECT_FALSE(Visivel(hud->grupoSelecao));
}

// The back key on screens that have no way back of their own does nothing.
class TelaSemVolta : public MenuFixture, public ::testing::WithParamInterface<Tela> {};

TEST_P(TelaSemVolta, BackKeyIsIgnored) {
    Abrir();
    MainMenuManager::temPresente = true;  // the gift screen collects one
    menu->AbrirTela(GetParam());
    Tecla(platform::Key::Escape);
    EXPECT_EQ(menu->telaAtiva, GetParam());
    EXPECT_FALSE(Device().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Menu, TelaSemVolta, ::testing::Values(Tela::CREDITOS, Tela::PRESENTE, Tela::SOCIAL));

TEST_F(Telas, WithoutAShopTheShopScreensShowNothingAndKeepTheBackKey) {
    cena.comLoja = false;
    Abrir();
    ASSERT_EQ(LojaManager::GetInstance(), nullptr);
    for (Tela tela : {Tela::LOJA, Tela::REMOVER_ADS}) {
        menu->AbrirTela(tela);
        Tecla(platform::Key::Escape);
        EXPECT_EQ(menu->telaAtiva, tela);
        EXPECT_FALSE(Device().QuitRequested());
    }
}

TEST_F(Telas, BackKeyWaitsWhileALevelStartsOrTheGameServicesConnect) {
    Abrir();
    menu->ConfirmarSelecao();
    Tecla(platform::Key::Escape);
    EXPECT_FALSE(Device().QuitRequested());

    NovaExecucao();
    Abrir();
    SocialHelper::Logar();  // the double keeps the answer until the test releases it
    ASSERT_TRUE(SocialHelper::Conectando());
    Tecla(platform::Key::Escape);
    EXPECT_FALSE(Device().QuitRequested());
    Games().CompleteAll();
    Passos(1);
    ASSERT_FALSE(SocialHelper::Conectando());
}

TEST_F(Telas, OpeningAScreenHidesTheOthers) {
    Abrir();
    menu->AbrirTela(Tela::OPCOES);
    EXPECT_TRUE(Visivel(hud->menuOpcoes));
    menu->AbrirTela(Tela::SOCIAL);
    EXPECT_FALSE(Visivel(hud->menuOpcoes));
    EXPECT_TRUE(Visivel(hud->msgSocialPanel));
    menu->AbrirTela(Tela::CREDITOS);
    EXPECT_FALSE(Visivel(hud->msgSocialPanel));
    EXPECT_FALSE(Visivel(hud->grupoSelecao));
    menu->AbrirTela(Tela::PRINCIPAL);
    EXPECT_TRUE(Visivel(hud->grupoSelecao));
}

TEST_F(Telas, GamepadSelectionFollowsTheScreen) {
    UsarGamepad();
    Abrir();
    menu->AbrirMenuOpcoes();
    EXPECT_EQ(Selecionado(), &hud->btEsqIdioma->gameObject());
    menu->FecharMenuOpcoes();
    EXPECT_EQ(Selecionado(), &hud->selecionarNivel->gameObject());
    MainMenuManager::temPresente = true;
    menu->AbrirJanelaDePresente();
    EXPECT_EQ(Selecionado(), &hud->btFecharPresente->gameObject());
}

TEST_F(Telas, OptionsAskTheHostForAnInterstitialAndSelectForTheBanner) {
    Abrir();
    engine->Build([&] { engine->CreateObject("Bridge").AddComponent<AdsManagerInfo>(); });
    Passos(1);
    auto& host = static_cast<platform::FakeHostActivity&>(*engine->GetServices().host);

    menu->AbrirMenuOpcoes();
    ASSERT_FALSE(host.ReceivedMessages().empty());
    EXPECT_EQ(host.ReceivedMessages().back(), R"({"cmd":"7","name":"1"})");
    menu->FecharMenuOpcoes();

    const std::size_t antes = host.ReceivedMessages().size();
    menu->ConfirmarSelecaoGUI();
    EXPECT_TRUE(menu->carregandoNivel);
    ASSERT_EQ(host.ReceivedMessages().size(), antes + 1);
    EXPECT_EQ(host.ReceivedMessages().back(), R"({"cmd":"10"})");
}

// --- Options

class Opcoes : public MenuFixture {
  protected:
    // A record with sound, vibration and economy as given.
    void GravarOpcoes(bool som, bool vibrar, bool economico) {
        PlayerInfo& info = PlayerInfo::GetInstance();
        info.SetAudio(som);
        info.SetVibrate(vibrar);
        info.SetModoEconomico(economico);
        info.Salvar();
    }
};

TEST_F(Opcoes, BoxesShowTheStateWithoutRunningTheHandlers) {
    // The scene's boxes start off: vibration and economy change as they are set.
    GravarOpcoes(false, true, true);
    prefs->SetInt(SombrasHelper::kChave, 1);
    Abrir();
    const int vibracoes = Device().Vibrations();
    const std::string salvo = prefs->GetString(ChavesDePreferencia::Save);
    menu->AbrirMenuOpcoes();

    EXPECT_EQ(menu->telaAtiva, Tela::OPCOES);
    EXPECT_TRUE(Visivel(hud->menuOpcoes));
    EXPECT_TRUE(log.Contains("OpenSetting==================="));
    EXPECT_FALSE(hud->checkboxSom->IsOn());
    EXPECT_TRUE(hud->checkboxVibrar->IsOn());
    EXPECT_TRUE(hud->checkboxModoEconomico->IsOn());
    EXPECT_TRUE(hud->checkboxSombras->IsOn());
    // No handler ran while the boxes were set.
    EXPECT_EQ(Device().Vibrations(), vibracoes);
    EXPECT_FLOAT_EQ(engine->GetAudio().ListenerVolume(), 0.0f);
    EXPECT_EQ(prefs->GetInt(SombrasHelper::kChave), 1);
    EXPECT_EQ(prefs->GetString(ChavesDePreferencia::Save), salvo);
    for (platform::Toggle* box :
         {hud->checkboxSom, hud->checkboxVibrar, hud->checkboxModoEconomico, hud->checkboxSombras})
        EXPECT_EQ(box->ListenerCount(), 1u) << box->gameObject().Name();
}

TEST_F(Opcoes, FlipsActAtOnceAndReachTheRecordOnlyOnClose) {
    GravarOpcoes(false, false, false);
    Abrir();
    menu->AbrirMenuOpcoes();
    const int vibracoes = Device().Vibrations();

    ASSERT_TRUE(hud->checkboxSom->Click());
    EXPECT_TRUE(Status().GetSom());
    EXPECT_FLOAT_EQ(engine->GetAudio().ListenerVolume(), 1.0f);
    EXPECT_EQ(UltimoSomDaUI(), menu->checkboxTrueAc->Name());
    ASSERT_TRUE(hud->checkboxVibrar->Click());
    EXPECT_TRUE(Status().vibrar);
    EXPECT_EQ(Device().Vibrations(), vibracoes + 1);
    ASSERT_TRUE(hud->checkboxModoEconomico->Click());
    EXPECT_TRUE(Status().modoEconomico);
    ASSERT_TRUE(hud->checkboxSombras->Click());
    EXPECT_TRUE(SombrasHelper::GetSombrasOn());
    ASSERT_TRUE(hud->checkboxSombras->Click());
    EXPECT_FALSE(SombrasHelper::GetSombrasOn());
    EXPECT_EQ(UltimoSomDaUI(), menu->checkboxFalseAc->Name());

    EXPECT_FALSE(Salvo()["o"]["audioOn"].get<bool>());
    menu->FecharMenuOpcoes();
    EXPECT_EQ(menu->telaAtiva, Tela::PRINCIPAL);
    EXPECT_FALSE(Visivel(hud->menuOpcoes));
    const platform::Json opcoesSalvas = Salvo()["o"];
    EXPECT_TRUE(opcoesSalvas["audioOn"].get<bool>());
    EXPECT_TRUE(opcoesSalvas["vibrateOn"].get<bool>());
    EXPECT_TRUE(opcoesSalvas["modoEconomico"].get<bool>());

    // Closed: the boxes no longer drive anything.
    for (platform::Toggle* box :
         {hud->checkboxSom, hud->checkboxVibrar, hud->checkboxModoEconomico, hud->checkboxSombras})
        EXPECT_EQ(box->ListenerCount(), 0u) << box->gameObject().Name();
    hud->checkboxSom->SetIsOn(false);
    EXPECT_TRUE(Status().GetSom());
}

TEST_F(Opcoes, SoundOffLeftByTheBackKeyIsStored) {
    Abrir();
    menu->AbrirMenuOpcoes();
    ASSERT_TRUE(hud->checkboxSom->IsOn());
    ASSERT_TRUE(hud->checkboxSom->Click());
    EXPECT_FLOAT_EQ(engine->GetAudio().ListenerVolume(), 0.0f);
    Tecla(platform::Key::Escape);
    EXPECT_EQ(menu->telaAtiva, Tela::PRINCIPAL);
    EXPECT_FALSE(Salvo()["o"]["audioOn"].get<bool>());
}

TEST_F(Opcoes, OpeningTwiceAttachesEachHandlerOnce) {
    Abrir();
    menu->AbrirMenuOpcoes();
    menu->AbrirMenuOpcoes();
    EXPECT_EQ(hud->checkboxVibrar->ListenerCount(), 1u);
    const int vibracoes = Device().Vibrations();
    hud->checkboxVibrar->SetIsOn(false);
    hud->checkboxVibrar->SetIsOn(true);
    EXPECT_EQ(Device().Vibrations(), vibracoes + 1);
}

TEST_F(Opcoes, AboutScreenClosesFirstAndKeepsTheOptionsOpen) {
    Abrir();
    menu->AbrirMenuOpcoes();
    menu->AbrirTelaSobre();
    EXPECT_TRUE(Visivel(hud->telaSobre));
    EXPECT_EQ(Selecionado(), nullptr);
    const std::string salvo = prefs->GetString(ChavesDePreferencia::Save);
    Tecla(platform::Key::Escape);
    EXPECT_FALSE(Visivel(hud->telaSobre));
    EXPECT_EQ(menu->telaAtiva, Tela::OPCOES);
    EXPECT_TRUE(Visivel(hud->menuOpcoes));
    EXPECT_EQ(hud->checkboxSom->ListenerCount(), 1u);
    EXPECT_EQ(prefs->GetString(ChavesDePreferencia::Save), salvo);
    menu->FecharMenuOpcoes();
    EXPECT_EQ(menu->telaAtiva, Tela::PRINCIPAL);
}

// --- Language

struct CasoIdioma {
    platform::SystemLanguage guardado;
    int indice;
    std::string rotulo;
};

class IdiomaGuardado : public MenuFixture, public ::testing::WithParamInterface<CasoIdioma> {};

TEST_P(IdiomaGuardado, ChooserStartsOnTheStoredLanguage) {
    const CasoIdioma caso = GetParam();
    PlayerInfo::GetInstance().SetIdioma(caso.guardado);
    Abrir();
    menu->indiceIdioma = 2;
    menu->AbrirMenuOpcoes();
    EXPECT_EQ(menu->indiceIdioma, caso.indice);
    EXPECT_EQ(opcoes->idiomaEscolhido->text, caso.rotulo);
}

INSTANTIATE_TEST_SUITE_P(Menu, IdiomaGuardado,
                         ::testing::Values(CasoIdioma{platform::SystemLanguage::Portuguese, 1, "Português"},
                                           CasoIdioma{platform::SystemLanguage::Spanish, 2, "Español"},
                                           CasoIdioma{platform::SystemLanguage::English, 0, "English"},
                                           CasoIdioma{platform::SystemLanguage::Japanese, 0, "English"}));

TEST_F(Opcoes, LanguageArrowsWrapAroundAndSetTheLanguage) {
    Abrir();
    menu->AbrirMenuOpcoes();
    ASSERT_EQ(menu->indiceIdioma, 0);
    struct Passo {
        int sentido;
        int indice;
        platform::SystemLanguage idioma;
    };
    const std::vector<Passo> passos{{-1, 2, platform::SystemLanguage::Spanish},
                                    {1, 0, platform::SystemLanguage::English},
                                    {1, 1, platform::SystemLanguage::Portuguese},
                                    {1, 2, platform::SystemLanguage::Spanish}};
    for (const Passo& p : passos) {
        SilenciarUI();
        menu->AlternarIdioma(p.sentido);
        EXPECT_EQ(menu->indiceIdioma, p.indice);
        EXPECT_EQ(Status().GetIdioma(), p.idioma);
        EXPECT_EQ(opcoes->idiomaEscolhido->text,
                  menu->idiomasDisponiveis[static_cast<std::size_t>(p.indice)]);
        EXPECT_TRUE(TocouAlterarTema());
    }
    // "Español" is stored as 34 when the options close.
    const platform::Json antes = Salvo();
    EXPECT_FALSE(antes.contains("o") && antes["o"]["idioma"] == 34);
    menu->FecharMenuOpcoes();
    EXPECT_EQ(Salvo()["o"]["idioma"], 34);
}

}  // namespace
}  // namespace tolvane::menu_test
