#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/text_images.hpp"

namespace platform {

// What both window backends' string caches share: strings kept as GL textures, keyed by text,
// font, size, wrap width, alignment and outline, and dropped once idle. How a string becomes
// pixels (SDL_ttf, the browser's canvas) is the subclass's Draw.
class TextImageCache : public TextImages {
  public:
    // Frames a string may go undrawn before its texture goes.
    static constexpr std::uint64_t kIdleFrames = 300;
    // Past this many strings the idle ones go at once.
    static constexpr std::size_t kMaxEntries = 512;

    TextImageCache(const TextImageCache&) = delete;
    TextImageCache& operator=(const TextImageCache&) = delete;
    ~TextImageCache() override;

    const TextImage* Get(const std::string& text, std::string_view font, int pixelSize, int wrapWidth,
                         TextAlignment alignment, std::uint64_t frame, int outline = 0) final;
    // Drops strings idle for kIdleFrames (every string with `all`).
    void Evict(std::uint64_t frame, bool all) final;
    std::size_t Count() const final { return entries_.size(); }

  protected:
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

    explicit TextImageCache(const GlApi& gl) : gl_(gl) {}
    // Draws the entry's string into entry.image (its texture made on first use, then reused) and
    // says in entry.drawable whether it could.
    virtual void Draw(Entry& entry) = 0;

    const GlApi& gl_;

  private:
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t drawn_ = 0;  // strings drawn so far: each drawing's serial
};

}  // namespace platform
