#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/text_image_cache.hpp"

namespace platform {

// A string as the browser draws it: RGBA bytes, rows from the top, white with the glyphs'
// coverage in alpha.
struct TextPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Draws `text` (UTF-8) into the page's 2D canvas in the CSS font family list `family` at
// `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line breaks) between words, and between
// the characters of Chinese and Japanese text, which has no spaces; a word wider than a line is
// broken where it must. Lines are aligned left, centred or right as `alignment` says. With
// `outline` pixels, each glyph is grown by that much all round (the text's rim) and the image is
// that much larger on each side. An empty image when nothing can be drawn. Browser build only.
TextPixels DrawTextPixels(const std::string& text, const std::string& family, int pixelSize, int wrapWidth,
                          TextAlignment alignment, int outline = 0);

// The browser build's TextImages: strings drawn by the browser itself (DrawTextPixels) with the
// fonts of the player's system, so Chinese, Japanese, Portuguese and Spanish texts need no font
// of ours to download, kept as GL textures keyed by text, font, size, wrap width and alignment
// (and outline) like the desktop's TextCache. The default family list asks for the desktop's default font
// first, then the usual Chinese-capable system fonts, then the browser's sans-serif, whose
// fallback finds glyphs for any script. A Text::font names a family tried before that list;
// font files are not loaded (the default stands in, with one log line). Internal to the backend.
class WebTextCache final : public TextImageCache {
  public:
    static constexpr std::string_view kDefaultFamilies =
        "\"WenQuanYi Micro Hei\", \"Noto Sans CJK SC\", \"Source Han Sans SC\", \"PingFang SC\", "
        "\"Hiragino Sans GB\", \"Microsoft YaHei\", sans-serif";

    // Never null today; `error` is for a browser without a 2D canvas, should one turn up.
    static std::unique_ptr<WebTextCache> Create(const GlApi& gl, std::string& error);

  private:
    explicit WebTextCache(const GlApi& gl) : TextImageCache(gl) {}
    const std::string& FamiliesFor(std::string_view font);
    void Draw(Entry& entry) override;

    std::map<std::string, std::string, std::less<>> families_;  // Text::font -> CSS family list
    GLint maxTextureSize_ = 2048;
};

}  // namespace platform
