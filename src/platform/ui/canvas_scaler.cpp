#include "platform/ui/canvas_scaler.hpp"

#include <cmath>

namespace platform {
namespace {

bool PositiveAndFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0.0f && v.y > 0.0f;
}

}  // namespace

float CanvasScaler::ScaleFactor(Vec2 screenSize) const {
    if (!PositiveAndFinite(screenSize) || !PositiveAndFinite(referenceResolution)) return 1.0f;
    const float match = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.0f;
    const float widthLog = std::log2(screenSize.x / referenceResolution.x);
    const float heightLog = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

}  // namespace platform
