#pragma once

#include <optional>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Button;
}

namespace content {

// A finger swiped across the menu moves the level carousel one level, as its arrows do: a swipe to
// the left is the right arrow (the next level), a swipe to the right the left arrow. It presses
// the arrow itself, so it does exactly what a tap on it would, and only while that arrow could be
// tapped (shown, pressable, not under a window).
class DeslizarCarrossel final : public platform::Component {
  public:
    // Across at least this many CSS pixels, and mostly sideways, a press and its release are a swipe.
    static constexpr float kDistanciaCss = 48.0f;

    platform::Button* setaEsquerda = nullptr;
    platform::Button* setaDireita = nullptr;

  protected:
    void Update() override;

  private:
    std::optional<platform::Vec2> inicio_;
    int dedo_ = 0;
};

}  // namespace content
