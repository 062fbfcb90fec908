#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_factory.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class HeadlessBackendTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    Engine engine{nullptr};

    void SetUp() override { engine.SetBackend(&backend); }
    const Input& Step() {
        engine.Step(kFrame);
        return engine.GetInput();
    }
};

TEST_F(HeadlessBackendTest, APressedKeyIsDownForExactlyOneFrame) {
    engine.GetScriptedInput().PressKey(Key::Space);
    const Input& first = Step();
    EXPECT_TRUE(first.GetKeyDown(Key::Space));
    EXPECT_TRUE(first.GetKey(Key::Space));
    const Input& second = Step();
    EXPECT_FALSE(second.GetKeyDown(Key::Space));
    EXPECT_TRUE(second.GetKeyUp(Key::Space));
    EXPECT_FALSE(second.GetKey(Key::Space));
    const Input& third = Step();
    EXPECT_FALSE(third.GetKeyDown(Key::Space));
    EXPECT_FALSE(third.GetKeyUp(Key::Space));
}

TEST_F(HeadlessBackendTest, PressesInBackToBackFramesEachCountOnce) {
    int downs = 0;
    for (int frame = 0; frame < 3; ++frame) {
        engine.GetScriptedInput().PressKey(Key::Return);
        downs += Step().GetKeyDown(Key::Return) ? 1 : 0;
    }
    EXPECT_EQ(downs, 3);
    EXPECT_TRUE(Step().GetKeyUp(Key::Return));
}

TEST_F(HeadlessBackendTest, AHeldKeyStaysDownUntilReleased) {
    engine.GetScriptedInput().HoldKey(Key::LeftArrow);
    EXPECT_TRUE(Step().GetKeyDown(Key::LeftArrow));
    for (int i = 0; i < 3; ++i) {
        const Input& input = Step();
        EXPECT_TRUE(input.GetKey(Key::LeftArrow));
        EXPECT_FALSE(input.GetKeyDown(Key::LeftArrow));
    }
    engine.GetScriptedInput().ReleaseKey(Key::LeftArrow);
    const Input& released = Step();
    EXPECT_TRUE(released.GetKeyUp(Key::LeftArrow));
    EXPECT_FALSE(released.GetKey(Key::LeftArrow));
}

TEST_F(HeadlessBackendTest, APadPushIsHeldForOneFrameThenLetGo) {
    engine.GetScriptedInput().PushHorizontalAxis(-1.0f);
    const Input& pushed = Step();
    EXPECT_FLOAT_EQ(pushed.GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(pushed.GetButtonDown("Horizontal"));
    const Input& after = Step();
    EXPECT_FLOAT_EQ(after.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(after.GetButton("Horizontal"));
}

TEST_F(HeadlessBackendTest, GamepadsShowInTheJoystickNamesAndLeaveAnEmptySlot) {
    engine.GetScriptedInput().ConnectGamepad("Pad A");
    EXPECT_EQ(Step().GetJoystickNames(), std::vector<std::string>{"Pad A"});
    engine.GetScriptedInput().ConnectGamepad("Pad B");
    engine.GetScriptedInput().DisconnectGamepad();
    EXPECT_EQ(Step().GetJoystickNames(), (std::vector<std::string>{"Pad A", ""}));
    engine.GetScriptedInput().DisconnectGamepad();
    const Input& none = Step();
    EXPECT_EQ(none.GetJoystickNames(), (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(none.AnyControllerConnected());
    engine.GetScriptedInput().ConnectGamepad("Pad C");
    EXPECT_EQ(Step().GetJoystickNames(), (std::vector<std::string>{"Pad C", ""})) << "reuses the first slot";
}

TEST_F(HeadlessBackendTest, APointerPressGoesDownThenUpInTheNextFrame) {
    engine.GetScriptedInput().PointerPress({120.0f, 45.0f});
    const auto down = Step().PointerEvents();
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].phase, PointerPhase::Down);
    EXPECT_EQ(down[0].position, (Vec2{120.0f, 45.0f}));
    const auto up = Step().PointerEvents();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].phase, PointerPhase::Up);
    EXPECT_EQ(up[0].position, (Vec2{120.0f, 45.0f}));
    EXPECT_TRUE(Step().PointerEvents().empty());
}

TEST_F(HeadlessBackendTest, CountsCamerasDrawnEachFrameAndKeepsTheirAspect) {
    Camera* main = nullptr;
    Camera* overlay = nullptr;
    engine.Build([&] {
        main = &engine.CreateObject("main").AddComponent<Camera>();
        overlay = &engine.CreateObject("overlay").AddComponent<Camera>();
    });
    backend.SetScreenSize(800, 400);
    Step();
    EXPECT_EQ(backend.CamerasDrawnLastFrame(), 2);
    EXPECT_FLOAT_EQ(main->aspect, 2.0f);
    overlay->SetEnabled(false);
    Step();
    EXPECT_EQ(backend.CamerasDrawnLastFrame(), 1);
    EXPECT_EQ(backend.FramesPresented(), 2u);
    EXPECT_EQ(backend.CamerasDrawnTotal(), 3u);
    EXPECT_EQ(backend.UiPassesDrawn(), 2u);
}

TEST_F(HeadlessBackendTest, TapsLandOnTheWidgetsOfThePretendWindow) {
    // A button in the middle of a canvas laid out for 1280x720: on any screen of that shape it
    // covers the middle of the window, scaled with it.
    UiFactory::CreateEventSystem(engine);
    GameObject& canvas = UiFactory::CreateCanvas(engine, "Canvas");
    Button& button = UiFactory::CreateButton(canvas, "Play", "Play");
    button.GetComponent<RectTransform>()->sizeDelta = Vec2{200.0f, 80.0f};
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    auto tap = [&](Vec2 windowPixels) {
        engine.GetScriptedInput().PointerPress(windowPixels);
        Step();
        Step();
    };

    struct WindowCase {
        int width, height;
        Vec2 inside;   // the button's middle on this window
        Vec2 outside;  // where the button would be on the default window, clear of it here
    };
    const WindowCase cases[] = {
        {640, 360, {320.0f, 180.0f}, {640.0f, 360.0f}},
        {1920, 1080, {960.0f, 540.0f}, {640.0f, 360.0f}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        backend.SetScreenSize(c.width, c.height);
        clicks = 0;
        tap(c.inside);
        EXPECT_EQ(clicks, 1);
        tap(c.outside);
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(HeadlessBackendTest, AScreenshotIsSkippedWithOneLogLine) {
    test_support::LogCapture log;
    backend.RequestScreenshot("shots/title.png");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Screenshot skipped in headless mode: shots/title.png"});
}

}  // namespace
}  // namespace platform
