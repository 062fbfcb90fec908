#pragma once

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/backend/sdl/font_locator.hpp"
#include "platform/backend/sdl/gl_api.hpp"
#include "platform/backend/sdl/text_images.hpp"
#include "platform/ui/text.hpp"

namespace platform {

// Draws strings with SDL_ttf and keeps them as textures, keyed by text, font, size, wrap width and
// alignment. Strings not drawn for a while are dropped. Needs TTF_Init; internal to the backend.
class TextCache final : public TextImages {
  public:
    // Frames a string may go undrawn before its texture goes.
    static constexpr std::uint64_t kIdleFrames = 300;
    // Past this many strings the idle ones go at once.
    static constexpr std::size_t kMaxEntries = 512;

    // Null with the reason in `error` when the default font cannot be opened.
    static std::unique_ptr<TextCache> Create(const GlApi& gl, const FontFile& defaultFont,
                                             std::string& error);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache() override;

    // Where Text::font paths are looked up (the game's assets); empty: names only.
    void SetAssetsRoot(std::filesystem::path root) { assetsRoot_ = std::move(root); }

    // The string drawn at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line breaks).
    // With `outline` pixels, every glyph grown by that much all round: the shape of the text's rim,
    // which is that much larger on each side. Null for an empty string or one the font cannot draw.
    const TextImage* Get(const std::string& text, std::string_view font, int pixelSize, int wrapWidth,
                         TextAlignment alignment, std::uint64_t frame, int outline) override;
    // Drops strings idle for kIdleFrames (every string with `all`).
    void Evict(std::uint64_t frame, bool all) override;
    std::size_t Count() const override { return entries_.size(); }

  private:
    struct Entry {
        std::string text;
        std::string font;
        int pixelSize = 0;
        int wrapWidth = 0;
        TextAlignment alignment = TextAlignment::UpperLeft;
        int outline = 0;
        std::uint64_t lastUse = 0;
        TextImage image;
        bool drawable = false;
    };
    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    using Font = std::unique_ptr<TTF_Font, FontCloser>;

    explicit TextCache(const GlApi& gl) : gl_(gl) {}
    TTF_Font* FontFor(std::string_view name);
    void Draw(Entry& entry);

    const GlApi& gl_;
    Font defaultFont_;
    std::map<std::string, Font, std::less<>> fonts_;  // null: not found, the default stands in
    std::filesystem::path assetsRoot_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    GLint maxTextureSize_ = 2048;
};

}  // namespace platform
