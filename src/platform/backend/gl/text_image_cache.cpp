/*
 * Keeps drawn strings as GL textures between frames. Get clamps the request, hashes it to a 64-bit
 * key and lets the subclass's Draw fill the entry on a miss, then stamps the entry with the
 * caller's frame number. Evict compares those stamps with its own frame argument, so both calls
 * must count frames the same way.
 */
#include "platform/backend/gl/text_image_cache.hpp"

#include <algorithm>
#include <functional>

namespace platform {
namespace {

constexpr int kMaxPixelSize = 512;
constexpr int kMaxOutline = 32;

std::uint64_t Mix(std::uint64_t seed, std::uint64_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::uint64_t KeyOf(std::string_view text, std::string_view font, int pixelSize, int wrapWidth,
                    TextAlignment alignment, int outline) {
    std::uint64_t key = std::hash<std::string_view>{}(text);
    key = Mix(key, std::hash<std::string_view>{}(font));
    key = Mix(key, static_cast<std::uint64_t>(pixelSize));
    key = Mix(key, static_cast<std::uint64_t>(wrapWidth));
    key = Mix(key, static_cast<std::uint64_t>(alignment));
    return Mix(key, static_cast<std::uint64_t>(outline));
}

}  // namespace

// Textures are deleted through gl_, a reference, so the GlApi must outlive the cache.
TextImageCache::~TextImageCache() {
    for (auto& [key, entry] : entries_) {
        if (entry.image.texture != 0) gl_.DeleteTextures(1, &entry.image.texture);
    }
}

const TextImage* TextImageCache::Get(const std::string& text, std::string_view font, int pixelSize,
                                     int wrapWidth, TextAlignment alignment, std::uint64_t frame,
                                     int outline) {
    if (text.empty()) return nullptr;
    // Clamped before hashing, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    outline = std::clamp(outline, 0, kMaxOutline);
    const std::uint64_t key = KeyOf(text, font, pixelSize, wrapWidth, alignment, outline);
    auto [it, added] = entries_.try_emplace(key);
    Entry& entry = it->second;
    // Equal hashes don't prove equal strings, so every field of the key is compared too.
    const bool same = !added && entry.text == text && entry.font == font && entry.pixelSize == pixelSize &&
                      entry.wrapWidth == wrapWidth && entry.alignment == alignment &&
                      entry.outline == outline;
    if (!same) {
        // New, or another string with the same key: this one takes the slot.
        entry.text = text;
        entry.font = std::string(font);
        entry.pixelSize = pixelSize;
        entry.wrapWidth = wrapWidth;
        entry.alignment = alignment;
        entry.outline = outline;
        Draw(entry);
        // Draw reuses the texture name, so the serial is what tells a caller that the pixels are
        // new.
        entry.image.serial = ++drawn_;
    }
    entry.lastUse = frame;
    // A string that failed to draw keeps its entry, so it isn't tried again each frame.
    return entry.drawable ? &entry.image : nullptr;
}

void TextImageCache::Evict(std::uint64_t frame, bool all) {
    // With a limit of 1, at frame 100 an entry last used at 98 goes and one used at 99 stays.
    const std::uint64_t idle = entries_.size() > kMaxEntries ? 1 : kIdleFrames;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (all || it->second.lastUse + idle < frame) {
            if (it->second.image.texture != 0) gl_.DeleteTextures(1, &it->second.image.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
