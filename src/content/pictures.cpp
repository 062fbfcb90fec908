#include "content/pictures.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/background_work.hpp"
#include "content/picture_drawing.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/texture.hpp"

namespace content {
namespace {

using platform::Vec2;

// A hand pointing up with its index finger: palm, finger, thumb and three folded fingers.
bool Hand(Vec2 p, float grow) {
    const auto box = [&](Vec2 low, Vec2 high) { return InBox(low - grow, high + grow, p); };
    const auto circle = [&](Vec2 c, float r) { return InCircle(c, r + grow, p); };
    return box({0.36f, 0.10f}, {0.78f, 0.50f}) || circle({0.57f, 0.12f}, 0.21f) ||  // palm
           box({0.36f, 0.45f}, {0.50f, 0.86f}) || circle({0.43f, 0.86f}, 0.07f) ||  // index finger
           circle({0.56f, 0.52f}, 0.07f) || circle({0.66f, 0.50f}, 0.07f) || circle({0.75f, 0.47f}, 0.065f) ||
           box({0.20f, 0.22f}, {0.38f, 0.34f}) || circle({0.21f, 0.28f}, 0.07f);  // thumb
}

// The usual "share" sign: three dots joined by two strokes, opening to the right.
bool Share(Vec2 p) {
    const auto nearSegment = [&](Vec2 a, Vec2 b, float width) {
        const Vec2 ab = b - a;
        const float t =
            std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        const Vec2 d = p - (a + ab * t);
        return d.x * d.x + d.y * d.y < width * width;
    };
    const Vec2 left{0.26f, 0.5f};
    const Vec2 top{0.72f, 0.78f};
    const Vec2 bottom{0.72f, 0.22f};
    return InCircle(left, 0.14f, p) || InCircle(top, 0.14f, p) || InCircle(bottom, 0.14f, p) ||
           nearSegment(left, top, 0.05f) || nearSegment(left, bottom, 0.05f);
}

}  // namespace

platform::PictureBatch DrawHudPictures() {
    platform::PictureBatch pictures;
    const std::vector<Vec2> star = Star(0.48f, 0.2f);
    const std::vector<Vec2> starRim = Star(0.5f, 0.22f);
    pictures.emplace_back("hud/estrela", Draw(
                                             "hud/estrela", 96, [&](Vec2 p) { return InPolygon(star, p); },
                                             [&](Vec2 p) { return InPolygon(starRim, p); }));
    pictures.emplace_back("hud/mao", Draw(
                                         "hud/mao", 128, [](Vec2 p) { return Hand(p, 0.0f); },
                                         [](Vec2 p) { return Hand(p, 0.03f); }));
    const std::vector<Vec2> arrow = {{0.1f, 0.38f},  {0.55f, 0.38f}, {0.55f, 0.18f}, {0.92f, 0.5f},
                                     {0.55f, 0.82f}, {0.55f, 0.62f}, {0.1f, 0.62f}};
    pictures.emplace_back("hud/seta", Draw("hud/seta", 96, [&](Vec2 p) { return InPolygon(arrow, p); }));
    // A podium for the leaderboards and a medal for the achievements.
    const Shape podium = [](Vec2 p) {
        return InBox({0.08f, 0.15f}, {0.36f, 0.55f}, p) || InBox({0.36f, 0.15f}, {0.64f, 0.8f}, p) ||
               InBox({0.64f, 0.15f}, {0.92f, 0.45f}, p);
    };
    const Shape medal = [](Vec2 p) {
        const std::vector<Vec2> ribbon = {{0.3f, 0.95f}, {0.45f, 0.95f}, {0.55f, 0.55f}, {0.4f, 0.55f}};
        const std::vector<Vec2> ribbon2 = {{0.55f, 0.95f}, {0.7f, 0.95f}, {0.6f, 0.55f}, {0.45f, 0.55f}};
        return InCircle({0.5f, 0.35f}, 0.27f, p) || InPolygon(ribbon, p) || InPolygon(ribbon2, p);
    };
    for (const char* suffix : {"", "_google"}) {
        pictures.emplace_back(std::string("hud/placares") + suffix, Draw("hud/placares", 96, podium));
        pictures.emplace_back(std::string("hud/conquistas") + suffix, Draw("hud/conquistas", 96, medal));
    }
    // A speaker with its sound waves, and a phone with shake marks.
    pictures.emplace_back("hud/som", Draw("hud/som", 96, [](Vec2 p) {
                              const std::vector<Vec2> cone = {{0.12f, 0.38f}, {0.3f, 0.38f}, {0.5f, 0.2f},
                                                              {0.5f, 0.8f},   {0.3f, 0.62f}, {0.12f, 0.62f}};
                              const Vec2 d = p - Vec2{0.5f, 0.5f};
                              const float r = std::sqrt(d.x * d.x + d.y * d.y);
                              const bool wave = d.x > 0.05f && std::abs(d.y) < d.x * 1.1f &&
                                                ((r > 0.18f && r < 0.25f) || (r > 0.32f && r < 0.39f));
                              return InPolygon(cone, p) || wave;
                          }));
    pictures.emplace_back("hud/vibrar", Draw("hud/vibrar", 96, [](Vec2 p) {
                              const bool body = InBox({0.36f, 0.15f}, {0.64f, 0.85f}, p) &&
                                                !InBox({0.4f, 0.26f}, {0.6f, 0.78f}, p);
                              const bool marks = InBox({0.2f, 0.35f}, {0.26f, 0.65f}, p) ||
                                                 InBox({0.74f, 0.35f}, {0.8f, 0.65f}, p) ||
                                                 InBox({0.08f, 0.42f}, {0.13f, 0.58f}, p) ||
                                                 InBox({0.87f, 0.42f}, {0.92f, 0.58f}, p);
                              return body || marks;
                          }));
    pictures.emplace_back("hud/compartilhar", Draw("hud/compartilhar", 96, Share));
    // Two bars for pausing.
    pictures.emplace_back(
        "hud/pausa", Draw("hud/pausa", 64, [](Vec2 p) {
            return InBox({0.25f, 0.2f}, {0.42f, 0.8f}, p) || InBox({0.58f, 0.2f}, {0.75f, 0.8f}, p);
        }));
    return pictures;
}

void RegisterPictures(platform::Engine& engine) {
    engine.GetPictures().Expect(StartInBackground(DrawHudPictures));
}

}  // namespace content
