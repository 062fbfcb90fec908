#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"

namespace platform {
namespace {

struct ScaleCase {
    const char* screen;
    Vec2 size;
    float match;
    float expected;
};

TEST(UiCanvasScaler, BlendsWidthAndHeightScalesLogarithmically) {
    const ScaleCase cases[] = {
        {"reference", {1280, 720}, 0.0f, 1.0f},
        {"reference", {1280, 720}, 0.5f, 1.0f},
        {"reference", {1280, 720}, 1.0f, 1.0f},
        {"double", {2560, 1440}, 0.0f, 2.0f},
        {"double", {2560, 1440}, 1.0f, 2.0f},
        {"half", {640, 360}, 0.5f, 0.5f},
        {"full hd", {1920, 1080}, 0.5f, 1.5f},
        {"wide", {2560, 720}, 0.0f, 2.0f},
        {"wide", {2560, 720}, 1.0f, 1.0f},
        {"wide", {2560, 720}, 0.5f, std::sqrt(2.0f)},
        {"tall", {1280, 1440}, 0.0f, 1.0f},
        {"tall", {1280, 1440}, 1.0f, 2.0f},
        // Twice as wide and half as tall: a linear blend would say 1.25.
        {"very wide", {2560, 360}, 0.5f, 1.0f},
        {"5:4", {1280, 1024}, 1.0f, 1024.0f / 720.0f},
        {"5:4", {1280, 1024}, 0.5f, std::sqrt(1024.0f / 720.0f)},
    };
    CanvasScaler scaler;
    scaler.referenceResolution = Vec2{1280, 720};
    for (const ScaleCase& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactor(c.size), c.expected, 1e-5f) << c.screen << " at match " << c.match;
    }
}

TEST(UiCanvasScaler, OutOfRangeInputsStillGiveAUsableScale) {
    CanvasScaler scaler;
    scaler.referenceResolution = Vec2{1280, 720};
    scaler.matchWidthOrHeight = 3.0f;  // clamped to height
    EXPECT_NEAR(scaler.ScaleFactor({2560, 720}), 1.0f, 1e-6f);
    scaler.matchWidthOrHeight = -1.0f;  // clamped to width
    EXPECT_NEAR(scaler.ScaleFactor({2560, 720}), 2.0f, 1e-6f);
    scaler.matchWidthOrHeight = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NEAR(scaler.ScaleFactor({2560, 720}), 2.0f, 1e-6f);

    scaler.matchWidthOrHeight = 0.5f;
    EXPECT_EQ(scaler.ScaleFactor({0, 0}), 1.0f) << "a minimised window";
    EXPECT_EQ(scaler.ScaleFactor({1280, -5}), 1.0f);
    scaler.referenceResolution = Vec2{0, 720};
    EXPECT_EQ(scaler.ScaleFactor({1280, 720}), 1.0f);
}

TEST(UiCanvasScaler, CanvasSizeIsTheScreenInCanvasUnits) {
    Engine engine{nullptr};
    GameObject& root = engine.CreateObject("Canvas");
    auto& canvas = root.AddComponent<Canvas>();
    EXPECT_EQ(canvas.ScaleFactor(Screen{800, 600}), 1.0f) << "no scaler: one unit per pixel";
    EXPECT_EQ(canvas.Size(Screen{800, 600}), (Vec2{800, 600}));

    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.referenceResolution = Vec2{1280, 720};
    scaler.matchWidthOrHeight = 1.0f;
    const Vec2 size = canvas.Size(Screen{2560, 720});
    EXPECT_NEAR(size.x, 2560.0f, 1e-3f);
    EXPECT_NEAR(size.y, 720.0f, 1e-3f);
    scaler.matchWidthOrHeight = 0.0f;
    EXPECT_EQ(canvas.Size(Screen{2560, 720}), (Vec2{1280, 360}));
}

TEST(UiCanvasScaler, ADisabledScalerScalesNothing) {
    Engine engine{nullptr};
    GameObject& root = engine.CreateObject("Canvas");
    auto& canvas = root.AddComponent<Canvas>();
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.referenceResolution = Vec2{1280, 720};
    const Screen screen{2560, 1440};
    EXPECT_EQ(canvas.ScaleFactor(screen), 2.0f);

    scaler.SetEnabled(false);
    EXPECT_EQ(canvas.ScaleFactor(screen), 1.0f) << "one unit per pixel, as with no scaler";
    EXPECT_EQ(canvas.Size(screen), (Vec2{2560, 1440}));

    scaler.SetEnabled(true);
    EXPECT_EQ(canvas.ScaleFactor(screen), 2.0f);
}

}  // namespace
}  // namespace platform
