#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/texture.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

struct Change {
    const char* name;
    std::function<void(Texture&)> apply;
};

TEST(Texture, EveryKindOfChangeRaisesTheVersion) {
    const std::vector<Change> changes{
        {"SetPixel", [](Texture& t) { t.SetPixel(1, 2, kRed); }},
        {"SetPixel with a colour",
         [](Texture& t) {
             t.SetPixel(0, 0, Color{0.0f, 1.0f, 0.0f, 1.0f});
         }},
        {"Fill", [](Texture& t) { t.Fill(kBlue); }},
        {"SetPixels", [](Texture& t) { t.SetPixels(std::vector<std::uint8_t>(4 * 3 * 4, 7)); }},
        {"SetFilter", [](Texture& t) { t.SetFilter(FilterMode::Point); }},
        {"SetWrap", [](Texture& t) { t.SetWrap(TextureWrapMode::Clamp); }},
    };
    Texture texture(4, 3);
    for (const Change& change : changes) {
        const std::uint64_t before = texture.Version();
        change.apply(texture);
        EXPECT_GT(texture.Version(), before) << change.name;
    }
}

TEST(Texture, PixelsAreStoredRowByRowFromTheBottom) {
    Texture texture(3, 2);
    EXPECT_EQ(texture.GetPixel(2, 1), (Color32{255, 255, 255, 255})) << "starts opaque white";
    texture.SetPixel(2, 1, kRed);
    texture.SetPixel(0, 0, Color{0.0f, 0.5f, 1.0f, 0.25f});
    EXPECT_EQ(texture.GetPixel(2, 1), kRed);
    EXPECT_EQ(texture.GetPixel(0, 0), (Color32{0, 128, 255, 64}));
    const auto& bytes = texture.Pixels();
    ASSERT_EQ(bytes.size(), 3u * 2u * 4u);
    EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 0], 255);
    EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 1], 0);
    EXPECT_EQ(bytes[1], 128);
}

TEST(Texture, WritesOutsideThePictureAreRefusedAndLogged) {
    test_support::LogCapture log;
    Texture texture(2, 2, "sign");
    const std::uint64_t version = texture.Version();
    const auto pixels = texture.Pixels();
    texture.SetPixel(2, 0, kRed);
    texture.SetPixel(0, -1, kRed);
    EXPECT_FALSE(texture.SetPixels(std::vector<std::uint8_t>(15, 0)));
    const auto lines = log.Lines();

    EXPECT_EQ(texture.Pixels(), pixels);
    EXPECT_EQ(texture.Version(), version);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(texture.GetPixel(5, 5), (Color32{0, 0, 0, 0}));
}

TEST(Texture, UnusableSizesAreClampedSoThePixelBufferMatches) {
    test_support::LogCapture log;
    Texture empty(0, -3);
    Texture huge(Texture::kMaxSide + 1, 1);
    EXPECT_EQ(empty.Width(), 1);
    EXPECT_EQ(empty.Height(), 1);
    EXPECT_EQ(empty.Pixels().size(), 4u);
    EXPECT_EQ(huge.Width(), Texture::kMaxSide);
}

TEST(Texture, CheckerAlternatesCellsStartingWithTheFirstColour) {
    const auto checker = Texture::Checker(8, 4, 2, kRed, kBlue);
    EXPECT_EQ(checker->GetPixel(0, 0), kRed);
    EXPECT_EQ(checker->GetPixel(1, 1), kRed);
    EXPECT_EQ(checker->GetPixel(2, 0), kBlue);
    EXPECT_EQ(checker->GetPixel(0, 2), kBlue);
    EXPECT_EQ(checker->GetPixel(3, 3), kRed);
    EXPECT_EQ(checker->GetPixel(7, 3), kRed);
}

TEST(Texture, GradientRunsFromBottomToTop) {
    const auto gradient = Texture::VerticalGradient(2, 3, kRed, kBlue);
    EXPECT_EQ(gradient->GetPixel(1, 0), kRed);
    EXPECT_EQ(gradient->GetPixel(0, 1), (Color32{128, 0, 128, 255}));
    EXPECT_EQ(gradient->GetPixel(1, 2), kBlue);
}

}  // namespace
}  // namespace platform
