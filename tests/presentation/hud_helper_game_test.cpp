#include "presentation/hud_helper_game.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/test_support.hpp"
#include "base/level_manager.hpp"
#include "base/match_types.hpp"
#include "base/texts/textos.hpp"
#include "content/match_hud.hpp"
#include "monetization/ads_manager_info.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/services/doubles/fake_host_activity.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_raycast.hpp"
#include "social/placares_manager.hpp"
#include "sound_fixture.hpp"

namespace tolvane {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr platform::Color kYellow{1.0f, 0.9216f, 0.0157f, 1.0f};

bool Shown(const platform::Component* widget) {
    return widget != nullptr && widget->gameObject().ActiveInHierarchy();
}
bool Shown(const platform::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

class MatchHud : public ::testing::Test {
  protected:
    platform::Engine engine{std::make_unique<platform::Services>(platform::MakeTestServices())};
    platform::test_support::LogCapture log;
    HUDHelperGame* hud = nullptr;

    void SetUp() override {
        content::RegisterMatchHud(engine);
        test::RegisterTestSounds(engine);
    }

    // Made the way the match makes it: a copy of the template at the origin; then the scene starts.
    void MakeHud() {
        engine.Instantiate(engine.FindTemplate("HUD/HUDGame"));
        hud = HUDHelperGame::GetInstance();
        ASSERT_NE(hud, nullptr);
        engine.Step(kFrame);
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }

    const Textos& T() const { return Textos::GetInstance(); }

    platform::FakeGameServices& Games() {
        return static_cast<platform::FakeGameServices&>(*engine.GetServices().gameServices);
    }
    platform::FakeHostActivity& Host() {
        return static_cast<platform::FakeHostActivity&>(*engine.GetServices().host);
    }

    void SignIn() {
        Games().SetAuthenticateResult(true);
        Games().Authenticate([](bool) {});
        Games().CompleteAll();
        ASSERT_TRUE(Games().IsAuthenticated());
    }

    void UseGamepad() { engine.GetInput().SetJoystickNames({"Gamepad"}); }

    platform::GameObject* Selected() {
        platform::EventSystem* events = platform::EventSystem::Current(engine);
        return events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    }

    // What a tap at the middle of this widget would press.
    const platform::Selectable* TappedAt(const platform::Component* widget) const {
        const auto placed = platform::ComputeScreenRect(widget->gameObject(), engine.GetScreen());
        if (!placed) return nullptr;
        return platform::SelectableAt(engine, engine.GetScreen(), placed->windowPixels.Center());
    }

    platform::GameObject* TimeDisplay() const {
        return &hud->barraDeTempo->gameObject().transform().Parent()->Parent()->gameObject();
    }
};

TEST_F(MatchHud, TheTemplateNamesEveryWidgetAfterItsFieldAndStartsWithTheMatchFaceShown) {
    MakeHud();
    struct Field {
        std::string name;
        const platform::Component* widget;
    };
    const std::vector<Field> fields = {
        {"acertos", hud->acertos},
        {"recorde", hud->recorde},
        {"moedas", hud->moedas},
        {"fade", hud->fade},
        {"barraDeTempo", hud->barraDeTempo},
        {"barraDeTempoCongelada", hud->barraDeTempoCongelada},
        {"jogarDeNovo", hud->jogarDeNovo},
        {"menu", hud->menu},
        {"btEsquerda", hud->btEsquerda},
        {"btDireita", hud->btDireita},
        {"btPause", hud->btPause},
        {"lbPause", hud->lbPause},
        {"lbRetomar", hud->lbRetomar},
        {"menuDoEmPausa", hud->menuDoEmPausa},
        {"toggleVibrate", hud->toggleVibrate},
        {"lbVibrateOn", hud->lbVibrateOn},
        {"lbVibrateOff", hud->lbVibrateOff},
        {"toggleAudio", hud->toggleAudio},
        {"lbAudioOn", hud->lbAudioOn},
        {"lbAudioOff", hud->lbAudioOff},
        {"textoResultados", hud->textoResultados},
        {"textoSemBonus", hud->textoSemBonus},
        {"maoEsquerda", hud->maoEsquerda.Get()},
        {"maoDireita", hud->maoDireita.Get()},
        {"textoPausa", hud->textoPausa},
        {"btPlacares", hud->btPlacares},
        {"lbPlacares", hud->lbPlacares},
        {"btConquistas", hud->btConquistas},
        {"lbConquistas", hud->lbConquistas},
        {"barraTmpReviver", hud->barraTmpReviver},
        {"btReviver", hud->btReviver},
        {"lbContagemReviver", hud->lbContagemReviver},
        {"lbContinue", hud->lbContinue},
        {"btAssistirVideo", hud->btAssistirVideo},
        {"pontosFinal", hud->pontosFinal},
        {"recordeFinal", hud->recordeFinal},
        {"moedasFinal", hud->moedasFinal},
        {"lbDobrarMoedas", hud->lbDobrarMoedas},
        {"moedasBonus", hud->moedasBonus},
    };
    for (const Field& field : fields) {
        ASSERT_NE(field.widget, nullptr) << field.name;
        EXPECT_EQ(field.widget->gameObject().Name(), field.name);
    }
    const std::vector<std::pair<std::string, const platform::GameObject*>> groups = {
        {"grupoGameOver", hud->grupoGameOver},
        {"grupoControles", hud->grupoControles.Get()},
        {"grupoJogoEmPausa", hud->grupoJogoEmPausa},
        {"grupoReviver", hud->grupoReviver},
        {"painelHUD", hud->painelHUD},
    };
    for (const auto& [name, object] : groups) {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->Name(), name);
    }
    ASSERT_NE(hud->canvas, nullptr);
    EXPECT_EQ(hud->canvas, hud->GetComponent<platform::Canvas>());
    ASSERT_GE(hud->estrelasIco.size(), 5u);
    for (const platform::Image* star : hud->estrelasIco) EXPECT_FALSE(Shown(star));

    // The match face: score, bar and on-screen gates; everything else waits for its moment.
    EXPECT_TRUE(Shown(hud->acertos));
    EXPECT_TRUE(Shown(hud->barraDeTempo));
    EXPECT_FALSE(Shown(hud->barraDeTempoCongelada));
    EXPECT_TRUE(Shown(hud->btEsquerda));
    EXPECT_TRUE(Shown(hud->btDireita));
    for (const platform::GameObject* hidden :
         {hud->grupoGameOver, hud->grupoJogoEmPausa, hud->grupoReviver}) {
        EXPECT_FALSE(Shown(hidden)) << hidden->Name();
    }
    EXPECT_FALSE(Shown(hud->btPause)) << "shown at the first answer";
    EXPECT_EQ(platform::ClickByName(engine, "btPause"), platform::ClickResult::NotPressable);

    // The fixed texts come from the table in force.
    EXPECT_EQ(hud->textos, &T());
    EXPECT_EQ(hud->lbDobrarMoedas->text, T().msg04);
    EXPECT_EQ(hud->textoPausa->text, T().jogoPausado);
    EXPECT_EQ(hud->textoSemBonus->text, T().msg03);
    EXPECT_EQ(hud->lbContinue->text, T().continuar);
}

TEST_F(MatchHud, TheOnScreenGatesAreClickableByName) {
    MakeHud();
    int left = 0;
    int right = 0;
    hud->btEsquerda->AddListener([&] { ++left; });
    hud->btDireita->AddListener([&] { ++right; });
    EXPECT_EQ(platform::ClickByName(engine, "btEsquerda"), platform::ClickResult::Clicked);
    EXPECT_EQ(platform::ClickByName(engine, "btDireita"), platform::ClickResult::Clicked);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(MatchHud, TheReactionBarFollowsTheMatchAndFreezesInItsOtherLook) {
    MakeHud();
    struct Case {
        float value;
        float fill;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{1.3f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.75f, 0.75f}}) {
        hud->AtualizarTempoDeReacao(c.value);
        EXPECT_FLOAT_EQ(hud->barraDeTempo->FillAmount(), c.fill) << c.value;
    }

    hud->CongelarBarraDeTempo();
    EXPECT_FLOAT_EQ(hud->barraDeTempoCongelada->FillAmount(), 0.75f)
        << "the frozen bar takes over where it stood";
    EXPECT_TRUE(Shown(hud->barraDeTempoCongelada));
    EXPECT_FALSE(Shown(hud->barraDeTempo));
    EXPECT_TRUE(Shown(TimeDisplay())) << "the swap is between the bars' own parents";

    hud->DescongelarBarraDeTempo();
    EXPECT_FALSE(Shown(hud->barraDeTempoCongelada));
    EXPECT_TRUE(Shown(hud->barraDeTempo));
}

TEST_F(MatchHud, ThePausePanelFollowsThePauseEvent) {
    MakeHud();
    // The match raises its pause event with this HUD subscribed, as the gate controls arrange.
    platform::Event<bool> eventoPauseToggle;
    eventoPauseToggle.Subscribe([this](bool emPausa) { hud->AtualizarHUDemPausa(emPausa); });
    hud->PartidaIniciada();  // the match pauses only after the first answer

    eventoPauseToggle.Raise(true);
    EXPECT_TRUE(Shown(hud->grupoJogoEmPausa));
    EXPECT_TRUE(Shown(hud->lbRetomar));
    EXPECT_FALSE(Shown(hud->lbPause));
    EXPECT_EQ(Selected(), nullptr) << "without a gamepad nothing is selected";
    EXPECT_EQ(platform::ClickByName(engine, "toggleAudio"), platform::ClickResult::Clicked);

    // A player's taps: the pause button stays reachable over the panel, the gates beneath do not.
    EXPECT_EQ(TappedAt(hud->btPause), hud->btPause);
    EXPECT_EQ(TappedAt(hud->btEsquerda), nullptr);
    EXPECT_EQ(TappedAt(hud->toggleVibrate), hud->toggleVibrate);

    eventoPauseToggle.Raise(false);
    EXPECT_EQ(TappedAt(hud->btEsquerda), hud->btEsquerda);
    EXPECT_FALSE(Shown(hud->grupoJogoEmPausa));
    EXPECT_FALSE(Shown(hud->lbRetomar));
    EXPECT_TRUE(Shown(hud->lbPause));
}

TEST_F(MatchHud, TheSwitchesShowTheOptionsTheMatchCopiedIn) {
    MakeHud();
    struct Case {
        bool som;
        bool vibrar;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        hud->somOn = c.som;
        hud->vibrateOn = c.vibrar;
        hud->AtualizaOpcoesUI();
        EXPECT_EQ(hud->lbAudioOn->gameObject().ActiveSelf(), c.som);
        EXPECT_EQ(hud->lbAudioOff->gameObject().ActiveSelf(), !c.som);
        EXPECT_EQ(hud->lbVibrateOn->gameObject().ActiveSelf(), c.vibrar);
        EXPECT_EQ(hud->lbVibrateOff->gameObject().ActiveSelf(), !c.vibrar);
    }
}

TEST_F(MatchHud, TheFinalScreenNamesTheReasonAndShowsTheMatchWithoutADoublingOffer) {
    struct Case {
        MotivoGameOver motivo;
        std::string Textos::*linha;
    };
    const std::vector<Case> cases = {
        {MotivoGameOver::FIM_DO_TEMPO, &Textos::fimDoTempo},
        {MotivoGameOver::LADO_ERRADO, &Textos::ladoErrado},
        {static_cast<MotivoGameOver>(7), &Textos::resultados},
    };
    for (const Case& c : cases) {
        MakeHud();
        hud->AtualizarAcertos("42");
        hud->AtualizarRecorde("80");
        hud->PartidaIniciada();
        ASSERT_TRUE(Shown(hud->btPause));

        hud->PreencheTelaFinal(42, 12, 0, c.motivo);
        EXPECT_EQ(hud->textoResultados->text, T().*c.linha);
        EXPECT_TRUE(Shown(hud->textoResultados)) << "no new stars: the result line stays";
        EXPECT_EQ(hud->pontosFinal->text, "42");
        EXPECT_EQ(hud->moedasFinal->text, "12");
        EXPECT_EQ(hud->recordeFinal->text, T().melhor + ": 80");
        EXPECT_NE(hud->recordeFinal->color, kYellow);

        EXPECT_TRUE(Shown(hud->grupoGameOver));
        EXPECT_FALSE(Shown(hud->btPause));
        EXPECT_FALSE(Shown(hud->acertos));
        EXPECT_FALSE(Shown(TimeDisplay()));

        // Twelve coins would once have been worth doubling; this edition never offers it.
        EXPECT_FALSE(Shown(hud->lbDobrarMoedas));
        EXPECT_FALSE(Shown(hud->btAssistirVideo));
        EXPECT_TRUE(Shown(hud->textoSemBonus));

        Run(2.0f);
        for (const platform::Image* star : hud->estrelasIco) EXPECT_FALSE(Shown(star));
        engine.Destroy(hud->gameObject());
        engine.Step(kFrame);
    }
}

TEST_F(MatchHud, TheFinalScreenAsksTheHostForAnInterstitialAndItsButtonsWork) {
    engine.Build([&] { engine.CreateObject("Bridge").AddComponent<AdsManagerInfo>(); });
    MakeHud();
    int replays = 0;
    hud->jogarDeNovo->AddListener([&] { ++replays; });  // as the match attaches it
    EXPECT_EQ(platform::ClickByName(engine, "jogarDeNovo"), platform::ClickResult::NotPressable);

    hud->PreencheTelaFinal(5, 0, 0, MotivoGameOver::LADO_ERRADO);
    EXPECT_TRUE(log.Contains("GameOver==================="));
    const std::vector<std::string> sent = Host().ReceivedMessages();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), R"({"cmd":"7","name":"native"})");

    EXPECT_EQ(platform::ClickByName(engine, "jogarDeNovo"), platform::ClickResult::Clicked);
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(TappedAt(hud->jogarDeNovo), hud->jogarDeNovo);
    EXPECT_EQ(TappedAt(hud->menu), hud->menu);
    EXPECT_EQ(TappedAt(hud->btDireita), nullptr) << "the final screen covers the match";
}

TEST_F(MatchHud, TheFinalScreenGoesOnWithoutABridge) {
    MakeHud();
    hud->PreencheTelaFinal(5, 0, 0, MotivoGameOver::FIM_DO_TEMPO);
    EXPECT_TRUE(Shown(hud->grupoGameOver));
    EXPECT_TRUE(Host().ReceivedMessages().empty());
}

TEST_F(MatchHud, NewStarsReplaceTheResultLineOneAfterAnotherEachWithItsSound) {
    MakeHud();
    hud->PreencheTelaFinal(320, 3, 3, MotivoGameOver::LADO_ERRADO);
    EXPECT_FALSE(Shown(hud->textoResultados));

    // When each star first appears, and how large it is then.
    std::vector<float> appeared(5, -1.0f);
    std::vector<float> firstScale(5, 0.0f);
    std::vector<int> soundsWhenAppeared(5, 0);
    float t = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        engine.Step(kFrame);
        t += kFrame;
        for (std::size_t i = 0; i < 5; ++i) {
            if (appeared[i] < 0.0f && Shown(hud->estrelasIco[i])) {
                appeared[i] = t;
                firstScale[i] = hud->estrelasIco[i]->gameObject().transform().LocalScale().x;
                soundsWhenAppeared[i] = test::OneShotsOf(engine, "star");
            }
        }
    }
    const float expected[3] = {0.3f, 0.3f + 1.0f / 3.0f, 0.3f + 2.0f / 3.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(appeared[i], expected[i], 0.05f) << "star " << i;
        EXPECT_GT(firstScale[i], 2.5f) << "starts at three times its size";
        EXPECT_EQ(soundsWhenAppeared[i], static_cast<int>(i) + 1) << "one star sound each";
        EXPECT_EQ(hud->estrelasIco[i]->gameObject().transform().LocalScale(), platform::Vec3{1.0f});
    }
    EXPECT_LT(appeared[3], 0.0f);
    EXPECT_LT(appeared[4], 0.0f);
    EXPECT_EQ(test::OneShotsOf(engine, "star"), 3);
    EXPECT_FALSE(Shown(hud->textoResultados));
}

TEST_F(MatchHud, TheBestLineFollowsEveryChangeOfTheBest) {
    MakeHud();
    // Each call in turn, and the line it leaves; neighbours share digits, so a line that was only
    // compared at its ends would stay stale.
    struct Passo {
        std::string melhor;  // empty: the match reports a new best instead
        std::string linha;
    };
    const std::string novo = T().novoMelhor + "!!!";
    const std::vector<Passo> passos = {
        {"80", T().melhor + ": 80"},
        {"80", T().melhor + ": 80"},
        {"0", T().melhor + ": 0"},
        {"10", T().melhor + ": 10"},
        {"", novo},
        {"10", T().melhor + ": 10"},
        {"110", T().melhor + ": 110"},
    };
    for (const Passo& passo : passos) {
        if (passo.melhor.empty()) {
            hud->TemNovoRecorde();
        } else {
            hud->AtualizarRecorde(passo.melhor);
        }
        EXPECT_EQ(hud->recorde->text, passo.linha) << "after '" << passo.melhor << "'";
    }
}

TEST_F(MatchHud, ANewBestReadsAsSuchDuringTheMatchAndInYellowOnTheFinalScreen) {
    MakeHud();
    hud->AtualizarRecorde("80");
    EXPECT_EQ(hud->recorde->text, T().melhor + ": 80");

    hud->TemNovoRecorde();
    EXPECT_EQ(hud->recorde->text, T().novoMelhor + "!!!");
    hud->PreencheTelaFinal(81, 0, 0, MotivoGameOver::LADO_ERRADO);
    EXPECT_EQ(hud->recordeFinal->text, T().novoMelhor + "!!!");
    EXPECT_EQ(hud->recordeFinal->color, kYellow);
}

TEST_F(MatchHud, WithAGamepadTheHandsAreArrowsAndTheSelectionFollowsTheScreens) {
    UseGamepad();
    MakeHud();
    platform::Image* left = hud->maoEsquerda.Get();
    platform::Image* right = hud->maoDireita.Get();
    const float width = right->GetComponent<platform::RectTransform>()->sizeDelta.x;
    for (const platform::Image* hand : {left, right}) {
        EXPECT_EQ(hand->picture, hud->lbSeta);
        EXPECT_EQ(hand->GetComponent<platform::RectTransform>()->sizeDelta, (platform::Vec2{width, 205.0f}));
    }

    hud->PartidaIniciada();
    EXPECT_FALSE(Shown(hud->btPause)) << "the pad's own pause key serves";

    hud->AtualizarHUDemPausa(true);
    EXPECT_EQ(Selected(), &hud->toggleAudio->gameObject());
    hud->AtualizarHUDemPausa(false);
    EXPECT_EQ(Selected(), nullptr);

    hud->PreencheTelaFinal(10, 0, 0, MotivoGameOver::FIM_DO_TEMPO);
    engine.Step(kFrame);  // taken at the end of the frame, once that frame's input is read
    EXPECT_EQ(Selected(), &hud->jogarDeNovo->gameObject());
}

TEST_F(MatchHud, TheSocialButtonsAppearOnlyWhileSignedIn) {
    MakeHud();
    hud->PreencheTelaFinal(10, 0, 0, MotivoGameOver::FIM_DO_TEMPO);
    EXPECT_FALSE(Shown(hud->btPlacares));
    EXPECT_FALSE(Shown(hud->btConquistas));
    EXPECT_EQ(platform::ClickByName(engine, "btPlacares"), platform::ClickResult::NotPressable);
}

TEST_F(MatchHud, SignedInTheFinalScreenOpensTheLevelsBoardAndTheAchievements) {
    SignIn();
    engine.Build([&] { engine.CreateObject("Level").AddComponent<LevelManager>().nomeDoNivel = "Natal"; });
    MakeHud();
    hud->PreencheTelaFinal(10, 0, 0, MotivoGameOver::FIM_DO_TEMPO);
    // Filling the screen twice must not attach the handlers twice.
    hud->PreencheTelaFinal(10, 0, 0, MotivoGameOver::FIM_DO_TEMPO);
    ASSERT_TRUE(Shown(hud->btPlacares));
    ASSERT_TRUE(Shown(hud->btConquistas));
    EXPECT_EQ(hud->lbPlacares->picture, hud->lbPlacaresGoogle);
    EXPECT_EQ(hud->lbConquistas->picture, hud->lbConquistasGoogle);

    EXPECT_EQ(platform::ClickByName(engine, "btPlacares"), platform::ClickResult::Clicked);
    EXPECT_EQ(Games().LeaderboardViewsShown(),
              std::vector<std::string>{PlacaresManager::GetCodDaPlataforma("Natal")});
    const platform::AudioSource* sfx = UIAudioHelper::GetInstance()->audioSrc;
    EXPECT_TRUE(sfx->IsPlaying());
    EXPECT_EQ(sfx->clip->Name(), "click");

    EXPECT_EQ(platform::ClickByName(engine, "btConquistas"), platform::ClickResult::Clicked);
    EXPECT_EQ(Games().AchievementsViewsShown(), 1);
}

TEST_F(MatchHud, RemovedHandsAreGoneForGood) {
    MakeHud();
    hud->RemoverInstrucoes();
    engine.Step(kFrame);
    EXPECT_FALSE(hud->maoEsquerda);
    EXPECT_FALSE(hud->maoDireita);
    EXPECT_EQ(engine.FindObjectIncludingInactive("maoEsquerda"), nullptr);
    hud->RemoverInstrucoes();  // a second call finds nothing to remove
    engine.Step(kFrame);
}

TEST_F(MatchHud, DoublingTheCoinsShowsTheBonusLine) {
    MakeHud();
    hud->PreencheTelaFinal(10, 12, 0, MotivoGameOver::FIM_DO_TEMPO);
    hud->DobrouMoedas();
    EXPECT_EQ(hud->moedasBonus->text, T().bonus + " +12");
    EXPECT_TRUE(Shown(hud->moedasBonus));
    EXPECT_FALSE(Shown(hud->btAssistirVideo));
}

TEST_F(MatchHud, TheHudIsAbsentOnceItsSceneIsGone) {
    MakeHud();
    engine.Destroy(hud->gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(HUDHelperGame::GetInstance(), nullptr);
}

}  // namespace
}  // namespace tolvane
