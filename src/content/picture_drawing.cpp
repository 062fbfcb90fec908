#include "content/picture_drawing.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace content {

using platform::Color;
using platform::Vec2;

std::shared_ptr<platform::Texture> Draw(const std::string& name, int size, const Shape& inside,
                                        const Shape& outline) {
    auto picture = std::make_shared<platform::Texture>(size, size, name);
    picture->SetWrap(platform::TextureWrapMode::Clamp);
    constexpr int kSub = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            int edge = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const Vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub) /
                                     static_cast<float>(size),
                                 (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub) /
                                     static_cast<float>(size)};
                    if (inside(p)) {
                        ++covered;
                    } else if (outline && outline(p)) {
                        ++edge;
                    }
                }
            }
            const float alpha = static_cast<float>(covered + edge) / (kSub * kSub);
            const float shade = covered + edge > 0 ? 1.0f - 0.7f * static_cast<float>(edge) /
                                                                static_cast<float>(covered + edge)
                                                   : 1.0f;
            picture->SetPixel(x, y, Color{shade, shade, shade, alpha});
        }
    }
    return picture;
}

std::shared_ptr<platform::Texture> DrawColour(const std::string& name, int width, int height,
                                              const Painting& paint, int samples) {
    auto picture = std::make_shared<platform::Texture>(width, height, name);
    picture->SetWrap(platform::TextureWrapMode::Clamp);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const float weight = 1.0f / static_cast<float>(samples * samples);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color sum{0.0f, 0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / samples) /
                                     static_cast<float>(width),
                                 (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / samples) /
                                     static_cast<float>(height)};
                    sum += paint(p) * weight;
                }
            }
            const platform::Color32 c = platform::Color32::FromColor(sum);
            rgba[at++] = c.r;
            rgba[at++] = c.g;
            rgba[at++] = c.b;
            rgba[at++] = c.a;
        }
    }
    picture->SetPixels(std::move(rgba));
    return picture;
}

bool InPolygon(const std::vector<Vec2>& polygon, Vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool InCircle(Vec2 centre, float radius, Vec2 p) {
    const Vec2 d = p - centre;
    return d.x * d.x + d.y * d.y <= radius * radius;
}

bool InBox(Vec2 low, Vec2 high, Vec2 p) {
    return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
}

std::vector<Vec2> Star(float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle =
            std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(Vec2{0.5f + r * std::cos(angle), 0.5f + r * std::sin(angle)});
    }
    return points;
}

Color Mix(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}

}  // namespace content
