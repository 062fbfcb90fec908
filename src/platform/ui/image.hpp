#pragma once

#include <string>

#include "platform/ui/graphic.hpp"

namespace platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture, tinted by its colour. Filled images show only part of the picture (a bar, a dial).
class Image final : public Graphic {
  public:
    // The picture's name among the game's pictures; empty draws a plain rectangle of the colour.
    std::string picture;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // The edge or corner the fill grows from, as the fill method numbers them (0 = left, bottom
    // or the first corner).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1. NaN (a ratio of zero to zero) is ignored, so a bar never draws garbage.
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
