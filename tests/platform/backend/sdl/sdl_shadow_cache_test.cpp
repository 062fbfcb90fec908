#ifdef TOLVANE_HAS_WINDOW

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/backend/gl/shadow_cache.hpp"
#include "platform/backend/gl/shadow_fit.hpp"
#include "sdl_test_support.hpp"

namespace platform {
namespace {

using Plan = ShadowCasterCache::Plan;
constexpr int kStill = ShadowCasterCache::kStillFrames;

Mat4 Place(float x) {
    return glm::translate(Mat4{1.0f}, Vec3{x, 0.0f, 0.0f});
}

const int kFirst = 0;  // its address stands for a renderer

TEST(ShadowCasterCacheTest, ACasterIsStillOnlyAfterKeepingItsMeshAndPlaceLongEnough) {
    ShadowCasterCache cache;
    const auto track = [&cache](std::uint64_t mesh, float x) {
        const bool still = cache.Track(&kFirst, mesh, Place(x));
        cache.EndTracking();
        return still;
    };
    for (int frame = 0; frame < kStill; ++frame) EXPECT_FALSE(track(1, 0.0f)) << "frame " << frame;
    EXPECT_TRUE(track(1, 0.0f));
    EXPECT_FALSE(track(1, 0.5f)) << "it moved";
    for (int frame = 1; frame < kStill; ++frame) track(1, 0.5f);
    EXPECT_TRUE(track(1, 0.5f));
    EXPECT_FALSE(track(2, 0.5f)) << "its mesh was uploaded again";

    // A frame without it forgets it: a renderer made later at the same address starts over.
    for (int frame = 0; frame <= kStill; ++frame) track(2, 0.5f);
    cache.EndTracking();
    EXPECT_FALSE(track(2, 0.5f));
}

TEST(ShadowCasterCacheTest, TheKeptMapHoldsWhileTheLightAndTheStillCastersStayPut) {
    ShadowCasterCache cache;
    const Mat4 light = Place(3.0f);
    const auto decide = [&cache](const Mat4& lightMatrix,
                                 const std::vector<std::pair<std::uint64_t, float>>& still) {
        cache.BeginStillSet();
        for (const auto& [mesh, x] : still) cache.AddStill(mesh, Place(x));
        return cache.Decide(lightMatrix);
    };
    EXPECT_EQ(decide(light, {{1, 0.0f}}), Plan::DrawAll) << "the light was not there the frame before";
    EXPECT_EQ(decide(light, {{1, 0.0f}}), Plan::RedrawKept);
    EXPECT_EQ(decide(light, {{1, 0.0f}}), Plan::UseKept);
    EXPECT_EQ(decide(light, {{1, 0.0f}, {2, 1.0f}}), Plan::RedrawKept) << "a caster came to rest";
    EXPECT_EQ(decide(light, {{1, 0.0f}, {2, 1.0f}}), Plan::UseKept);
    EXPECT_EQ(decide(light, {{1, 0.0f}, {2, 1.5f}}), Plan::RedrawKept) << "a still caster was moved";
    EXPECT_EQ(decide(light, {{1, 0.0f}, {3, 1.5f}}), Plan::RedrawKept) << "another mesh";
    EXPECT_EQ(decide(light, {{1, 0.0f}}), Plan::RedrawKept) << "a caster went";
    EXPECT_EQ(decide(light, {{1, 0.0f}}), Plan::UseKept);
    cache.Forget();
    EXPECT_EQ(decide(light, {{1, 0.0f}}), Plan::RedrawKept) << "forgotten";
    EXPECT_EQ(decide(Place(4.0f), {{1, 0.0f}}), Plan::DrawAll) << "the light moved";
    EXPECT_EQ(decide(Place(4.0f), {}), Plan::DrawAll) << "nothing stands still";
    EXPECT_EQ(decide(Place(4.0f), {{1, 0.0f}}), Plan::RedrawKept);
}

TEST(ShadowReachTest, ABoxReachesDownTheLightToTheFloorAndNoFurther) {
    const BoundingBox box{Vec3{0.0f, 5.0f, 0.0f}, Vec3{0.5f}};
    struct Case {
        const char* name;
        Vec3 light;
        float floor;
        Vec3 low;
        Vec3 high;
    };
    const Case cases[] = {
        {"straight down", Vec3{0.0f, -1.0f, 0.0f}, 0.0f, Vec3{-0.5f, -1.0f, -0.5f}, Vec3{0.5f, 5.5f, 0.5f}},
        {"slanted toward +x", Vec3{1.0f, -1.0f, 0.0f}, 0.0f, Vec3{-0.5f, -1.0f, -0.5f},
         Vec3{6.0f, 5.5f, 0.5f}},
        {"floor above the box", Vec3{0.0f, -1.0f, 0.0f}, 8.0f, Vec3{-0.5f, 4.5f, -0.5f},
         Vec3{0.5f, 5.5f, 0.5f}},
        {"shining upward", Vec3{0.0f, 1.0f, 0.0f}, 0.0f, Vec3{-0.5f, 4.5f, -0.5f}, Vec3{0.5f, 5.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundingBox reach = ShadowReach(box, c.light, c.floor);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(reach.Min()[axis], c.low[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(reach.Max()[axis], c.high[axis], 1e-4f) << "axis " << axis;
        }
    }
}

// A still box, a box that moves, stops, moves again and jumps, and a box that starts moving late:
// the frames drawn with the kept map are the frames drawn with every caster every frame.
class SdlKeptShadowTest : public sdl_test::SdlFixture {
  protected:
    struct Run {
        std::vector<FramePixels> frames;
        int keptFrames = 0;
    };

    Run Play(bool keep) {
        SdlBackendOptions options = sdl_test::SmallWindow();
        options.keepStillShadows = keep;
        Open(options);
        MeshRenderer* moving = nullptr;
        MeshRenderer* late = nullptr;
        engine->Build([&] {
            sdl_test::AddCamera(*engine, Vec3{0.0f, 8.0f, -6.0f}, Vec3{0.0f});
            sdl_test::AddSun(*engine, Vec3{60.0f, 30.0f, 0.0f});
            sdl_test::AddShape(*engine, MeshFactory::Plane(20.0f, 20.0f), Vec3{0.0f}, colors::kWhite);
            sdl_test::AddShape(*engine, MeshFactory::Box(Vec3{1.0f}), Vec3{-2.0f, 1.0f, 0.0f},
                               colors::kWhite);
            moving = &sdl_test::AddShape(*engine, MeshFactory::Box(Vec3{1.0f}), Vec3{0.0f, 1.0f, 0.0f},
                                         colors::kWhite);
            late = &sdl_test::AddShape(*engine, MeshFactory::Box(Vec3{0.5f}), Vec3{2.0f, 1.0f, 1.0f},
                                       colors::kWhite);
        });
        engine->GetRenderSettings().shadowQuality = 1;
        Run run;
        const int frames = 3 * kStill;
        for (int frame = 0; frame < frames; ++frame) {
            // Moves for a while, rests long enough to count as still, then moves on.
            const bool resting = frame >= kStill / 2 && frame < kStill / 2 + kStill + 5;
            if (!resting)
                moving->transform().SetPosition(Vec3{0.05f * static_cast<float>(frame), 1.0f, 0.0f});
            // A jump and back: where its shadow was must be the kept map's again.
            if (frame == 2 * kStill + 3) moving->transform().SetPosition(Vec3{-3.0f, 1.0f, 2.5f});
            if (frame > 2 * kStill) late->transform().SetPosition(Vec3{2.0f, 1.0f, 1.0f - 0.05f * frame});
            if (frame % 7 == 0 || frame == frames - 1) {
                run.frames.push_back(Capture());
            } else {
                Step();
            }
            run.keptFrames += backend->LastFrameStats().shadowMapsKept;
        }
        return run;
    }
};

TEST_F(SdlKeptShadowTest, FramesWithTheKeptMapMatchFramesThatDrawEveryCaster) {
    const Run kept = Play(true);
    if (HasFatalFailure() || IsSkipped()) return;
    const Run drawn = Play(false);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(kept.keptFrames, kStill) << "the kept map was hardly used";
    EXPECT_EQ(drawn.keptFrames, 0);
    ASSERT_EQ(kept.frames.size(), drawn.frames.size());
    for (std::size_t i = 0; i < kept.frames.size(); ++i) {
        ASSERT_FALSE(kept.frames[i].rgba.empty());
        EXPECT_TRUE(kept.frames[i].rgba == drawn.frames[i].rgba) << "capture " << i << " differs";
    }
    EXPECT_FALSE(kept.frames.front().rgba == kept.frames.back().rgba) << "nothing moved on screen";
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
