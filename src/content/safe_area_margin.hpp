#pragma once

#include <optional>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {
class GameObject;
}

namespace content {

// Keeps a widget at an edge of the screen its distance from that edge measured from the safe area
// (clear of a phone's notch, rounded corners and system bars) rather than from the glass: its
// offset from an edge anchor grows by that edge's inset, in the canvas's units, as the view turns.
// A widget anchored in the middle of an axis is left alone on it.
class MargemSegura final : public platform::Component {
  protected:
    void Update() override;

  private:
    std::optional<platform::Vec2> posicaoDaCena_;  // the offset the scene gave it
};

// Puts each of the widgets under the rule.
void ManterNaAreaSegura(platform::GameObject& widget);

}  // namespace content
