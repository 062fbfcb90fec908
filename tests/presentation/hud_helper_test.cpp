#include "presentation/hud_helper.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_factory.hpp"
#include "sound_fixture.hpp"

namespace tolvane {
namespace {

constexpr float kFrame = 0.02f;

class HudBase : public ::testing::Test {
  protected:
    platform::Engine engine{nullptr};

    struct Hud {
        HUDHelper* hud = nullptr;
        platform::CanvasScaler* scaler = nullptr;
    };

    // A canvas with a scaler, a coin label and a wipe; `withScaler` false leaves the scaler unset.
    Hud MakeHud(float editorWeight = 1.0f, bool withScaler = true) {
        Hud made;
        engine.Build([&] {
            platform::GameObject& root =
                platform::UiFactory::CreateCanvas(engine, "HUD", {1280.0f, 720.0f}, editorWeight);
            made.scaler = root.GetComponent<platform::CanvasScaler>();
            auto& hud = root.AddComponent<HUDHelper>();
            hud.canvasScaler = withScaler ? made.scaler : nullptr;
            hud.moedas = &platform::UiFactory::CreateText(root, "moedas", "100");
            hud.fade = &platform::UiFactory::CreateImage(root, "fade");
            hud.fade->type = platform::ImageType::Filled;
            made.hud = &hud;
        });
        return made;
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }

    bool FadeShown(const HUDHelper& hud) const { return hud.fade->gameObject().ActiveSelf(); }
};

TEST_F(HudBase, OnlyScreensTwiceAsWideAsTallBlendTheScaler) {
    struct Case {
        int width;
        int height;
        float expected;
    };
    const std::vector<Case> cases = {
        {1920, 1080, 1.0f},                                          // quotient 1: the editor's weight stays
        {2160, 1080, 0.5f},                                          // quotient 2
        {2340, 1080, 0.5f}, {2400, 1080, 0.5f}, {1080, 1920, 1.0f},  // portrait: quotient 0
        {1280, 0, 1.0f},  // a minimised window has no shape to judge
    };
    for (const Case& c : cases) {
        engine.SetScreen(platform::Screen{c.width, c.height});
        const Hud made = MakeHud(1.0f);
        engine.Step(kFrame);
        EXPECT_FLOAT_EQ(made.scaler->matchWidthOrHeight, c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(HUDHelper::GetCanvasScaler(), made.scaler) << "the latest HUD's scaler is published";
    }
}

TEST_F(HudBase, AHudWithoutScalerKeepsThePublishedOneUntilItsSceneGoes) {
    const Hud first = MakeHud();
    engine.Step(kFrame);
    const Hud second = MakeHud(1.0f, /*withScaler=*/false);
    engine.Step(kFrame);
    EXPECT_EQ(HUDHelper::GetCanvasScaler(), first.scaler);

    engine.Destroy(first.hud->gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(HUDHelper::GetCanvasScaler(), nullptr) << "a gone scaler is never handed to the shop";
    (void)second;
}

TEST_F(HudBase, TheOpeningWipeUncoversInHalfASecondOfGameTimeThenHides) {
    const Hud made = MakeHud();
    Run(0.2f);
    EXPECT_TRUE(FadeShown(*made.hud));
    EXPECT_GT(made.hud->fade->FillAmount(), 0.3f);
    EXPECT_LT(made.hud->fade->FillAmount(), 0.7f);

    engine.GetTime().SetTimeScale(0.0f);
    const float frozen = made.hud->fade->FillAmount();
    Run(2.0f);
    EXPECT_FLOAT_EQ(made.hud->fade->FillAmount(), frozen) << "a paused game holds the wipe";
    EXPECT_TRUE(FadeShown(*made.hud));

    engine.GetTime().SetTimeScale(1.0f);
    Run(0.35f);
    EXPECT_FLOAT_EQ(made.hud->fade->FillAmount(), 0.0f);
    EXPECT_FALSE(FadeShown(*made.hud));
}

TEST_F(HudBase, TheClosingWipeCoversInHalfASecondAndStaysCovering) {
    const Hud made = MakeHud();
    Run(0.6f);
    ASSERT_FALSE(FadeShown(*made.hud));

    made.hud->StartSequence(made.hud->FechamentoFade());
    EXPECT_TRUE(FadeShown(*made.hud)) << "shown at once";
    Run(0.25f);
    EXPECT_GT(made.hud->fade->FillAmount(), 0.3f);
    EXPECT_LT(made.hud->fade->FillAmount(), 0.8f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(made.hud->fade->FillAmount(), 1.0f);
    Run(1.0f);
    EXPECT_TRUE(FadeShown(*made.hud));
    EXPECT_FLOAT_EQ(made.hud->fade->FillAmount(), 1.0f);
}

TEST_F(HudBase, AClosingWipeStartedWhileTheSceneOpensStillCovers) {
    const Hud made = MakeHud();
    Run(0.1f);
    made.hud->StartSequence(made.hud->FechamentoFade());
    Run(1.0f);
    EXPECT_TRUE(FadeShown(*made.hud));
    EXPECT_FLOAT_EQ(made.hud->fade->FillAmount(), 1.0f);
}

// What the counter showed, one entry per change, and when the count-up stopped writing.
struct CountUp {
    std::vector<std::string> shown;
    float endedAfter = -1.0f;
};

TEST_F(HudBase, TheCoinCountUpStepsATenthEveryTenthOfASecondAndEndsOnTheTotal) {
    struct Case {
        int atuais;
        int recebidas;
        std::vector<std::string> shown;
        float seconds;  // from the start until the final value is written
    };
    const std::vector<Case> cases = {
        {100, 50, {"105", "110", "115", "120", "125", "130", "135", "140", "145", "150"}, 1.0f},
        // Steps of 2: thirteen of them pass the total by one, and the final value follows.
        {100,
         25,
         {"102", "104", "106", "108", "110", "112", "114", "116", "118", "120", "122", "124", "126", "125"},
         1.3f},
        // Steps of 7: eleven, the last to 177, then 175.
        {100, 75, {"107", "114", "121", "128", "135", "142", "149", "156", "163", "170", "177", "175"}, 1.1f},
        // A tenth that divides the amount ends on the total and writes it once more (no change seen).
        {0, 100, {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}, 1.0f},
        {7, 5000, {"507", "1007", "1507", "2007", "2507", "3007", "3507", "4007", "4507", "5007"}, 1.0f},
        // Below ten coins the tenth is 0: counted one by one instead of never ending.
        {100, 5, {"101", "102", "103", "104", "105"}, 0.5f},
        {100, 0, {"100"}, 0.0f},
    };
    test::RegisterTestSounds(engine);
    for (const Case& c : cases) {
        const Hud made = MakeHud();
        Run(0.6f);  // the opening wipe is over, so only the count-up runs on the HUD
        const int coinSounds = test::OneShotsOf(engine, "coins");
        const std::size_t before = engine.Sequences().Count();

        made.hud->AnimarAdicaoDeMoedas(c.atuais, c.recebidas);
        CountUp seen;
        seen.shown.push_back(made.hud->moedas->text);
        for (int frame = 1; frame <= 150 && seen.endedAfter < 0.0f; ++frame) {
            engine.Step(kFrame);
            if (made.hud->moedas->text != seen.shown.back()) seen.shown.push_back(made.hud->moedas->text);
            if (engine.Sequences().Count() == before) seen.endedAfter = static_cast<float>(frame) * kFrame;
        }
        EXPECT_EQ(seen.shown, c.shown) << c.atuais << " + " << c.recebidas;
        EXPECT_NEAR(seen.endedAfter, c.seconds, 0.1f) << c.atuais << " + " << c.recebidas;
        EXPECT_EQ(test::OneShotsOf(engine, "coins"), coinSounds + 1) << "the coin sound plays once";
        engine.Destroy(made.hud->gameObject());
        engine.Step(kFrame);
    }
}

TEST_F(HudBase, APausedGameHoldsTheCountUp) {
    const Hud made = MakeHud();
    Run(0.6f);
    made.hud->AnimarAdicaoDeMoedas(100, 50);
    engine.GetTime().SetTimeScale(0.0f);
    Run(2.0f);
    EXPECT_EQ(made.hud->moedas->text, "105");
    engine.GetTime().SetTimeScale(1.0f);
    Run(1.2f);
    EXPECT_EQ(made.hud->moedas->text, "150");
}

TEST_F(HudBase, AMissingCounterOrWipeIsSkipped) {
    HUDHelper* hud = nullptr;
    engine.Build([&] { hud = &engine.CreateObject("HUD").AddComponent<HUDHelper>(); });
    engine.Step(kFrame);
    hud->AtualizarMoedas("5");
    hud->AnimarAdicaoDeMoedas(10, 30);
    hud->StartSequence(hud->FechamentoFade());
    Run(1.5f);  // the count-up's ten tenths, with room to spare
    EXPECT_EQ(engine.Sequences().Count(), 0u) << "every sequence ended without its widgets";
}

}  // namespace
}  // namespace tolvane
