#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/math/math.hpp"

namespace platform {

class Engine;

// Turns SDL's events into the engine's input, as the headless backend injects it: keys by name,
// mouse buttons and fingers as pointer events in the drawable's pixels (origin top left), the game
// controllers' left stick and d-pad as the "Horizontal" axis, their face buttons as joystick
// buttons 0-3 (the d-pad's up and down as the arrow keys, for menus), and the controllers' names.
// Internal to the window backend.
class SdlInput {
  public:
    struct WindowEvents {
        bool quit = false;
        bool resized = false;
        bool exposed = false;           // the window's pixels must be drawn again (uncovered, shown)
        std::optional<bool> minimized;  // set when the window was minimised or restored
        bool lowMemory = false;
    };

    SdlInput() = default;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // Drains SDL's queue into `input`. `pixelScale` maps window coordinates to drawable pixels.
    WindowEvents Poll(Input& input, Vec2 pixelScale, Vec2 drawableSize);
    // Where a hovering mouse is, in drawable pixels; empty when none hovers.
    const std::optional<Vec2>& Hover() const { return hover_; }
    // The last thing the player touched was a key or a pad (not a mouse or a finger).
    bool SteeringByKeys() const { return steeringByKeys_; }

    // One name per slot; a slot emptied by an unplugged controller stays (as the engine's list keeps it).
    const std::vector<std::string>& ControllerNames() const { return names_; }
    void Rumble(float seconds);

  private:
    struct Controller {
        SDL_GameController* handle = nullptr;
        SDL_JoystickID id = -1;
        std::size_t slot = 0;
        float stick = 0.0f;
        bool left = false;
        bool right = false;
    };

    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);
    void Key(Input& input, SDL_Keycode key, bool down);
    void Button(Input& input, Uint8 button, bool down);
    float ControllerAxis() const;

    std::vector<Controller> controllers_;
    std::vector<std::string> names_;
    bool namesChanged_ = false;
    float lastAxis_ = 0.0f;
    std::optional<Vec2> hover_;
    bool steeringByKeys_ = false;
};

}  // namespace platform
