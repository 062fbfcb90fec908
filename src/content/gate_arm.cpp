#include "content/gate_arm.hpp"

#include <algorithm>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"

namespace content {

void GateArm::LateUpdate() {
    if (animator != nullptr) {
        for (const std::string& fired : animator->FiredThisFrame()) {
            if (fired == "Abrir") time_ = 0.0f;
        }
    }
    if (time_ < 0.0f) return;
    time_ += engine().GetTime().DeltaTime();
    const float closeAt = 2.0f * swingSeconds + holdSeconds;
    float open = 1.0f;
    if (time_ < swingSeconds) {
        open = time_ / swingSeconds;
    } else if (time_ > swingSeconds + holdSeconds) {
        open = std::max(0.0f, (closeAt - time_) / swingSeconds);
    }
    if (time_ >= closeAt) time_ = -1.0f;
    transform().SetLocalEulerAngles(platform::Vec3{open * openDegrees, 0.0f, 0.0f});
}

}  // namespace content
