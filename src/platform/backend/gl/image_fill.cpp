/*
 * Builds the triangle list for an image that may be only partly filled. AppendFill works in a unit
 * square with (0, 0) at the bottom left: straight fills become one clipped quad, radial fills a
 * fan made by AppendSector, whose end points come from Exit. Mapper turns each unit point into a
 * screen position and a uv together, so the picture is cut by a fill and not squeezed. Vertices
 * are added after those already in `out`.
 */
#include "platform/backend/gl/image_fill.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kEpsilon = 1e-5f;

struct Mapper {
    const FillShape& shape;
    UiVertex operator()(Vec2 unit) const {
        return UiVertex{shape.pixels.min + unit * shape.pixels.Size(),
                        shape.uvs.min + unit * shape.uvs.Size()};
    }
};

// Two triangles, counter-clockwise with y up, that share the diagonal from `low` to `high`.
void AppendQuad(const Mapper& map, Vec2 low, Vec2 high, std::vector<UiVertex>& out) {
    const UiVertex a = map(low);
    const UiVertex b = map(Vec2{high.x, low.y});
    const UiVertex c = map(high);
    const UiVertex d = map(Vec2{low.x, high.y});
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from `from` (inside the unit square or on its edge) leaves the square.
Vec2 Exit(Vec2 from, float angle) {
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    float reach = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        // Skips an axis the ray barely moves along. From (0, 0) straight up, the cosine of a float
        // pi/2 is about -4e-8, not 0; without this test the left wall would be met at distance 0
        // and the sector would collapse.
        if (std::abs(dir[axis]) < 1e-6f) continue;
        const float wall = dir[axis] > 0.0f ? 1.0f : 0.0f;
        // The nearest wall wins. From the centre at pi/4 both walls are about 0.707 away and the
        // ray leaves at (1, 1).
        reach = std::min(reach, std::max((wall - from[axis]) / dir[axis], 0.0f));
    }
    if (!std::isfinite(reach)) reach = 0.0f;
    return from + dir * reach;
}

// A fan from `center` over the part of the square swept from `start` through `sweep` radians
// (positive: counter-clockwise).
void AppendSector(const Mapper& map, Vec2 center, float start, float sweep, std::vector<UiVertex>& out) {
    const float direction = sweep >= 0.0f ? 1.0f : -1.0f;
    const float extent = std::abs(sweep);
    // Room for the two end points and the four corners.
    std::array<Vec2, 6> boundary{};
    std::size_t count = 0;
    boundary[count++] = Exit(center, start);

    struct Corner {
        float along;
        Vec2 point;
    };
    std::array<Corner, 4> corners{};
    std::size_t cornerCount = 0;
    for (const Vec2 corner : {Vec2{0.0f, 0.0f}, Vec2{1.0f, 0.0f}, Vec2{1.0f, 1.0f}, Vec2{0.0f, 1.0f}}) {
        const Vec2 toward = corner - center;
        // A corner that is the centre itself has no direction to measure.
        if (glm::dot(toward, toward) < kEpsilon) continue;
        // How far along the sweep the corner lies, wrapped to 0..2 pi. From the centre, starting
        // up and turning clockwise by pi, (1, 1) lies at pi/4 and (1, 0) at 3 pi/4, both inside;
        // (0, 0) at 5 pi/4 and (0, 1) at 7 pi/4 are outside.
        float along = (std::atan2(toward.y, toward.x) - start) * direction;
        along = std::fmod(along, kTwoPi);
        if (along < 0.0f) along += kTwoPi;
        // Corners at either end are dropped because Exit already yields those points; keeping them
        // would add triangles without area.
        if (along > kEpsilon && along < extent - kEpsilon) corners[cornerCount++] = Corner{along, corner};
    }
    // At most four: an insertion sort (std::sort over part of the array trips g++ 12's bounds check).
    for (std::size_t i = 1; i < cornerCount; ++i) {
        for (std::size_t j = i; j > 0 && corners[j].along < corners[j - 1].along; --j)
            std::swap(corners[j], corners[j - 1]);
    }
    for (std::size_t i = 0; i < cornerCount; ++i) boundary[count++] = corners[i].point;
    boundary[count++] = Exit(center, start + sweep);

    // `count` boundary points give count - 1 triangles: the half turn above has four points and
    // adds nine vertices. The triangles wind with the sweep, so clockwise fills face the other way
    // from AppendQuad's, which matters if faces are culled.
    const UiVertex hub = map(center);
    for (std::size_t i = 0; i + 1 < count; ++i)
        out.insert(out.end(), {hub, map(boundary[i]), map(boundary[i + 1])});
}

// Directions in radians: right 0, up pi/2, left pi, down -pi/2.
constexpr float kAngleRight = 0.0f;
constexpr float kAngleUp = kPi / 2.0f;
constexpr float kAngleLeft = kPi;
constexpr float kAngleDown = -kPi / 2.0f;

}  // namespace

void AppendFill(const FillShape& shape, std::vector<UiVertex>& out) {
    const Mapper map{shape};
    // NaN counts as full. It would pass through clamp and then fail both comparisons on `amount`
    // below.
    const float amount = std::isnan(shape.amount) ? 1.0f : std::clamp(shape.amount, 0.0f, 1.0f);
    if (shape.type != ImageType::Filled || amount >= 1.0f) {
        AppendQuad(map, Vec2{0.0f}, Vec2{1.0f}, out);
        return;
    }
    if (amount <= 0.0f) return;
    const int origin = shape.origin;
    // Clockwise on screen (y up) is a negative angle.
    const float turn = shape.clockwise ? -1.0f : 1.0f;
    switch (shape.method) {
        case FillMethod::Horizontal:
            // Any origin other than 1 acts as 0 here, while the radial methods clamp to 0..3. With
            // amount 0.25 and origin 1 the quad runs from x = 0.75 to 1.
            if (origin == 1) {
                AppendQuad(map, Vec2{1.0f - amount, 0.0f}, Vec2{1.0f}, out);
            } else {
                AppendQuad(map, Vec2{0.0f}, Vec2{amount, 1.0f}, out);
            }
            return;
        case FillMethod::Vertical:
            if (origin == 1) {
                AppendQuad(map, Vec2{0.0f, 1.0f - amount}, Vec2{1.0f}, out);
            } else {
                AppendQuad(map, Vec2{0.0f}, Vec2{1.0f, amount}, out);
            }
            return;
        case FillMethod::Radial90: {
            // Each corner's quarter, from its first edge to its second going clockwise.
            static constexpr std::array<Vec2, 4> kCorners{Vec2{0.0f, 0.0f}, Vec2{0.0f, 1.0f},
                                                          Vec2{1.0f, 1.0f}, Vec2{1.0f, 0.0f}};
            static constexpr std::array<float, 4> kFirst{kAngleUp, kAngleRight, kAngleDown, kAngleLeft};
            const auto i = static_cast<std::size_t>(std::clamp(origin, 0, 3));
            // kFirst holds the clockwise start; counter-clockwise starts from the quarter's other
            // edge, pi/2 lower. For origin 0, clockwise at amount 0.5 runs from up to the diagonal
            // and gives one triangle: (0, 0), (0, 1), (1, 1).
            const float start = shape.clockwise ? kFirst[i] : kFirst[i] - kPi / 2.0f;
            AppendSector(map, kCorners[i], start, turn * amount * kPi / 2.0f, out);
            return;
        }
        case FillMethod::Radial180: {
            static constexpr std::array<Vec2, 4> kCenters{Vec2{0.5f, 0.0f}, Vec2{0.0f, 0.5f},
                                                          Vec2{0.5f, 1.0f}, Vec2{1.0f, 0.5f}};
            static constexpr std::array<float, 4> kFirst{kAngleLeft, kAngleUp, kAngleRight, kAngleDown};
            const auto i = static_cast<std::size_t>(std::clamp(origin, 0, 3));
            // As for the quarter, but the other end of the half turn is pi away: origin 0 starts
            // at the left when clockwise and at the right otherwise.
            const float start = shape.clockwise ? kFirst[i] : kFirst[i] - kPi;
            AppendSector(map, kCenters[i], start, turn * amount * kPi, out);
            return;
        }
        case FillMethod::Radial360: {
            // A full turn starts and ends at the same angle, so both directions share one start.
            static constexpr std::array<float, 4> kStart{kAngleDown, kAngleRight, kAngleUp, kAngleLeft};
            const auto i = static_cast<std::size_t>(std::clamp(origin, 0, 3));
            AppendSector(map, Vec2{0.5f}, kStart[i], turn * amount * kTwoPi, out);
            return;
        }
    }
}

}  // namespace platform
