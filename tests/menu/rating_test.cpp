#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/game_info.hpp"
#include "base/texts/textos.hpp"
#include "menu_fixture.hpp"
#include "social/social_helper.hpp"

namespace tolvane::menu_test {
namespace {

using Tela = MainMenuManager::TelaMenu;

// When the rating card joins the carousel, and whether the rate button shows.
struct CasoCartao {
    std::optional<int> avaliouJogo;
    std::string primeiroNivel;  // the owned level carrying the best score
    int recorde;
    bool cartao;
    bool botaoAvaliar;
};

class OfertaDoCartao : public MenuFixture, public ::testing::WithParamInterface<CasoCartao> {};

TEST_P(OfertaDoCartao, FollowsTheStoredAnswerAndTheFirstThemesBest) {
    const CasoCartao caso = GetParam();
    if (caso.avaliouJogo) prefs->SetInt(ChavesDePreferencia::AvaliouJogo, *caso.avaliouJogo);
    Gravar(0, {{caso.primeiroNivel, caso.recorde}});
    Abrir();
    EXPECT_EQ(menu->temAvaliar, caso.cartao);
    EXPECT_EQ(Visivel(hud->btAvaliarJogo), caso.botaoAvaliar);
}

INSTANTIATE_TEST_SUITE_P(Menu, OfertaDoCartao,
                         ::testing::Values(CasoCartao{std::nullopt, "Shopping", 151, true, true},
                                           CasoCartao{std::nullopt, "Shopping", 150, false, true},
                                           CasoCartao{std::nullopt, "Porto", 400, false, true},
                                           CasoCartao{0, "Shopping", 151, false, true},
                                           CasoCartao{1, "Shopping", 151, false, false}));

class Avaliacao : public MenuFixture {
  protected:
    // A record that earns the card, with a gift waiting, the carousel moved onto the card.
    void AbrirNoCartao() {
        Gravar(5000, {{"Shopping", 300, 3}});
        Abrir();
        ASSERT_TRUE(menu->temAvaliar);
        MainMenuManager::temPresente = true;
        menu->TrocarSelecao(0);
        ASSERT_TRUE(Visivel(hud->botaoPresente));
        for (int i = 0; i < 5; ++i) menu->TrocarSelecao(1);
        ASSERT_EQ(menu->indiceSelecao, 5);
    }
};

TEST_F(Avaliacao, CardIsTheSlotRightOfTheLastLevel) {
    AbrirNoCartao();
    EXPECT_EQ(menu->selecaoMax, 5);
    EXPECT_TRUE(Visivel(hud->avaliarPanel));
    for (const platform::Component* w : {static_cast<platform::Component*>(hud->desbloquear),
                                         static_cast<platform::Component*>(hud->selecionarNivel),
                                         static_cast<platform::Component*>(hud->recordeNivel),
                                         static_cast<platform::Component*>(hud->lbNomeMapa),
                                         static_cast<platform::Component*>(hud->btAvaliarJogo),
                                         static_cast<platform::Component*>(hud->botaoPresente)})
        EXPECT_FALSE(Visivel(w)) << w->gameObject().Name();
    for (const platform::Image* estrela : hud->estrelasIcos) EXPECT_FALSE(Visivel(estrela));
    EXPECT_FALSE(hud->btDireita->interactable);
    // The background stays on the last level's; the camera goes to the card's place.
    EXPECT_EQ(hud->fundo->material().mainTexture, temas.back()->imagemFundo);
    EXPECT_FLOAT_EQ(menu->proxyAvaliar->transform().Position().x, 4 * kEspacoEntreTemas + 18.0f);
    EXPECT_FLOAT_EQ(menu->posDestinoCamera.x, 4 * kEspacoEntreTemas + 18.0f);
    // Picking "start" on the card starts nothing.
    menu->ConfirmarSelecao();
    EXPECT_FALSE(menu->carregandoNivel);

    menu->TrocarSelecao(-1);
    EXPECT_EQ(menu->indiceSelecao, 4);
    EXPECT_FALSE(Visivel(hud->avaliarPanel));
    EXPECT_TRUE(Visivel(hud->btAvaliarJogo));
    EXPECT_TRUE(Visivel(hud->botaoPresente));
    EXPECT_TRUE(Visivel(hud->desbloquear));
}

TEST_F(Avaliacao, YesThenRateNowOpensTheStorePageAndLeavesTheCard) {
    AbrirNoCartao();
    menu->GostouDoJogo();
    EXPECT_EQ(avaliar->GetRespostaAvaliacao(), TextosUIAvaliar::RespostaAvaliacao::CURTINDO);
    EXPECT_EQ(avaliar->lbAvaliarPanel->text, Textos::GetInstance().msg11);
    EXPECT_TRUE(Visivel(avaliar->btAvaliarSim));
    EXPECT_FALSE(AvaliouJogo().has_value());

    menu->AvaliarAgora();
    EXPECT_EQ(Device().OpenedUrls(), std::vector<std::string>{"amzn://apps/android?p=com.tolvane.game"});
    EXPECT_EQ(AvaliouJogo(), 1);
    EXPECT_FALSE(menu->temAvaliar);
    EXPECT_EQ(menu->indiceSelecao, 4);
    EXPECT_EQ(menu->selecaoMax, 4);
    EXPECT_FALSE(Visivel(hud->avaliarPanel));
    EXPECT_FALSE(Visivel(hud->btAvaliarJogo));

    // Gone for good: the next visit neither offers the card nor shows the button.
    NovaExecucao();
    Abrir();
    EXPECT_FALSE(menu->temAvaliar);
    EXPECT_FALSE(Visivel(hud->btAvaliarJogo));
}

TEST_F(Avaliacao, LaterStoresZeroAndKeepsTheRateButtonForTheNextVisit) {
    AbrirNoCartao();
    menu->GostouDoJogo();
    menu->NaoAvaliarAgora();
    EXPECT_EQ(AvaliouJogo(), 0);
    EXPECT_EQ(menu->indiceSelecao, 4);
    EXPECT_FALSE(menu->temAvaliar);
    EXPECT_TRUE(Device().OpenedUrls().empty());

    NovaExecucao();
    Abrir();
    EXPECT_FALSE(menu->temAvaliar);
    EXPECT_TRUE(Visivel(hud->btAvaliarJogo));
}

TEST_F(Avaliacao, NotLikedKeepsTheNoteUntilThePlayerMovesAway) {
    AbrirNoCartao();
    menu->NaoGostouDoJogo();
    EXPECT_EQ(AvaliouJogo(), 1);
    EXPECT_FALSE(menu->temAvaliar);
    EXPECT_FALSE(Visivel(hud->btAvaliarJogo));
    EXPECT_EQ(avaliar->lbAvaliarPanel->text, Textos::GetInstance().msg12);
    EXPECT_TRUE(Visivel(avaliar->btDispensarAvaliacao));
    EXPECT_TRUE(Visivel(hud->avaliarPanel));
    EXPECT_EQ(menu->indiceSelecao, 5);

    // A push to the right from one past the last theme moves nothing; a refresh shows the last
    // level, which can be unlocked from there.
    SilenciarUI();
    menu->TrocarSelecao(1);
    EXPECT_EQ(menu->indiceSelecao, 5);
    EXPECT_FALSE(TocouAlterarTema());
    EXPECT_FALSE(Visivel(hud->avaliarPanel));
    EXPECT_FALSE(Visivel(hud->btAvaliarJogo));
    EXPECT_EQ(hud->lbNomeMapa->text, Textos::GetInstance().GetNomeMapa("Natal"));
    EXPECT_FALSE(hud->btDireita->interactable);
    EXPECT_EQ(hud->fundo->material().mainTexture, temas.back()->imagemFundo);
    menu->DesbloquearNivel();
    EXPECT_NE(Status().GetNivel("Natal"), nullptr);

    menu->TrocarSelecao(-1);
    EXPECT_EQ(menu->indiceSelecao, 4);
    EXPECT_EQ(hud->recordeNivel->text, "0");
}

TEST_F(Avaliacao, DismissingTheNoteReturnsToTheLastLevelAndWritesNothing) {
    AbrirNoCartao();
    menu->NaoGostouDoJogo();
    prefs->DeleteKey(ChavesDePreferencia::AvaliouJogo);
    menu->DispensarQuestionarioDeAvaliacao();
    EXPECT_EQ(menu->indiceSelecao, 4);
    EXPECT_FALSE(Visivel(hud->avaliarPanel));
    EXPECT_FALSE(AvaliouJogo().has_value());
}

TEST_F(Avaliacao, RateButtonAwayFromTheCardWithdrawsIt) {
    Gravar(0, {{"Shopping", 300}});
    Abrir();
    ASSERT_TRUE(menu->temAvaliar);
    for (int i = 0; i < 4; ++i) menu->TrocarSelecao(1);
    ASSERT_TRUE(hud->btDireita->interactable);
    menu->AvaliarJogo();
    EXPECT_FALSE(menu->temAvaliar);
    EXPECT_EQ(menu->indiceSelecao, 4);
    EXPECT_FALSE(hud->btDireita->interactable);
    menu->TrocarSelecao(1);
    EXPECT_EQ(menu->indiceSelecao, 4);
    EXPECT_EQ(AvaliouJogo(), 1);
}

TEST_F(Avaliacao, GamepadLeavesTheCardToTheLeftFromItsYesButton) {
    UsarGamepad();
    AbrirNoCartao();
    Selecionar(avaliar->btPreAvaliarSim);
    Passos(1);  // the card notices where the selection is
    ASSERT_TRUE(avaliar->GetPodeIrParaEsquerda());
    Empurrar(-1.0f);
    EXPECT_EQ(menu->indiceSelecao, 4);
}

// --- Links

struct CasoLinks {
    PlataformaAndroid plataforma;
    std::string avaliar;
    std::string maisJogos;
};

class Links : public MenuFixture, public ::testing::WithParamInterface<CasoLinks> {};

TEST_P(Links, FollowTheBuildsStoreAndTheSettings) {
    const CasoLinks caso = GetParam();
    GameInfo::SubstituirPlataforma(caso.plataforma);
    Config().Set("store.package_id", "org.example.jogo");
    Config().Set("store.publisher_name", "Studio & Co");
    Config().Set("store.seller_code", "abcdefghij");
    Abrir();
    menu->AvaliarJogo();
    menu->VerMaisJogos();
    EXPECT_EQ(Device().OpenedUrls(), (std::vector<std::string>{caso.avaliar, caso.maisJogos}));
}

INSTANTIATE_TEST_SUITE_P(
    Menu, Links,
    ::testing::Values(CasoLinks{PlataformaAndroid::GOOGLE_PLAY, "market://details?id=org.example.jogo",
                                "market://search?q=pub:Studio%20%26%20Co"},
                      CasoLinks{PlataformaAndroid::AMAZON, "amzn://apps/android?p=org.example.jogo",
                                "amzn://apps/android?p=org.example.jogo&showAll=1"},
                      CasoLinks{PlataformaAndroid::SAMSUNG, "samsungapps://ProductDetail/org.example.jogo",
                                "samsungapps://SellerDetail/abcdefghij"}));

TEST_F(Avaliacao, DefaultLinksAndTwitterOpenOnlyWhenSet) {
    Abrir();
    menu->AvaliarJogo();
    menu->VerMaisJogos();
    menu->SeguirNoTwitter();
    EXPECT_EQ(Device().OpenedUrls(),
              (std::vector<std::string>{"amzn://apps/android?p=com.tolvane.game",
                                        "amzn://apps/android?p=com.tolvane.game&showAll=1",
                                        "https://twitter.com/tolvanegame"}));
    Config().Set("twitter.profile_url", "");
    menu->SeguirNoTwitter();
    EXPECT_EQ(Device().OpenedUrls().size(), 3u);
}

// --- Social sign-in

class Social : public MenuFixture {};

TEST_F(Social, SignInFromTheMessageStoresTheChoiceAndRefreshesWhenDone) {
    Abrir();
    menu->AbrirTela(Tela::SOCIAL);
    EXPECT_TRUE(Visivel(hud->msgSocialPanel));
    menu->LogarSocial();
    EXPECT_EQ(prefs->GetInt(ChavesDePreferencia::Social), 1);
    EXPECT_EQ(menu->telaAtiva, Tela::PRINCIPAL);
    EXPECT_FALSE(Visivel(hud->msgSocialPanel));
    EXPECT_TRUE(Visivel(hud->conectandoSocialPanel));
    EXPECT_TRUE(SocialHelper::Conectando());
    EXPECT_EQ(hud->AguardouSocial.Count(), 1u);

    // What the synchronisation brought in shows once the panel has finished waiting.
    menu->TrocarSelecao(1);
    ASSERT_TRUE(Visivel(hud->desbloquear));
    PlayerInfo::GetInstance().AtualizarPlacaresDoNivel("Porto", 90);
    hud->AguardouSocial.Raise();
    EXPECT_EQ(hud->AguardouSocial.Count(), 0u);
    EXPECT_EQ(menu->custoNovoNivel, 1200);
    EXPECT_TRUE(Visivel(hud->selecionarNivel));
    EXPECT_EQ(hud->recordeNivel->text, "90");
}

TEST_F(Social, ConnectingAtTheMenusStartIsWatchedAndTheWatchEndsTheWait) {
    SocialHelper::Logar();
    ASSERT_TRUE(SocialHelper::Conectando());
    Abrir();
    EXPECT_TRUE(Visivel(hud->conectandoSocialPanel));
    EXPECT_EQ(hud->AguardouSocial.Count(), 1u);
    Games().CompleteAll();
    for (int i = 0; i < 60 * 40 && hud->AguardouSocial.Count() > 0; ++i) {
        Games().CompleteAll();
        Passos(1);
    }
    EXPECT_EQ(hud->AguardouSocial.Count(), 0u);
    EXPECT_FALSE(Visivel(hud->conectandoSocialPanel));
}

TEST_F(Social, ClosingTheMessageOrSwitchingOffStoresZero) {
    Abrir();
    menu->AbrirTela(Tela::SOCIAL);
    menu->FecharMsgSocial();
    EXPECT_EQ(prefs->GetInt(ChavesDePreferencia::Social, -1), 0);
    EXPECT_EQ(menu->telaAtiva, Tela::PRINCIPAL);

    menu->CheckboxSocial(true);
    EXPECT_EQ(prefs->GetInt(ChavesDePreferencia::Social), 1);
    EXPECT_EQ(hud->AguardouSocial.Count(), 1u);
    menu->CheckboxSocial(true);
    EXPECT_EQ(hud->AguardouSocial.Count(), 1u);
    menu->CheckboxSocial(false);
    EXPECT_EQ(prefs->GetInt(ChavesDePreferencia::Social, -1), 0);
}

}  // namespace
}  // namespace tolvane::menu_test
