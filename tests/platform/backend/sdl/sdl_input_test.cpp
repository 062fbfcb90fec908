#ifdef TOLVANE_HAS_WINDOW

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/doubles/fake_device.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_factory.hpp"
#include "sdl_test_support.hpp"

namespace platform {
namespace {

class SdlInputTest : public sdl_test::SdlFixture {
  protected:
    const Input& StepInput() {
        Step();
        return engine->GetInput();
    }
    static void PushKey(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    static void PushMouse(bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
};

struct KeyCase {
    SDL_Keycode sdl;
    Key key;
};

TEST_F(SdlInputTest, KeyboardKeysReachTheInputByName) {
    const KeyCase cases[] = {{SDLK_ESCAPE, Key::Escape},
                             {SDLK_PAUSE, Key::Pause},
                             {SDLK_LEFT, Key::LeftArrow},
                             {SDLK_RIGHT, Key::RightArrow},
                             {SDLK_UP, Key::UpArrow},
                             {SDLK_DOWN, Key::DownArrow},
                             {SDLK_RETURN, Key::Return},
                             {SDLK_KP_ENTER, Key::Return},
                             {SDLK_SPACE, Key::Space},
                             {SDLK_a, Key::A},
                             {SDLK_d, Key::D},
                             {SDLK_AC_BACK, Key::Escape}};
    for (const KeyCase& c : cases) {
        PushKey(c.sdl, true);
        const Input& pressed = StepInput();
        EXPECT_TRUE(pressed.GetKeyDown(c.key)) << KeyName(c.key);
        EXPECT_TRUE(pressed.GetKey(c.key)) << KeyName(c.key);
        EXPECT_TRUE(StepInput().GetKey(c.key)) << "held until released: " << KeyName(c.key);
        PushKey(c.sdl, false);
        const Input& released = StepInput();
        EXPECT_TRUE(released.GetKeyUp(c.key)) << KeyName(c.key);
        EXPECT_FALSE(released.GetKey(c.key)) << KeyName(c.key);
    }
    PushKey(SDLK_F5, true);  // not one of the game's keys
    EXPECT_FALSE(StepInput().AnyKeyDown());
}

TEST_F(SdlInputTest, AVirtualControllerMovesTheHorizontalAxisAndPressesButtonZero) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    EXPECT_TRUE(StepInput().AnyControllerConnected());
    ASSERT_EQ(backend->ControllerNames().size(), 1u);
    EXPECT_FALSE(backend->ControllerNames()[0].empty());

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_GameControllerUpdate();
    const Input& pushed = StepInput();
    EXPECT_FLOAT_EQ(pushed.GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(pushed.GetButtonDown("Horizontal"));

    // A stick resting slightly off centre is centred.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    SDL_GameControllerUpdate();
    EXPECT_FLOAT_EQ(StepInput().GetAxis("Horizontal"), 0.0f);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_GameControllerUpdate();
    EXPECT_TRUE(StepInput().GetKeyDown(Key::JoystickButton0));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_GameControllerUpdate();
    EXPECT_TRUE(StepInput().GetKeyUp(Key::JoystickButton0));

    // The d-pad steers as well, and wins over a resting stick.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    SDL_GameControllerUpdate();
    EXPECT_FLOAT_EQ(StepInput().GetAxis("Horizontal"), 1.0f);

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    const Input& unplugged = StepInput();
    EXPECT_FALSE(unplugged.AnyControllerConnected());
    EXPECT_EQ(unplugged.GetJoystickNames().size(), 1u) << "the slot stays, empty";
    EXPECT_FLOAT_EQ(unplugged.GetAxis("Horizontal"), 0.0f) << "an unplugged pad lets go of the axis";
}

// A script's pads join the window's own controllers: the device's slots first, then the script's,
// each list keeping its emptied slots.
TEST_F(SdlInputTest, ScriptedGamepadsComeAndGoBesideTheDevicesOwn) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ScriptedInput& script = engine->GetScriptedInput();
    script.ConnectGamepad("Pad A");
    script.ConnectGamepad("Pad B");
    {
        const std::vector<std::string> names = StepInput().GetJoystickNames();
        ASSERT_EQ(names.size(), 3u);
        EXPECT_FALSE(names[0].empty()) << "the device's controller";
        EXPECT_EQ(names[1], "Pad A");
        EXPECT_EQ(names[2], "Pad B");
    }
    script.DisconnectGamepad();
    SDL_JoystickDetachVirtual(index);
    {
        const Input& input = StepInput();
        EXPECT_EQ(input.GetJoystickNames(), (std::vector<std::string>{"", "Pad A", ""}));
        EXPECT_TRUE(input.AnyControllerConnected());
    }
    script.DisconnectGamepad();
    EXPECT_FALSE(StepInput().AnyControllerConnected());
    script.ConnectGamepad("Pad C");
    EXPECT_EQ(StepInput().GetJoystickNames(), (std::vector<std::string>{"", "Pad C", ""}))
        << "a new pad fills the script's first empty slot";
}

TEST_F(SdlInputTest, AClickPushedToTheWindowReachesAButtonsListener) {
    int clicks = 0;
    engine->Build([&] {
        UiFactory::CreateEventSystem(*engine);
        GameObject& canvas = UiFactory::CreateCanvas(*engine, "Canvas", Vec2{320.0f, 180.0f});
        Button& button = UiFactory::CreateButton(canvas, "Play", "Play");
        button.GetComponent<RectTransform>()->sizeDelta = Vec2{100.0f, 40.0f};
        button.AddListener([&clicks] { ++clicks; });
    });
    Step();
    PushMouse(true, 160, 90);
    Step();
    PushMouse(false, 160, 90);
    Step();
    EXPECT_EQ(clicks, 1);
    PushMouse(true, 10, 10);  // beside the button
    Step();
    PushMouse(false, 10, 10);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputTest, FingersBecomePointerEventsInDrawablePixels) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    const Input& input = StepInput();
    ASSERT_EQ(input.PointerEvents().size(), 1u);
    const PointerEvent& event = input.PointerEvents()[0];
    EXPECT_EQ(event.phase, PointerPhase::Down);
    EXPECT_FLOAT_EQ(event.position.x, 80.0f);
    EXPECT_FLOAT_EQ(event.position.y, 90.0f);
    EXPECT_NE(event.pointerId, 0) << "pointer 0 is the mouse";
}

TEST_F(SdlInputTest, AHoveringMouseIsShownToTheEventSystem) {
    EventSystem* events = nullptr;
    engine->Build([&] { events = &UiFactory::CreateEventSystem(*engine); });
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    SDL_PushEvent(&motion);
    Step();
    ASSERT_TRUE(events->pointerPosition.has_value());
    EXPECT_EQ(*events->pointerPosition, Vec2(30.0f, 40.0f));
}

// The engine's scripted input joins what the window delivered, as it does on every backend.
TEST_F(SdlInputTest, ScriptedInputArrivesLikeTheHeadlessBackends) {
    engine->GetScriptedInput().PressKey(Key::Space);
    engine->GetScriptedInput().PushHorizontalAxis(1.0f);
    engine->GetScriptedInput().PointerPress(Vec2{5.0f, 6.0f});
    PushKey(SDLK_ESCAPE, true);
    const Input& first = StepInput();
    EXPECT_TRUE(first.GetKeyDown(Key::Space));
    EXPECT_TRUE(first.GetKeyDown(Key::Escape)) << "the window's own key beside the script's";
    EXPECT_FLOAT_EQ(first.GetAxis("Horizontal"), 1.0f);
    ASSERT_EQ(first.PointerEvents().size(), 1u);
    EXPECT_EQ(first.PointerEvents()[0].phase, PointerPhase::Down);
    const Input& second = StepInput();
    EXPECT_TRUE(second.GetKeyUp(Key::Space));
    EXPECT_FLOAT_EQ(second.GetAxis("Horizontal"), 0.0f);
    ASSERT_EQ(second.PointerEvents().size(), 1u);
    EXPECT_EQ(second.PointerEvents()[0].phase, PointerPhase::Up);
}

TEST_F(SdlInputTest, TheWindowsCloseRequestAsksTheGameToQuit) {
    auto device = std::static_pointer_cast<FakeDevice>(engine->GetServices().device);
    EXPECT_FALSE(backend->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Step();
    EXPECT_TRUE(backend->QuitRequested());
    EXPECT_TRUE(device->QuitRequested());
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
