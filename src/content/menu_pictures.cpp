/*
 * Paints the menu's backgrounds, splash screens and icons from formulas: each picture is a
 * function that takes a point of the unit square, y growing upward, and answers with a colour or
 * with inside or outside. Small shape helpers answer for one object, and the scene functions stack
 * those answers, so the order of the tests is the depth order. DrawColour and Draw turn the
 * functions into textures, which reach the engine's picture table under string names.
 * StartMenuPictures queues the menu batch in the background; EnsureMenuPictures later draws it on
 * the spot if the table still lacks it.
 */
#include "content/menu_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "content/background_work.hpp"
#include "content/picture_drawing.hpp"
#include "platform/core/engine.hpp"

namespace content {
namespace {

using platform::Color;
using platform::Vec2;

constexpr Color C(float r, float g, float b, float a = 1.0f) {
    return Color{r, g, b, a};
}

// A repeatable hash of a whole number to 0..1, for skylines and starfields that never change.
float Hash(int n) {
    // Unsigned arithmetic wraps by definition, so negative or large n is fine here. Zero stays
    // zero through every step, so Hash(0) is exactly 0.
    unsigned x = static_cast<unsigned>(n) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    // Only the low 16 bits count, and both ends can occur. A test of the form Hash(n) < chance
    // therefore never passes at chance 0.
    return static_cast<float>(x & 0xffffu) / 65535.0f;
}

// The backgrounds and splash pictures are drawn 16:9 but painted in the unit square: a disc is
// squeezed across so it comes out round on screen.
constexpr float kAspecto = 16.0f / 9.0f;

// The radius is a share of the picture's height. With radius 0.06 the disc reaches 0.06 up and
// down but only 0.06 * 9 / 16 = 0.034 to each side in x.
bool InDisc(Vec2 centre, float radius, Vec2 p) {
    const Vec2 d{(p.x - centre.x) * kAspecto, p.y - centre.y};
    return d.x * d.x + d.y * d.y <= radius * radius;
}

// `from` is the height where the sky starts and must stay below 1, or the division breaks. Below
// it the clamp gives plain horizon colour. The square root makes the change quick near the
// horizon: with from 0.5, a point at 0.625 has t = 0.25 and a weight of 0.5 already.
Color Sky(Vec2 p, const Color& top, const Color& horizon, float from) {
    const float t = std::clamp((p.y - from) / (1.0f - from), 0.0f, 1.0f);
    return Mix(horizon, top, std::sqrt(t));
}

// Three puffs and a flat box that fills the underside between them. All offsets are multiples of
// `size`, so the cloud keeps its shape at any size.
bool Cloud(Vec2 p, Vec2 at, float size) {
    return InDisc(at, size, p) || InDisc(at + Vec2{size * 0.9f, -size * 0.25f}, size * 0.75f, p) ||
           InDisc(at + Vec2{-size * 0.9f, -size * 0.3f}, size * 0.65f, p) ||
           InBox(at + Vec2{-size * 1.4f, -size * 0.85f}, at + Vec2{size * 1.5f, -size * 0.3f}, p);
}

// Buildings standing on `base`: the column decides each one's height; lit windows at `lit` chance.
bool Skyline(Vec2 p, float base, float height, int columns, int seed, float& window, float lit) {
    // Reset first, so a caller that reuses one variable for two skylines never sees the earlier
    // value. Afterwards it is 0 for wall, 0.35 for an unlit window and 1 for a lit one.
    window = 0.0f;
    const int column = static_cast<int>(p.x * static_cast<float>(columns));
    // Heights run from 35% to 100% of `height`. The seed shifts the hash, so two skylines in one
    // picture get different outlines.
    const float top = base + height * (0.35f + 0.65f * Hash(column * 7 + seed));
    if (p.y < base || p.y > top) return false;
    const float u = p.x * static_cast<float>(columns) - static_cast<float>(column);
    // The outer 6% on each side of a column is either wall or open gap, the same choice for both
    // sides of that column. No window is set here, so windows never touch a building's edge.
    if (u < 0.06f || u > 0.94f) return Hash(column + seed * 3) < 0.5f;  // some buildings touch
    const float row = (p.y - base) * 90.0f;
    const float cell = u * 5.0f;
    // Windows lie on a grid of five cells across each building and 90 rows per unit of height; the
    // fractions leave wall between them.
    if (std::fmod(row, 1.0f) < 0.55f && std::fmod(cell, 1.0f) < 0.5f) {
        // The id is the same for every point of one window, so the whole pane is lit or dark
        // together. Mixing in the column keeps neighbouring buildings from repeating one pattern.
        const int id = static_cast<int>(row) * 31 + static_cast<int>(cell) + column * 977;
        window = Hash(id + seed) < lit ? 1.0f : 0.35f;
    }
    return true;
}

// Rolling hills: the height of the land at x.
float Hills(float x, float base, float amplitude, float phase) {
    // The two weights add up to 1, so the result stays within base plus or minus amplitude: base
    // 0.58 with amplitude 0.06 lies between 0.52 and 0.64.
    return base + amplitude * (0.6f * std::sin(x * 7.0f + phase) + 0.4f * std::sin(x * 17.0f + phase * 2.3f));
}

// Three overlapping triangles on a short trunk. The top tier starts at 0.65 of `height` and is
// 0.45 tall, so the tip stands at 1.1 times `height` above the foot.
bool Pine(Vec2 p, Vec2 foot, float height) {
    const float w = height * 0.38f;
    for (int tier = 0; tier < 3; ++tier) {
        const float y0 = foot.y + height * (0.15f + 0.25f * static_cast<float>(tier));
        const float y1 = y0 + height * 0.45f;
        const float half = w * (1.0f - 0.25f * static_cast<float>(tier));
        // The allowed half width shrinks linearly from `half` at the tier's bottom to nothing at
        // its top, which makes the triangle.
        if (p.y >= y0 && p.y <= y1 && std::abs(p.x - foot.x) <= half * (y1 - p.y) / (y1 - y0)) return true;
    }
    // The trunk ends at 0.2 of the height, above the lowest tier's start at 0.15, so no sky shows
    // between them.
    return InBox(foot + Vec2{-w * 0.12f, 0.0f}, foot + Vec2{w * 0.12f, height * 0.2f}, p);
}

// Cuts the picture into 160 by 90 cells, square on a 16:9 screen, and makes a whole cell a star.
// `density` is the share of cells chosen: 0.005 of 14400 cells is about 72, before hills or
// buildings cover some.
bool Stars(Vec2 p, int seed, float density) {
    const int gx = static_cast<int>(p.x * 160.0f);
    const int gy = static_cast<int>(p.y * 90.0f);
    return Hash(gx * 131 + gy * 7919 + seed) < density;
}

// The menu backgrounds show above the scenery's horizon, so their silhouettes sit in the middle
// band and the sky fills the top.
constexpr float kHorizonte = 0.5f;

Color ShoppingBackground(Vec2 p) {
    Color sky = Sky(p, C(0.30f, 0.55f, 0.92f), C(0.78f, 0.90f, 1.0f), kHorizonte);
    if (InDisc({0.82f, 0.84f}, 0.06f, p)) sky = C(1.0f, 0.95f, 0.6f);
    if (Cloud(p, {0.2f, 0.86f}, 0.045f) || Cloud(p, {0.55f, 0.78f}, 0.035f)) sky = C(1.0f, 1.0f, 1.0f);
    float window = 0.0f;
    // The nearer row is tested first and returns, so it hides the taller, wider buildings tested
    // after it. Both start 0.1 below the horizon line; points lower still fall through to the sky
    // colour.
    if (Skyline(p, kHorizonte - 0.1f, 0.22f, 26, 3, window, 0.2f)) {
        const Color wall = C(0.55f, 0.62f, 0.74f);
        return window > 0.0f ? Mix(wall, C(0.85f, 0.93f, 1.0f), window) : wall;
    }
    if (Skyline(p, kHorizonte - 0.1f, 0.32f, 14, 11, window, 0.1f)) {
        return Mix(C(0.72f, 0.78f, 0.88f), C(0.9f, 0.95f, 1.0f), window * 0.6f);
    }
    return sky;
}

Color PortoBackground(Vec2 p) {
    Color sky = Sky(p, C(0.35f, 0.5f, 0.85f), C(1.0f, 0.78f, 0.55f), kHorizonte);
    if (InDisc({0.7f, kHorizonte + 0.12f}, 0.08f, p)) sky = C(1.0f, 0.85f, 0.45f);
    if (Cloud(p, {0.3f, 0.88f}, 0.04f)) sky = C(1.0f, 0.93f, 0.88f);
    // Gulls: two arcs each.
    for (int i = 0; i < 4; ++i) {
        const Vec2 g{0.15f + 0.12f * static_cast<float>(i), 0.72f + 0.05f * Hash(i + 40)};
        const Vec2 d = p - g;
        // Weighing x by 0.6 stretches the ring sideways, to 0.017 / sqrt(0.6) = 0.022 from its
        // centre. Keeping only d.y > 0 then leaves an arch.
        const float r = std::sqrt(d.x * d.x * 0.6f + d.y * d.y);
        if (d.y > 0.0f && r > 0.012f && r < 0.017f) sky = C(0.25f, 0.25f, 0.3f);
    }
    const Color steel = C(0.28f, 0.3f, 0.38f);
    // Cranes on the far quay: a tower, a jib and a hanging line.
    for (float x : {0.12f, 0.42f, 0.86f}) {
        if (InBox({x - 0.008f, kHorizonte - 0.05f}, {x + 0.008f, kHorizonte + 0.2f}, p)) return steel;
        if (InBox({x - 0.09f, kHorizonte + 0.19f}, {x + 0.05f, kHorizonte + 0.205f}, p)) return steel;
        if (InBox({x - 0.07f, kHorizonte + 0.08f}, {x - 0.067f, kHorizonte + 0.19f}, p)) return steel;
    }
    // A container ship.
    if (InPolygon({{0.5f, kHorizonte + 0.01f},
                   {0.78f, kHorizonte + 0.01f},
                   {0.8f, kHorizonte + 0.05f},
                   {0.48f, kHorizonte + 0.05f}},
                  p))
        return C(0.2f, 0.22f, 0.3f);
    for (int i = 0; i < 6; ++i) {
        // Boxes are 0.035 wide at a pitch of 0.04, which leaves thin gaps. The sixth ends at 0.72
        // + 0.035 = 0.755, still inside the deck, which runs from 0.48 to 0.8.
        const float x0 = 0.52f + 0.04f * static_cast<float>(i);
        if (InBox({x0, kHorizonte + 0.05f}, {x0 + 0.035f, kHorizonte + 0.08f}, p)) {
            const Color boxes[] = {C(0.8f, 0.3f, 0.2f), C(0.2f, 0.45f, 0.7f), C(0.85f, 0.65f, 0.2f)};
            return boxes[i % 3];
        }
    }
    // The water reaches up to the bottom of the hull at 0.01 above the horizon, so no strip of sky
    // shows under the ship.
    if (p.y < kHorizonte + 0.01f) {
        // The sine moves the blend by at most 0.04 either way. The blend itself grows with height,
        // from 0 at y = 0.3 to 0.6 at the horizon.
        const float shimmer = 0.04f * std::sin(p.x * 90.0f + p.y * 400.0f);
        return Mix(C(0.12f, 0.32f, 0.55f), C(0.35f, 0.55f, 0.75f),
                   (p.y - kHorizonte + 0.2f) * 3.0f + shimmer);
    }
    return sky;
}

Color MilitarBackground(Vec2 p) {
    Color sky = Sky(p, C(0.45f, 0.6f, 0.78f), C(0.9f, 0.88f, 0.75f), kHorizonte);
    if (Cloud(p, {0.7f, 0.85f}, 0.05f)) sky = C(0.96f, 0.96f, 0.92f);
    // Both ridges are worked out for this point's own x, so things placed relative to `far` follow
    // the slope under them. The tests below go from near to far: the near hill hides the mast's
    // foot wherever it rises higher.
    const float far = Hills(p.x, kHorizonte + 0.08f, 0.06f, 1.0f);
    const float near = Hills(p.x + 0.3f, kHorizonte - 0.02f, 0.05f, 4.0f);
    if (p.y < near) return C(0.42f, 0.45f, 0.28f);
    // A radar dish on a mast and a watchtower on the far ridge.
    if (InBox({0.245f, far - 0.02f}, {0.255f, far + 0.1f}, p)) return C(0.3f, 0.32f, 0.25f);
    {
        const Vec2 d = p - Vec2{0.25f, far + 0.13f};
        const float r = std::sqrt(d.x * d.x + d.y * d.y);
        // A disc cut by a sloping line: only the part below the line is kept, which gives the bowl
        // its tilt.
        if (r < 0.05f && d.y < 0.01f - d.x * 0.3f) return C(0.75f, 0.76f, 0.7f);
    }
    if (p.y < far) return C(0.55f, 0.57f, 0.4f);
    // A plane with its trail.
    if (InPolygon({{0.58f, 0.8f}, {0.66f, 0.81f}, {0.6f, 0.79f}}, p)) return C(0.35f, 0.38f, 0.3f);
    // The trail is a band 0.003 to each side of a line that sinks to the left, from 0.797 at x =
    // 0.58 to 0.783 at x = 0.3. It is mixed with the sky rather than painted over it.
    if (p.x < 0.58f && p.x > 0.3f && std::abs(p.y - (0.797f - (0.58f - p.x) * 0.05f)) < 0.003f)
        return Mix(sky, C(1.0f, 1.0f, 1.0f), 0.7f);
    return sky;
}

Color HalloweenBackground(Vec2 p) {
    Color sky = Sky(p, C(0.1f, 0.04f, 0.2f), C(0.55f, 0.25f, 0.45f), kHorizonte);
    if (Stars(p, 5, 0.004f)) sky = C(0.95f, 0.9f, 1.0f);
    if (InDisc({0.72f, 0.8f}, 0.1f, p))
        sky = InDisc({0.75f, 0.82f}, 0.02f, p) ? C(0.9f, 0.82f, 0.55f) : C(1.0f, 0.93f, 0.65f);
    const Color shadow = C(0.08f, 0.04f, 0.1f);
    // Bats: a body and two pointed wings.
    for (int i = 0; i < 5; ++i) {
        // Bats are 0.14 apart and shift right by at most 0.04, so their centres stay at least 0.1
        // apart and wings 0.03 long cannot meet.
        const Vec2 b{0.18f + 0.14f * static_cast<float>(i) + 0.04f * Hash(i), 0.68f + 0.18f * Hash(i + 9)};
        const Vec2 d = p - b;
        if (InDisc({0.0f, 0.0f}, 0.006f, d)) return shadow;
        // Two slanted limits pinch the wing towards its tip. Beside the body it spans -0.004 to
        // 0.012; at d.x = 0.03 only 0.0055 to 0.006 is left.
        if (std::abs(d.x) < 0.03f && d.y > -0.004f && d.y < 0.012f - std::abs(d.x) * 0.2f &&
            d.y > std::abs(d.x) * 0.45f - 0.008f)
            return shadow;
    }
    const float hill = Hills(p.x, kHorizonte, 0.03f, 2.0f);
    // Must come before the house and trees, whose lower ends are set from `hill`, so that they
    // appear to stand on the ground.
    if (p.y < hill) return shadow;
    // A crooked house on the hill.
    if (InBox({0.36f, hill}, {0.46f, kHorizonte + 0.12f}, p) ||
        InPolygon({{0.34f, kHorizonte + 0.12f}, {0.48f, kHorizonte + 0.12f}, {0.42f, kHorizonte + 0.2f}},
                  p)) {
        // The lit window lies inside the house box, so it has to be tested before the wall colour
        // returns.
        if (InBox({0.39f, kHorizonte + 0.06f}, {0.41f, kHorizonte + 0.09f}, p)) return C(1.0f, 0.75f, 0.2f);
        return shadow;
    }
    // Dead trees: trunks with bare branches.
    for (float x : {0.1f, 0.62f, 0.9f}) {
        if (InBox({x - 0.007f, hill - 0.01f}, {x + 0.007f, kHorizonte + 0.15f}, p)) return shadow;
        const float y = p.y - (kHorizonte + 0.09f);
        // Two thin lines leaving the trunk as a V: the double abs mirrors one branch to the other
        // side. At 0.08 above the fork they are 0.056 out.
        if (y > 0.0f && y < 0.08f && std::abs(std::abs(p.x - x) - y * 0.7f) < 0.004f) return shadow;
    }
    return sky;
}

Color NatalBackground(Vec2 p) {
    Color sky = Sky(p, C(0.05f, 0.1f, 0.3f), C(0.35f, 0.45f, 0.7f), kHorizonte);
    if (Stars(p, 17, 0.006f)) sky = C(1.0f, 1.0f, 0.9f);
    if (InDisc({0.2f, 0.82f}, 0.06f, p)) sky = C(0.98f, 0.97f, 0.9f);
    // Snowflakes falling across the sky.
    {
        // One possible flake in each of 48 by 27 cells, present in about 35% of them. Its centre
        // stays between 0.3 and 0.7 of the cell, at least 0.011 from the top and bottom edges. The
        // radius is 0.004, so a flake never crosses into the next cell and testing the point's own
        // cell is enough.
        const int gx = static_cast<int>(p.x * 48.0f);
        const int gy = static_cast<int>(p.y * 27.0f);
        const Vec2 cell{(static_cast<float>(gx) + 0.3f + 0.4f * Hash(gx * 3 + gy * 101)) / 48.0f,
                        (static_cast<float>(gy) + 0.3f + 0.4f * Hash(gx * 17 + gy * 7)) / 27.0f};
        if (Hash(gx * 59 + gy * 13) < 0.35f && InDisc(cell, 0.004f, p))
            sky = Mix(sky, C(1.0f, 1.0f, 1.0f), 0.85f);
    }
    const float hill = Hills(p.x, kHorizonte + 0.02f, 0.025f, 0.5f);
    for (int i = 0; i < 9; ++i) {
        const float x = 0.05f + 0.11f * static_cast<float>(i) + 0.03f * Hash(i + 70);
        // The foot sits 0.02 below the snow line. Pines are tested before the ground, so they show
        // in front of it.
        if (Pine(p, {x, hill - 0.02f}, 0.12f + 0.08f * Hash(i + 90))) {
            // About 2% of a 400 by 300 grid turns into lights. That grid is finer than the 320 by
            // 180 background, so the lights come out as single specks.
            if (Hash(static_cast<int>(p.x * 400.0f) * 7 + static_cast<int>(p.y * 300.0f)) < 0.02f)
                return C(1.0f, 0.85f, 0.3f);
            return C(0.08f, 0.25f, 0.18f);
        }
    }
    if (p.y < hill)
        return Mix(C(0.8f, 0.85f, 0.95f), C(0.95f, 0.97f, 1.0f), (p.y - kHorizonte + 0.2f) * 3.0f);
    return sky;
}

// Splash pictures: the checkpoint at sunset, the city at night and the snowy road of Christmas.
bool Road(Vec2 p) {
    // The half width shrinks with height to look like distance: 0.45 at the bottom edge, 0.072 at
    // the horizon at 0.42.
    const float w = 0.45f - p.y * 0.9f;
    return p.y < 0.42f && std::abs(p.x - 0.5f) < w;
}

// Call only for points where Road is true: above 0.42 the power would take the root of a negative
// number and give NaN.
Color RoadColour(Vec2 p, const Color& asphalt, const Color& stripe) {
    // The square root makes the dashes longer towards the viewer. A new one starts at depths (k /
    // 20) squared below the horizon: 0.0025, 0.01, 0.0225 and so on.
    const float dash = std::fmod(std::pow(0.42f - p.y, 0.5f) * 20.0f, 1.0f);
    if (std::abs(p.x - 0.5f) < 0.006f + (0.42f - p.y) * 0.02f && dash < 0.5f) return stripe;
    return asphalt;
}

// The barrier across the road: a post and a red and white arm.
bool Barrier(Vec2 p, Color& colour) {
    // `colour` is written only when the answer is true; Booth and Car keep the same rule. Callers
    // rely on it, as they pass a variable that has no value yet.
    if (InBox({0.25f, 0.18f}, {0.28f, 0.34f}, p)) {
        colour = C(0.25f, 0.25f, 0.3f);
        return true;
    }
    if (InBox({0.28f, 0.3f}, {0.74f, 0.325f}, p)) {
        // Each stripe is 0.025 wide. At x = 0.31 the product is 6.2, so red; at 0.34 it is 6.8, so
        // white.
        colour = std::fmod(p.x * 20.0f, 1.0f) < 0.5f ? C(0.92f, 0.15f, 0.12f) : C(0.97f, 0.97f, 0.97f);
        return true;
    }
    return false;
}

bool Booth(Vec2 p, Color& colour, const Color& wall) {
    if (InBox({0.76f, 0.3f}, {0.9f, 0.52f}, p)) {
        colour = InBox({0.78f, 0.4f}, {0.88f, 0.49f}, p) ? C(0.6f, 0.85f, 1.0f) : wall;
        return true;
    }
    if (InBox({0.745f, 0.52f}, {0.915f, 0.55f}, p)) {
        colour = C(0.95f, 0.95f, 0.95f);
        return true;
    }
    return false;
}

// A car seen from behind, with its tail lights.
bool Car(Vec2 p, Vec2 at, float s, const Color& body, Color& colour) {
    // Brings the point into the car's own units, where the body is 1 wide and `at` is the middle
    // of its underside. `s` is thus the car's width and must not be zero: 0.14 gives a roof 0.75 *
    // 0.14 = 0.105 above `at`.
    const Vec2 q = (p - at) / s;
    if (InBox({-0.5f, 0.0f}, {0.5f, 0.45f}, q) || InBox({-0.35f, 0.45f}, {0.35f, 0.75f}, q)) {
        colour = body;
        if (InBox({-0.28f, 0.5f}, {0.28f, 0.7f}, q)) colour = C(0.25f, 0.3f, 0.4f);
        if (InBox({-0.46f, 0.25f}, {-0.3f, 0.35f}, q) || InBox({0.3f, 0.25f}, {0.46f, 0.35f}, q))
            colour = C(1.0f, 0.2f, 0.15f);
        return true;
    }
    // Tested after the body, so the body hides the top of the wheels where they overlap.
    if (InBox({-0.45f, -0.08f}, {-0.25f, 0.02f}, q) || InBox({0.25f, -0.08f}, {0.45f, 0.02f}, q)) {
        colour = C(0.08f, 0.08f, 0.08f);
        return true;
    }
    return false;
}

// Painted back to front: each later assignment covers what came before, so moving a line changes
// what stands in front.
Color SplashSunset(Vec2 p) {
    Color colour = Sky(p, C(0.35f, 0.2f, 0.5f), C(1.0f, 0.55f, 0.25f), 0.42f);
    if (InDisc({0.5f, 0.47f}, 0.12f, p) && p.y > 0.42f) colour = C(1.0f, 0.85f, 0.4f);
    float window = 0.0f;
    // With a lit chance of 0 and `window` ignored, the city is a plain silhouette against the sun.
    if (Skyline(p, 0.42f, 0.12f, 30, 21, window, 0.0f)) colour = C(0.3f, 0.18f, 0.35f);
    if (p.y < 0.42f) colour = Mix(C(0.35f, 0.5f, 0.25f), C(0.55f, 0.6f, 0.3f), p.y * 2.0f);
    if (Road(p)) colour = RoadColour(p, C(0.25f, 0.25f, 0.3f), C(0.95f, 0.9f, 0.6f));
    Color part;
    if (Booth(p, part, C(0.95f, 0.75f, 0.2f))) colour = part;
    if (Barrier(p, part)) colour = part;
    // Drawn after the barrier, so the roof, which reaches 0.305, covers the lower edge of the arm
    // at 0.3.
    if (Car(p, {0.42f, 0.2f}, 0.14f, C(0.2f, 0.45f, 0.85f), part)) colour = part;
    if (Car(p, {0.47f, 0.33f}, 0.07f, C(0.9f, 0.8f, 0.2f), part)) colour = part;
    return colour;
}

Color SplashNight(Vec2 p) {
    Color colour = Sky(p, C(0.03f, 0.05f, 0.15f), C(0.2f, 0.2f, 0.4f), 0.42f);
    if (Stars(p, 31, 0.005f)) colour = C(1.0f, 1.0f, 0.95f);
    // A crescent: the moon's disc minus a slightly smaller one shifted up and to the right.
    if (InDisc({0.86f, 0.82f}, 0.07f, p) && !InDisc({0.89f, 0.85f}, 0.065f, p)) colour = C(1.0f, 0.97f, 0.8f);
    float window = 0.0f;
    if (Skyline(p, 0.42f, 0.3f, 22, 8, window, 0.45f)) {
        // Only lit windows get their own colour; unlit ones, at 0.35, merge with the wall.
        colour = window >= 1.0f ? C(1.0f, 0.85f, 0.45f) : C(0.1f, 0.1f, 0.2f);
    }
    if (p.y < 0.42f) colour = C(0.1f, 0.12f, 0.15f);
    if (Road(p)) {
        colour = RoadColour(p, C(0.18f, 0.18f, 0.22f), C(0.9f, 0.9f, 0.8f));
        // Headlights light the road ahead.
        const Vec2 d = p - Vec2{0.5f, 0.0f};
        // The glow weighs 0.35 at the middle of the bottom edge and fades to 0 at a distance of
        // 0.35, where max stops it from going negative. It comes before the booth, barrier and
        // car, so those keep their own colours.
        colour = Mix(colour, C(0.9f, 0.85f, 0.6f), std::max(0.0f, 0.35f - std::sqrt(d.x * d.x + d.y * d.y)));
    }
    Color part;
    if (Booth(p, part, C(0.3f, 0.35f, 0.6f))) colour = part;
    if (Barrier(p, part)) colour = part;
    if (Car(p, {0.5f, 0.2f}, 0.14f, C(0.85f, 0.15f, 0.15f), part)) colour = part;
    return colour;
}

Color SplashSnow(Vec2 p) {
    Color colour = Sky(p, C(0.1f, 0.2f, 0.45f), C(0.6f, 0.7f, 0.9f), 0.42f);
    if (Stars(p, 44, 0.004f)) colour = C(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
        const float x = 0.03f + 0.13f * static_cast<float>(i);
        // Leaves the middle clear for the road: of the eight positions, those at 0.42 and 0.55 are
        // dropped.
        if (std::abs(x - 0.5f) < 0.12f) continue;
        if (Pine(p, {x, 0.38f}, 0.28f + 0.1f * Hash(i + 3))) colour = C(0.1f, 0.35f, 0.22f);
    }
    // Comes after the pines, whose feet at 0.38 are below the snow's edge, so the ground buries
    // them.
    if (p.y < 0.42f) colour = Mix(C(0.85f, 0.9f, 1.0f), C(0.97f, 0.98f, 1.0f), p.y * 2.0f);
    if (Road(p)) colour = RoadColour(p, C(0.55f, 0.58f, 0.65f), C(0.98f, 0.98f, 1.0f));
    Color part;
    if (Booth(p, part, C(0.85f, 0.2f, 0.2f))) colour = part;
    if (Barrier(p, part)) colour = part;
    // A sleigh: a red body on two runners.
    const Vec2 q = p - Vec2{0.45f, 0.2f};
    if (InBox({-0.12f, 0.03f}, {0.1f, 0.12f}, q) || InBox({-0.12f, 0.12f}, {-0.07f, 0.18f}, q))
        colour = C(0.8f, 0.1f, 0.12f);
    if (InBox({-0.14f, 0.0f}, {0.13f, 0.015f}, q)) colour = C(0.85f, 0.7f, 0.2f);
    // Snow falling in front of everything.
    const int gx = static_cast<int>(p.x * 64.0f);
    const int gy = static_cast<int>(p.y * 36.0f);
    const Vec2 flake{(static_cast<float>(gx) + 0.5f) / 64.0f, (static_cast<float>(gy) + 0.5f) / 36.0f};
    // Scaling y by 9/16 measures both axes in picture widths, so the flake is round on screen. Its
    // radius is about 0.0035, well inside the cell's half width of 0.0078, so only this cell needs
    // testing.
    const Vec2 d = (p - flake) * Vec2{1.0f, 0.5625f};
    if (Hash(gx * 7 + gy * 131) < 0.12f && d.x * d.x + d.y * d.y < 0.0025f * 0.0025f * 2.0f)
        colour = C(1.0f, 1.0f, 1.0f);
    return colour;
}

}  // namespace

std::string MenuBackground(std::string_view theme) {
    // Drawing and lookup both build the name here, so they cannot drift apart. The theme is not
    // checked: one that DrawMenuPictures does not list gives a name it draws no picture for.
    return "menu/fundo/" + std::string(theme);
}

std::vector<std::string> SplashPictures() {
    // The order matters: RegisterSplashPictures pairs these names with its painters by position.
    return {"splash/tela0", "splash/tela1", "splash/tela2"};
}

std::shared_ptr<platform::Texture> DrawAppIcon(int side) {
    // The splash is 16:9; the icon takes its middle square, smoothed as it is drawn small.
    constexpr float kSquareShare = 9.0f / 16.0f;
    return DrawColour(
        "icone", side, side,
        [](Vec2 p) {
            // x runs from 0.219 to 0.781 while y keeps its full range. The 9/16 cancels the
            // squeeze in InDisc, so the sun stays round in a square icon.
            return SplashSunset({0.5f + (p.x - 0.5f) * kSquareShare, p.y});
        },
        2);
}

void RegisterSplashPictures(platform::Engine& engine) {
    // One batch each: the first frame waits at most for the one the boot picks.
    const std::vector<std::string> splash = SplashPictures();
    // Must have at least as many entries as SplashPictures, since the loop below counts the names
    // and indexes this array with the same number.
    const Painting splashPaint[] = {SplashSunset, SplashNight, SplashSnow};
    for (std::size_t i = 0; i < splash.size(); ++i) {
        engine.GetPictures().Expect(
            StartInBackground([name = splash[i], paint = splashPaint[i]]() -> platform::PictureBatch {
                return {{name, DrawColour(name, 320, 180, paint)}};
            }));
    }
}

void StartMenuPictures(platform::Engine& engine) {
    platform::PictureTable& pictures = engine.GetPictures();
    // Already here from an earlier visit. (One still on its way from an earlier splash would only
    // cost a second drawing: the first batch's pictures win.)
    pictures.TakeReady();
    // One background stands for the whole set, as DrawMenuPictures delivers all its pictures in a
    // single batch.
    if (pictures.Holds(MenuBackground("Shopping"))) return;
    pictures.Expect(StartInBackground(DrawMenuPictures));
}

void EnsureMenuPictures(platform::Engine& engine) {
    platform::PictureTable& pictures = engine.GetPictures();
    // Kept for the run; waits for them when they are still being drawn.
    if (pictures.Contains(MenuBackground("Shopping"))) return;
    // Draws on the calling thread, so the caller waits for the full set. The batch is a temporary
    // that lives until the loop ends, so its names and textures can be moved out.
    for (auto& [name, picture] : DrawMenuPictures()) pictures.Register(std::move(name), std::move(picture));
}

// Uses nothing but its own locals, which lets StartMenuPictures hand it to the background while
// EnsureMenuPictures can also call it directly.
platform::PictureBatch DrawMenuPictures() {
    platform::PictureBatch pictures;
    // Small and smoothed when drawn: these are stretched over the screen.
    constexpr int kFundoW = 320;
    constexpr int kFundoH = 180;
    const struct {
        const char* theme;
        Painting paint;
    } backgrounds[] = {{"Shopping", ShoppingBackground},
                       {"Porto", PortoBackground},
                       {"Militar", MilitarBackground},
                       {"Halloween", HalloweenBackground},
                       {"Natal", NatalBackground}};
    for (const auto& [theme, paint] : backgrounds) {
        const std::string name = MenuBackground(theme);
        pictures.emplace_back(name, DrawColour(name, kFundoW, kFundoH, paint));
    }
    // Icons, white for images to tint.
    const std::vector<Vec2> star = Star(0.48f, 0.2f);
    const std::vector<Vec2> starInner = Star(0.36f, 0.14f);
    const std::vector<Vec2> starRim = Star(0.5f, 0.22f);
    const std::vector<Vec2> starHole = Star(0.32f, 0.12f);
    pictures.emplace_back(
        "menu/estrela_vazia",
        Draw(
            "menu/estrela_vazia", 64, [&](Vec2 p) { return InPolygon(star, p) && !InPolygon(starInner, p); },
            [&](Vec2 p) { return InPolygon(starRim, p) && !InPolygon(starHole, p); }));
    pictures.emplace_back(
        "menu/seta_esquerda", Draw("menu/seta_esquerda", 64, [](Vec2 p) {
            return InPolygon(
                {{0.72f, 0.1f}, {0.3f, 0.5f}, {0.72f, 0.9f}, {0.72f, 0.72f}, {0.5f, 0.5f}, {0.72f, 0.28f}},
                p);
        }));
    pictures.emplace_back(
        "menu/seta_direita", Draw("menu/seta_direita", 64, [](Vec2 p) {
            // The left arrow mirrored, each x replaced by 1 - x; change both together to keep them
            // a pair.
            return InPolygon(
                {{0.28f, 0.1f}, {0.7f, 0.5f}, {0.28f, 0.9f}, {0.28f, 0.72f}, {0.5f, 0.5f}, {0.28f, 0.28f}},
                p);
        }));
    pictures.emplace_back("menu/jogar", Draw("menu/jogar", 64, [](Vec2 p) {
                              return InPolygon({{0.3f, 0.15f}, {0.85f, 0.5f}, {0.3f, 0.85f}}, p);
                          }));
    pictures.emplace_back("menu/engrenagem", Draw("menu/engrenagem", 64, [](Vec2 p) {
                              const Vec2 d = p - Vec2{0.5f};
                              const float r = std::sqrt(d.x * d.x + d.y * d.y);
                              const float a = std::atan2(d.y, d.x);
                              // The cosine peaks eight times around the circle, giving eight
                              // teeth. The threshold of 0.3 makes each tooth about 18 of its 45
                              // degrees wide.
                              const float tooth = std::cos(a * 8.0f) > 0.3f ? 0.45f : 0.36f;
                              return r < tooth && r > 0.15f;
                          }));
    pictures.emplace_back(
        "menu/presente", Draw("menu/presente", 64, [](Vec2 p) {
            const bool box = InBox({0.16f, 0.1f}, {0.84f, 0.6f}, p) || InBox({0.1f, 0.6f}, {0.9f, 0.74f}, p);
            const bool gaps = InBox({0.45f, 0.1f}, {0.55f, 0.74f}, p);
            const bool bow = InCircle({0.38f, 0.82f}, 0.1f, p) || InCircle({0.62f, 0.82f}, 0.1f, p);
            // The gap cuts the ribbon out of box and lid only; the bow is added afterwards so that
            // it stays whole.
            return (box && !gaps) || bow;
        }));
    pictures.emplace_back(
        "menu/loja", Draw("menu/loja", 64, [](Vec2 p) {
            // A shopping cart: basket, handle and wheels.
            const bool basket = InPolygon({{0.22f, 0.7f}, {0.9f, 0.7f}, {0.8f, 0.35f}, {0.3f, 0.35f}}, p);
            const bool handle = InBox({0.08f, 0.72f}, {0.26f, 0.8f}, p);
            const bool base = InBox({0.3f, 0.27f}, {0.82f, 0.33f}, p);
            return basket || handle || base || InCircle({0.36f, 0.17f}, 0.08f, p) ||
                   InCircle({0.74f, 0.17f}, 0.08f, p);
        }));
    pictures.emplace_back("menu/moeda", Draw("menu/moeda", 64, [](Vec2 p) {
                              // A full disc with a groove cut between radii 0.3 and 0.36.
                              return InCircle({0.5f, 0.5f}, 0.46f, p) &&
                                     !(InCircle({0.5f, 0.5f}, 0.36f, p) && !InCircle({0.5f, 0.5f}, 0.3f, p));
                          }));
    pictures.emplace_back(
        "menu/cadeado", Draw("menu/cadeado", 64, [](Vec2 p) {
            const bool body = InBox({0.2f, 0.08f}, {0.8f, 0.55f}, p) && !InCircle({0.5f, 0.33f}, 0.07f, p);
            const Vec2 d = p - Vec2{0.5f, 0.55f};
            const float r = std::sqrt(d.x * d.x + d.y * d.y);
            // The shackle is the upper half of a ring centred on the body's top edge, so the two
            // parts join without a gap.
            return body || (d.y > 0.0f && r > 0.16f && r < 0.26f);
        }));
    pictures.emplace_back("menu/coracao", Draw("menu/coracao", 64, [](Vec2 p) {
                              return InCircle({0.33f, 0.62f}, 0.2f, p) || InCircle({0.67f, 0.62f}, 0.2f, p) ||
                                     InPolygon({{0.15f, 0.55f}, {0.85f, 0.55f}, {0.5f, 0.1f}}, p);
                          }));
    pictures.emplace_back("menu/jogador", Draw("menu/jogador", 64, [](Vec2 p) {
                              // The shoulders are a large disc clipped at 0.48, which leaves a gap
                              // below the head, whose lowest point is 0.53.
                              return InCircle({0.5f, 0.7f}, 0.17f, p) ||
                                     (InCircle({0.5f, 0.12f}, 0.38f, p) && p.y > 0.1f && p.y < 0.48f);
                          }));
    pictures.emplace_back(
        "menu/info", Draw("menu/info", 64, [](Vec2 p) {
            const bool ring = InCircle({0.5f, 0.5f}, 0.46f, p) && !InCircle({0.5f, 0.5f}, 0.38f, p);
            return ring || InCircle({0.5f, 0.7f}, 0.06f, p) || InBox({0.45f, 0.22f}, {0.55f, 0.56f}, p);
        }));
    pictures.emplace_back(
        "menu/visto", Draw("menu/visto", 64, [](Vec2 p) {
            return InPolygon(
                {{0.1f, 0.5f}, {0.22f, 0.62f}, {0.4f, 0.42f}, {0.82f, 0.88f}, {0.94f, 0.76f}, {0.4f, 0.16f}},
                p);
        }));
    pictures.emplace_back("menu/fechar", Draw("menu/fechar", 64, [](Vec2 p) {
                              const Vec2 d = p - Vec2{0.5f};
                              // Times 0.7071, one over the root of two, this is the distance to a
                              // diagonal, so both strokes are 0.16 thick. The square limit of 0.38
                              // trims their ends.
                              const float a = std::abs(d.x - d.y) * 0.7071f;
                              const float b = std::abs(d.x + d.y) * 0.7071f;
                              return std::max(std::abs(d.x), std::abs(d.y)) < 0.38f &&
                                     (a < 0.08f || b < 0.08f);
                          }));
    pictures.emplace_back("menu/sinal", Draw("menu/sinal", 64, [](Vec2 p) {
                              // A wireless sign for the game services: a dot and two arcs.
                              const Vec2 d = p - Vec2{0.5f, 0.2f};
                              const float r = std::sqrt(d.x * d.x + d.y * d.y);
                              // Keeps the arcs within about 51 degrees of straight up; the dot is
                              // exempt and stays a full circle.
                              const bool cone = d.y > std::abs(d.x) * 0.8f;
                              return r < 0.09f ||
                                     (cone && ((r > 0.22f && r < 0.32f) || (r > 0.45f && r < 0.55f)));
                          }));
    return pictures;
}

}  // namespace content
