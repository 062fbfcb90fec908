#pragma once

#include "platform/core/weak_ref.hpp"
#include "platform/math/math.hpp"

namespace platform {

class Engine;
class GameObject;

// The frame that shows which widget keys and a gamepad steer from, drawn by every renderer: a
// bright band with a dark edge around the widget's rectangle, so it reads on light and dark
// backgrounds alike and across a room on a TV. It hangs from the widget, takes no presses and moves
// with it; the EventSystem places it.
class SelectionRim {
  public:
    static constexpr Color kBright{1.0f, 0.88f, 0.18f, 1.0f};
    static constexpr Color kDark{0.04f, 0.04f, 0.07f, 1.0f};
    // Canvas units: the gap between the widget and the band, the band, and its dark edge.
    static constexpr float kGap = 3.0f;
    static constexpr float kBand = 7.0f;
    static constexpr float kEdge = 3.0f;

    // Makes the rim, hidden, under `parking`.
    void Prepare(Engine& engine, GameObject& parking);
    // Around `target`, or hidden when it is null.
    void Show(Engine& engine, GameObject* target);

  private:
    WeakRef<GameObject> rim_;
};

}  // namespace platform
