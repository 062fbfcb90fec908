#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend/gl/gl_api.hpp"
#include "platform/ui/text.hpp"

namespace platform {

// A string drawn in white (tinted when drawn, so colour fades cost nothing) on a GL texture.
// Rows run from the top: v = 0 is the top row.
struct TextImage {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    std::uint64_t serial = 0;  // new whenever the texture's pixels are drawn anew
};

// Where the UI renderer gets its strings as textures: SDL_ttf on the desktop, the browser's own
// text drawing in the browser build. Internal to the window backends.
class TextImages {
  public:
    virtual ~TextImages() = default;
    // The string drawn at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line breaks).
    // With `outline` pixels, every glyph grown by that much all round: the shape of the text's rim,
    // which is that much larger on each side. Null for an empty string or one that cannot be drawn.
    virtual const TextImage* Get(const std::string& text, std::string_view font, int pixelSize, int wrapWidth,
                                 TextAlignment alignment, std::uint64_t frame, int outline = 0) = 0;
    // Drops strings idle for a while (every string with `all`).
    virtual void Evict(std::uint64_t frame, bool all) = 0;
    virtual std::size_t Count() const = 0;
};

}  // namespace platform
