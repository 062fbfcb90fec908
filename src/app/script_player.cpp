#include "app/script_player.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/click_by_name.hpp"

namespace app {

ScriptPlayer::ScriptPlayer(Script script, platform::Engine& engine)
    : script_(std::move(script)), engine_(engine) {}

void ScriptPlayer::ApplyDue(double now) {
    // A little slack: frame times summed in floating point can land a hair short of a due time.
    while (next_ < script_.actions.size() && script_.actions[next_].seconds + shift_ <= now + 1e-9 &&
           !quit_) {
        const ScriptAction& action = script_.actions[next_];
        if (action.verb == ScriptAction::Verb::WaitScene || action.verb == ScriptAction::Verb::WaitButton) {
            if (!WaitOver(action)) return;  // asked again next frame
            shift_ = now - action.seconds;
            ++next_;
            continue;
        }
        Apply(script_.actions[next_++]);
        // The picture is taken when this frame is shown: what is due after it waits a frame, so
        // that a quit or a press in the same slow frame cannot change or lose it.
        if (action.verb == ScriptAction::Verb::Screenshot) return;
    }
}

bool ScriptPlayer::WaitOver(const ScriptAction& action) const {
    if (action.verb == ScriptAction::Verb::WaitScene) return engine_.ActiveSceneName() == action.argument;
    for (const platform::GameObject* object : platform::PressableWidgets(engine_)) {
        if (object->Name() == action.argument) return true;
    }
    return false;
}

void ScriptPlayer::Apply(const ScriptAction& action) {
    using Verb = ScriptAction::Verb;
    switch (action.verb) {
        case Verb::Click:
            platform::ClickByName(engine_, action.argument);
            break;
        case Verb::Toggle:
            platform::ToggleByName(engine_, action.argument, action.on);
            break;
        case Verb::Key:
            // The parser has checked the name.
            engine_.GetScriptedInput().PressKey(*platform::KeyFromName(action.argument));
            break;
        case Verb::Axis:
            engine_.GetScriptedInput().PushHorizontalAxis(action.value);
            break;
        case Verb::GamepadConnect:
            engine_.GetScriptedInput().ConnectGamepad("Gamepad");
            break;
        case Verb::GamepadDisconnect:
            engine_.GetScriptedInput().DisconnectGamepad();
            break;
        case Verb::Background:
            engine_.SetApplicationPaused(true);
            break;
        case Verb::Foreground:
            engine_.SetApplicationPaused(false);
            break;
        case Verb::Screenshot:
            engine_.RequestScreenshot(action.argument);
            break;
        case Verb::WaitScene:
        case Verb::WaitButton:
            break;  // held in ApplyDue
        case Verb::Quit:
            quit_ = true;
            break;
    }
}

}  // namespace app
