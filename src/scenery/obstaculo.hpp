#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace tolvane {

// The ground a fixed prop or a background character takes: a circle about its object's position, on
// the ground plane. The engine has no colliders, so the walkers keep clear of these by choosing
// their goals (PersonagemCenario).
class Obstaculo final : public platform::Component {
  public:
    float raio = 1.0f;

    platform::Vec2 Centro() const;
};

// The least distance between the segments a-b and c-d on the ground plane.
float DistanciaEntreTrechos(platform::Vec2 a, platform::Vec2 b, platform::Vec2 c, platform::Vec2 d);

}  // namespace tolvane
