/*
 * Drives the menu HUD through a small engine and checks what a player would see: widget
 * visibility, texts, pictures, rotations and the sign-in panel's timing. Most tests call Make,
 * which builds the canvas, wires the widgets into the HUD and takes one step so that the scene
 * start has run. They then call HUD methods, advance simulated time with Step or RunFor, and read
 * the widgets back. Time moves only through those calls, so the waits are chosen to land just
 * before or just after a one-second tick. The MenuHudSync tests add a sign-in whose
 * synchronisation stays pending until the test completes it.
 */
#include "presentation/hud_helper_menu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "menu_hud_fixture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_factory.hpp"
#include "presentation/display/sombras_helper.hpp"
#include "social/social_helper.hpp"

namespace tolvane {
namespace {

using platform::UiFactory;
using test::Shown;

// Equals 255, 235, 4 in bytes, since 235/255 is 0.92156863 and 4/255 is 0.015686275. The gift test
// compares colours exactly, so the full digits matter.
constexpr platform::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// The menu's HUD built in code, every widget named after its field.
class MenuHud : public ::testing::Test, public test::MenuEngine {
  protected:
    // Set inside Build, either by Make or by a test that builds its own scene, and null until
    // then. The component belongs to its game object, so nothing here deletes it.
    HUDHelperMenu* hud = nullptr;
    // The picture that the HUD's background source hands out. Tests replace it between calls to
    // tell a refreshed background from one that was left alone.
    std::shared_ptr<platform::Texture> fundoDoNivel;
    // Number of times AguardouSocial was raised, counted by the listener that Make subscribes.
    // Tests that build their own scene leave it at zero.
    int aguardou = 0;

    // Calls must come before any use of hud, and the pad has to be selected before the build so
    // that the HUD's first step already sees it.
    void Make(bool gamepad = false) {
        if (gamepad) UseGamepad();
        engine.Build([&] {
            UiFactory::CreateEventSystem(engine);
            platform::GameObject& canvas = UiFactory::CreateCanvas(engine, "Canvas");
            HUDHelperMenu& h = canvas.AddComponent<HUDHelperMenu>();
            hud = &h;
            auto panel = [&](platform::GameObject& parent, const char* name) -> platform::GameObject& {
                return engine.CreateObject(name, &parent.transform());
            };
            auto button = [](platform::GameObject& parent, const char* name) {
                return &UiFactory::CreateButton(parent, name, name);
            };
            auto text = [](platform::GameObject& parent, const char* name) {
                return &UiFactory::CreateText(parent, name, "-");
            };
            auto toggle = [](platform::GameObject& parent, const char* name) {
                return &UiFactory::CreateToggle(parent, name, name);
            };

            h.grupoSelecao = &panel(canvas, "grupoSelecao");
            h.selecionarNivel = button(*h.grupoSelecao, "btConfirmar");
            h.desbloquear = button(*h.grupoSelecao, "btDesbloquear");
            h.textoBtDesbloquear = text(*h.grupoSelecao, "textoBtDesbloquear");
            h.recordeNivel = text(*h.grupoSelecao, "recordeNivel");
            for (int i = 0; i < 5; ++i) {
                h.estrelasIcos.push_back(
                    &UiFactory::CreateImage(*h.grupoSelecao, "estrela" + std::to_string(i), "-"));
            }
            h.estrelaSprt = "menu/estrela";
            h.estrelaVaziaSprt = "menu/estrela_vazia";
            h.btEsquerda = button(*h.grupoSelecao, "btEsquerda");
            h.btDireita = button(*h.grupoSelecao, "btDireita");
            h.btMaisJogos = button(*h.grupoSelecao, "btMaisJogos");
            h.lbBtMaisJogos = text(*h.grupoSelecao, "lbBtMaisJogos");
            h.lbNomeMapa = text(*h.grupoSelecao, "lbNomeMapa");
            h.avaliarPanel = &panel(*h.grupoSelecao, "avaliarPanel");
            // Parented to the canvas and not to grupoSelecao, so switching the selection group off
            // does not take this button with it.
            h.btAvaliarJogo = button(canvas, "btAvaliarJogo");

            h.menuOpcoes = &panel(canvas, "menuOpcoes");
            h.checkboxSom = toggle(*h.menuOpcoes, "checkboxSom");
            h.checkboxVibrar = toggle(*h.menuOpcoes, "checkboxVibrar");
            h.checkboxModoEconomico = toggle(*h.menuOpcoes, "checkboxModoEconomico");
            h.checkboxSombras = toggle(*h.menuOpcoes, "checkboxSombras");
            h.btEsqIdioma = button(*h.menuOpcoes, "btEsqIdioma");
            h.btSobre = button(*h.menuOpcoes, "btSobre");
            h.telaSobre = &panel(canvas, "telaSobre");
            // The panels start hidden so that a later check for a shown panel proves that the HUD
            // opened it.
            h.menuOpcoes->SetActive(false);
            h.telaSobre->SetActive(false);

            h.botaoPresente = button(canvas, "botaoPresente");
            h.botaoPresente->gameObject().SetActive(false);
            h.janelaPresente = &panel(canvas, "janelaPresente");
            h.quantidadePresente = text(*h.janelaPresente, "quantidadePresente");
            h.botaoDobrarPresente = button(*h.janelaPresente, "botaoDobrarPresente");
            h.cabecalhoPresente = text(*h.janelaPresente, "cabecalhoPresente");
            h.msgDobrarPresente = text(*h.janelaPresente, "msgDobrarPresente");
            h.lbBotaoFecharPresente = text(*h.janelaPresente, "lbBotaoFecharPresente");
            h.msgBonus = text(*h.janelaPresente, "msgBonus");
            // Hidden on its own, besides the window around it. Otherwise opening the window would
            // reveal it and the check after DobrouPresente would prove nothing.
            h.msgBonus->gameObject().SetActive(false);
            h.btFecharPresente = button(*h.janelaPresente, "btFecharPresente");
            h.janelaPresente->SetActive(false);

            h.msgSocialPanel = &panel(canvas, "msgSocialPanel");
            h.lbTituloPlatSocial = text(*h.msgSocialPanel, "lbTituloPlatSocial");
            h.msgSocial = text(*h.msgSocialPanel, "msgSocial");
            h.msgSocialPanel->SetActive(false);
            h.conectandoSocialPanel = &panel(canvas, "conectandoSocialPanel");
            h.msgConectandoSocial = text(*h.conectandoSocialPanel, "msgConectandoSocial");
            h.conectandoSocialPanel->SetActive(false);

            // A mesh in the scene, created without a parent, so hiding parts of the canvas leaves
            // it alone.
            auto& fundo = engine.CreateObject("fundo").AddComponent<platform::MeshRenderer>();
            h.fundo = &fundo;
            // Captures the fixture and not the current texture, so each call returns whatever
            // fundoDoNivel holds at that moment, null included.
            h.imagemFundo = [this] { return fundoDoNivel; };
        });
        // Has to follow Build, because hud is assigned inside its callback. Subscribing before the
        // first step means that no raise can be missed.
        hud->AguardouSocial.Subscribe([this] { ++aguardou; });
        Step();
    }

    // Each call makes a separate texture, and the tests compare pointers, so two pictures differ
    // even under the same name.
    static std::shared_ptr<platform::Texture> Picture(const std::string& name) {
        return std::make_shared<platform::Texture>(2, 2, name);
    }
    std::shared_ptr<platform::Texture> Background() const { return hud->fundo->material().mainTexture; }
    // Returns a reference to the live label text, so each call after a RunFor sees the newest
    // message.
    const std::string& Connecting() const { return hud->msgConectandoSocial->text; }
};

TEST_F(MenuHud, BecomesTheInstanceAndHidesMoreGames) {
    Make();
    EXPECT_EQ(HUDHelperMenu::GetInstance(), hud);
    EXPECT_FALSE(Shown(hud->btMaisJogos)) << "always hidden";
    EXPECT_TRUE(Shown(hud->btEsquerda));
    EXPECT_TRUE(Shown(hud->btDireita));
}

// Builds its own scene because Make sets neither a scaler nor a fade. The steps below follow the
// shared start: scaler weight, published scaler, opening wipe, then the closing wipe on request.
TEST_F(MenuHud, SceneStartRunsTheSharedStepAndFecharFadeClosesTheScreen) {
    engine.SetScreen(platform::Screen{2000, 1000});
    platform::CanvasScaler* scaler = nullptr;
    engine.Build([&] {
        // The weight starts at 1, so reading 0.5 afterwards shows that the scene start changed it:
        // 2000 / 1000 is 2, wide enough to blend.
        platform::GameObject& canvas = UiFactory::CreateCanvas(engine, "Canvas", {1280.0f, 720.0f}, 1.0f);
        scaler = canvas.GetComponent<platform::CanvasScaler>();
        hud = &canvas.AddComponent<HUDHelperMenu>();
        hud->canvasScaler = scaler;
        hud->fade = &UiFactory::CreateImage(canvas, "fade");
        hud->fade->type = platform::ImageType::Filled;
        hud->btMaisJogos = &UiFactory::CreateButton(canvas, "btMaisJogos", "More");
    });
    Step();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f) << "a screen twice as wide as tall";
    EXPECT_EQ(HUDHelper::GetCanvasScaler(), scaler);
    EXPECT_TRUE(Shown(hud->fade));
    EXPECT_LT(hud->fade->FillAmount(), 1.0f) << "the opening wipe runs";
    EXPECT_FALSE(Shown(hud->btMaisJogos));
    RunFor(1.0f);
    EXPECT_FALSE(Shown(hud->fade));

    hud->FecharFade();
    EXPECT_TRUE(Shown(hud->fade));
    // Halfway through a half-second wipe the fill should be near 0.5. The bounds of 0.3 and 0.7
    // leave room for whole frames and for the first frame's delay.
    RunFor(0.25f);
    EXPECT_GT(hud->fade->FillAmount(), 0.3f);
    EXPECT_LT(hud->fade->FillAmount(), 0.7f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(hud->fade->FillAmount(), 1.0f);
}

TEST_F(MenuHud, AHudUnderAHiddenScreenIsStillTheInstance) {
    engine.Build([&] {
        platform::GameObject& tela = engine.CreateObject("Tela");
        hud = &engine.CreateObject("HUD", &tela.transform()).AddComponent<HUDHelperMenu>();
        // Switched off within the same build, before any step, so the HUD must become the instance
        // without its object ever having been active in a running frame.
        tela.SetActive(false);
    });
    Step();
    EXPECT_EQ(HUDHelperMenu::GetInstance(), hud);
}

TEST_F(MenuHud, AGamepadHidesTheCarouselArrows) {
    Make(/*gamepad=*/true);
    EXPECT_FALSE(Shown(hud->btEsquerda));
    EXPECT_FALSE(Shown(hud->btDireita));
    EXPECT_FALSE(Shown(hud->btMaisJogos));
    // The confirm button shares its parent with the arrows, so this shows that the arrows were
    // hidden one by one and not through the group.
    EXPECT_TRUE(Shown(hud->selecionarNivel));
}

// A count of 3 gives full pictures at 0, 1, 2 and empty ones at 3, 4. A count of 7 is held to the
// five icons, and any negative count hides them all.
TEST_F(MenuHud, StarsShowFullThenEmptyAndANegativeCountHidesTheRow) {
    Make();
    struct Case {
        int estrelas;
        bool shown;
        int full;
    };
    // Runs in this order so each case starts from the one before: hidden, then shown again.
    const Case cases[] = {{5, true, 5}, {-1, false, 0}, {0, true, 0},
                          {3, true, 3}, {7, true, 5},   {-5, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.estrelas);
        hud->AtualizarEstrelas(c.estrelas);
        for (int i = 0; i < 5; ++i) {
            const platform::Image* icone = hud->estrelasIcos[static_cast<std::size_t>(i)];
            EXPECT_EQ(Shown(icone), c.shown) << i;
            // Pictures are checked on hidden rows too: after -1 the five icons are invisible but
            // must already carry the empty picture.
            EXPECT_EQ(icone->picture, i < c.full ? hud->estrelaSprt : hud->estrelaVaziaSprt) << i;
        }
    }
}

// The left arrow works above slot 0 and the right one below max. The background stays only when
// the slot is the last one and temAvaliar is true, as in 5/5; at 4/4 without the card it still
// follows.
TEST_F(MenuHud, ArrowsFollowTheCarouselEndsAndTheRatingCardKeepsTheBackground) {
    Make();
    struct Case {
        int i;
        // Index of the last slot, not the number of slots: with max 4 the right arrow goes dead at
        // i = 4.
        int max;
        bool temAvaliar;
        bool left;
        bool right;
        bool backgroundFollows;
    };
    const Case cases[] = {
        {0, 0, false, false, false, true},  // one slot only
        {0, 4, true, false, true, true},   {2, 4, true, true, true, true},
        {4, 4, false, true, false, true},  // the last level, no card after it
        {5, 5, true, true, false, false},  // the rating card
        {0, 5, true, false, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << "/" << c.max << " card " << c.temAvaliar);
        // Has to be read before AtualizarUI, since it is the expected value for the row where the
        // background must not change.
        const std::shared_ptr<platform::Texture> before = Background();
        // A new picture for each row keeps the two outcomes apart. In the 5/5 row the source
        // offers nivel4, while the mesh must keep nivel3 from the row before.
        fundoDoNivel = Picture("nivel" + std::to_string(n++));
        hud->AtualizarUI(c.i, c.max, c.temAvaliar);
        EXPECT_EQ(hud->btEsquerda->interactable, c.left);
        EXPECT_EQ(hud->btDireita->interactable, c.right);
        EXPECT_EQ(Background(), c.backgroundFollows ? fundoDoNivel : before);
    }
}

TEST_F(MenuHud, WithoutABackgroundSourceTheBackgroundStays) {
    Make();
    const auto before = Picture("editor");
    hud->fundo->material().mainTexture = before;
    // An empty function must be skipped, not called, because calling an empty std::function
    // throws.
    hud->imagemFundo = nullptr;
    hud->AtualizarUI(1, 4, true);
    EXPECT_EQ(Background(), before);
    // Slot 1 of 4 has a neighbour on the left, so the live arrow shows that AtualizarUI did the
    // rest of its work without a background source.
    EXPECT_TRUE(hud->btEsquerda->interactable);
}

// Three boxes follow the arguments, while the shadows box follows the stored number. Only 1 ticks
// it: 0, 2 and an absent key all leave it clear.
TEST_F(MenuHud, OptionsSetTheFourBoxesWithShadowsFromTheStore) {
    Make();
    hud->AbrirMenuOpcoes();
    EXPECT_TRUE(Shown(hud->menuOpcoes));
    struct Case {
        bool som, vibrar, economico;
        int sombras;  // stored; -1: absent
        bool sombrasOn;
    };
    const Case cases[] = {{true, false, true, 1, true},
                          {false, true, false, 0, false},
                          {true, true, true, 2, false},
                          {false, false, false, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sombras);
        if (c.sombras < 0) {
            // The previous row stored 2, so the key has to be removed for this row to exercise the
            // absent value.
            Prefs().DeleteKey("Sombras");
        } else {
            Prefs().SetInt("Sombras", c.sombras);
        }
        hud->AtualizarUIdeOpcoes(c.som, c.vibrar, c.economico, platform::SystemLanguage::English);
        EXPECT_EQ(hud->checkboxSom->IsOn(), c.som);
        EXPECT_EQ(hud->checkboxVibrar->IsOn(), c.vibrar);
        EXPECT_EQ(hud->checkboxModoEconomico->IsOn(), c.economico);
        EXPECT_EQ(hud->checkboxSombras->IsOn(), c.sombrasOn);
    }
    hud->FecharMenuOpcoes();
    EXPECT_FALSE(Shown(hud->menuOpcoes));
}

TEST_F(MenuHud, GiftWindowShowsTheAmountAndTheDoublingOfferOnlyWithAdverts) {
    Make();
    // Without the offer its text is still filled in and only its visibility differs, which is why
    // msgDobrarPresente is checked for both text and being hidden.
    hud->AbrirJanelaDePresente(50, false);
    EXPECT_TRUE(Shown(hud->janelaPresente));
    EXPECT_EQ(hud->quantidadePresente->text, "50");
    EXPECT_EQ(hud->cabecalhoPresente->text, T().msg08);
    EXPECT_EQ(hud->msgDobrarPresente->text, T().msg04);
    EXPECT_EQ(hud->lbBotaoFecharPresente->text, T().obrigado);
    EXPECT_FALSE(Shown(hud->botaoDobrarPresente));
    EXPECT_FALSE(Shown(hud->msgDobrarPresente));

    // Opened again without closing first, so the amount and the offer must be refreshed on a
    // window that is already showing.
    hud->AbrirJanelaDePresente(75, true);
    EXPECT_EQ(hud->quantidadePresente->text, "75");
    EXPECT_TRUE(Shown(hud->botaoDobrarPresente));
    EXPECT_TRUE(Shown(hud->msgDobrarPresente));

    // Accepting swaps the offer for the bonus line. The number passed here appears after the plus
    // sign, so 75 reads as the bonus word and " +75".
    hud->DobrouPresente(75);
    EXPECT_FALSE(Shown(hud->botaoDobrarPresente));
    EXPECT_FALSE(Shown(hud->msgDobrarPresente));
    EXPECT_TRUE(Shown(hud->msgBonus));
    EXPECT_EQ(hud->msgBonus->text, T().bonus + " +75");
    EXPECT_EQ(hud->msgBonus->color, kYellow);

    hud->FecharJanelaDePresente();
    EXPECT_FALSE(Shown(hud->janelaPresente));
}

// Compares a rotation with a turn about z. A quaternion and its negative describe the same
// rotation, hence the absolute value. The limit of 0.99999 allows about half a degree, since twice
// acos(0.99999) is roughly 0.51 degrees.
bool SameRotation(const platform::Quat& a, float zDegrees) {
    const platform::Quat b = platform::EulerToQuat(platform::Vec3{0.0f, 0.0f, zDegrees});
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

// The angle is PingPong(t * 100, 50) - 25, a sweep from -25 to 25 degrees and back each second. At
// t = 0.3 that is 30 - 25 = 5 degrees, and at t = 0.75 the 75 folds back to 25, giving 0.
TEST_F(MenuHud, TheGiftButtonSwingsOnceASecondUntilItIsHidden) {
    Make();
    RunFor(0.3f);  // the swing follows the running time, not the time since it was shown
    hud->MostrarBotaoPresente();
    platform::Button& presente = *hud->botaoPresente;
    EXPECT_TRUE(Shown(&presente));
    EXPECT_TRUE(presente.interactable);
    EXPECT_TRUE(SameRotation(presente.transform().LocalRotation(), 1.0f)) << "starts at one degree";

    // Extremes of the expected angle. Each one has just been matched against the button, so they
    // also prove that the real swing reaches both ends.
    float menor = 0.0f;
    float maior = 0.0f;
    for (int frame = 0; frame < 70; ++frame) {
        // Each end of frame shows the angle worked out at the end of the one before.
        const float esperado =
            platform::PingPong(static_cast<float>(engine.GetTime().GameTime()) * 100.0f, 50.0f) - 25.0f;
        Step();
        ASSERT_TRUE(SameRotation(presente.transform().LocalRotation(), esperado)) << frame;
        menor = std::min(menor, esperado);
        maior = std::max(maior, esperado);
    }
    EXPECT_LT(menor, -24.0f);
    EXPECT_GT(maior, 24.0f);

    // Taken before hiding and compared after one step, because the sequence notices the hidden
    // button only when it next runs.
    const std::size_t running = engine.Sequences().Count();
    hud->OcultarBotaoPresente();
    EXPECT_FALSE(Shown(&presente));
    EXPECT_FALSE(presente.interactable);
    Step();
    EXPECT_EQ(engine.Sequences().Count(), running - 1) << "the swing ends with the first hidden frame";
    // The angle at which the swing stopped. Ten more frames with the button visible must leave it
    // exactly there, so equality is used without tolerance.
    const platform::Quat parado = presente.transform().LocalRotation();
    presente.gameObject().SetActive(true);  // shown by something else: no swing comes back
    Step(10);
    EXPECT_EQ(presente.transform().LocalRotation(), parado);
}

// The second call must find the swing already running. Two swings would write the same angle, so
// the picture would look right and only the sequence count can tell them apart.
TEST_F(MenuHud, ShowingTheGiftTwiceRunsOneSwing) {
    Make();
    const std::size_t before = engine.Sequences().Count();
    hud->MostrarBotaoPresente();
    hud->MostrarBotaoPresente();
    Step();
    EXPECT_EQ(engine.Sequences().Count(), before + 1);
}

// The waits add up to 19.5, 20.5 and 21.5 seconds: still trying, failed, then closed.
// AguardouSocial stays silent because nobody signed in.
TEST_F(MenuHud, SignInThatNeverComesFailsAfterTwentyTriesWithoutRaisingTheEvent) {
    Make();
    hud->MostrarPanelConectandoSocial();
    EXPECT_TRUE(Shown(hud->conectandoSocialPanel));
    EXPECT_EQ(Connecting(), T().conectandoSocial);
    RunFor(19.5f);
    EXPECT_EQ(Connecting(), T().conectandoSocial) << "twenty one-second tries";
    RunFor(1.0f);
    EXPECT_EQ(Connecting(), T().falhouConexao);
    EXPECT_TRUE(Shown(hud->conectandoSocialPanel)) << "the failure is shown for a second";
    RunFor(1.0f);
    EXPECT_FALSE(Shown(hud->conectandoSocialPanel));
    EXPECT_EQ(aguardou, 0);
    // The one listener is the fixture's own, which must survive the failure so that a later
    // attempt can still reach it.
    EXPECT_EQ(hud->AguardouSocial.Count(), 1u) << "listeners stay subscribed";
}

// Sign-in completes after five seconds of tries, so the one-second poll has to pick it up by
// itself. The empty callback shows that the HUD is not told directly.
TEST_F(MenuHud, ALateSignInIsSeenWithinASecondAndRaisesTheEventOnce) {
    Make();
    hud->MostrarPanelConectandoSocial();
    RunFor(5.0f);
    Games().SetAuthenticateResult(true);
    Games().Authenticate([](bool) {});
    Games().CompleteAll();
    // Slightly over one second, which guarantees one more poll whatever its phase, yet is short
    // enough for the connected message to be still on display.
    RunFor(1.05f);
    EXPECT_EQ(Connecting(), T().conectado);
    EXPECT_TRUE(Shown(hud->conectandoSocialPanel));
    // Nothing synchronises: one second of the connected message, then the panel closes.
    RunFor(1.1f);
    EXPECT_FALSE(Shown(hud->conectandoSocialPanel));
    // The label passes to the synchronising text even though there is nothing to wait for, and it
    // keeps that text after the panel closes.
    EXPECT_EQ(Connecting(), T().sincronizando);
    EXPECT_EQ(aguardou, 1);
    // Longer than the twenty tries, so a watch left running would show up as a second raise or a
    // late failure.
    RunFor(30.0f);
    EXPECT_EQ(aguardou, 1);
}

class MenuHudSync : public MenuHud {
  protected:
    // Signed in through the sign-in helper, its synchronisation waiting on the achievements.
    void SignInAndStartSync() {
        Games().SetAuthenticateResult(true);
        SocialHelper::Logar();
        // Completes only the sign-in request. Completing everything here would finish the
        // synchronisation as well and leave nothing to wait for.
        Games().CompleteNext();
        ASSERT_TRUE(Games().IsAuthenticated());
        ASSERT_TRUE(SocialHelper::Sincronizando());
    }
    void FinishSync() {
        // Repeats until a pass completes nothing, so requests queued by the callbacks of earlier
        // ones are finished too.
        while (Games().CompleteAll() > 0) {
        }
        ASSERT_FALSE(SocialHelper::Sincronizando());
    }
};

// Being signed in skips the tries, so the connected text is there before any step. It lasts one
// second, then the panel waits on the synchronisation and closes at the first poll after it ends.
TEST_F(MenuHudSync, SignedInAlreadyShowsConnectedAtOnceThenWaitsForTheSync) {
    Make();
    SignInAndStartSync();
    hud->MostrarPanelConectandoSocial();
    EXPECT_EQ(Connecting(), T().conectado) << "no try is spent";
    RunFor(0.9f);
    EXPECT_EQ(Connecting(), T().conectado);
    RunFor(0.2f);
    EXPECT_EQ(Connecting(), T().sincronizando);
    RunFor(4.0f);
    EXPECT_TRUE(Shown(hud->conectandoSocialPanel)) << "while the sync lasts";
    EXPECT_EQ(aguardou, 0);
    FinishSync();
    RunFor(1.05f);
    EXPECT_FALSE(Shown(hud->conectandoSocialPanel));
    EXPECT_EQ(aguardou, 1);
}

// The wait starts about one second in and lasts fifteen tries, so it ends near 16 seconds. The
// checks fall at 15.55, still open, and 16.55, closed.
TEST_F(MenuHudSync, ASyncThatNeverEndsIsGivenFifteenTriesThenTheEventIsRaised) {
    Make();
    SignInAndStartSync();
    hud->MostrarPanelConectandoSocial();
    RunFor(1.05f);
    EXPECT_EQ(Connecting(), T().sincronizando);
    RunFor(14.5f);
    EXPECT_TRUE(Shown(hud->conectandoSocialPanel));
    EXPECT_EQ(aguardou, 0);
    RunFor(1.0f);
    EXPECT_FALSE(Shown(hud->conectandoSocialPanel));
    EXPECT_EQ(aguardou, 1) << "it gives up waiting, not the sign-in";
    EXPECT_TRUE(SocialHelper::Sincronizando());
}

TEST_F(MenuHudSync, AListenerThatLeavesIsNotCalled) {
    Make();
    SignInAndStartSync();
    int outro = 0;
    const platform::Subscription s = hud->AguardouSocial.Subscribe([&] { ++outro; });
    hud->MostrarPanelConectandoSocial();
    // Removed after the watch has started but before the raise, so the listeners must be the ones
    // present when the event is raised.
    hud->AguardouSocial.Unsubscribe(s);
    FinishSync();
    // Covers one second of the connected text and the first synchronisation check, with 0.2
    // seconds to spare.
    RunFor(2.2f);
    EXPECT_EQ(aguardou, 1);
    EXPECT_EQ(outro, 0);
}

// Asks again while the first watch is ten seconds in. A second watch beside it would raise the
// event twice, so a count of 1 proves there is a single one.
TEST_F(MenuHud, AskingForThePanelAgainKeepsOneWatch) {
    Make();
    hud->MostrarPanelConectandoSocial();
    RunFor(10.0f);
    hud->MostrarPanelConectandoSocial();
    Games().SetAuthenticateResult(true);
    Games().Authenticate([](bool) {});
    Games().CompleteAll();
    RunFor(3.0f);
    EXPECT_FALSE(Shown(hud->conectandoSocialPanel));
    EXPECT_EQ(aguardou, 1);
}

TEST_F(MenuHud, SocialMessageAboutScreenAndLayout) {
    Make();
    hud->AtivarPopupSocial();
    EXPECT_TRUE(Shown(hud->msgSocialPanel));
    EXPECT_EQ(hud->lbTituloPlatSocial->text, "Google Games");
    EXPECT_EQ(hud->msgSocial->text, T().msgSocial);
    hud->DesativarPopupSocial();
    EXPECT_FALSE(Shown(hud->msgSocialPanel));

    // The about button lives inside the options panel, which starts hidden, so the panel must be
    // open for the button's own visibility to be observable.
    hud->AbrirMenuOpcoes();
    hud->AbrirTelaSobre();
    EXPECT_TRUE(hud->GetTelaSobreAberta());
    EXPECT_TRUE(Shown(hud->telaSobre));
    EXPECT_FALSE(Shown(hud->btSobre));
    hud->FecharTelaSobre();
    EXPECT_FALSE(hud->GetTelaSobreAberta());
    EXPECT_FALSE(Shown(hud->telaSobre));
    EXPECT_TRUE(Shown(hud->btSobre));

    hud->DesativarLayoutSelecao();
    EXPECT_FALSE(Shown(hud->grupoSelecao));
    hud->AtivarLayoutSelecao();
    EXPECT_TRUE(Shown(hud->grupoSelecao));
    EXPECT_EQ(hud->lbBtMaisJogos->text, T().maisJogos);

    hud->OcultarBotaoAvaliarJogo();
    EXPECT_FALSE(Shown(hud->btAvaliarJogo));
    hud->MostrarBotaoAvaliarJogo();
    EXPECT_TRUE(Shown(hud->btAvaliarJogo));
}

// Each widget pointer is left unset, so a call that used one unchecked would crash the test. Apart
// from the two checks on the about screen, reaching the end is the result.
TEST_F(MenuHud, AHudWithoutWidgetsTakesEveryCall) {
    engine.Build([&] { hud = &engine.CreateObject("HUD").AddComponent<HUDHelperMenu>(); });
    Step();
    hud->OcultarBotaoAvaliarJogo();
    hud->MostrarBotaoAvaliarJogo();
    hud->AtivarLayoutSelecao();
    hud->DesativarLayoutSelecao();
    hud->FecharFade();
    hud->AtualizarEstrelas(3);
    hud->AtualizarUI(0, 0, false);
    hud->AbrirMenuOpcoes();
    hud->FecharMenuOpcoes();
    hud->AtualizarUIdeOpcoes(true, true, true, platform::SystemLanguage::English);
    hud->MostrarBotaoPresente();
    hud->OcultarBotaoPresente();
    hud->AbrirJanelaDePresente(25, true);
    hud->DobrouPresente(25);
    hud->FecharJanelaDePresente();
    hud->AtivarPopupSocial();
    hud->DesativarPopupSocial();
    hud->MostrarPanelConectandoSocial();
    hud->AbrirTelaSobre();
    // The open state is kept by the HUD itself and not read from the panel, so it works with no
    // panel at all.
    EXPECT_TRUE(hud->GetTelaSobreAberta());
    hud->FecharTelaSobre();
    // Outlasts the twenty tries and the second of failure message, so the sign-in watch also runs
    // to its end without a label or a panel.
    RunFor(25.0f);
    EXPECT_FALSE(hud->GetTelaSobreAberta());
}

}  // namespace
}  // namespace tolvane
