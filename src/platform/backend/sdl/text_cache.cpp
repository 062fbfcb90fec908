#include "platform/backend/sdl/text_cache.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace platform {
namespace {

int WrappedAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

bool IsFontFileName(std::string_view name) {
    const auto ends = [name](std::string_view suffix) {
        return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    };
    return ends(".ttf") || ends(".otf") || ends(".ttc") || ends(".TTF") || ends(".OTF") || ends(".TTC");
}

// Inside the assets only: no absolute paths and no way up out of the folder.
bool IsSafeRelative(const std::filesystem::path& path) {
    if (path.is_absolute() || path.has_root_name()) return false;
    return std::none_of(path.begin(), path.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace

std::unique_ptr<TextCache> TextCache::Create(const GlApi& gl, const FontFile& defaultFont,
                                             std::string& error) {
    std::unique_ptr<TextCache> cache(new TextCache(gl));
    cache->defaultFont_.reset(TTF_OpenFontIndex(defaultFont.path.c_str(), 32, defaultFont.faceIndex));
    if (!cache->defaultFont_) {
        error = "the font " + defaultFont.path + " cannot be opened: " + TTF_GetError();
        return nullptr;
    }
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &cache->maxTextureSize_);
    return cache;
}

TTF_Font* TextCache::FontFor(std::string_view name) {
    if (name.empty()) return defaultFont_.get();
    if (auto it = fonts_.find(name); it != fonts_.end())
        return it->second ? it->second.get() : defaultFont_.get();
    Font font;
    if (IsFontFileName(name)) {
        const std::filesystem::path relative{std::string(name)};
        if (!assetsRoot_.empty() && IsSafeRelative(relative)) {
            font.reset(TTF_OpenFont((assetsRoot_ / relative).string().c_str(), 32));
        }
    } else if (const auto file = FontLocator::FindFamily(name)) {
        font.reset(TTF_OpenFontIndex(file->path.c_str(), 32, file->faceIndex));
    }
    if (!font)
        Log::Write("Text: the font \"" + std::string(name) + "\" is not available; the default font is used");
    TTF_Font* chosen = font ? font.get() : defaultFont_.get();
    fonts_.emplace(std::string(name), std::move(font));
    return chosen;
}

void TextCache::Draw(Entry& entry) {
    entry.drawable = false;
    TTF_Font* font = FontFor(entry.font);
    TTF_SetFontSize(font, entry.pixelSize);
    TTF_SetFontWrappedAlign(font, WrappedAlign(entry.alignment));
    // The font is shared by every string: its outline is set for this one only.
    TTF_SetFontOutline(font, entry.outline);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(
        font, entry.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(entry.wrapWidth));
    TTF_SetFontOutline(font, 0);
    if (drawn == nullptr) {
        Log::Write(std::string("Text: a string could not be drawn: ") + TTF_GetError());
        return;
    }
    // Bytes in R, G, B, A order, as GL_RGBA reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr) return;
    if (rgba->w > maxTextureSize_ || rgba->h > maxTextureSize_) {
        Log::Write("Text: a string of " + std::to_string(rgba->w) + "x" + std::to_string(rgba->h) +
                   " pixels is too large to draw");
        SDL_FreeSurface(rgba);
        return;
    }
    if (entry.image.texture == 0) gl_.GenTextures(1, &entry.image.texture);
    gl_.BindTexture(GL_TEXTURE_2D, entry.image.texture);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.image.width = rgba->w;
    entry.image.height = rgba->h;
    entry.drawable = true;
    SDL_FreeSurface(rgba);
}

}  // namespace platform
