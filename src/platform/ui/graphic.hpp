#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {

// Something the UI draws. A raycast target takes pointer presses and blocks those aimed at
// whatever lies beneath it, as a modal panel must.
class Graphic : public Component {
  public:
    Color color = colors::kWhite;
    bool raycastTarget = true;
};

}  // namespace platform
