#pragma once

#include "platform/core/component.hpp"

namespace platform {
class GameObject;
}

namespace tolvane {

// A pumpkin that wears its night look when the level is played at night. It acts once, at start,
// and then leaves its object; the looks stay as it set them.
class Abobora : public platform::Component {
  public:
    platform::GameObject* aboboraDia = nullptr;
    platform::GameObject* aboboraNoite = nullptr;

  protected:
    void Start() override;
};

}  // namespace tolvane
