#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_factory.hpp"
#include "ui_test_support.hpp"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 1280x720 screen showing canvases laid out for 1280x720, so window pixels read like layout units
// with y flipped: a widget at canvas offset (x, y) from the centre sits at pixel (640 + x, 360 - y).
class UiEventSystemTest : public ::testing::Test {
  protected:
    UiEventSystemTest() {
        engine.SetBackend(&backend);
        events = &UiFactory::CreateEventSystem(engine);
        canvas = &UiFactory::CreateCanvas(engine, "Canvas", Vec2{1280, 720}, 0.0f);
    }

    Button& AddButton(GameObject& parent, const std::string& name, Vec2 offset, Vec2 size = Vec2{200, 80}) {
        Button& button = UiFactory::CreateButton(parent, name, name);
        auto* rect = button.GetComponent<RectTransform>();
        rect->anchoredPosition = offset;
        rect->sizeDelta = size;
        button.AddListener([this, name] { ++clicks[name]; });
        return button;
    }

    void Press(Vec2 down, Vec2 up) {
        backend.Pointer(PointerPhase::Down, down);
        backend.Pointer(PointerPhase::Up, up);
        engine.Step(kFrame);
    }
    void Tap(Key key) {
        backend.Tap(key);
        engine.Step(kFrame);
    }
    const std::string& Selected() {
        static const std::string kNone = "(none)";
        const GameObject* selected = events->CurrentSelectedGameObject();
        return selected != nullptr ? selected->Name() : kNone;
    }

    test::ScriptedBackend backend;
    Engine engine{nullptr};
    EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    std::map<std::string, int> clicks;
};

using UiPointer = UiEventSystemTest;

TEST_F(UiPointer, APressClicksTheTopmostButtonUnderIt) {
    // Created first but sorted higher, so it draws over the canvas made after it.
    GameObject& top = UiFactory::CreateCanvas(engine, "Popup", Vec2{1280, 720}, 0.0f);
    top.GetComponent<Canvas>()->sortingOrder = 5;
    AddButton(top, "OnPopup", {0, 0});
    AddButton(*canvas, "Below", {0, 0});
    AddButton(*canvas, "Earlier", {300, 0});
    AddButton(*canvas, "Later", {320, 0});  // overlaps Earlier and draws over it

    Press({640, 360}, {640, 360});
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"OnPopup", 1}}));

    top.GetComponent<Canvas>()->sortingOrder = -1;
    Press({640, 360}, {640, 360});
    Press({950, 360}, {950, 360});  // inside both Earlier and Later
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"OnPopup", 1}, {"Below", 1}, {"Later", 1}}));
}

TEST_F(UiPointer, OnlyADownAndUpOnTheSameButtonClicks) {
    AddButton(*canvas, "Left", {-300, 0});
    AddButton(*canvas, "Right", {300, 0});

    Press({340, 360}, {640, 360});  // released outside
    Press({640, 360}, {340, 360});  // went down outside
    Press({340, 360}, {940, 360});  // went down on one, up on another
    Press({340, 401}, {340, 401});  // just below Left's bottom edge
    EXPECT_TRUE(clicks.empty());

    backend.Pointer(PointerPhase::Down, {340, 360});
    engine.Step(kFrame);
    EXPECT_TRUE(clicks.empty());
    backend.Pointer(PointerPhase::Up, {345, 365});
    engine.Step(kFrame);
    EXPECT_EQ(clicks["Left"], 1) << "a press may span frames";
}

TEST_F(UiPointer, WhatCoversAButtonTakesThePress) {
    AddButton(*canvas, "Under", {0, 0});
    GameObject& overlay = UiFactory::CreateImage(*canvas, "Overlay").gameObject();
    overlay.GetComponent<Image>()->raycastTarget = false;
    overlay.GetComponent<RectTransform>()->FillParent();
    auto& overlayCanvas = overlay.AddComponent<Canvas>();
    Image& veil = UiFactory::CreateImage(overlay, "Veil", {}, Color{0, 0, 0, 0.5f});
    veil.GetComponent<RectTransform>()->FillParent();

    Press({640, 360}, {640, 360});
    EXPECT_TRUE(clicks.empty()) << "a modal backdrop blocks what lies beneath";

    overlayCanvas.SetEnabled(false);
    Press({640, 360}, {640, 360});
    EXPECT_EQ(clicks["Under"], 1) << "a hidden backdrop blocks nothing";

    // The press lands on the button's label, which is part of the button.
    overlayCanvas.SetEnabled(true);
    veil.raycastTarget = false;
    Press({640, 360}, {640, 360});
    EXPECT_EQ(clicks["Under"], 2);

    Button& locked = AddButton(*canvas, "Locked", {0, 0});
    locked.interactable = false;
    Press({640, 360}, {640, 360});
    EXPECT_EQ(clicks["Under"], 2) << "a locked button on top does not pass the press on";
    EXPECT_EQ(clicks["Locked"], 0);

    canvas->GetComponent<Canvas>()->SetEnabled(false);
    locked.interactable = true;
    Press({640, 360}, {640, 360});
    EXPECT_EQ(clicks["Locked"], 0) << "a hidden canvas takes no presses";
}

TEST_F(UiPointer, HitTestsUseWindowPixelsOfTheScaledScreen) {
    Button& corner = AddButton(*canvas, "Corner", {0, 0}, {200, 100});
    auto* rect = corner.GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = Vec2{0, 1};
    rect->anchoredPosition = Vec2{10, -20};
    engine.SetScreen(Screen{2560, 1440});  // scale 2: the button covers pixels (20,40)-(420,240)

    Press({15, 50}, {15, 50});
    Press({30, 1400}, {30, 1400});
    Press({430, 230}, {430, 230});
    EXPECT_TRUE(clicks.empty());
    Press({410, 230}, {410, 230});
    Press({25, 45}, {25, 45});
    EXPECT_EQ(clicks["Corner"], 2);
}

// A small button takes presses over a fingertip's width (44 CSS pixels each way, centred), at any
// pixel density; a button big enough, a turned one and a plain graphic keep their drawn edges.
TEST_F(UiPointer, ASmallButtonTakesPressesOverAFingertip) {
    struct Case {
        const char* what;
        float dpi;     // pixels per CSS pixel times 96
        Vec2 size;     // in layout units, which are pixels here
        Vec2 reaches;  // the farthest distance from the centre, each way, that still presses
    };
    const Case cases[] = {
        {"20x20 at ratio 1", 96.0f, {20, 20}, {22, 22}},
        {"20x20 at ratio 3", 288.0f, {20, 20}, {66, 66}},
        {"a wide short row", 96.0f, {300, 24}, {150, 22}},
        {"big enough", 96.0f, {60, 60}, {30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.SetScreen(Screen{1280, 720, c.dpi});
        Button& button = AddButton(*canvas, c.what, {0, 0}, c.size);
        clicks.clear();
        const Vec2 inside = c.reaches - Vec2{0.5f};
        const Vec2 outside = c.reaches + Vec2{0.5f};
        Press({640, 360 - inside.y}, {640, 360 - inside.y});
        Press({640 - inside.x, 360}, {640 - inside.x, 360});
        EXPECT_EQ(clicks[c.what], 2);
        Press({640, 360 + outside.y}, {640, 360 + outside.y});
        Press({640 + outside.x, 360}, {640 + outside.x, 360});
        EXPECT_EQ(clicks[c.what], 2) << "beyond the tap area nothing is pressed";
        engine.Destroy(button.gameObject());
        engine.Step(kFrame);
    }

    // Turned a quarter, a button keeps its drawn shape as its tap area.
    engine.SetScreen(Screen{1280, 720, 96.0f});
    Button& turned = AddButton(*canvas, "Turned", {0, 0}, {20, 20});
    turned.transform().SetLocalEulerAngles(Vec3{0, 0, 45});
    clicks.clear();
    Press({640, 360 - 20}, {640, 360 - 20});
    EXPECT_EQ(clicks["Turned"], 0);
    Press({640, 360}, {640, 360});
    EXPECT_EQ(clicks["Turned"], 1);
}

TEST_F(UiPointer, StatesFollowPressHoverAndSelection) {
    Button& button = AddButton(*canvas, "Button", {0, 0});
    engine.Step(kFrame);
    EXPECT_EQ(button.CurrentState(), SelectionState::Normal);

    events->pointerPosition = Vec2{640, 360};
    engine.Step(kFrame);
    EXPECT_EQ(button.CurrentState(), SelectionState::Highlighted);

    backend.Pointer(PointerPhase::Down, {640, 360});
    engine.Step(kFrame);
    EXPECT_EQ(button.CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(Selected(), "Button") << "pressing selects";

    backend.Pointer(PointerPhase::Up, {640, 360});
    events->pointerPosition.reset();
    engine.Step(kFrame);
    EXPECT_EQ(button.CurrentState(), SelectionState::Selected);

    button.interactable = false;
    EXPECT_EQ(button.CurrentState(), SelectionState::Disabled);
}

// Four buttons: Left, Middle and Right in a row, Below under Middle.
class UiNavigation : public UiEventSystemTest {
  protected:
    UiNavigation()
        : left(AddButton(*canvas, "Left", {-300, 0})),
          middle(AddButton(*canvas, "Middle", {0, 0})),
          right(AddButton(*canvas, "Right", {300, 0})),
          below(AddButton(*canvas, "Below", {0, -150})) {
        events->firstSelected = &middle.gameObject();
        engine.Step(kFrame);
    }

    Button& left;
    Button& middle;
    Button& right;
    Button& below;
};

TEST_F(UiNavigation, KeysAndTheAxisMoveTheSelectionToTheNearestNeighbour) {
    EXPECT_EQ(Selected(), "Middle") << "the first selection applies at start";
    Tap(Key::RightArrow);
    EXPECT_EQ(Selected(), "Right");
    Tap(Key::RightArrow);
    EXPECT_EQ(Selected(), "Right") << "nothing further right";
    Tap(Key::LeftArrow);
    EXPECT_EQ(Selected(), "Middle");
    Tap(Key::DownArrow);
    EXPECT_EQ(Selected(), "Below");
    Tap(Key::UpArrow);
    EXPECT_EQ(Selected(), "Middle");

    backend.PushAxis(-1.0f);
    engine.Step(kFrame);
    EXPECT_EQ(Selected(), "Left");
    backend.PushAxis(0.3f);  // inside the dead zone
    engine.Step(kFrame);
    EXPECT_EQ(Selected(), "Left");
    backend.PushAxis(1.0f);
    engine.Step(kFrame);
    EXPECT_EQ(Selected(), "Middle");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiNavigation, NeighboursSetByHandWinAndUnavailableOnesArePassedOver) {
    middle.selectOnRight = &below;
    Tap(Key::RightArrow);
    EXPECT_EQ(Selected(), "Below");

    events->SetSelectedGameObject(&middle.gameObject());
    below.interactable = false;
    Tap(Key::RightArrow);
    EXPECT_EQ(Selected(), "Right") << "a locked neighbour falls back to the nearest one";

    struct Skip {
        const char* how;
        void (*apply)(Button&);
        void (*undo)(Button&);
    };
    const Skip skips[] = {
        {"locked", [](Button& b) { b.interactable = false; }, [](Button& b) { b.interactable = true; }},
        {"inactive", [](Button& b) { b.gameObject().SetActive(false); },
         [](Button& b) { b.gameObject().SetActive(true); }},
        {"not navigable", [](Button& b) { b.navigation = NavigationMode::None; },
         [](Button& b) { b.navigation = NavigationMode::Automatic; }},
    };
    Button& far = AddButton(*canvas, "Far", {560, 0});
    for (const Skip& skip : skips) {
        events->SetSelectedGameObject(&middle.gameObject());
        skip.apply(right);
        Tap(Key::RightArrow);
        EXPECT_EQ(Selected(), "Far") << skip.how;
        skip.undo(right);
    }
    far.navigation = NavigationMode::Explicit;
    Tap(Key::LeftArrow);
    EXPECT_EQ(Selected(), "Far") << "explicit mode without neighbours stays";
}

TEST_F(UiNavigation, SubmitClicksTheSelectedButtonAndFlipsTheSelectedToggle) {
    Tap(Key::Return);
    Tap(Key::Space);
    EXPECT_EQ(clicks["Middle"], 2);

    middle.interactable = false;
    Tap(Key::Return);
    EXPECT_EQ(clicks["Middle"], 2) << "a locked selection does not submit";

    Toggle& toggle = UiFactory::CreateToggle(*canvas, "Toggle", "Toggle");
    events->SetSelectedGameObject(&toggle.gameObject());
    Tap(Key::JoystickButton0);
    EXPECT_TRUE(toggle.IsOn());
    Tap(Key::JoystickButton0);
    EXPECT_FALSE(toggle.IsOn());

    events->SetSelectedGameObject(nullptr);
    Tap(Key::Return);
    Tap(Key::RightArrow);
    EXPECT_EQ(Selected(), "(none)") << "keys do nothing without a selection";
    EXPECT_EQ(clicks["Middle"], 2);
}

TEST_F(UiNavigation, ADestroyedSelectionReadsAsNone) {
    engine.Destroy(middle.gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
    Tap(Key::RightArrow);
    Tap(Key::Return);
    EXPECT_EQ(Selected(), "(none)");
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The answer is kept between frames, so it must follow every change that could alter it.
TEST(UiCurrentEventSystem, FollowsEnablingDisablingAndDestroying) {
    Engine engine{nullptr};
    EXPECT_EQ(EventSystem::Current(engine), nullptr);
    EventSystem& first = UiFactory::CreateEventSystem(engine);
    EventSystem& second = UiFactory::CreateEventSystem(engine);
    EXPECT_EQ(EventSystem::Current(engine), &first);

    first.gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::Current(engine), &second);
    first.gameObject().SetActive(true);
    EXPECT_EQ(EventSystem::Current(engine), &first) << "the older one wins again";

    first.SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(engine), &second);
    first.SetEnabled(true);

    engine.Destroy(first.gameObject());
    EXPECT_EQ(EventSystem::Current(engine), &second) << "a destroy request counts at once";
    engine.Step(kFrame);
    EXPECT_EQ(EventSystem::Current(engine), &second);

    Engine other{nullptr};
    EXPECT_EQ(EventSystem::Current(other), nullptr) << "another engine has its own";
}

}  // namespace
}  // namespace platform
