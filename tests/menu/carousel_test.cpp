#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/texts/textos.hpp"
#include "menu_fixture.hpp"

namespace tolvane::menu_test {
namespace {

using Tela = MainMenuManager::TelaMenu;

class Carrossel : public MenuFixture {};

TEST_F(Carrossel, OneThemeNeitherMovesNorSounds) {
    cena.temas = {{"Shopping"}};
    Abrir();
    SilenciarUI();
    for (int dir : {1, -1, 1}) {
        menu->TrocarSelecao(dir);
        EXPECT_EQ(menu->indiceSelecao, 0);
        EXPECT_FALSE(TocouAlterarTema()) << "dir " << dir;
    }
    EXPECT_EQ(menu->selecaoMax, 0);
    EXPECT_FALSE(hud->btEsquerda->interactable);
    EXPECT_FALSE(hud->btDireita->interactable);
}

TEST_F(Carrossel, MovesOneSlotAtATimeAndStopsAtBothEnds) {
    Abrir();
    struct Passo {
        int dir;
        int indice;
        bool som;
    };
    const std::vector<Passo> passos{{-1, 0, false}, {1, 1, true},  {1, 2, true},  {1, 3, true},
                                    {1, 4, true},   {1, 4, false}, {0, 4, false}, {-1, 3, true}};
    for (const Passo& p : passos) {
        SilenciarUI();
        menu->TrocarSelecaoGUI(p.dir);
        EXPECT_EQ(menu->indiceSelecao, p.indice) << "dir " << p.dir;
        EXPECT_EQ(TocouAlterarTema(), p.som) << "dir " << p.dir << " to " << p.indice;
        EXPECT_EQ(hud->btEsquerda->interactable, p.indice != 0);
        EXPECT_EQ(hud->btDireita->interactable, p.indice != 4);
        EXPECT_EQ(hud->fundo->material().mainTexture, temas[static_cast<std::size_t>(p.indice)]->imagemFundo);
    }
}

TEST_F(Carrossel, CameraGlidesToTheSelectedThemeKeepingItsOffset) {
    // The camera's starting x is the offset it keeps from every theme.
    cena.cameraX = 4.0f;
    Abrir();
    EXPECT_FLOAT_EQ(menu->xOffset, 4.0f);
    const platform::Vec3 inicio = camera->transform().Position();
    menu->TrocarSelecao(1);
    menu->TrocarSelecao(1);
    EXPECT_FLOAT_EQ(menu->posDestinoCamera.x, 2 * kEspacoEntreTemas + 4.0f);
    EXPECT_FLOAT_EQ(menu->posDestinoCamera.y, inicio.y);
    EXPECT_FLOAT_EQ(menu->posDestinoCamera.z, inicio.z);
    Segundos(0.1f);
    const float x = camera->transform().Position().x;
    EXPECT_GT(x, 4.0f);
    EXPECT_LT(x, 2 * kEspacoEntreTemas + 4.0f);
    Segundos(3.0f);
    EXPECT_NEAR(camera->transform().Position().x, 2 * kEspacoEntreTemas + 4.0f, 0.05f);
}

TEST_F(Carrossel, OwnedLevelShowsItsBestScoreAndStars) {
    Gravar(0, {{"Shopping", 250, 2}, {"Porto", 40, 0}});
    Abrir();
    EXPECT_TRUE(Visivel(hud->selecionarNivel));
    EXPECT_FALSE(Visivel(hud->desbloquear));
    EXPECT_TRUE(Visivel(hud->recordeNivel));
    EXPECT_EQ(hud->recordeNivel->text, "250");
    EXPECT_FALSE(Visivel(hud->lbNomeMapa));
    for (std::size_t i = 0; i < hud->estrelasIcos.size(); ++i) {
        EXPECT_TRUE(Visivel(hud->estrelasIcos[i]));
        EXPECT_EQ(hud->estrelasIcos[i]->picture, i < 2 ? hud->estrelaSprt : hud->estrelaVaziaSprt);
    }

    menu->TrocarSelecao(1);
    EXPECT_EQ(hud->recordeNivel->text, "40");
    menu->TrocarSelecao(1);  // "Militar", not owned
    EXPECT_FALSE(Visivel(hud->selecionarNivel));
    EXPECT_FALSE(Visivel(hud->recordeNivel));
    EXPECT_TRUE(Visivel(hud->desbloquear));
    EXPECT_TRUE(Visivel(hud->lbNomeMapa));
    EXPECT_EQ(hud->lbNomeMapa->text, Textos::GetInstance().GetNomeMapa("Militar"));
    for (const platform::Image* estrela : hud->estrelasIcos) EXPECT_FALSE(Visivel(estrela));
}

// The price of the next level with 1 to 4 levels owned.
class Preco : public MenuFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(Preco, RisesByTheAmazonStepPerLevelOwned) {
    const auto [possuidos, preco] = GetParam();
    const std::vector<std::string> nomes{"Shopping", "Porto", "Militar", "Halloween", "Natal"};
    Registro r;
    r.niveis.clear();
    for (int i = 0; i < possuidos; ++i) r.niveis.push_back({nomes[static_cast<std::size_t>(i)]});
    Gravar(r);
    Abrir();
    EXPECT_EQ(menu->adicionalNovoNivel, 500);
    EXPECT_EQ(menu->custoNovoNivel, preco);
    while (menu->indiceSelecao < possuidos) menu->TrocarSelecao(1);
    EXPECT_EQ(hud->textoBtDesbloquear->text, std::to_string(preco));
    EXPECT_FLOAT_EQ(hud->textoBtDesbloquear->fontSize, 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Menu, Preco,
                         ::testing::Values(std::pair{1, 700}, std::pair{2, 1200}, std::pair{3, 1700},
                                           std::pair{4, 2200}));

struct CasoDesbloqueio {
    int moedas;
    bool gamepad;
    bool desbloqueia;
};

class Desbloqueio : public MenuFixture, public ::testing::WithParamInterface<CasoDesbloqueio> {};

TEST_P(Desbloqueio, NeedsThePriceInCoins) {
    const CasoDesbloqueio caso = GetParam();
    if (caso.gamepad) UsarGamepad();
    Gravar(caso.moedas, {{"Shopping"}, {"Porto"}});
    Abrir();
    menu->TrocarSelecao(1);
    menu->TrocarSelecao(1);  // "Militar" at 1200
    ASSERT_EQ(menu->custoNovoNivel, 1200);
    EXPECT_TRUE(Visivel(hud->desbloquear));
    EXPECT_EQ(hud->desbloquear->interactable, caso.desbloqueia);
    if (caso.gamepad) {
        EXPECT_EQ(Visivel(btSelecaoProxy), !caso.desbloqueia);
        EXPECT_EQ(Selecionado(),
                  caso.desbloqueia ? &hud->desbloquear->gameObject() : &btSelecaoProxy->gameObject());
    } else {
        EXPECT_FALSE(Visivel(btSelecaoProxy));
    }

    const std::string salvoAntes = prefs->GetString(ChavesDePreferencia::Save);
    menu->DesbloquearNivelGUI();
    if (!caso.desbloqueia) {
        EXPECT_EQ(Status().GetMoedas(), caso.moedas);
        EXPECT_EQ(Status().GetNivel("Militar"), nullptr);
        EXPECT_EQ(prefs->GetString(ChavesDePreferencia::Save), salvoAntes);
        EXPECT_EQ(menu->custoNovoNivel, 1200);
        return;
    }
    EXPECT_EQ(Status().GetMoedas(), caso.moedas - 1200);
    ASSERT_NE(Status().GetNivel("Militar"), nullptr);
    // Saved at once: the next run owns it and has paid.
    const platform::Json salvo = Salvo();
    EXPECT_EQ(salvo["m"], caso.moedas - 1200);
    ASSERT_EQ(salvo["nj"].size(), 3u);
    EXPECT_EQ(salvo["nj"][2]["nome"], "Militar");
    EXPECT_FALSE(Visivel(hud->desbloquear));
    EXPECT_TRUE(Visivel(hud->selecionarNivel));
    EXPECT_EQ(menu->custoNovoNivel, 1700);
    EXPECT_EQ(hud->textoBtDesbloquear->text, "1700");
    if (caso.gamepad) {
        EXPECT_EQ(Selecionado(), &hud->selecionarNivel->gameObject());
    }

    // The unlocked level's best and stars come with the next refresh.
    menu->TrocarSelecao(0);
    EXPECT_TRUE(Visivel(hud->recordeNivel));
    EXPECT_EQ(hud->recordeNivel->text, "0");
    // Paid once: a second press on an owned level takes nothing.
    menu->DesbloquearNivel();
    EXPECT_EQ(Status().GetMoedas(), caso.moedas - 1200);
}

INSTANTIATE_TEST_SUITE_P(Menu, Desbloqueio,
                         ::testing::Values(CasoDesbloqueio{1199, false, false},
                                           CasoDesbloqueio{1200, false, true},
                                           CasoDesbloqueio{1199, true, false},
                                           CasoDesbloqueio{1500, true, true}));

TEST_F(Carrossel, FreeThemeCostsNothingAndTheNextPriceStillRises) {
    cena.temas = {{"Shopping"}, {"Porto", true}, {"Militar"}};
    Abrir();
    ASSERT_EQ(menu->custoNovoNivel, 700);
    menu->TrocarSelecao(1);
    EXPECT_EQ(hud->textoBtDesbloquear->text, Textos::GetInstance().gratis);
    EXPECT_FLOAT_EQ(hud->textoBtDesbloquear->fontSize, 42.0f);
    EXPECT_TRUE(hud->desbloquear->interactable);

    menu->DesbloquearNivel();
    EXPECT_NE(Status().GetNivel("Porto"), nullptr);
    EXPECT_EQ(Status().GetMoedas(), 0);
    EXPECT_EQ(menu->custoNovoNivel, 1200);
    menu->TrocarSelecao(1);
    EXPECT_EQ(hud->textoBtDesbloquear->text, "1200");
    EXPECT_FLOAT_EQ(hud->textoBtDesbloquear->fontSize, 60.0f);
    EXPECT_FALSE(hud->desbloquear->interactable);
}

TEST_F(Carrossel, SelectingTwiceStartsTheLevelOnceAfterOneSecond) {
    Abrir();
    menu->ConfirmarSelecaoGUI();
    menu->ConfirmarSelecaoGUI();
    EXPECT_TRUE(menu->carregandoNivel);
    EXPECT_TRUE(log.Contains("666666开始游戏啊"));
    Segundos(0.9f);
    EXPECT_TRUE(cenasCarregadas.empty());
    Segundos(0.2f);
    EXPECT_EQ(cenasCarregadas, std::vector<std::string>{"Shopping"});
    Segundos(2.0f);
    EXPECT_EQ(cenasCarregadas.size(), 1u);
}

TEST_F(Carrossel, ALevelNotOwnedIsNotStarted) {
    Abrir();
    menu->TrocarSelecao(1);
    menu->ConfirmarSelecao();
    EXPECT_FALSE(menu->carregandoNivel);
    Segundos(1.5f);
    EXPECT_TRUE(cenasCarregadas.empty());
}

TEST_F(Carrossel, GamepadPushesMoveTheSelectionFromTheCarouselButtonsOnly) {
    UsarGamepad();
    Abrir();
    ASSERT_EQ(Selecionado(), &hud->selecionarNivel->gameObject());
    Empurrar(1.0f);
    EXPECT_EQ(menu->indiceSelecao, 1);
    // "Porto" cannot be paid: the substitute target holds the selection, and moves on.
    ASSERT_EQ(Selecionado(), &btSelecaoProxy->gameObject());
    Empurrar(1.0f);
    EXPECT_EQ(menu->indiceSelecao, 2);
    Empurrar(-1.0f);
    EXPECT_EQ(menu->indiceSelecao, 1);
    Selecionar(hud->btSobre);
    Empurrar(-1.0f);
    EXPECT_EQ(menu->indiceSelecao, 1);

    // Back on an owned level the substitute target goes and the select button takes over.
    Selecionar(btSelecaoProxy);
    Empurrar(-1.0f);
    EXPECT_EQ(menu->indiceSelecao, 0);
    EXPECT_FALSE(Visivel(btSelecaoProxy));
    EXPECT_EQ(Selecionado(), &hud->selecionarNivel->gameObject());
}

}  // namespace
}  // namespace tolvane::menu_test
