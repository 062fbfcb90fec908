/*
 * Drains SDL's event queue once per Poll and turns what it finds into calls on the engine's Input,
 * while window events go back to the caller as flags. Keys, face buttons, clicks and touches are
 * passed on as they are read. Sticks and the d-pad's left and right only update the state kept per
 * controller, from which one axis value is worked out after the queue is empty. Plugging and
 * unplugging edit the controller list and the name slots, and the names follow after the drain
 * too. Hover and the keys-or-pointer flag live on between calls.
 */
#include "platform/backend/sdl/sdl_input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"

namespace platform {
namespace {

constexpr int kFirstFingerPointer = 1;  // pointer 0 is the mouse

// Works on keycodes, which follow the keyboard layout, so W is the key that types w, wherever it
// sits. A key outside the table gives an empty result, which Key() drops.
std::optional<platform::Key> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return platform::Key::Escape;
        case SDLK_PAUSE:
            return platform::Key::Pause;
        case SDLK_LEFT:
            return platform::Key::LeftArrow;
        case SDLK_RIGHT:
            return platform::Key::RightArrow;
        case SDLK_UP:
            return platform::Key::UpArrow;
        case SDLK_DOWN:
            return platform::Key::DownArrow;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return platform::Key::Return;
        case SDLK_SPACE:
            return platform::Key::Space;
        case SDLK_BACKSPACE:
            return platform::Key::Backspace;
        case SDLK_TAB:
            return platform::Key::Tab;
        case SDLK_a:
            return platform::Key::A;
        case SDLK_d:
            return platform::Key::D;
        case SDLK_s:
            return platform::Key::S;
        case SDLK_w:
            return platform::Key::W;
        default:
            return std::nullopt;
    }
}

// The d-pad's left and right are absent because Poll keeps them as held flags that feed the
// horizontal axis.
std::optional<platform::Key> KeyOfButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return platform::Key::JoystickButton0;
        case SDL_CONTROLLER_BUTTON_B:
            return platform::Key::JoystickButton1;
        case SDL_CONTROLLER_BUTTON_X:
            return platform::Key::JoystickButton2;
        case SDL_CONTROLLER_BUTTON_Y:
            return platform::Key::JoystickButton3;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return platform::Key::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return platform::Key::DownArrow;
        default:
            return std::nullopt;
    }
}

// Full right, 32767, becomes 1.0; full left, -32768, comes out a hair below -1 before StickValue
// gets it.
float StickOf(Sint16 raw) {
    return StickValue(static_cast<float>(raw) / 32767.0f);
}

}  // namespace

// Closing needs SDL's controller subsystem still running, so this object has to go before SDL is
// shut down. Controllers unplugged earlier have left the list and are not closed twice.
SdlInput::~SdlInput() {
    for (Controller& controller : controllers_) SDL_GameControllerClose(controller.handle);
}

SdlInput::WindowEvents SdlInput::Poll(Input& input, Vec2 pixelScale, Vec2 drawableSize) {
    // Starts fresh on each call, so the flags cover this drain only; if the window was minimised
    // and restored within it, the later event wins.
    WindowEvents window;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                window.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        window.resized = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        window.exposed = true;
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        hover_.reset();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        window.minimized = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        window.minimized = false;
                        window.exposed = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_LOWMEMORY:
                window.lowMemory = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key makes SDL send further key-down events marked as repeats. Skipping
                // them gives Input one press and one release.
                if (event.key.repeat == 0) Key(input, event.key.keysym.sym, event.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                // Motion moves the hover point but leaves steeringByKeys_ alone: a nudged mouse
                // does not end key steering, a click does. With a pixel scale of 2, window
                // position (100, 50) becomes (200, 100).
                hover_ = Vec2{static_cast<float>(event.motion.x) * pixelScale.x,
                              static_cast<float>(event.motion.y) * pixelScale.y};
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches arrive as finger events too; their mouse copies would press twice.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                const Vec2 at{static_cast<float>(event.button.x) * pixelScale.x,
                              static_cast<float>(event.button.y) * pixelScale.y};
                hover_ = at;
                steeringByKeys_ = false;
                input.AddPointerEvent(PointerEvent{
                    event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, at, 0});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window, not window coordinates, so they
                // scale by the drawable's size: 0.5 across a drawable 1280 wide is 640.
                const Vec2 at{event.tfinger.x * drawableSize.x, event.tfinger.y * drawableSize.y};
                hover_.reset();
                steeringByKeys_ = false;
                // Keeping the low 16 bits and adding 1 gives 1 to 65536, never the mouse's 0. A
                // finger's down and up carry the same id and so get the same pointer number.
                const int pointer = kFirstFingerPointer + static_cast<int>(event.tfinger.fingerId & 0xffff);
                input.AddPointerEvent(PointerEvent{
                    event.type == SDL_FINGERDOWN ? PointerPhase::Down : PointerPhase::Up, at, pointer});
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, while in the removal, axis and button events it
                // is an instance id. The two must not be mixed up.
                Added(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                Removed(event.cdevice.which);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    for (Controller& controller : controllers_) {
                        if (controller.id == event.caxis.which) controller.stick = StickOf(event.caxis.value);
                    }
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
                for (Controller& controller : controllers_) {
                    if (controller.id != event.cbutton.which) continue;
                    if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) controller.left = down;
                    if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) controller.right = down;
                }
                // Left and right reach this call as well and fall out of it unmapped; the flags
                // set above are their only effect.
                Button(input, event.cbutton.button, down);
                break;
            }
            default:
                break;
        }
    }
    // Sent after the drain, so several controllers coming or going in one call cause a single
    // update with the final list.
    if (namesChanged_) {
        input.SetJoystickNames(names_);
        namesChanged_ = false;
    }
    // Only changes are passed on, so a script's pushes of the axis are not overwritten every frame.
    const float axis = ControllerAxis();
    if (axis != lastAxis_) {
        input.SetHorizontalAxis(axis);
        // A stick falling back to the centre is a change but not a push, so it does not claim the
        // steering from a mouse or finger.
        if (axis != 0.0f) steeringByKeys_ = true;
        lastAxis_ = axis;
    }
    return window;
}

// A release counts as key use just as a press does; an unmapped key changes nothing, not even
// steeringByKeys_.
void SdlInput::Key(Input& input, SDL_Keycode key, bool down) {
    const std::optional<platform::Key> mapped = KeyOf(key);
    if (!mapped) return;
    input.SetKey(*mapped, down);
    steeringByKeys_ = true;
}

void SdlInput::Button(Input& input, Uint8 button, bool down) {
    const std::optional<platform::Key> mapped = KeyOfButton(button);
    if (!mapped) return;
    input.SetKey(*mapped, down);
    steeringByKeys_ = true;
}

// Merges each controller's d-pad flags and stick into one value, then reduces those to a single
// axis, so no controller has to be chosen as the active one.
float SdlInput::ControllerAxis() const {
    return FurthestPush(controllers_, [](const Controller& controller) {
        return PadHorizontal(controller.left, controller.right, controller.stick);
    });
}

void SdlInput::Added(int deviceIndex) {
    // The device index can shift as controllers come and go, so the instance id is what gets
    // stored and matched later.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(controllers_.begin(), controllers_.end(),
                    [id](const Controller& c) { return c.id == id; }))
        return;  // opened already (SDL reports devices present at start-up once more)
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) {
        Log::Write(std::string("Input: a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(handle);
    // The label must not be empty, because an empty name marks a free slot.
    std::string label = name != nullptr && name[0] != '\0' ? name : "Game controller";
    const auto empty = std::find(names_.begin(), names_.end(), std::string{});
    // Taken before push_back, which may invalidate the iterator. With no free slot it equals the
    // list's size, the index the new name is about to get. Example: names "A", "B"; A is
    // unplugged, leaving "", "B"; a new C takes slot 0 and B stays at 1.
    std::size_t slot = static_cast<std::size_t>(empty - names_.begin());
    if (empty == names_.end()) {
        names_.push_back(label);
    } else {
        *empty = label;
    }
    controllers_.push_back(Controller{handle, id, slot});
    namesChanged_ = true;
    Log::Write("Input: game controller connected: " + label);
}

void SdlInput::Removed(SDL_JoystickID id) {
    const auto it = std::find_if(controllers_.begin(), controllers_.end(),
                                 [id](const Controller& c) { return c.id == id; });
    if (it == controllers_.end()) return;
    Log::Write("Input: game controller disconnected: " + names_[it->slot]);
    // Cleared rather than erased, since erasing would shift the names behind it and leave other
    // controllers' slot numbers pointing at the wrong entry.
    names_[it->slot].clear();
    // Erasing a Controller does not close its handle, so the close comes first, while the iterator
    // is still valid.
    SDL_GameControllerClose(it->handle);
    controllers_.erase(it);
    namesChanged_ = true;
}

void SdlInput::Rumble(float seconds) {
    // Clamped before the cast because a negative float has no valid unsigned value: -1 gives 0 ms,
    // 0.25 gives 250 and 60 gives 5000.
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f);
    for (const Controller& controller : controllers_) {
        // Refused by controllers without motors: nothing to do about those.
        SDL_GameControllerRumble(controller.handle, 0xC000, 0xC000, ms);
    }
}

}  // namespace platform
