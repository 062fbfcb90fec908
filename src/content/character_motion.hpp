#pragma once

#include "platform/core/component.hpp"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace content {

// The body language of a background character, read from its animator: a bounce while "andar" is
// set, a raised, waving arm when "acenar" fires, and a slow nod of the head while it stands (a
// reindeer chewing). Added after the animator, so it sees the triggers the animator fired this frame.
class CharacterMotion : public platform::Component {
  public:
    platform::Animator* animator = nullptr;
    platform::Transform* body = nullptr;  // bounces
    platform::Transform* arm = nullptr;   // a pivot at the shoulder; the arm hangs down from it
    platform::Transform* head = nullptr;  // nods while standing
    float waveSeconds = 1.4f;

  protected:
    void Update() override;

  private:
    float phase_ = 0.0f;
    float waving_ = 0.0f;  // seconds of wave left
};

}  // namespace content
