#pragma once

#include "platform/math/math.hpp"

namespace platform {

// The drawable size of the window as the UI sees it. The backend keeps the engine's copy current
// (Engine::GetScreen); layout code takes it as a parameter, so it runs the same without a window.
struct Screen {
    // How far in from each edge the view is clear of a phone's notch, rounded corners and system
    // bars, in pixels; zero where nothing covers it.
    struct Insets {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    Insets safeArea{};

    Vec2 Size() const { return Vec2{static_cast<float>(width), static_cast<float>(height)}; }
};

}  // namespace platform
