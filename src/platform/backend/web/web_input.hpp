#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/math/math.hpp"

namespace platform {

class WebCanvas;

// Turns the browser's events into the engine's input, as the window backend does SDL's: keys by
// name (the desktop's keys), the mouse and every finger as pointer events in drawable pixels
// (origin top left), the gamepads' left stick and d-pad as the "Horizontal" axis, their face
// buttons as joystick buttons 0-3 (d-pad up and down as the arrow keys, for menus), and the
// gamepads' names as they come and go. The browser calls its handlers between frames; they only
// queue, and Poll hands the queue to the frame. Internal to the web backend.
class WebInput {
  public:
    // Registers its handlers on the canvas and the window; the canvas must outlive it.
    explicit WebInput(const WebCanvas& canvas);
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;
    ~WebInput();

    // Called from the browser's handler as soon as the page is hidden (true) or shown again: a
    // hidden tab gets no frames, so this cannot wait for the next one.
    void SetVisibilityHandler(std::function<void(bool hidden)> handler) {
        onVisibility_ = std::move(handler);
    }
    // Called when the page is about to go away (closed, reloaded).
    void SetUnloadHandler(std::function<void()> handler) { onUnload_ = std::move(handler); }

    // Hands what arrived since the last frame to `input` and reads the gamepads.
    void Poll(Input& input);
    // Where a hovering mouse is, in drawable pixels; empty when none hovers.
    const std::optional<Vec2>& Hover() const { return hover_; }
    // The last thing the player touched was a key or a pad (not a mouse or a finger).
    bool SteeringByKeys() const { return steeringByKeys_; }
    // One name per slot; a slot emptied by a gamepad that went stays (as the engine's list keeps it).
    const std::vector<std::string>& ControllerNames() const { return names_; }

    // Browser handlers (static so the C callbacks can reach them).
    void OnKey(const char* code, bool down, bool repeat, bool& handled);
    void OnPointer(PointerPhase phase, Vec2 drawable, int pointerId);
    void OnHover(std::optional<Vec2> drawable);
    void OnVisibility(bool hidden);
    void OnUnload();
    void OnGamepadsChanged() { gamepadsChanged_ = true; }
    const WebCanvas& Canvas() const { return canvas_; }
    // The canvas's offset in the page, seen at the last press on it (CSS pixels).
    Vec2 canvasOffset{0.0f, 0.0f};
    bool mouseDown = false;

  private:
    struct Pad {
        long browserIndex = -1;
        std::size_t slot = 0;
        float stick = 0.0f;
        bool left = false;
        bool right = false;
        std::vector<bool> buttons;
    };

    void Listen(bool on);
    void ReadGamepads(Input& input);
    std::size_t TakeSlot(const std::string& name);
    void Release(Pad& pad);
    float PadAxis() const;

    const WebCanvas& canvas_;
    std::vector<std::pair<Key, bool>> keys_;
    std::vector<PointerEvent> pointers_;
    std::vector<Pad> pads_;
    std::vector<std::string> names_;
    std::function<void(bool)> onVisibility_;
    std::function<void()> onUnload_;
    std::optional<Vec2> hover_;
    float lastAxis_ = 0.0f;
    bool namesChanged_ = false;
    bool gamepadsChanged_ = true;
    bool steeringByKeys_ = false;
};

}  // namespace platform
