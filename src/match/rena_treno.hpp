#pragma once

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class Animator;
}

namespace tolvane {

class Slot;

// The reindeer of a sleigh: walk while the sleigh moves, stand while it waits.
class RenaTreno : public platform::Component {
  public:
    platform::WeakRef<Slot> slot;
    platform::Animator* animator = nullptr;
    float velocidadeAnim = 1.0f;

    void AlterouMovimentar();

  protected:
    void OnCreate() override;
};

}  // namespace tolvane
