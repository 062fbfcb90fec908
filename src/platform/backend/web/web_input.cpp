#if defined(__EMSCRIPTEN__)

#include "platform/backend/web/web_input.hpp"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backend/web/web_canvas.hpp"
#include "platform/core/log.hpp"

namespace platform {
namespace {

constexpr int kFirstFingerPointer = 1;  // pointer 0 is the mouse
// The standard gamepad layout's buttons.
constexpr int kButtonA = 0;
constexpr int kButtonB = 1;
constexpr int kButtonX = 2;
constexpr int kButtonY = 3;
constexpr int kDpadUp = 12;
constexpr int kDpadDown = 13;
constexpr int kDpadLeft = 14;
constexpr int kDpadRight = 15;

struct KeyCode {
    const char* code;
    Key key;
};

// KeyboardEvent.code names: the key's place on the keyboard, whatever the layout prints on it.
constexpr KeyCode kKeys[] = {
    {"Escape", Key::Escape},
    {"Pause", Key::Pause},
    {"ArrowLeft", Key::LeftArrow},
    {"ArrowRight", Key::RightArrow},
    {"ArrowUp", Key::UpArrow},
    {"ArrowDown", Key::DownArrow},
    {"Enter", Key::Return},
    {"NumpadEnter", Key::Return},
    {"Space", Key::Space},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"KeyA", Key::A},
    {"KeyD", Key::D},
    {"KeyS", Key::S},
    {"KeyW", Key::W},
    {"BrowserBack", Key::Escape},
};

std::optional<Key> KeyOfCode(const char* code) {
    for (const KeyCode& entry : kKeys) {
        if (std::strcmp(entry.code, code) == 0) return entry.key;
    }
    return std::nullopt;
}

std::optional<Key> KeyOfButton(int button) {
    switch (button) {
        case kButtonA:
            return Key::JoystickButton0;
        case kButtonB:
            return Key::JoystickButton1;
        case kButtonX:
            return Key::JoystickButton2;
        case kButtonY:
            return Key::JoystickButton3;
        case kDpadUp:
            return Key::UpArrow;
        case kDpadDown:
            return Key::DownArrow;
        default:
            return std::nullopt;
    }
}

WebInput& Of(void* user) {
    return *static_cast<WebInput*>(user);
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* event, void* user) {
    bool handled = false;
    Of(user).OnKey(event->code, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0, handled);
    // Only the game's keys are kept from the page (arrows would scroll, Tab would move the focus).
    return handled ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* event, void* user) {
    WebInput& input = Of(user);
    const auto x = static_cast<double>(event->targetX);
    const auto y = static_cast<double>(event->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event->button != 0) return EM_FALSE;
            input.canvasOffset = Vec2{static_cast<float>(event->clientX - event->targetX),
                                      static_cast<float>(event->clientY - event->targetY)};
            input.mouseDown = true;
            input.OnPointer(PointerPhase::Down, input.Canvas().ToDrawable(x, y), 0);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP: {
            // Heard on the document, so a release outside the canvas still ends the press.
            if (event->button != 0 || !input.mouseDown) return EM_FALSE;
            input.mouseDown = false;
            const double cx = static_cast<double>(event->clientX) - input.canvasOffset.x;
            const double cy = static_cast<double>(event->clientY) - input.canvasOffset.y;
            input.OnPointer(PointerPhase::Up, input.Canvas().ToDrawable(cx, cy), 0);
            return EM_FALSE;
        }
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            input.OnHover(input.Canvas().ToDrawable(x, y));
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            input.OnHover(std::nullopt);
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* event, void* user) {
    WebInput& input = Of(user);
    const PointerPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? PointerPhase::Down : PointerPhase::Up;
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) return EM_TRUE;  // no scrolling or zooming while playing
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (touch.isChanged == 0) continue;
        const int pointer = kFirstFingerPointer + static_cast<int>(touch.identifier & 0xffff);
        input.OnPointer(
            phase,
            input.Canvas().ToDrawable(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY)),
            pointer);
    }
    // Taken here: the browser then sends no copied mouse events, which would press twice.
    return EM_TRUE;
}

EM_BOOL OnVisibilityEvent(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    Of(user).OnVisibility(event->hidden != 0);
    return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void* user) {
    Of(user).OnUnload();
    return nullptr;  // no question to the player
}

EM_BOOL OnGamepadEvent(int, const EmscriptenGamepadEvent*, void* user) {
    Of(user).OnGamepadsChanged();
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(const WebCanvas& canvas) : canvas_(canvas) {
    Listen(true);
}

WebInput::~WebInput() {
    Listen(false);
}

void WebInput::Listen(bool on) {
    // The same calls register the handlers and, with nulls, take them away again.
    const char* target = canvas_.Selector().c_str();
    void* self = on ? this : nullptr;
    const auto key = on ? OnKeyEvent : nullptr;
    const auto mouse = on ? OnMouseEvent : nullptr;
    const auto touch = on ? OnTouchEvent : nullptr;
    const auto gamepad = on ? OnGamepadEvent : nullptr;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, key);
    emscripten_set_mousedown_callback(target, self, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(target, self, EM_TRUE, mouse);
    emscripten_set_mouseleave_callback(target, self, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, mouse);
    emscripten_set_touchstart_callback(target, self, EM_TRUE, touch);
    emscripten_set_touchend_callback(target, self, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(target, self, EM_TRUE, touch);
    emscripten_set_touchmove_callback(target, self, EM_TRUE, touch);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, on ? OnVisibilityEvent : nullptr);
    emscripten_set_beforeunload_callback(self, on ? OnBeforeUnload : nullptr);
    emscripten_set_gamepadconnected_callback(self, EM_TRUE, gamepad);
    emscripten_set_gamepaddisconnected_callback(self, EM_TRUE, gamepad);
}

void WebInput::OnKey(const char* code, bool down, bool repeat, bool& handled) {
    const std::optional<Key> key = KeyOfCode(code);
    if (!key) return;
    handled = true;
    if (!repeat) keys_.emplace_back(*key, down);
}

void WebInput::OnPointer(PointerPhase phase, Vec2 drawable, int pointerId) {
    pointers_.push_back(PointerEvent{phase, drawable, pointerId});
    if (pointerId == 0) {
        hover_ = drawable;
    } else {
        hover_.reset();
    }
    steeringByKeys_ = false;
}

void WebInput::OnHover(std::optional<Vec2> drawable) {
    hover_ = drawable;
}

void WebInput::OnVisibility(bool hidden) {
    if (onVisibility_) onVisibility_(hidden);
}

void WebInput::OnUnload() {
    if (onUnload_) onUnload_();
}

void WebInput::Poll(Input& input) {
    for (const auto& [key, down] : keys_) {
        input.SetKey(key, down);
        steeringByKeys_ = true;
    }
    keys_.clear();
    for (const PointerEvent& event : pointers_) input.AddPointerEvent(event);
    pointers_.clear();
    ReadGamepads(input);
    if (namesChanged_) {
        input.SetJoystickNames(names_);
        namesChanged_ = false;
    }
    // Only changes are passed on, so a script's pushes of the axis are not overwritten every frame.
    const float axis = PadAxis();
    if (axis != lastAxis_) {
        input.SetHorizontalAxis(axis);
        if (axis != 0.0f) steeringByKeys_ = true;
        lastAxis_ = axis;
    }
}

void WebInput::ReadGamepads(Input& input) {
    gamepadsChanged_ = false;
    std::vector<long> present;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        for (int index = 0; index < count; ++index) {
            EmscriptenGamepadEvent state;
            if (emscripten_get_gamepad_status(index, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected)
                continue;
            present.push_back(state.index);
            auto pad = std::find_if(pads_.begin(), pads_.end(),
                                    [&](const Pad& p) { return p.browserIndex == state.index; });
            if (pad == pads_.end()) {
                const std::string name = state.id[0] != '\0' ? state.id : "Gamepad";
                pads_.push_back(Pad{state.index, TakeSlot(name), 0.0f, false, false, {}});
                pad = pads_.end() - 1;
                Log::Write("Input: game controller connected: " + name);
            }
            pad->stick = state.numAxes > 0 ? StickValue(static_cast<float>(state.axis[0])) : 0.0f;
            const int buttons = std::min(state.numButtons, 64);
            pad->buttons.resize(static_cast<std::size_t>(std::max(buttons, 0)), false);
            for (int b = 0; b < buttons; ++b) {
                const bool down = state.digitalButton[b] != 0;
                if (down == pad->buttons[static_cast<std::size_t>(b)]) continue;
                pad->buttons[static_cast<std::size_t>(b)] = down;
                if (b == kDpadLeft) pad->left = down;
                if (b == kDpadRight) pad->right = down;
                if (const std::optional<Key> key = KeyOfButton(b)) {
                    input.SetKey(*key, down);
                    steeringByKeys_ = true;
                }
            }
        }
    }
    for (auto it = pads_.begin(); it != pads_.end();) {
        if (std::find(present.begin(), present.end(), it->browserIndex) != present.end()) {
            ++it;
            continue;
        }
        Release(*it);
        it = pads_.erase(it);
    }
}

std::size_t WebInput::TakeSlot(const std::string& name) {
    namesChanged_ = true;
    const auto empty = std::find(names_.begin(), names_.end(), std::string{});
    if (empty != names_.end()) {
        *empty = name;
        return static_cast<std::size_t>(empty - names_.begin());
    }
    names_.push_back(name);
    return names_.size() - 1;
}

void WebInput::Release(Pad& pad) {
    Log::Write("Input: game controller disconnected: " + names_[pad.slot]);
    names_[pad.slot].clear();
    namesChanged_ = true;
}

float WebInput::PadAxis() const {
    return FurthestPush(pads_, [](const Pad& pad) { return PadHorizontal(pad.left, pad.right, pad.stick); });
}

}  // namespace platform

#endif
