#include <gtest/gtest.h>

#include <string>

#include "platform/core/backend.hpp"
#include "platform/core/engine.hpp"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A device that holds its pad half right every frame, as a resting stick would keep sending.
class HalfPushedBackend final : public Backend {
  public:
    void PollInput(Engine& engine) override { engine.GetInput().SetHorizontalAxis(0.5f); }
    void RenderCamera(Engine&, Camera&) override {}
    void RenderUi(Engine&) override {}
    void Present(Engine&) override {}
    void RequestScreenshot(const std::string&) override {}
};

// Scripted input enters at the engine's first step, whatever drives the frame: with no backend at
// all, and after a backend's own input, so a script's push is what the game sees that frame.
TEST(ScriptedInput, ReachesTheGameAtStepOneWithOrWithoutABackend) {
    for (const bool withBackend : {false, true}) {
        SCOPED_TRACE(withBackend ? "with a backend" : "without a backend");
        Engine engine{nullptr};
        HalfPushedBackend backend;
        if (withBackend) engine.SetBackend(&backend);
        const float resting = withBackend ? 0.5f : 0.0f;

        engine.GetScriptedInput().PressKey(Key::Escape);
        engine.GetScriptedInput().PushHorizontalAxis(-1.0f);
        engine.GetScriptedInput().ConnectGamepad("");
        engine.Step(kFrame);
        const Input& input = engine.GetInput();
        EXPECT_TRUE(input.GetKeyDown(Key::Escape));
        EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f) << "the script's push after the device's";
        ASSERT_EQ(input.GetJoystickNames().size(), 1u);
        EXPECT_EQ(input.GetJoystickNames()[0], "Gamepad") << "a pad without a name is still connected";

        engine.Step(kFrame);
        EXPECT_TRUE(input.GetKeyUp(Key::Escape));
        EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f) << "the script lets go, after the device";
        engine.Step(kFrame);
        EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), resting) << "then the device's own again";
    }
}

}  // namespace
}  // namespace platform
