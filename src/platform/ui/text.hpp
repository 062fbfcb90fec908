#pragma once

#include <string>

#include "platform/ui/graphic.hpp"

namespace platform {

// Where text sits inside its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line or block of text, drawn by the window backend.
class Text final : public Graphic {
  public:
    std::string text;  // UTF-8
    float fontSize = 14.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // A font name or a path inside the assets; empty uses the game's default font.
    std::string font;
    // A rim this wide (canvas units; 0: none) around every glyph, in outlineColor, drawn under the
    // text: it keeps light text readable over light scenery. The text's alpha fades it too.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
};

}  // namespace platform
