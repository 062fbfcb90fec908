#include "content/character_motion.hpp"

#include <cmath>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"

namespace content {

void CharacterMotion::Update() {
    if (animator == nullptr) return;
    // Game time: a paused game freezes the characters with everything else.
    const float dt = engine().GetTime().DeltaTime();
    phase_ += dt;
    const bool walking = animator->GetBool("andar");
    for (const std::string& fired : animator->FiredThisFrame()) {
        if (fired == "acenar") waving_ = waveSeconds;
    }
    if (body != nullptr) {
        const float bounce = walking ? std::abs(std::sin(phase_ * 11.0f)) * 0.07f : 0.0f;
        body->SetLocalPosition(platform::Vec3{0.0f, bounce, 0.0f});
    }
    if (arm != nullptr) {
        float raise = 0.0f;
        if (waving_ > 0.0f) {
            waving_ -= dt;
            raise = 150.0f + 25.0f * std::sin(phase_ * 13.0f);
        } else if (walking) {
            raise = 12.0f * std::sin(phase_ * 11.0f);
        }
        arm->SetLocalEulerAngles(platform::Vec3{0.0f, 0.0f, raise});
    }
    if (head != nullptr) {
        const float nod = walking ? 0.0f : 6.0f + 6.0f * std::sin(phase_ * 4.0f);
        head->SetLocalEulerAngles(platform::Vec3{nod, 0.0f, 0.0f});
    }
}

}  // namespace content
