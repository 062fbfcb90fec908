#pragma once

#include "platform/core/component.hpp"

namespace platform {
class Animator;
}

namespace content {

// The look of a checkpoint gate: when its animator fires "Abrir" the arm swings up, holds, and
// comes down again.
class GateArm : public platform::Component {
  public:
    platform::Animator* animator = nullptr;
    float openDegrees = 80.0f;  // about the pivot's x axis; the sign picks the way up
    float swingSeconds = 0.15f;
    float holdSeconds = 0.3f;

  protected:
    // After every Update, so an opening fired this frame is never missed.
    void LateUpdate() override;

  private:
    float time_ = -1.0f;  // seconds since the last opening; negative when closed
};

}  // namespace content
