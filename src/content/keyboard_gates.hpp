#pragma once

#include "platform/core/component.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class Button;
}

namespace content {

// On a keyboard, the left and right arrows (and A and D) press the on-screen gate buttons while
// they are shown and pressable, exactly as a tap would, so a desktop player needs no mouse.
class KeyboardGates : public platform::Component {
  protected:
    void Update() override;

  private:
    void Press(platform::WeakRef<platform::Button>& button, const char* name);

    platform::WeakRef<platform::Button> left_;
    platform::WeakRef<platform::Button> right_;
};

}  // namespace content
