#ifdef TOLVANE_HAS_WINDOW

// A frame whose every input is the last one's is not drawn again: the window keeps showing it.
// Whatever changes, the next frame must show it, and a kept picture must be the very pixels a
// fresh drawing gives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/content.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_factory.hpp"
#include "sdl_test_support.hpp"

namespace platform {
namespace {

class SdlKeptFrameTest : public sdl_test::SdlFixture {
  protected:
    void SetUp() override {
        SdlBackendOptions options = sdl_test::SmallWindow();
        options.keepViews = true;
        Open(options);
    }

    // This frame's pixels as the backend shows them (3D kept where it may be), then drawn afresh.
    std::pair<FramePixels, FramePixels> KeptAndRedrawn() {
        FramePixels kept = Capture();
        backend->SetKeepViews(false);
        FramePixels redrawn = Capture();
        backend->SetKeepViews(true);
        return {std::move(kept), std::move(redrawn)};
    }

    // Steps until a frame is shown again unchanged (a still view goes offscreen in its second frame
    // and is shown from there from its third); false if none comes.
    bool Settle() {
        for (int frame = 0; frame < 8; ++frame) {
            Step();
            if (backend->LastFrameStats().shownAgain) return true;
        }
        return false;
    }

    static int Differing(const FramePixels& a, const FramePixels& b) {
        int differing = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) differing += a.PixelAt(x, y) != b.PixelAt(x, y) ? 1 : 0;
        }
        return differing;
    }
};

TEST_F(SdlKeptFrameTest, TheShippedMenuAtRestIsShownAgainAsADrawingWouldShowIt) {
    if (!backend) return;  // skipped: no GL here
    content::RegisterContent(*engine);
    backend->SetPictureSource([this](std::string_view name) { return engine->GetPictures().Find(name); });
    engine->GetRandom().Seed(7);
    engine->LoadSceneImmediately("Menu");
    Step(90);  // the menu settles
    int shownAgain = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        shownAgain += backend->LastFrameStats().shownAgain ? 1 : 0;
    }
    EXPECT_EQ(shownAgain, 30) << "an unchanged menu is drawn again";
    EXPECT_EQ(backend->LastFrameStats().drawCalls, 0);

    const auto [kept, redrawn] = KeptAndRedrawn();
    ASSERT_GT(kept.width, 0);
    EXPECT_EQ(Differing(kept, redrawn), 0);
}

// Each change to what a frame shows, made after the scene stood still: the very next frame draws
// it, and looks as a fresh drawing does.
TEST_F(SdlKeptFrameTest, EveryChangeAfterRestIsDrawnInTheNextFrame) {
    if (!backend) return;  // skipped: no GL here
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* floor = nullptr;
    Text* label = nullptr;
    auto picture = Texture::Checker(4, 4, 2, Color32{255, 255, 255, 255}, Color32{40, 40, 40, 255});
    engine->Build([&] {
        camera =
            &sdl_test::AddCamera(*engine, Vec3{0.0f, 5.0f, -7.0f}, Vec3{0.0f}, Color{0.1f, 0.2f, 0.4f, 1.0f});
        sun = &sdl_test::AddSun(*engine, Vec3{50.0f, -30.0f, 0.0f});
        floor = &sdl_test::AddShape(*engine, MeshFactory::Plane(12.0f, 12.0f), Vec3{0.0f}, colors::kWhite);
        floor->SharedMaterial()->mainTexture = picture;
        box = &sdl_test::AddShape(*engine, MeshFactory::Box(Vec3{1.0f}), Vec3{0.0f, 0.5f, 0.0f},
                                  Color{0.9f, 0.3f, 0.2f, 1.0f});
        GameObject& canvas = UiFactory::CreateCanvas(*engine, "Canvas", Vec2{320.0f, 180.0f});
        label = &UiFactory::CreateText(canvas, "Label", "12");
    });
    engine->GetRenderSettings().shadowQuality = 1;

    struct Change {
        const char* what;
        std::function<void()> make;
        bool sceneDrawn;  // false: only the UI changed, the 3D stays kept
    };
    const std::vector<Change> changes = {
        {"moved",
         [&] {
             box->transform().SetPosition(Vec3{1.0f, 0.5f, 0.0f});
         },
         true},
        {"repainted",
         [&] {
             box->SharedMaterial()->color = Color{0.2f, 0.9f, 0.3f, 1.0f};
         },
         true},
        {"hidden", [&] { box->gameObject().SetActive(false); }, true},
        {"shown", [&] { box->gameObject().SetActive(true); }, true},
        {"a texture's pixels",
         [&] {
             picture->SetPixel(0, 0, Color32{255, 0, 0, 255});
         },
         true},
        {"the light", [&] { sun->intensity = 0.5f; }, true},
        {"the camera",
         [&] {
             camera->transform().SetPosition(Vec3{0.5f, 5.0f, -7.0f});
         },
         true},
        {"the background",
         [&] {
             camera->backgroundColor = Color{0.4f, 0.1f, 0.1f, 1.0f};
         },
         true},
        {"the shadows", [&] { engine->GetRenderSettings().shadowQuality = 0; }, true},
        {"a text", [&] { label->text = "13"; }, false},
        {"a text's colour",
         [&] {
             label->color = Color{1.0f, 1.0f, 0.0f, 1.0f};
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        ASSERT_TRUE(Settle()) << "not at rest before the change";
        change.make();
        Step();
        const FrameStats& stats = backend->LastFrameStats();
        EXPECT_FALSE(stats.shownAgain);
        EXPECT_EQ(stats.scenesKept, change.sceneDrawn ? 0 : 1);
        // At rest again, the picture shown from the frame before is the one a drawing makes.
        ASSERT_TRUE(Settle());
        const auto [kept, redrawn] = KeptAndRedrawn();
        EXPECT_EQ(Differing(kept, redrawn), 0);
    }
}

// Cameras drawing into one picture each draw every frame: a kept picture holds them all.
TEST_F(SdlKeptFrameTest, ASecondCameraIsNeverShownFromAKeptPicture) {
    if (!backend) return;  // skipped: no GL here
    Camera* second = nullptr;
    engine->Build([&] {
        sdl_test::AddCamera(*engine, Vec3{0.0f, 5.0f, -7.0f}, Vec3{0.0f}, Color{0.1f, 0.2f, 0.4f, 1.0f});
        sdl_test::AddShape(*engine, MeshFactory::Box(Vec3{1.0f}), Vec3{0.0f}, colors::kWhite, false);
        second = &sdl_test::AddCamera(*engine, Vec3{0.0f, 5.0f, 7.0f}, Vec3{0.0f});
        second->viewport = Vec4{0.0f, 0.0f, 0.5f, 0.5f};
        second->depth = 1.0f;
    });
    Step(5);
    EXPECT_FALSE(backend->LastFrameStats().shownAgain) << "two cameras draw into one picture";
    EXPECT_EQ(backend->LastFrameStats().scenesKept, 0);
    second->SetEnabled(false);
    EXPECT_TRUE(Settle()) << "one camera again, standing still";
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
