#ifdef TOLVANE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/backend/gl/shadow_cache.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_factory.hpp"
#include "sdl_test_support.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using sdl_test::AddCamera;
using sdl_test::AddShape;
using sdl_test::AddSun;
using sdl_test::At;
using sdl_test::PixelIs;
using sdl_test::Rgb;

class SdlSceneRenderTest : public sdl_test::SdlFixture {};

TEST_F(SdlSceneRenderTest, ALitCubeAndATextDrawAPictureThatIsNeitherBlankNorOneColour) {
    test_support::TempFolder folder;
    engine->Build([&] {
        AddCamera(*engine, Vec3{2.0f, 2.0f, -4.0f}, Vec3{0.0f}, Color{0.1f, 0.1f, 0.3f, 1.0f});
        AddSun(*engine, Vec3{50.0f, -30.0f, 0.0f});
        AddShape(*engine, MeshFactory::Box(Vec3{1.5f}), Vec3{0.0f}, Color{0.9f, 0.4f, 0.1f, 1.0f});
        GameObject& canvas = UiFactory::CreateCanvas(*engine, "Canvas", Vec2{320.0f, 180.0f});
        Text& label = UiFactory::CreateText(canvas, "Title", "Tolvane 中文", 20.0f);
        label.color = Color{1.0f, 1.0f, 0.0f, 1.0f};
        auto* rect = label.GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = Vec2{0.5f, 1.0f};
        rect->pivot = Vec2{0.5f, 1.0f};
        rect->sizeDelta = Vec2{300.0f, 30.0f};
    });
    const auto path = folder / "frame.png";
    backend->RequestScreenshot(path.string());
    Step();
    const auto frame = backend->TakeScreenshotPixels();
    ASSERT_TRUE(frame.has_value());
    ASSERT_EQ(frame->width, 320);
    ASSERT_EQ(frame->height, 180);

    const std::string png = test_support::ReadFile(path);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");

    std::set<std::uint32_t> colours;
    for (int y = 0; y < frame->height; y += 2) {
        for (int x = 0; x < frame->width; x += 2) colours.insert(frame->PixelAt(x, y));
    }
    EXPECT_GT(colours.size(), 20u);
    // The cube covers the middle, in its own colour's hue, not the background's.
    const Rgb middle = At(*frame, 160, 95);
    EXPECT_GT(middle.r, middle.b) << middle.r << " " << middle.b;
    EXPECT_TRUE(PixelIs(*frame, 5, 175, Rgb{26, 26, 77}));
    // The title's yellow shows in the top band, and nowhere near the bottom.
    int yellowTop = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 320; ++x) {
            const Rgb p = At(*frame, x, y);
            if (p.r > 200 && p.g > 200 && p.b < 80) ++yellowTop;
        }
    }
    EXPECT_GT(yellowTop, 30);
    EXPECT_EQ(backend->LastFrameStats().cameras, 1);
    EXPECT_EQ(backend->LastFrameStats().renderersDrawn, 1);
}

TEST_F(SdlSceneRenderTest, AFaceTurnedToTheLightIsBrighterThanOneTurnedAway) {
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f});
        // Shining the way the camera looks: onto the quad's face, which faces the camera.
        AddSun(*engine, Vec3{0.0f, 0.0f, 0.0f}, LightShadows::None);
        AddShape(*engine, MeshFactory::Quad(2.0f, 2.0f), Vec3{0.0f}, colors::kWhite);
    });
    const FramePixels toward = Capture();
    engine->FindObject("Sun")->transform().SetEulerAngles(Vec3{0.0f, 180.0f, 0.0f});
    const FramePixels away = Capture();
    // Full light plus the ambient colour, clamped to white; away from the light only the ambient is left.
    EXPECT_TRUE(PixelIs(toward, 160, 90, Rgb{255, 255, 255}));
    EXPECT_TRUE(PixelIs(away, 160, 90, Rgb{54, 59, 66}));
    engine->GetRenderSettings().ambientSkyColor = Color{0.5f, 0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(PixelIs(Capture(), 160, 90, Rgb{128, 0, 0}));
}

struct BlendCase {
    const char* name;
    float alpha;
    Rgb expected;  // a blue quad of this alpha in front of an opaque red one
};

class SdlBlendTest : public sdl_test::SdlFixture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(SdlBlendTest, ATransparentMaterialBlendsOverWhatIsBehindIt) {
    const BlendCase& c = GetParam();
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f});
        // The transparent one is made first: drawing order must not follow creation.
        AddShape(*engine, MeshFactory::Quad(2.0f, 2.0f), Vec3{0.0f, 0.0f, -1.0f},
                 Color{0.0f, 0.0f, 1.0f, c.alpha}, false);
        AddShape(*engine, MeshFactory::Quad(4.0f, 4.0f), Vec3{0.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f}, false);
    });
    const FramePixels frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 160, 90, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Alphas, SdlBlendTest,
                         ::testing::Values(BlendCase{"Opaque", 1.0f, Rgb{0, 0, 255}},
                                           BlendCase{"Half", 0.5f, Rgb{128, 0, 128}},
                                           BlendCase{"Quarter", 0.25f, Rgb{191, 0, 64}},
                                           BlendCase{"Invisible", 0.0f, Rgb{255, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlSceneRenderTest, TransparentSurfacesDrawFarthestFirst) {
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f});
        AddShape(*engine, MeshFactory::Quad(2.0f, 2.0f), Vec3{0.0f, 0.0f, -1.0f},
                 Color{0.0f, 1.0f, 0.0f, 0.5f}, false);
        AddShape(*engine, MeshFactory::Quad(2.0f, 2.0f), Vec3{0.0f}, Color{1.0f, 0.0f, 0.0f, 0.5f}, false);
    });
    // Red at half over black, then green at half over that.
    EXPECT_TRUE(PixelIs(Capture(), 160, 90, Rgb{64, 128, 0}));
}

TEST_F(SdlSceneRenderTest, ACasterShadesTheGroundOnlyWithShadowsOn) {
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 6.0f, -6.0f}, Vec3{0.0f});
        AddSun(*engine, Vec3{90.0f, 0.0f, 0.0f});  // straight down
        AddShape(*engine, MeshFactory::Plane(20.0f, 20.0f), Vec3{0.0f}, colors::kWhite);
        AddShape(*engine, MeshFactory::Box(Vec3{1.0f}), Vec3{2.5f, 1.5f, 0.0f}, colors::kWhite);
    });
    // The box hangs over the ground at x = 2.5; find where the ground under it lands on screen.
    const Camera& camera = *Camera::Main(*engine);
    Step();  // the backend sets the camera's aspect
    const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4{2.5f, 0.0f, 0.0f, 1.0f};
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 320.0f);
    const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * 180.0f);
    const int farX = 320 - x;  // the same spot mirrored, with nothing above it

    engine->GetRenderSettings().shadowQuality = 1;
    const FramePixels on = Capture();
    engine->GetRenderSettings().shadowQuality = 0;
    const FramePixels off = Capture();
    EXPECT_LT(At(on, x, y).r + 100, At(on, farX, y).r) << "no shadow under the box";
    EXPECT_TRUE(PixelIs(off, x, y, At(off, farX, y), 2)) << "a shadow with shadows off";
}

TEST_F(SdlSceneRenderTest, ACasterOutOfViewStillShadesTheGroundInView) {
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 6.0f, -6.0f}, Vec3{0.0f});
        AddSun(*engine, Vec3{45.0f, 90.0f, 0.0f});  // down and toward +x
        AddShape(*engine, MeshFactory::Plane(40.0f, 40.0f), Vec3{0.0f}, colors::kWhite);
        // Far to the left and high: out of view, its shadow lands near x = -4.
        AddShape(*engine, MeshFactory::Box(Vec3{1.0f}), Vec3{-14.0f, 10.0f, 0.0f}, colors::kWhite);
    });
    const Camera& camera = *Camera::Main(*engine);
    Step();
    const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4{-4.0f, 0.0f, 0.0f, 1.0f};
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 320.0f);
    const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * 180.0f);
    engine->GetRenderSettings().shadowQuality = 1;
    const FramePixels on = Capture();
    EXPECT_EQ(backend->LastFrameStats().renderersDrawn, 1) << "the box is out of view";
    engine->GetRenderSettings().shadowQuality = 0;
    const FramePixels off = Capture();
    EXPECT_LT(At(on, x, y).r + 60, At(off, x, y).r) << "no shadow from the box out of view";
}

TEST_F(SdlSceneRenderTest, ShadowEdgesAreSoftAndAWallTheLightGrazesDoesNotShadeItself) {
    GameObject* sun = nullptr;
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 6.0f, -6.0f}, Vec3{0.0f});
        sun = &AddSun(*engine, Vec3{90.0f, 0.0f, 0.0f}).gameObject();
        AddShape(*engine, MeshFactory::Plane(20.0f, 20.0f), Vec3{0.0f}, colors::kWhite);
        AddShape(*engine, MeshFactory::Box(Vec3{2.0f}), Vec3{0.0f, 2.5f, 0.0f}, colors::kWhite);
    });
    engine->GetRenderSettings().shadowQuality = 1;
    // Across the shadow's edge, the ground goes from lit to shaded through greys.
    const FramePixels straight = Capture();
    const int y = 100;
    int low = 255;
    int high = 0;
    int between = 0;
    for (int x = 0; x < straight.width; ++x) {
        const int r = At(straight, x, y).r;
        low = std::min(low, r);
        high = std::max(high, r);
    }
    for (int x = 0; x < straight.width; ++x) {
        const int r = At(straight, x, y).r;
        between += r > low + 10 && r < high - 10 ? 1 : 0;
    }
    ASSERT_GT(high - low, 100) << "the box casts a shadow";
    EXPECT_GE(between, 4) << "each edge of the shadow ramps over more than a pixel";

    // Light skimming the ground: lit ground is all one shade, none of it dotted by its own shadow.
    sun->transform().SetEulerAngles(Vec3{4.0f, 90.0f, 0.0f});
    const FramePixels grazing = Capture();
    engine->GetRenderSettings().shadowQuality = 0;
    const FramePixels unshadowed = Capture();
    int acne = 0;
    for (int yy = 120; yy < grazing.height; ++yy) {
        for (int x = 0; x < grazing.width; ++x) {
            acne += At(unshadowed, x, yy).r - At(grazing, x, yy).r > 8 ? 1 : 0;
        }
    }
    // The box's long shadow falls across part of this; acne would dot all of it.
    EXPECT_LT(acne, grazing.width * (grazing.height - 120) / 4);
}

TEST_F(SdlSceneRenderTest, MultisamplingSmoothsTheEdgesOfTheThreeDAndLeavesTheUiSharp) {
    GameObject* box = nullptr;
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f});
        box =
            &AddShape(*engine, MeshFactory::Box(Vec3{2.0f}), Vec3{0.0f}, colors::kWhite, false).gameObject();
        Image& bar = UiFactory::CreateImage(UiFactory::CreateCanvas(*engine, "Canvas", Vec2{320.0f, 180.0f}),
                                            "Bar", {}, colors::kWhite);
        bar.GetComponent<RectTransform>()->sizeDelta = Vec2{40.0f, 20.0f};
        bar.GetComponent<RectTransform>()->anchoredPosition = Vec2{120.0f, 60.0f};
        bar.transform().SetLocalEulerAngles(Vec3{0.0f, 0.0f, 30.0f});
    });
    box->transform().SetEulerAngles(Vec3{0.0f, 0.0f, 30.0f});  // slanted edges
    // Pixels neither black nor white: the edges' blend. The box is left of x = 220, the UI bar
    // right of it.
    const auto blended = [](const FramePixels& frame, int x0, int x1) {
        int count = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = x0; x < x1; ++x) {
                const int r = At(frame, x, y).r;
                count += r > 30 && r < 225 ? 1 : 0;
            }
        }
        return count;
    };
    engine->GetRenderSettings().antiAliasing = 0;
    const FramePixels hard = Capture();
    backend->SetAllowance(AllowanceFor(RendererKind::Hardware));  // whatever this machine's GL
    engine->GetRenderSettings().antiAliasing = 4;
    const FramePixels smooth = Capture();
    EXPECT_EQ(blended(hard, 0, 220), 0);
    EXPECT_GT(blended(smooth, 0, 220), 100);
    EXPECT_EQ(blended(smooth, 220, 320), blended(hard, 220, 320)) << "the UI is drawn over it as before";
    // Back to none, in the same window: the economy mode's switch at run time.
    engine->GetRenderSettings().antiAliasing = 0;
    EXPECT_EQ(blended(Capture(), 0, 220), 0);
}

TEST_F(SdlSceneRenderTest, InvertedCullingShowsBackFacesInsteadOfFrontFaces) {
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f});
        AddShape(*engine, MeshFactory::Quad(2.0f, 2.0f), Vec3{0.0f}, colors::kWhite, false);
        // Seen from behind: turned around, so its front faces away from the camera.
        AddShape(*engine, MeshFactory::Quad(1.0f, 1.0f), Vec3{3.0f, 0.0f, 0.0f}, colors::kWhite, false)
            .transform()
            .SetEulerAngles(Vec3{0.0f, 180.0f, 0.0f});
    });
    const Camera& camera = *Camera::Main(*engine);
    Step();
    const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4{3.0f, 0.0f, 0.0f, 1.0f};
    const int backX = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 320.0f);

    const FramePixels normal = Capture();
    EXPECT_TRUE(PixelIs(normal, 160, 90, Rgb{255, 255, 255}));
    EXPECT_TRUE(PixelIs(normal, backX, 90, Rgb{0, 0, 0}));
    engine->GetRenderSettings().invertCulling = true;
    const FramePixels inverted = Capture();
    EXPECT_TRUE(PixelIs(inverted, 160, 90, Rgb{0, 0, 0}));
    EXPECT_TRUE(PixelIs(inverted, backX, 90, Rgb{255, 255, 255}));
}

TEST_F(SdlSceneRenderTest, CamerasDrawInDepthOrderAndOnlyClearingOnesWipeWhatCameBefore) {
    Camera* back = nullptr;
    Camera* front = nullptr;
    engine->Build([&] {
        // Made first but drawn last.
        front = &AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f}, Color{0.0f, 0.0f, 1.0f, 1.0f});
        front->depth = 1.0f;
        front->clearColor = false;
        back = &AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f});
        AddShape(*engine, MeshFactory::Quad(1.0f, 1.0f), Vec3{0.0f}, Color{0.0f, 1.0f, 0.0f, 1.0f}, false);
    });
    FramePixels frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 5, 5, Rgb{255, 0, 0})) << "the back camera's background";
    EXPECT_TRUE(PixelIs(frame, 160, 90, Rgb{0, 255, 0}));
    EXPECT_EQ(backend->LastFrameStats().cameras, 2);

    front->clearColor = true;
    frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 5, 5, Rgb{0, 0, 255})) << "the front camera clears over the back one";
    EXPECT_TRUE(PixelIs(frame, 160, 90, Rgb{0, 255, 0}));
}

TEST_F(SdlSceneRenderTest, TheMainTexturesOffsetAndScalePickThePartShown) {
    auto texture = std::make_shared<Texture>(2, 1, "Halves");
    texture->SetFilter(FilterMode::Point);
    texture->SetWrap(TextureWrapMode::Clamp);
    texture->SetPixel(0, 0, Color32{255, 0, 0, 255});
    texture->SetPixel(1, 0, Color32{0, 255, 0, 255});
    MeshRenderer* quad = nullptr;
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f});
        quad = &AddShape(*engine, MeshFactory::Quad(3.0f, 3.0f), Vec3{0.0f}, colors::kWhite, false);
        quad->SharedMaterial()->mainTexture = texture;
    });
    // Quads face -z, so the texture's u runs right to left as the camera sees it: sample both sides.
    const FramePixels whole = Capture();
    const Rgb left = At(whole, 130, 90);
    const Rgb right = At(whole, 190, 90);
    EXPECT_NE(left.r > 128, right.r > 128) << "both halves of the picture show";

    quad->SharedMaterial()->mainTextureScale = Vec2{0.5f, 1.0f};  // the first half only: red
    FramePixels half = Capture();
    EXPECT_TRUE(PixelIs(half, 130, 90, Rgb{255, 0, 0}));
    EXPECT_TRUE(PixelIs(half, 190, 90, Rgb{255, 0, 0}));

    quad->SharedMaterial()->mainTextureOffset = Vec2{0.5f, 0.0f};  // moved on to the second half: green
    half = Capture();
    EXPECT_TRUE(PixelIs(half, 130, 90, Rgb{0, 255, 0}));
    EXPECT_TRUE(PixelIs(half, 190, 90, Rgb{0, 255, 0}));

    texture->Fill(Color32{0, 0, 255, 255});  // a changed picture is uploaded again
    EXPECT_TRUE(PixelIs(Capture(), 160, 90, Rgb{0, 0, 255}));
}

TEST_F(SdlSceneRenderTest, SharedMeshesUploadOnceAndChangedOnesAgain) {
    auto shared = MeshFactory::Box(Vec3{0.5f});
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -8.0f}, Vec3{0.0f});
        for (int i = 0; i < 5; ++i)
            AddShape(*engine, shared, Vec3{-2.0f + static_cast<float>(i), 0.0f, 0.0f}, colors::kWhite, false);
    });
    Step();
    EXPECT_EQ(backend->LastFrameStats().cachedMeshes, 1u);
    EXPECT_EQ(backend->LastFrameStats().renderersDrawn, 5);
    // Five instances of one mesh and material: one draw call.
    EXPECT_EQ(backend->LastFrameStats().drawCalls, 1);

    // Shrunk to nothing, the boxes vanish: the new version reached the GPU.
    std::vector<Vec3> tiny = shared->Positions();
    for (Vec3& p : tiny) p *= 0.001f;
    ASSERT_TRUE(shared->SetPositions(tiny));
    EXPECT_TRUE(PixelIs(Capture(), 160, 90, Rgb{0, 0, 0}));

    // A mesh nobody holds any more leaves the cache, and its upload with it.
    engine->Destroy(engine->FindObjectOfType<MeshRenderer>()->gameObject());
    for (auto* renderer : engine->FindObjectsOfType<MeshRenderer>()) engine->Destroy(renderer->gameObject());
    shared.reset();
    Step();
    backend->ReleaseUnusedResources();
    Step();
    EXPECT_EQ(backend->LastFrameStats().cachedMeshes, 0u);
    EXPECT_EQ(backend->LastFrameStats().cachedGeometries, 0u);
}

TEST_F(SdlSceneRenderTest, SeparatelyMadeMeshesWithTheSameContentsDrawTogether) {
    // Counting instanced calls: no merging of different meshes.
    SdlBackendOptions options = sdl_test::SmallWindow();
    options.mergeMeshes = false;
    Open(options);
    MeshRenderer* first = nullptr;
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -8.0f}, Vec3{0.0f});
        for (int i = 0; i < 4; ++i) {
            MeshRenderer& wheel =
                AddShape(*engine, MeshFactory::Wheel(), Vec3{-2.0f + static_cast<float>(i), 0.0f, 0.0f},
                         Color{0.2f * static_cast<float>(i), 0.5f, 0.5f, 1.0f}, false);
            if (first == nullptr) first = &wheel;
        }
        AddShape(*engine, MeshFactory::Wheel(0.5f), Vec3{0.0f, 2.0f, 0.0f}, colors::kWhite, false);
    });
    Step();
    const FrameStats& stats = backend->LastFrameStats();
    EXPECT_EQ(stats.cachedMeshes, 5u);
    EXPECT_EQ(stats.cachedGeometries, 2u);
    EXPECT_EQ(stats.drawCalls, 2) << "four identical wheels in one call, the larger one in another";

    // Reshaping one of the identical ones gives it an upload of its own; the others keep theirs.
    std::vector<Vec3> squashed = first->mesh->Positions();
    for (Vec3& p : squashed) p.y *= 0.5f;
    ASSERT_TRUE(first->mesh->SetPositions(squashed));
    Step();
    EXPECT_EQ(backend->LastFrameStats().cachedGeometries, 3u);
    EXPECT_EQ(backend->LastFrameStats().drawCalls, 3);
}

TEST_F(SdlSceneRenderTest, SmallTexturesWithTheSamePixelsShareAnUploadUntilOneChanges) {
    // Counting instanced calls: no merging of different meshes.
    SdlBackendOptions options = sdl_test::SmallWindow();
    options.mergeMeshes = false;
    Open(options);
    const auto red = [] {
        auto texture = std::make_shared<Texture>(4, 4, "Red");
        texture->Fill(Color32{255, 0, 0, 255});
        return texture;
    };
    auto left = red();
    auto right = red();
    auto mesh = MeshFactory::Quad(1.5f, 1.5f);
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f});
        AddShape(*engine, mesh, Vec3{1.0f, 0.0f, 0.0f}, colors::kWhite, false).SharedMaterial()->mainTexture =
            left;
        AddShape(*engine, mesh, Vec3{-1.0f, 0.0f, 0.0f}, colors::kWhite, false)
            .SharedMaterial()
            ->mainTexture = right;
    });
    const Camera& camera = *Camera::Main(*engine);
    Step();
    EXPECT_EQ(backend->LastFrameStats().drawCalls, 1) << "two copies of one picture: one call";
    const auto screenX = [&camera](float worldX) {
        const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4{worldX, 0.0f, 0.0f, 1.0f};
        return static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 320.0f);
    };
    right->Fill(Color32{0, 0, 255, 255});
    const FramePixels frame = Capture();
    EXPECT_EQ(backend->LastFrameStats().drawCalls, 2);
    EXPECT_TRUE(PixelIs(frame, screenX(-1.0f), 90, Rgb{0, 0, 255})) << "the changed one";
    EXPECT_TRUE(PixelIs(frame, screenX(1.0f), 90, Rgb{255, 0, 0})) << "its copy keeps its own pixels";
}

// Parts with different meshes and one look (texture, emission, flags) are merged into one call once
// they stand still; whatever then happens to one of them shows in the very next frame.
TEST_F(SdlSceneRenderTest, MergedStillPartsShowEveryChangeToOneOfThemAtOnce) {
    std::vector<MeshRenderer*> parts;
    engine->Build([&] {
        AddCamera(*engine, Vec3{0.0f, 0.0f, -8.0f}, Vec3{0.0f});
        const std::shared_ptr<Mesh> meshes[] = {MeshFactory::Box(Vec3{1.2f}), MeshFactory::Sphere(0.7f),
                                                MeshFactory::Cylinder(0.6f, 1.2f),
                                                MeshFactory::Box(Vec3{1.0f})};
        const Color colours[] = {Color{1.0f, 0.0f, 0.0f, 1.0f}, Color{0.0f, 1.0f, 0.0f, 1.0f},
                                 Color{0.0f, 0.0f, 1.0f, 1.0f}, Color{1.0f, 1.0f, 0.0f, 1.0f}};
        for (int i = 0; i < 4; ++i) {
            parts.push_back(&AddShape(*engine, meshes[i],
                                      Vec3{-3.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f}, colours[i],
                                      false));
        }
    });
    const Camera& camera = *Camera::Main(*engine);
    Step();
    const auto screenX = [&camera](float worldX) {
        const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4{worldX, 0.0f, 0.0f, 1.0f};
        return static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 320.0f);
    };
    const int x[] = {screenX(-3.0f), screenX(-1.0f), screenX(1.0f), screenX(3.0f)};
    const int y = 90;
    Step(ShadowCasterCache::kStillFrames + 2);
    EXPECT_EQ(backend->LastFrameStats().drawCalls, 1) << "four still meshes of one look: one call";
    FramePixels frame = Capture();
    EXPECT_TRUE(PixelIs(frame, x[0], y, Rgb{255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, x[1], y, Rgb{0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, x[2], y, Rgb{0, 0, 255}));
    EXPECT_TRUE(PixelIs(frame, x[3], y, Rgb{255, 255, 0}));

    parts[0]->gameObject().SetActive(false);
    frame = Capture();
    EXPECT_TRUE(PixelIs(frame, x[0], y, Rgb{0, 0, 0})) << "hidden";
    EXPECT_TRUE(PixelIs(frame, x[1], y, Rgb{0, 255, 0}));

    parts[1]->transform().SetPosition(Vec3{-3.0f, 0.0f, 0.0f});
    frame = Capture();
    EXPECT_TRUE(PixelIs(frame, x[1], y, Rgb{0, 0, 0})) << "moved away";
    EXPECT_TRUE(PixelIs(frame, x[0], y, Rgb{0, 255, 0})) << "moved here";

    parts[2]->SharedMaterial()->color = Color{1.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_TRUE(PixelIs(Capture(), x[2], y, Rgb{255, 0, 255})) << "repainted";

    engine->Destroy(parts[3]->gameObject());
    frame = Capture();
    EXPECT_TRUE(PixelIs(frame, x[3], y, Rgb{0, 0, 0})) << "destroyed";
    EXPECT_TRUE(PixelIs(frame, x[2], y, Rgb{255, 0, 255}));

    // Standing still again, the rest merge again and look the same.
    Step(ShadowCasterCache::kStillFrames + 2);
    EXPECT_EQ(backend->LastFrameStats().drawCalls, 1);
    frame = Capture();
    EXPECT_TRUE(PixelIs(frame, x[0], y, Rgb{0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, x[1], y, Rgb{0, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, x[2], y, Rgb{255, 0, 255}));
}

// Merging changes how a part is sent, never how it looks: lit, shadowed and textured parts draw the
// same pixels merged as drawn one by one.
TEST_F(SdlSceneRenderTest, MergedPartsDrawTheSamePixelsAsPartsDrawnOneByOne) {
    const auto draw = [this](bool merge) {
        SdlBackendOptions options = sdl_test::SmallWindow();
        options.mergeMeshes = merge;
        Open(options);
        auto checker = Texture::Checker(8, 8, 2, Color32{255, 255, 255, 255}, Color32{90, 90, 90, 255});
        engine->Build([&] {
            AddCamera(*engine, Vec3{1.0f, 5.0f, -7.0f}, Vec3{0.0f}, Color{0.1f, 0.2f, 0.4f, 1.0f});
            AddSun(*engine, Vec3{50.0f, -30.0f, 0.0f});
            AddShape(*engine, MeshFactory::Plane(12.0f, 12.0f), Vec3{0.0f}, Color{0.8f, 0.8f, 0.7f, 1.0f});
            AddShape(*engine, MeshFactory::Box(Vec3{1.0f, 2.0f, 1.0f}), Vec3{-2.0f, 1.0f, 0.0f},
                     Color{0.9f, 0.3f, 0.2f, 1.0f})
                .transform()
                .SetEulerAngles(Vec3{0.0f, 30.0f, 0.0f});
            AddShape(*engine, MeshFactory::Sphere(0.8f), Vec3{0.5f, 0.8f, 1.0f},
                     Color{0.2f, 0.6f, 0.9f, 1.0f})
                .transform()
                .SetLocalScale(Vec3{1.0f, 1.5f, 0.7f});
            MeshRenderer& textured = AddShape(*engine, MeshFactory::Cylinder(0.5f, 1.5f),
                                              Vec3{2.5f, 0.75f, -1.0f}, colors::kWhite);
            textured.SharedMaterial()->mainTexture = checker;
            AddShape(*engine, MeshFactory::Cone(0.6f, 1.4f), Vec3{3.0f, 0.7f, 2.0f}, colors::kWhite)
                .SharedMaterial()
                ->mainTexture = checker;
        });
        engine->GetRenderSettings().shadowQuality = 1;
        Step(ShadowCasterCache::kStillFrames + 2);
        const int calls = backend->LastFrameStats().drawCalls;
        return std::make_pair(calls, Capture());
    };
    const auto [singleCalls, single] = draw(false);
    const auto [mergedCalls, merged] = draw(true);
    EXPECT_LT(mergedCalls, singleCalls);
    int differing = 0;
    for (int yy = 0; yy < single.height; ++yy) {
        for (int xx = 0; xx < single.width; ++xx) {
            differing += sdl_test::Near(At(single, xx, yy), At(merged, xx, yy), 8) ? 0 : 1;
        }
    }
    // Rounding only (world positions made on the CPU instead of the GPU): an edge pixel here and
    // there may fall to the other side.
    EXPECT_LE(differing, single.width * single.height / 500) << differing << " pixels differ";
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
