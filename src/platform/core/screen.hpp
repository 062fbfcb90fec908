#pragma once

#include "platform/math/math.hpp"

namespace platform {

// The drawable size of the window as the UI sees it. The backend keeps the engine's copy current
// (Engine::GetScreen); layout code takes it as a parameter, so it runs the same without a window.
struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;

    Vec2 Size() const { return Vec2{static_cast<float>(width), static_cast<float>(height)}; }
};

}  // namespace platform
