#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.hpp"

namespace platform {

// One RGBA8 pixel.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool operator==(const Color32&) const = default;
    // Channels are clamped to 0..1 and rounded.
    static Color32 FromColor(const Color& color);
    Color ToColor() const;
};

enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
enum class TextureWrapMode : std::uint8_t { Repeat, Clamp, Mirror };

// An RGBA8 picture in memory. Row 0 is the bottom row (v = 0), so the pixels upload to a GPU as
// they are. Every change raises Version(), and a renderer uploads again when it sees a new one.
class Texture {
  public:
    // Sides are 1..kMaxSide; others are clamped with a log line. Starts opaque white.
    static constexpr int kMaxSide = 8192;
    Texture(int width, int height, std::string name = {});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter);
    TextureWrapMode Wrap() const { return wrap_; }
    void SetWrap(TextureWrapMode wrap);

    // Outside the picture: GetPixel gives transparent black; SetPixel logs and changes nothing.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color32& color);
    void SetPixel(int x, int y, const Color& color) { SetPixel(x, y, Color32::FromColor(color)); }
    void Fill(const Color32& color);
    void Fill(const Color& color) { Fill(Color32::FromColor(color)); }
    // Width x height x 4 bytes, row after row from the bottom; anything else is refused with a log line.
    bool SetPixels(std::vector<std::uint8_t> rgba);
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    std::uint64_t Version() const { return version_; }

    // Squares of `cell` pixels alternating between a and b, starting with a at the bottom left.
    static std::shared_ptr<Texture> Checker(int width, int height, int cell, const Color32& a,
                                            const Color32& b);
    // From `bottom` on row 0 to `top` on the last row.
    static std::shared_ptr<Texture> VerticalGradient(int width, int height, const Color32& bottom,
                                                     const Color32& top);

  private:
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)) *
               4;
    }
    void Changed() { ++version_; }

    std::string name_;
    int width_;
    int height_;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace platform
