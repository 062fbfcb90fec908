#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {

// Sits next to a Canvas and scales its layout with the screen, so a menu laid out for the
// reference resolution keeps its proportions on other screens.
class CanvasScaler final : public Component {
  public:
    Vec2 referenceResolution{1280.0f, 720.0f};
    // 0 follows the screen's width, 1 its height; values between blend them.
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit. The blend is logarithmic, so a screen twice as wide and half as
    // tall at 0.5 keeps scale 1 rather than drifting above it as a linear blend would.
    // A zero or negative size (a minimised window) gives 1, never a zero or infinite scale.
    float ScaleFactor(Vec2 screenSize) const;
};

}  // namespace platform
