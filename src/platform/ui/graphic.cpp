#include "platform/ui/graphic.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"

namespace platform {

bool Graphic::IsShown() const {
    return IsActiveAndEnabled() && Canvas::RootOf(gameObject()) != nullptr &&
           Canvas::AllEnabledAbove(gameObject());
}

}  // namespace platform
