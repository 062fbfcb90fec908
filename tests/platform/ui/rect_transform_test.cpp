#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/rect_transform.hpp"

namespace platform {
namespace {

void ExpectRect(const Rect& actual, Vec2 min, Vec2 max, const char* what) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(actual.max.y, max.y, 1e-3f) << what;
}

class UiRectTransform : public ::testing::Test {
  protected:
    UiRectTransform() {
        auto& scaler = canvas.AddComponent<CanvasScaler>();
        scaler.referenceResolution = Vec2{1280, 720};
        scaler.matchWidthOrHeight = 0.0f;
        canvas.AddComponent<Canvas>();
    }

    RectTransform& Make(const char* name, GameObject* parent = nullptr) {
        return engine.CreateObject(name, &(parent != nullptr ? *parent : canvas).transform())
            .AddComponent<RectTransform>();
    }

    ScreenRect Compute(const RectTransform& rect, Screen screen = Screen{1280, 720}) {
        const std::optional<ScreenRect> result = rect.ComputeScreenRect(screen);
        EXPECT_TRUE(result.has_value());
        return result.value_or(ScreenRect{});
    }

    Engine engine{nullptr};
    GameObject& canvas = engine.CreateObject("Canvas");
};

struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 min, max;  // expected, in canvas units on the 1280x720 canvas
};

TEST_F(UiRectTransform, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {540, 310}, {740, 410}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {10, -20}, {10, 600}, {210, 700}},
        {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {100, 50}, {-5, 5}, {1175, 5}, {1275, 55}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20}, {1270, 700}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {0, 640}, {1280, 720}},
        {"part stretched, pivot low",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0, 0},
         {-100, -100},
         {30, 40},
         {350, 220},
         {890, 480}},
    };
    RectTransform& rect = Make("Widget");
    for (const LayoutCase& c : cases) {
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.sizeDelta = c.sizeDelta;
        rect.anchoredPosition = c.anchoredPosition;
        const ScreenRect placed = Compute(rect);
        ExpectRect(placed.canvasUnits, c.min, c.max, c.what);
        // At scale 1 pixels equal units; the window flips y about the screen's height.
        ExpectRect(placed.windowPixels, {c.min.x, 720 - c.max.y}, {c.max.x, 720 - c.min.y}, c.what);
    }
}

TEST_F(UiRectTransform, WindowPixelsFollowTheScaleFactorWithTheOriginTopLeft) {
    RectTransform& rect = Make("Corner");
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2{0, 1};
    rect.sizeDelta = Vec2{200, 100};
    rect.anchoredPosition = Vec2{10, -20};

    // Matching width on a screen twice as wide: scale 2, the canvas is 1280x360 units.
    const ScreenRect placed = Compute(rect, Screen{2560, 720});
    EXPECT_FLOAT_EQ(placed.scaleFactor, 2.0f);
    ExpectRect(placed.canvasUnits, {10, 240}, {210, 340}, "units");
    ExpectRect(placed.pixels, {20, 480}, {420, 680}, "pixels");
    ExpectRect(placed.windowPixels, {20, 40}, {420, 240}, "window");
    EXPECT_TRUE(placed.windowPixels.Contains({21, 41}));
    EXPECT_FALSE(placed.windowPixels.Contains({21, 690})) << "y must not be read upwards";
}

TEST_F(UiRectTransform, ParentsPlaceAndScaleTheirChildren) {
    RectTransform& panel = Make("Panel");
    panel.anchorMin = Vec2{0};
    panel.anchorMax = Vec2{1};
    panel.sizeDelta = Vec2{-20, -40};
    RectTransform& badge = Make("Badge", &panel.gameObject());
    badge.anchorMin = badge.anchorMax = badge.pivot = Vec2{1, 0};
    badge.sizeDelta = Vec2{100, 50};
    badge.anchoredPosition = Vec2{-5, 5};
    ExpectRect(Compute(badge).canvasUnits, {1165, 25}, {1265, 75}, "in the panel's corner");

    // Half scale shrinks the panel about its pivot (the centre) and the badge with it.
    panel.transform().SetLocalScale(Vec3{0.5f, 0.5f, 1.0f});
    ExpectRect(Compute(panel).canvasUnits, {325, 190}, {955, 530}, "scaled panel");
    ExpectRect(Compute(badge).canvasUnits, {902.5f, 192.5f}, {952.5f, 217.5f}, "badge in the scaled panel");

    // Mirroring keeps the area: a flipped icon stays clickable.
    panel.transform().SetLocalScale(Vec3{-1.0f, 1.0f, 1.0f});
    ExpectRect(Compute(panel).canvasUnits, {10, 20}, {1270, 700}, "mirrored panel");
}

// Window points (y down) of a 1280x720 screen at scale 1.
bool Hits(const ScreenRect& rect, Vec2 windowPoint) {
    return rect.HitsWindowPoint(windowPoint);
}

TEST_F(UiRectTransform, TurnedAndMirroredWidgetsAreDrawnAndHitWhereTheyAre) {
    // A 200x40 bar whose pivot is its left end, at the screen's centre.
    RectTransform& bar = Make("Bar");
    bar.pivot = Vec2{0.0f, 0.5f};
    bar.sizeDelta = Vec2{200, 40};
    const ScreenRect upright = Compute(bar);
    EXPECT_TRUE(upright.Upright());
    EXPECT_TRUE(Hits(upright, Vec2{780, 360}));
    EXPECT_FALSE(Hits(upright, Vec2{640, 260}));

    // Turned a quarter anticlockwise about its pivot, it stands up from the centre.
    bar.transform().SetLocalEulerAngles(Vec3{0, 0, 90});
    const ScreenRect turned = Compute(bar);
    EXPECT_FALSE(turned.Upright());
    ExpectRect(turned.canvasUnits, {640, 340}, {840, 380}, "the upright rectangle stays as laid out");
    const Vec2 end = turned.Drawn(Vec2{840, 360});  // the far end of the bar
    EXPECT_NEAR(end.x, 640.0f, 1e-3f);
    EXPECT_NEAR(end.y, 560.0f, 1e-3f);
    EXPECT_TRUE(Hits(turned, Vec2{640, 260})) << "above the centre, where it is drawn";
    EXPECT_FALSE(Hits(turned, Vec2{780, 360})) << "where it would be upright";

    // A turned parent carries its children round with it.
    RectTransform& tip = Make("Tip", &bar.gameObject());
    tip.anchorMin = tip.anchorMax = Vec2{1.0f, 0.5f};
    tip.sizeDelta = Vec2{20, 20};
    const Vec2 tipCentre = Compute(tip).Drawn(Compute(tip).pixels.Center());
    EXPECT_NEAR(tipCentre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(tipCentre.y, 560.0f, 1e-3f);
    EXPECT_TRUE(Hits(Compute(tip), Vec2{640, 160}));

    // Mirrored, the bar's left end is drawn on the right of its pivot's mirror image: it
    // reaches left from the centre, and its own left edge is drawn at the far end.
    bar.transform().SetLocalEulerAngles(Vec3{0});
    bar.transform().SetLocalScale(Vec3{-1, 1, 1});
    const ScreenRect mirrored = Compute(bar);
    EXPECT_FALSE(mirrored.Upright());
    ExpectRect(mirrored.canvasUnits, {440, 340}, {640, 380}, "mirrored about its pivot");
    EXPECT_NEAR(mirrored.Drawn(Vec2{440, 360}).x, 640.0f, 1e-3f) << "the picture's left column";
    EXPECT_TRUE(Hits(mirrored, Vec2{500, 360}));
    EXPECT_FALSE(Hits(mirrored, Vec2{700, 360}));
}

TEST_F(UiRectTransform, ObjectsWithoutLayoutOrCanvas) {
    ExpectRect(ComputeScreenRect(canvas, Screen{2560, 1440}).value().canvasUnits, {0, 0}, {1280, 720},
               "the canvas covers the screen");
    // A plain object in between fills its parent, so the child lays out against the canvas.
    GameObject& group = engine.CreateObject("Group", &canvas.transform());
    RectTransform& child = Make("Child", &group);
    child.sizeDelta = Vec2{200, 100};
    ExpectRect(Compute(child).canvasUnits, {540, 310}, {740, 410}, "through a plain object");

    GameObject& loose = engine.CreateObject("Loose");
    EXPECT_FALSE(loose.AddComponent<RectTransform>().ComputeScreenRect(Screen{}).has_value());
}

TEST_F(UiRectTransform, SetSizeStopsStretchingAndKeepsThePivotInPlace) {
    RectTransform& rect = Make("Widget");
    rect.anchorMin = Vec2{0.25f, 0.0f};
    rect.anchorMax = Vec2{0.75f, 1.0f};
    rect.SetSize(Vec2{200, 100});
    ExpectRect(Compute(rect).canvasUnits, {540, 310}, {740, 410}, "centre pivot");

    rect.FillParent();
    rect.pivot = Vec2{0, 1};
    rect.SetSize(Vec2{200, 100});
    ExpectRect(Compute(rect).canvasUnits, {0, 620}, {200, 720}, "top left pivot");
}

TEST_F(UiRectTransform, ANegativeSizeIsEmpty) {
    RectTransform& rect = Make("Widget");
    rect.FillParent();
    rect.sizeDelta = Vec2{-2000, 0};
    const ScreenRect placed = Compute(rect);
    EXPECT_FALSE(placed.windowPixels.Contains(Vec2{640, 360}));
    EXPECT_FALSE(placed.windowPixels.Contains(placed.windowPixels.Center()));
    rect.transform().SetLocalEulerAngles(Vec3{0, 0, 30});
    EXPECT_FALSE(Compute(rect).HitsWindowPoint(Vec2{640, 360})) << "turned, it stays empty";
}

}  // namespace
}  // namespace platform
