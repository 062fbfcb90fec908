#ifdef TOLVANE_HAS_WINDOW

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/sdl/font_locator.hpp"
#include "platform/render/texture.hpp"
#include "platform/services/resources.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_factory.hpp"
#include "sdl_test_support.hpp"

namespace platform {
namespace {

using sdl_test::At;
using sdl_test::PixelIs;
using sdl_test::Rgb;

// A 320 x 180 window with a canvas of the same size: one canvas unit is one pixel.
class SdlUiRenderTest : public sdl_test::SdlFixture {
  protected:
    GameObject& Canvas() {
        if (canvas_ == nullptr) canvas_ = &UiFactory::CreateCanvas(*engine, "Canvas", Vec2{320.0f, 180.0f});
        return *canvas_;
    }
    Image& Bar(Vec2 size, Vec2 at, Color color) {
        Image& image = UiFactory::CreateImage(Canvas(), "Bar", {}, color);
        image.GetComponent<RectTransform>()->sizeDelta = size;
        image.GetComponent<RectTransform>()->anchoredPosition = at;
        return image;
    }
    // Pixels of a colour in the frame's column range [x0, x1).
    static int CountWhere(const FramePixels& frame, int x0, int x1, bool (*match)(Rgb)) {
        int count = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = x0; x < x1; ++x) count += match(At(frame, x, y)) ? 1 : 0;
        }
        return count;
    }

  private:
    GameObject* canvas_ = nullptr;
};

TEST_F(SdlUiRenderTest, AnImagesFillAmountDecidesHowMuchOfItIsDrawn) {
    Image* bar = nullptr;
    engine->Build([&] {
        bar = &Bar(Vec2{200.0f, 20.0f}, Vec2{0.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f});
        bar->type = ImageType::Filled;
        bar->fillMethod = FillMethod::Horizontal;
        bar->SetFillAmount(0.25f);
    });
    // The bar spans x 60..260 and rows 80..100 from the top.
    FramePixels frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 70, 90, Rgb{255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 160, 90, Rgb{0, 0, 0}));
    bar->SetFillAmount(0.75f);
    frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 160, 90, Rgb{255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 250, 90, Rgb{0, 0, 0}));
    bar->fillMethod = FillMethod::Radial360;
    bar->SetFillAmount(0.0f);
    EXPECT_TRUE(PixelIs(Capture(), 70, 90, Rgb{0, 0, 0}));
}

TEST_F(SdlUiRenderTest, ImagesDrawTheirPictureTintedAndUnknownPicturesAsPlainRectangles) {
    auto picture = std::make_shared<Texture>(1, 1, "Blue");
    picture->Fill(Color32{0, 0, 255, 255});
    backend->RegisterPicture("Blue", picture);
    int sourced = 0;
    backend->SetPictureSource([&sourced](std::string_view name) -> std::shared_ptr<Texture> {
        ++sourced;
        if (name != "FromSource") return nullptr;
        auto green = std::make_shared<Texture>(1, 1, "Green");
        green->Fill(Color32{0, 255, 0, 255});
        return green;
    });
    engine->Build([&] {
        Bar(Vec2{40.0f}, Vec2{-100.0f, 0.0f}, colors::kWhite).picture = "Blue";
        Bar(Vec2{40.0f}, Vec2{-50.0f, 0.0f}, Color{1.0f, 1.0f, 1.0f, 0.5f}).picture = "Blue";
        Bar(Vec2{40.0f}, Vec2{0.0f}, colors::kWhite).picture = "FromSource";
        Bar(Vec2{40.0f}, Vec2{50.0f, 0.0f}, Color{1.0f, 0.5f, 0.0f, 1.0f}).picture = "Missing";
    });
    Capture();
    const FramePixels frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 60, 90, Rgb{0, 0, 255}));
    EXPECT_TRUE(PixelIs(frame, 110, 90, Rgb{0, 0, 128}));  // half transparent over black
    EXPECT_TRUE(PixelIs(frame, 160, 90, Rgb{0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, 210, 90, Rgb{255, 128, 0}));
    EXPECT_EQ(sourced, 2) << "each name is asked for once, not every frame";
    int missingLines = 0;
    for (const std::string& line : log.Lines())
        missingLines += line.find("Missing") != std::string::npos ? 1 : 0;
    EXPECT_EQ(missingLines, 1);
}

TEST_F(SdlUiRenderTest, NegativeScalesMirrorPicturesAndRotationsTurnThem) {
    // Red on the left half, blue on the right: which way it faces shows.
    auto picture = std::make_shared<Texture>(2, 1, "Halves");
    picture->SetFilter(FilterMode::Point);
    picture->SetPixel(0, 0, Color32{255, 0, 0, 255});
    picture->SetPixel(1, 0, Color32{0, 0, 255, 255});
    backend->RegisterPicture("Halves", picture);
    Image* left = nullptr;
    Image* right = nullptr;
    Image* turned = nullptr;
    engine->Build([&] {
        left = &Bar(Vec2{40.0f, 20.0f}, Vec2{-100.0f, 0.0f}, colors::kWhite);
        right = &Bar(Vec2{40.0f, 20.0f}, Vec2{-40.0f, 0.0f}, colors::kWhite);
        turned = &Bar(Vec2{60.0f, 10.0f}, Vec2{60.0f, 0.0f}, colors::kWhite);
        left->picture = right->picture = turned->picture = "Halves";
    });
    left->transform().SetLocalScale(Vec3{-1.0f, 1.0f, 1.0f});
    turned->transform().SetLocalEulerAngles(Vec3{0.0f, 0.0f, 90.0f});
    const FramePixels frame = Capture();
    // The left one (x 40..80) is the right one (x 100..140) turned round.
    EXPECT_TRUE(PixelIs(frame, 50, 90, Rgb{0, 0, 255}));
    EXPECT_TRUE(PixelIs(frame, 70, 90, Rgb{255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 110, 90, Rgb{255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 130, 90, Rgb{0, 0, 255}));
    // Turned a quarter anticlockwise about its centre (220, 90): it stands 60 high and 10 wide,
    // its left half now at the bottom.
    EXPECT_TRUE(PixelIs(frame, 220, 110, Rgb{255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 220, 70, Rgb{0, 0, 255}));
    EXPECT_TRUE(PixelIs(frame, 240, 90, Rgb{0, 0, 0})) << "nothing where it lay before it turned";
}

TEST_F(SdlUiRenderTest, ButtonsTintTheirBackgroundForTheirState) {
    Button* normal = nullptr;
    Button* disabled = nullptr;
    engine->Build([&] {
        UiFactory::CreateEventSystem(*engine);
        normal = &UiFactory::CreateButton(Canvas(), "Normal", "");
        normal->GetComponent<RectTransform>()->anchoredPosition = Vec2{-80.0f, 0.0f};
        disabled = &UiFactory::CreateButton(Canvas(), "Disabled", "");
        disabled->GetComponent<RectTransform>()->anchoredPosition = Vec2{80.0f, 0.0f};
        disabled->interactable = false;
    });
    const FramePixels frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 80, 90, Rgb{255, 255, 255}));
    // Grey at half strength over black.
    EXPECT_TRUE(PixelIs(frame, 240, 90, Rgb{99, 99, 99}));

    // Held down by the mouse: the pressed tint.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = 80;
    down.button.y = 90;
    SDL_PushEvent(&down);
    EXPECT_TRUE(PixelIs(Capture(), 80, 90, Rgb{199, 199, 199}));
}

TEST_F(SdlUiRenderTest, TextSitsWhereItsAlignmentPutsIt) {
    Text* text = nullptr;
    engine->Build([&] {
        text = &UiFactory::CreateText(Canvas(), "Label", "Tolvane", 24.0f, TextAlignment::MiddleLeft);
        text->GetComponent<RectTransform>()->FillParent();
    });
    const auto white = [](Rgb p) { return p.r > 128 && p.g > 128 && p.b > 128; };
    FramePixels frame = Capture();
    EXPECT_GT(CountWhere(frame, 0, 160, white), 50);
    EXPECT_EQ(CountWhere(frame, 160, 320, white), 0);
    text->alignment = TextAlignment::MiddleRight;
    frame = Capture();
    EXPECT_EQ(CountWhere(frame, 0, 160, white), 0);
    EXPECT_GT(CountWhere(frame, 160, 320, white), 50);
    text->color = Color{1.0f, 0.0f, 0.0f, 1.0f};  // a tint, not a new string
    const std::size_t strings = backend->LastFrameStats().cachedTexts;
    frame = Capture();
    EXPECT_EQ(CountWhere(frame, 160, 320, white), 0);
    EXPECT_GT(CountWhere(frame, 160, 320, [](Rgb p) { return p.r > 128 && p.g < 40; }), 50);
    EXPECT_EQ(backend->LastFrameStats().cachedTexts, strings);
}

TEST_F(SdlUiRenderTest, AnOutlineRimsWhiteTextOnWhiteInItsColourAndFadesWithTheText) {
    Text* text = nullptr;
    engine->Build([&] {
        Bar(Vec2{320.0f, 180.0f}, Vec2{0.0f}, colors::kWhite);
        text = &UiFactory::CreateText(Canvas(), "Label", "Tolvane", 40.0f, TextAlignment::MiddleCenter);
        text->GetComponent<RectTransform>()->FillParent();
    });
    const auto dark = [](Rgb p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    const auto red = [](Rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    EXPECT_EQ(CountWhere(Capture(), 0, 320, dark), 0) << "white on white, without a rim";

    text->outlineWidth = 3.0f;
    FramePixels frame = Capture();
    const int rim = CountWhere(frame, 0, 320, dark);
    EXPECT_GT(rim, 300);
    // The rim goes round the glyphs: white glyph cores are left inside it.
    int coresInsideRim = 0;
    for (int y = 1; y < frame.height - 1; ++y) {
        for (int x = 1; x < frame.width - 1; ++x) {
            const Rgb p = At(frame, x, y);
            if (p.r < 250 || p.g < 250) continue;
            coresInsideRim += dark(At(frame, x - 3, y)) || dark(At(frame, x + 3, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(coresInsideRim, 50);

    text->outlineColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_GT(CountWhere(Capture(), 0, 320, red), rim / 2) << "drawn in its own colour";
    text->color.a = 0.0f;
    EXPECT_EQ(CountWhere(Capture(), 0, 320, red), 0) << "a text faded out takes its rim with it";
}

TEST_F(SdlUiRenderTest, TextFontsComeFromInsideTheAssetsOnly) {
    // A copy of the default font inside the game's assets, and one beside them.
    test_support::TempFolder folder;
    const auto font = FontLocator::FindDefault();
    ASSERT_TRUE(font);
    std::filesystem::create_directories(folder / "assets" / "Fonts");
    std::filesystem::copy_file(font->path, folder / "assets" / "Fonts" / "inside.ttc");
    std::filesystem::copy_file(font->path, folder / "outside.ttc");
    engine->GetServices().resources = std::make_shared<Resources>(folder / "assets");

    Text* text = nullptr;
    engine->Build([&] {
        text = &UiFactory::CreateText(Canvas(), "Label", "Tolvane", 24.0f);
        text->GetComponent<RectTransform>()->FillParent();
    });
    const auto white = [](Rgb p) { return p.r > 128 && p.g > 128 && p.b > 128; };
    const auto refused = [this](const std::string& name) {
        return log.Contains("Text: the font \"" + name + "\" is not available; the default font is used");
    };
    text->font = "Fonts/inside.ttc";
    EXPECT_GT(CountWhere(Capture(), 0, 320, white), 50);
    EXPECT_FALSE(refused("Fonts/inside.ttc"));
    // Paths leaving the assets are refused, however they are written; the text still shows.
    const std::vector<std::string> outside{"../outside.ttc", "Fonts/../../outside.ttc",
                                           (folder / "outside.ttc").string(), "No Such Family 1234"};
    for (const std::string& name : outside) {
        text->font = name;
        EXPECT_GT(CountWhere(Capture(), 0, 320, white), 50) << name;
        EXPECT_TRUE(refused(name)) << name;
    }
}

TEST_F(SdlUiRenderTest, StringsNotDrawnForAWhileLeaveTheCache) {
    Text* text = nullptr;
    engine->Build([&] { text = &UiFactory::CreateText(Canvas(), "Counter", "0", 20.0f); });
    for (int i = 0; i < 10; ++i) {
        text->text = std::to_string(i);
        Step();
    }
    EXPECT_EQ(backend->LastFrameStats().cachedTexts, 10u);
    Step(static_cast<int>(TextCache::kIdleFrames) + 61);
    EXPECT_EQ(backend->LastFrameStats().cachedTexts, 1u);
}

TEST_F(SdlUiRenderTest, ADisabledCanvasDrawsNothing) {
    engine->Build([&] { Bar(Vec2{100.0f}, Vec2{0.0f}, colors::kWhite); });
    EXPECT_TRUE(PixelIs(Capture(), 160, 90, Rgb{255, 255, 255}));
    Canvas().GetComponent<platform::Canvas>()->SetEnabled(false);
    EXPECT_TRUE(PixelIs(Capture(), 160, 90, Rgb{0, 0, 0}));
}

TEST_F(SdlUiRenderTest, TheSelectedWidgetIsFramedWhileThePlayerSteersWithKeys) {
    Button* button = nullptr;
    EventSystem* events = nullptr;
    engine->Build([&] {
        events = &UiFactory::CreateEventSystem(*engine);
        button = &UiFactory::CreateButton(Canvas(), "Play", "");
        button->GetComponent<RectTransform>()->sizeDelta = Vec2{100.0f, 40.0f};  // x 110..210, y 70..110
    });
    events->SetSelectedGameObject(&button->gameObject());
    const auto frameColour = [](Rgb p) { return p.r > 200 && p.g > 160 && p.g < 240 && p.b < 100; };
    EXPECT_EQ(CountWhere(Capture(), 0, 320, frameColour), 0) << "no frame before any key";

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_DOWN;
    SDL_PushEvent(&key);
    FramePixels frame = Capture();
    EXPECT_GT(CountWhere(frame, 0, 320, frameColour), 100);
    EXPECT_TRUE(frameColour(At(frame, 106, 90))) << "left of the button";

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 10;
    SDL_PushEvent(&click);
    EXPECT_EQ(CountWhere(Capture(), 0, 320, frameColour), 0) << "the mouse took over";
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
