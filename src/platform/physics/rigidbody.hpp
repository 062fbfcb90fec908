#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {

// A body the engine moves by its velocity at every fixed step. There are no collisions:
// the game only needs bodies that glide.
class Rigidbody final : public Component {
  public:
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};  // degrees per second about each world axis
    bool useGravity = false;
    bool isKinematic = false;  // kinematic bodies stay where the game puts them

    void Integrate(float step);

  private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
