#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class GameObject;
}

namespace content {

// Shows `backing` (a panel behind some widgets) exactly while one of `targets` is shown, so a
// backdrop never outlives what it sets off. Put it on an object that stays active.
class ShownWith : public platform::Component {
  public:
    std::vector<platform::WeakRef<platform::GameObject>> targets;
    platform::WeakRef<platform::GameObject> backing;

  protected:
    void LateUpdate() override;
};

}  // namespace content
