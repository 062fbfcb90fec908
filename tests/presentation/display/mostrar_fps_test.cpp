#include "presentation/display/mostrar_fps.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "../menu_hud_fixture.hpp"
#include "platform/ui/ui_factory.hpp"

namespace tolvane {
namespace {

// Digits only: no decimals, no exponent.
bool PlainWholeNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

class FrameRate : public ::testing::Test, public test::MenuEngine {
  protected:
    MostrarFPS* fps = nullptr;

    void SetUp() override {
        engine.Build([&] {
            platform::GameObject& canvas = platform::UiFactory::CreateCanvas(engine, "Canvas");
            fps = &canvas.AddComponent<MostrarFPS>();
            fps->textoLab = &platform::UiFactory::CreateText(canvas, "textoLab", "-");
        });
    }

    double Shown() const {
        EXPECT_EQ(fps->textoLab->text, fps->texto);
        return std::strtod(fps->texto.c_str(), nullptr);
    }
};

TEST_F(FrameRate, ASteadySixtyShowsSixHundredFirstThenFallsToSixty) {
    Step();
    EXPECT_EQ(fps->texto, "600") << "the average starts from zero";
    double last = Shown();
    for (int frame = 0; frame < 400; ++frame) {
        Step();
        const double now = Shown();
        ASSERT_LE(now, last) << frame;
        ASSERT_GE(now, 60.0) << "the ceiling never shows less than the true rate";
        ASSERT_EQ(now, std::floor(now)) << fps->texto << ": whole numbers print without decimals";
        last = now;
    }
    EXPECT_LE(last, 61.0);
}

TEST_F(FrameRate, ARateBetweenWholeNumbersIsRoundedUp) {
    // 0.03 s a frame is 33.3 frames a second: the ceiling shows 34, never 33.
    for (int frame = 0; frame < 300; ++frame) engine.Step(0.03f);
    EXPECT_EQ(fps->texto, "34");
    EXPECT_EQ(fps->textoLab->text, "34");
}

TEST_F(FrameRate, AFrozenClockShowsAnEverGrowingRateAndNeverBreaks) {
    RunFor(2.0f);
    const double before = Shown();
    engine.GetTime().SetTimeScale(0.0f);
    double last = before;
    for (int frame = 0; frame < 2000; ++frame) {
        Step();
        const double now = Shown();
        ASSERT_GE(now, last) << frame;
        ASSERT_TRUE(PlainWholeNumber(fps->texto) || fps->texto == "inf") << fps->texto;
        last = now;
    }
    EXPECT_GT(last, before * 1000.0);
    EXPECT_EQ(fps->texto, "inf") << "the average has reached zero";

    engine.GetTime().SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(fps->texto, "600") << "recovers as soon as time runs";
}

TEST_F(FrameRate, FrozenFromTheFirstFrame) {
    engine.GetTime().SetTimeScale(0.0f);
    Step(3);
    EXPECT_EQ(fps->texto, "inf");
    EXPECT_EQ(fps->deltaTime, 0.0f);
}

// Very short frames give rates of millions and more: still plain whole numbers, never "1e+06".
TEST_F(FrameRate, AHugeRatePrintsInPlainDigits) {
    for (const float frame : {1e-6f, 3e-8f, 1e-12f, 1e-30f}) {
        fps->deltaTime = frame;
        engine.Step(frame);
        EXPECT_TRUE(PlainWholeNumber(fps->texto)) << fps->texto;
        EXPECT_NEAR(Shown() * frame, 1.0, 1e-5) << fps->texto;
    }
}

}  // namespace
}  // namespace tolvane
