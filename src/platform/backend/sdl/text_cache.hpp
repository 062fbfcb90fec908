#pragma once

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend/sdl/font_locator.hpp"
#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/text_image_cache.hpp"
#include "platform/ui/text.hpp"

namespace platform {

// Draws strings with SDL_ttf and keeps them as textures, keyed by text, font, size, wrap width and
// alignment. Strings not drawn for a while are dropped. Needs TTF_Init; internal to the backend.
class TextCache final : public TextImageCache {
  public:
    // Null with the reason in `error` when the default font cannot be opened.
    static std::unique_ptr<TextCache> Create(const GlApi& gl, const FontFile& defaultFont,
                                             std::string& error);

    // Where Text::font paths are looked up (the game's assets); empty: names only.
    void SetAssetsRoot(std::filesystem::path root) { assetsRoot_ = std::move(root); }

  private:
    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    using Font = std::unique_ptr<TTF_Font, FontCloser>;

    explicit TextCache(const GlApi& gl) : TextImageCache(gl) {}
    TTF_Font* FontFor(std::string_view name);
    void Draw(Entry& entry) override;

    Font defaultFont_;
    std::map<std::string, Font, std::less<>> fonts_;  // null: not found, the default stands in
    std::filesystem::path assetsRoot_;
    GLint maxTextureSize_ = 2048;
};

}  // namespace platform
