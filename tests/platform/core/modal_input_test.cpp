#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What the game sees of the keys each frame, from its own Update.
class KeyWatcher final : public Component {
  public:
    int escapes = 0;
    int held = 0;
    int pointers = 0;
    float axis = 0.0f;

  protected:
    void Update() override {
        const Input& input = engine().GetInput();
        if (input.GetKeyDown(Key::Escape)) ++escapes;
        if (input.GetKey(Key::RightArrow)) ++held;
        pointers += static_cast<int>(input.PointerEvents().size());
        axis = input.GetAxis("Horizontal");
    }
};

class ModalInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.SetBackend(&backend);
        watcher = &engine.CreateObject("watcher").AddComponent<KeyWatcher>();
        engine.Step(kFrame);
    }

    HeadlessBackend backend;
    Engine engine{nullptr};
    KeyWatcher* watcher = nullptr;
};

TEST_F(ModalInputTest, TheModalSeesKeysAndPadAndTheGameNoneButPointersAndControllers) {
    int modalEscapes = 0;
    int modalPadPresses = 0;
    float modalAxis = 0.0f;
    engine.SetModalInput([&](const Input& input) {
        if (input.GetKeyDown(Key::Escape)) ++modalEscapes;
        if (input.GetKeyDown(Key::JoystickButton1)) ++modalPadPresses;
        modalAxis = input.GetAxis("Horizontal");
    });
    EXPECT_TRUE(engine.HasModalInput());
    engine.GetScriptedInput().ConnectGamepad("Pad");
    engine.GetScriptedInput().PressKey(Key::Escape);
    engine.GetScriptedInput().PressKey(Key::JoystickButton1);
    engine.GetScriptedInput().HoldKey(Key::RightArrow);
    engine.GetScriptedInput().PushHorizontalAxis(1.0f);
    engine.GetScriptedInput().PointerPress(Vec2{10.0f, 10.0f});
    engine.Step(kFrame);

    EXPECT_EQ(modalEscapes, 1);
    EXPECT_EQ(modalPadPresses, 1);
    EXPECT_EQ(modalAxis, 1.0f);
    EXPECT_EQ(watcher->escapes, 0);
    EXPECT_EQ(watcher->held, 0);
    EXPECT_EQ(watcher->axis, 0.0f);
    EXPECT_FALSE(engine.GetInput().AnyKeyDown());
    EXPECT_FALSE(engine.GetInput().GetButton("Horizontal"));
    // Presses are the UI's to route, and a connected pad stays connected.
    EXPECT_EQ(watcher->pointers, 1);
    EXPECT_TRUE(engine.GetInput().AnyControllerConnected());

    // Without the modal the game has its keys again.
    engine.SetModalInput({});
    EXPECT_FALSE(engine.HasModalInput());
    engine.GetScriptedInput().PressKey(Key::Escape);
    engine.Step(kFrame);
    EXPECT_EQ(watcher->escapes, 1);
    EXPECT_EQ(modalEscapes, 1);
}

// A key held through the modal is not held for the game afterwards until it is pressed again: the
// modal took its press, so the game never saw it go down.
TEST_F(ModalInputTest, AKeyPressedUnderTheModalIsNotHeldForTheGameLater) {
    engine.SetModalInput([](const Input&) {});
    engine.GetScriptedInput().HoldKey(Key::RightArrow);
    engine.Step(kFrame);
    engine.SetModalInput({});
    engine.Step(kFrame);
    EXPECT_EQ(watcher->held, 0);
    engine.GetScriptedInput().ReleaseKey(Key::RightArrow);
    engine.Step(kFrame);
    engine.GetScriptedInput().HoldKey(Key::RightArrow);
    engine.Step(kFrame);
    EXPECT_EQ(watcher->held, 1);
}

// The usual way a modal ends: its own handler closes it, replacing or clearing itself mid-call.
TEST_F(ModalInputTest, AHandlerMayClearOrReplaceItselfWhileItRuns) {
    std::vector<std::string> calls;
    std::string captured = "first";  // lives in the closure: a destroyed closure would lose it
    engine.SetModalInput([this, &calls, captured](const Input&) {
        engine.SetModalInput([&calls](const Input&) { calls.push_back("second"); });
        calls.push_back(captured);
    });
    engine.Step(kFrame);
    engine.Step(kFrame);
    engine.SetModalInput([this, &calls, captured](const Input&) {
        engine.SetModalInput({});
        calls.push_back(captured);
    });
    engine.GetScriptedInput().PressKey(Key::Escape);
    engine.Step(kFrame);
    EXPECT_FALSE(engine.HasModalInput());
    EXPECT_EQ(watcher->escapes, 0);  // the frame that closed it still kept the key from the game
    engine.GetScriptedInput().PressKey(Key::Escape);
    engine.Step(kFrame);
    EXPECT_EQ(watcher->escapes, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

}  // namespace
}  // namespace platform
