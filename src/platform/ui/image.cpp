#include "platform/ui/image.hpp"

#include <cmath>

namespace platform {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) return;
    fillAmount_ = Clamp01(amount);
}

}  // namespace platform
