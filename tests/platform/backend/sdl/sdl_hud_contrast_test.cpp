#ifdef TOLVANE_HAS_WINDOW

// The match HUD's score and best line against the level behind them, on the levels the game
// builds, drawn by the window backend: light scenery (the snow of Natal) must not swallow them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/content.hpp"
#include "match/level_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "sdl_test_support.hpp"

namespace platform {
namespace {

using sdl_test::At;
using sdl_test::Rgb;

// Relative luminance of an sRGB colour, as the web's contrast guidelines define it.
double Luminance(Rgb c) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

struct Contrast {
    int corePixels = 0;
    int ringPixels = 0;
    double ratio = 0.0;  // lighter over darker, 1 to 21
};

// The glyphs' core is where the label's pixels turn from white to red when only its colour changes;
// the ring is every other pixel within kRing pixels of the core: the rim, or else the scenery.
Contrast Measure(const FramePixels& white, const FramePixels& red, const Rect& window) {
    constexpr int kRing = 3;
    const int x0 = std::max(0, static_cast<int>(window.min.x) - kRing);
    const int y0 = std::max(0, static_cast<int>(window.min.y) - kRing);
    const int x1 = std::min(white.width, static_cast<int>(window.max.x) + kRing);
    const int y1 = std::min(white.height, static_cast<int>(window.max.y) + kRing);
    const int w = x1 - x0;
    const int h = y1 - y0;
    if (w <= 0 || h <= 0) return {};
    std::vector<char> core(static_cast<std::size_t>(w * h), 0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb a = At(white, x, y);
            const Rgb b = At(red, x, y);
            core[static_cast<std::size_t>((y - y0) * w + (x - x0))] = a.g - b.g > 128 && a.r > 200 ? 1 : 0;
        }
    }
    Contrast result;
    double coreSum = 0.0;
    double ringSum = 0.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb pixel = At(white, x + x0, y + y0);
            if (core[static_cast<std::size_t>(y * w + x)] != 0) {
                coreSum += Luminance(pixel);
                ++result.corePixels;
                continue;
            }
            bool nearCore = false;
            for (int dy = -kRing; dy <= kRing && !nearCore; ++dy) {
                for (int dx = -kRing; dx <= kRing && !nearCore; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    nearCore = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                               core[static_cast<std::size_t>(ny * w + nx)] != 0;
                }
            }
            if (!nearCore) continue;
            ringSum += Luminance(pixel);
            ++result.ringPixels;
        }
    }
    if (result.corePixels == 0 || result.ringPixels == 0) return result;
    const double coreL = coreSum / result.corePixels;
    const double ringL = ringSum / result.ringPixels;
    result.ratio = (std::max(coreL, ringL) + 0.05) / (std::min(coreL, ringL) + 0.05);
    return result;
}

class SdlHudContrastTest : public sdl_test::SdlFixture {
  protected:
    void SetUp() override { Open(sdl_test::SmallWindow(1280, 720)); }
};

// Large text needs 3:1 by the web's guidelines; white on snow is about 1.1:1.
constexpr double kMinimumContrast = 3.0;

TEST_F(SdlHudContrastTest, TheScoreAndBestLineStandOutFromEveryLevelByDay) {
    if (!backend) return;  // skipped: no GL here
    content::RegisterContent(*engine);
    backend->SetPictureSource([this](std::string_view name) { return engine->GetPictures().Find(name); });
    for (const char* level : {"Natal", "Shopping", "Porto", "Militar", "Halloween"}) {
        SCOPED_TRACE(level);
        // The level comes out at night one time in five: the first seed that gives day.
        for (std::uint64_t seed = 1; seed < 20; ++seed) {
            engine->GetTime().SetTimeScale(1.0f);
            engine->GetRandom().Seed(seed);
            engine->LoadSceneImmediately(level);
            if (!tolvane::LevelManager::EstaNoite()) break;
        }
        ASSERT_FALSE(tolvane::LevelManager::EstaNoite());
        Step(60);  // past the opening wipe
        // Still, so two frames differ only in what the test changes.
        engine->GetTime().SetTimeScale(0.0f);
        Step(2);
        for (const char* name : {"acertos", "recorde"}) {
            SCOPED_TRACE(name);
            GameObject* object = engine->FindObject(name);
            ASSERT_NE(object, nullptr);
            Text* label = object->GetComponent<Text>();
            ASSERT_NE(label, nullptr);
            ASSERT_FALSE(label->text.empty());
            const std::optional<ScreenRect> rect = ComputeScreenRect(*object, engine->GetScreen());
            ASSERT_TRUE(rect);
            const Color shown = label->color;
            const FramePixels white = Capture();
            label->color = Color{1.0f, 0.0f, 0.0f, shown.a};
            const FramePixels red = Capture();
            label->color = shown;
            const Contrast contrast = Measure(white, red, rect->windowPixels);
            ASSERT_GT(contrast.corePixels, 30) << "the label's glyphs are drawn";
            EXPECT_GE(contrast.ratio, kMinimumContrast)
                << "text \"" << label->text << "\": " << contrast.corePixels << " glyph pixels, "
                << contrast.ringPixels << " around them";
        }
    }
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
