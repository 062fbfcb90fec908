#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {

enum class LightType : std::uint8_t { Directional, Point, Spot };
enum class LightShadows : std::uint8_t { None, Hard, Soft };

// A light. It shines along its transform's forward; a backend finds lights with
// Engine::FindObjectsOfType<Light>() and lights only with those that are enabled.
class Light final : public Component {
  public:
    LightType type = LightType::Directional;
    Color color = colors::kWhite;
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights reach this far
    float spotAngle = 30.0f;  // full cone angle in degrees, for spot lights
    LightShadows shadows = LightShadows::None;
};

}  // namespace platform
