#include "platform/render/texture.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"

namespace platform {
namespace {

std::uint8_t ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // NaN too
    return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255.0f));
}

int ValidSide(int side, const std::string& name, const char* which) {
    const int valid = std::clamp(side, 1, Texture::kMaxSide);
    if (valid != side) {
        Log::Write("Texture '" + name + "': " + which + " " + std::to_string(side) + " clamped to " +
                   std::to_string(valid));
    }
    return valid;
}

}  // namespace

Color32 Color32::FromColor(const Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

Color Color32::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Texture::Texture(int width, int height, std::string name)
    : name_(std::move(name)),
      width_(ValidSide(width, name_, "width")),
      height_(ValidSide(height, name_, "height")),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255) {}

void Texture::SetFilter(FilterMode filter) {
    filter_ = filter;
    Changed();
}

void Texture::SetWrap(TextureWrapMode wrap) {
    wrap_ = wrap;
    Changed();
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::size_t at = Offset(x, y);
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

void Texture::SetPixel(int x, int y, const Color32& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        Log::Write("Texture '" + name_ + "': pixel " + std::to_string(x) + "," + std::to_string(y) +
                   " is outside " + std::to_string(width_) + "x" + std::to_string(height_));
        return;
    }
    const std::size_t at = Offset(x, y);
    pixels_[at] = color.r;
    pixels_[at + 1] = color.g;
    pixels_[at + 2] = color.b;
    pixels_[at + 3] = color.a;
    Changed();
}

void Texture::Fill(const Color32& color) {
    for (std::size_t at = 0; at < pixels_.size(); at += 4) {
        pixels_[at] = color.r;
        pixels_[at + 1] = color.g;
        pixels_[at + 2] = color.b;
        pixels_[at + 3] = color.a;
    }
    Changed();
}

bool Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) {
        Log::Write("Texture '" + name_ + "': refused " + std::to_string(rgba.size()) + " bytes of pixels, " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " needs " +
                   std::to_string(pixels_.size()));
        return false;
    }
    pixels_ = std::move(rgba);
    Changed();
    return true;
}

std::shared_ptr<Texture> Texture::Checker(int width, int height, int cell, const Color32& a,
                                          const Color32& b) {
    auto texture = std::make_shared<Texture>(width, height, "Checker");
    const int size = std::max(cell, 1);
    for (int y = 0; y < texture->Height(); ++y) {
        for (int x = 0; x < texture->Width(); ++x) {
            texture->SetPixel(x, y, ((x / size) + (y / size)) % 2 == 0 ? a : b);
        }
    }
    return texture;
}

std::shared_ptr<Texture> Texture::VerticalGradient(int width, int height, const Color32& bottom,
                                                   const Color32& top) {
    auto texture = std::make_shared<Texture>(width, height, "Gradient");
    const int rows = texture->Height();
    for (int y = 0; y < rows; ++y) {
        const float t = rows > 1 ? static_cast<float>(y) / static_cast<float>(rows - 1) : 0.0f;
        const Color32 row = Color32::FromColor(Lerp(bottom.ToColor(), top.ToColor(), t));
        for (int x = 0; x < texture->Width(); ++x) texture->SetPixel(x, y, row);
    }
    return texture;
}

}  // namespace platform
