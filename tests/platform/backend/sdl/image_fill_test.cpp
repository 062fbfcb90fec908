#ifdef TOLVANE_HAS_WINDOW

#include "platform/backend/gl/image_fill.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace platform {
namespace {

// Fills are worked out on a 200 x 100 rectangle at (100, 50), so the unit square's angles (not the
// pixels') decide where a radial fill ends.
constexpr Rect kPixels{Vec2{100.0f, 50.0f}, Vec2{300.0f, 150.0f}};

struct Triangles {
    std::vector<UiVertex> vertices;

    float Area() const {
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
            const Vec2 a = vertices[i].position;
            const Vec2 b = vertices[i + 1].position;
            const Vec2 c = vertices[i + 2].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
    // `unit` is a point of the rectangle's unit square.
    bool Covers(Vec2 unit) const {
        const Vec2 p = kPixels.min + unit * kPixels.Size();
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
            const Vec2 a = vertices[i].position;
            const Vec2 b = vertices[i + 1].position;
            const Vec2 c = vertices[i + 2].position;
            const auto side = [](Vec2 p0, Vec2 p1, Vec2 q) {
                return (p1.x - p0.x) * (q.y - p0.y) - (q.x - p0.x) * (p1.y - p0.y);
            };
            const float s1 = side(a, b, p);
            const float s2 = side(b, c, p);
            const float s3 = side(c, a, p);
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
        }
        return false;
    }
};

Triangles Fill(FillMethod method, int origin, float amount, bool clockwise = true) {
    FillShape shape;
    shape.pixels = kPixels;
    shape.type = ImageType::Filled;
    shape.method = method;
    shape.origin = origin;
    shape.clockwise = clockwise;
    shape.amount = amount;
    Triangles out;
    AppendFill(shape, out.vertices);
    return out;
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float areaShare;  // of the whole rectangle
    Vec2 inside;      // unit-square points
    Vec2 outside;
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillTest, CoversTheFilledPartOnly) {
    const FillCase& c = GetParam();
    const Triangles fill = Fill(c.method, c.origin, c.amount, c.clockwise);
    EXPECT_NEAR(fill.Area(), c.areaShare * 200.0f * 100.0f, 1.0f);
    EXPECT_TRUE(fill.Covers(c.inside));
    EXPECT_FALSE(fill.Covers(c.outside));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFillTest,
    ::testing::Values(
        FillCase{
            "HorizontalFromTheLeft", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        FillCase{"HorizontalFromTheRight",
                 FillMethod::Horizontal,
                 1,
                 true,
                 0.3f,
                 0.3f,
                 {0.8f, 0.5f},
                 {0.6f, 0.5f}},
        FillCase{
            "VerticalFromTheBottom", FillMethod::Vertical, 0, true, 0.25f, 0.25f, {0.5f, 0.2f}, {0.5f, 0.3f}},
        FillCase{
            "VerticalFromTheTop", FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.8f}, {0.5f, 0.7f}},
        // Clockwise from the bottom, a quarter turn sweeps to the left: the lower left quarter.
        FillCase{
            "DialQuarterClockwise", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.3f, 0.2f}, {0.7f, 0.2f}},
        FillCase{"DialQuarterAnticlockwise",
                 FillMethod::Radial360,
                 0,
                 false,
                 0.25f,
                 0.25f,
                 {0.7f, 0.2f},
                 {0.3f, 0.2f}},
        FillCase{"DialFromTheTop", FillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        FillCase{
            "DialAlmostFull", FillMethod::Radial360, 0, true, 0.875f, 0.875f, {0.9f, 0.9f}, {0.6f, 0.05f}},
        // Half a quarter from the bottom left corner, clockwise from its left edge: the upper left half.
        FillCase{"CornerHalf", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        FillCase{"CornerHalfAnticlockwise",
                 FillMethod::Radial90,
                 0,
                 false,
                 0.5f,
                 0.5f,
                 {0.8f, 0.2f},
                 {0.2f, 0.8f}},
        FillCase{"EdgeHalf", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFillEdgesTest, NothingAtZeroTheWholeRectangleAtOneOrForASimpleImage) {
    EXPECT_TRUE(Fill(FillMethod::Radial360, 0, 0.0f).vertices.empty());
    EXPECT_TRUE(Fill(FillMethod::Horizontal, 0, -1.0f).vertices.empty());
    EXPECT_NEAR(Fill(FillMethod::Radial90, 3, 1.0f).Area(), 20000.0f, 0.5f);
    EXPECT_NEAR(Fill(FillMethod::Radial360, 1, 2.0f).Area(), 20000.0f, 0.5f);
    FillShape simple;
    simple.pixels = kPixels;
    simple.amount = 0.1f;  // ignored: only filled images are cut
    std::vector<UiVertex> out;
    AppendFill(simple, out);
    EXPECT_EQ(out.size(), 6u);
}

TEST(ImageFillEdgesTest, TheFillGrowsSteadilyWithTheAmount) {
    for (const FillMethod method : {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360}) {
        for (int origin = 0; origin < 4; ++origin) {
            float previous = 0.0f;
            for (int step = 1; step <= 20; ++step) {
                const float area = Fill(method, origin, static_cast<float>(step) / 20.0f).Area();
                EXPECT_GT(area, previous) << "method " << static_cast<int>(method) << " origin " << origin;
                EXPECT_LE(area, 20000.5f);
                previous = area;
            }
        }
    }
}

TEST(ImageFillEdgesTest, TextureCoordinatesFollowThePositions) {
    FillShape shape;
    shape.pixels = kPixels;
    shape.uvs = Rect{Vec2{0.5f, 0.0f}, Vec2{1.0f, 0.5f}};
    shape.type = ImageType::Filled;
    shape.method = FillMethod::Radial360;
    shape.amount = 0.6f;
    std::vector<UiVertex> out;
    AppendFill(shape, out);
    ASSERT_FALSE(out.empty());
    for (const UiVertex& v : out) {
        const Vec2 unit = (v.position - kPixels.min) / kPixels.Size();
        EXPECT_NEAR(v.uv.x, 0.5f + unit.x * 0.5f, 1e-4f);
        EXPECT_NEAR(v.uv.y, unit.y * 0.5f, 1e-4f);
    }
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
