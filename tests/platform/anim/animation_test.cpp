#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/anim/animation.hpp"
#include "platform/core/engine.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

// A quarter second is exact in binary, so sampled times land on the table's values.
constexpr float kStep = 0.25f;

// Slides from x = 0 to x = 10 over one second.
AnimationClip Slide(WrapMode wrap) {
    AnimationClip clip("Slide", wrap);
    clip.position.AddKey(0.0f, Vec3{0.0f});
    clip.position.AddKey(1.0f, Vec3{10.0f, 0.0f, 0.0f});
    return clip;
}

struct SampleCase {
    WrapMode wrap;
    int steps;
    float x;
    bool playing;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << "wrap " << static_cast<int>(c.wrap) << " after " << c.steps << " steps";
}

class AnimationSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(AnimationSampling, WritesThePoseForTheTimePlayed) {
    const SampleCase c = GetParam();
    Engine engine{nullptr};
    auto& animation = engine.CreateObject("slider").AddComponent<Animation>();
    animation.AddClip(Slide(c.wrap));
    ASSERT_TRUE(animation.Play("Slide"));
    for (int i = 0; i < c.steps; ++i) engine.Step(kStep);
    EXPECT_NEAR(animation.transform().LocalPosition().x, c.x, 1e-4f);
    EXPECT_EQ(animation.IsPlaying(), c.playing);
    EXPECT_EQ(animation.IsPlaying("Slide"), c.playing);
}

INSTANTIATE_TEST_SUITE_P(
    Times, AnimationSampling,
    ::testing::Values(
        SampleCase{WrapMode::Once, 0, 0.0f, true}, SampleCase{WrapMode::Once, 1, 2.5f, true},
        SampleCase{WrapMode::Once, 3, 7.5f, true}, SampleCase{WrapMode::Once, 4, 10.0f, false},
        SampleCase{WrapMode::Once, 7, 10.0f, false}, SampleCase{WrapMode::Loop, 3, 7.5f, true},
        SampleCase{WrapMode::Loop, 4, 0.0f, true}, SampleCase{WrapMode::Loop, 5, 2.5f, true},
        SampleCase{WrapMode::Loop, 42, 5.0f, true}, SampleCase{WrapMode::PingPong, 2, 5.0f, true},
        SampleCase{WrapMode::PingPong, 4, 10.0f, true}, SampleCase{WrapMode::PingPong, 5, 7.5f, true},
        SampleCase{WrapMode::PingPong, 7, 2.5f, true}, SampleCase{WrapMode::PingPong, 8, 0.0f, true},
        SampleCase{WrapMode::PingPong, 9, 2.5f, true}));

class AnimationTest : public ::testing::Test {
  protected:
    Engine engine{nullptr};
    GameObject& door = engine.CreateObject("door");
};

TEST_F(AnimationTest, OnlyTheAnimatedPropertiesAreWritten) {
    door.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    AnimationClip spin("Spin", WrapMode::Loop);
    spin.eulerAngles.AddKey(0.0f, Vec3{0.0f});
    spin.eulerAngles.AddKey(1.0f, Vec3{0.0f, 360.0f, 0.0f});
    spin.scale.AddKey(0.0f, Vec3{1.0f});
    spin.scale.AddKey(1.0f, Vec3{3.0f});
    auto& animation = door.AddComponent<Animation>();
    animation.AddClip(spin);
    animation.Play("Spin");
    engine.Step(kStep);
    engine.Step(kStep);

    EXPECT_EQ(door.transform().LocalPosition(), (Vec3{1.0f, 2.0f, 3.0f}));
    // Halfway through a full turn: interpolated per angle, not along the short way to 360 = 0.
    EXPECT_NEAR(Angle(door.transform().LocalRotation(), EulerToQuat({0.0f, 180.0f, 0.0f})), 0.0f, 0.05f);
    EXPECT_NEAR(door.transform().LocalScale().x, 2.0f, 1e-5f);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesThePose) {
    auto& animation = door.AddComponent<Animation>();
    animation.AddClip(Slide(WrapMode::Loop));
    animation.Play("Slide");
    engine.Step(kStep);
    engine.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i) engine.Step(kStep);
    EXPECT_NEAR(door.transform().LocalPosition().x, 2.5f, 1e-5f);
    EXPECT_TRUE(animation.IsPlaying());
    engine.GetTime().SetTimeScale(1.0f);
    engine.Step(kStep);
    EXPECT_NEAR(door.transform().LocalPosition().x, 5.0f, 1e-5f);
}

TEST_F(AnimationTest, PlayingAnUnknownClipFailsAndChangesNothing) {
    auto& animation = door.AddComponent<Animation>();
    animation.AddClip(Slide(WrapMode::Loop));
    animation.Play("Slide");
    engine.Step(kStep);
    test_support::LogCapture log;
    EXPECT_FALSE(animation.Play("Fly"));
    const auto lines = log.Lines();
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(animation.IsPlaying("Slide"));
    EXPECT_FALSE(animation.IsPlaying("Fly"));
    EXPECT_FALSE(animation.Play()) << "no default clip";
}

// A clip with a path moves that child and leaves the object where others put it; a path to nothing
// is logged when the clip starts and moves nothing.
TEST_F(AnimationTest, AClipWithAPathMovesThatChildOnly) {
    GameObject& hinge = engine.CreateObject("hinge", &door.transform());
    engine.CreateObject("leaf", &hinge.transform());
    auto& animation = door.AddComponent<Animation>();
    AnimationClip swing = Slide(WrapMode::Once);
    swing.name = "Swing";
    swing.path = "hinge/leaf";
    animation.AddClip(std::move(swing));
    AnimationClip lost = Slide(WrapMode::Once);
    lost.name = "Lost";
    lost.path = "nowhere";
    animation.AddClip(std::move(lost));

    door.transform().SetLocalPosition(Vec3{0.0f, 5.0f, 0.0f});
    ASSERT_TRUE(animation.Play("Swing"));
    engine.Step(kStep);
    door.transform().SetLocalPosition(Vec3{0.0f, 7.0f, 0.0f});  // moved while the clip plays
    engine.Step(kStep);
    const Transform* leaf = door.transform().Find("hinge/leaf");
    EXPECT_FLOAT_EQ(leaf->LocalPosition().x, 5.0f);
    EXPECT_EQ(door.transform().LocalPosition(), (Vec3{0.0f, 7.0f, 0.0f}));
    EXPECT_FLOAT_EQ(leaf->Position().y, 7.0f) << "the child goes from where the object stands";

    test_support::LogCapture log;
    EXPECT_TRUE(animation.Play("Lost"));
    engine.Step(kStep);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FLOAT_EQ(leaf->LocalPosition().x, 5.0f);
    EXPECT_EQ(door.transform().LocalPosition(), (Vec3{0.0f, 7.0f, 0.0f}));
}

TEST_F(AnimationTest, PlayingTheSameClipAgainDoesNotRewindButAnotherStartsAtItsBeginning) {
    auto& animation = door.AddComponent<Animation>();
    animation.AddClip(Slide(WrapMode::Loop));
    AnimationClip rise("Rise", WrapMode::Once);
    rise.position.AddKey(0.0f, Vec3{0.0f, 1.0f, 0.0f});
    rise.position.AddKey(1.0f, Vec3{0.0f, 2.0f, 0.0f});
    animation.AddClip(rise);
    animation.Play("Slide");
    engine.Step(kStep);
    animation.Play("Slide");
    engine.Step(kStep);
    EXPECT_NEAR(door.transform().LocalPosition().x, 5.0f, 1e-5f);
    animation.Play("Rise");
    EXPECT_EQ(door.transform().LocalPosition(), (Vec3{0.0f, 1.0f, 0.0f})) << "first pose shows at once";
    EXPECT_TRUE(animation.IsPlaying("Rise"));
    EXPECT_FALSE(animation.IsPlaying("Slide"));
    animation.Stop();
    engine.Step(kStep);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(door.transform().LocalPosition(), (Vec3{0.0f, 1.0f, 0.0f}));
}

TEST_F(AnimationTest, TheDefaultClipPlaysWhenEnabledOnlyIfAskedTo) {
    auto clip = std::make_shared<AnimationClip>(Slide(WrapMode::Loop));
    Animation* automatic = nullptr;
    Animation* manual = nullptr;
    engine.Build([&] {
        automatic = &engine.CreateObject("auto").AddComponent<Animation>();
        automatic->clip = clip;
        manual = &engine.CreateObject("manual").AddComponent<Animation>();
        manual->clip = clip;
        manual->playAutomatically = false;
    });
    EXPECT_TRUE(automatic->IsPlaying("Slide"));
    EXPECT_FALSE(manual->IsPlaying());
    EXPECT_TRUE(manual->Play());
    EXPECT_TRUE(manual->IsPlaying("Slide"));
}

TEST_F(AnimationTest, AClipWithoutLengthHoldsItsPoseWithoutBreaking) {
    AnimationClip still("Still", WrapMode::Loop);
    still.position.AddKey(0.0f, Vec3{4.0f, 0.0f, 0.0f});
    AnimationClip empty("Empty", WrapMode::PingPong);
    auto& animation = door.AddComponent<Animation>();
    animation.AddClip(still);
    animation.AddClip(empty);
    animation.Play("Still");
    engine.Step(kStep);
    EXPECT_EQ(door.transform().LocalPosition(), (Vec3{4.0f, 0.0f, 0.0f}));
    animation.Play("Empty");
    engine.Step(kStep);
    EXPECT_EQ(door.transform().LocalPosition(), (Vec3{4.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(std::isnan(animation.PlayingTime()));
}

TEST(AnimationClip, KeysStayInTimeOrderAndTheCurveHoldsItsEnds) {
    Vec3Curve curve;
    curve.AddKey(1.0f, Vec3{10.0f});
    curve.AddKey(0.0f, Vec3{0.0f});
    curve.AddKey(0.5f, Vec3{2.0f});
    curve.AddKey(0.5f, Vec3{4.0f});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Evaluate(-1.0f), Vec3{0.0f});
    EXPECT_EQ(curve.Evaluate(0.25f), Vec3{2.0f});
    EXPECT_EQ(curve.Evaluate(0.75f), Vec3{7.0f});
    EXPECT_EQ(curve.Evaluate(3.0f), Vec3{10.0f});
}

TEST(AnimationClip, KeysNeedAFiniteTimeAndANaNMomentHoldsTheFirstKey) {
    test_support::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    Vec3Curve single;
    single.AddKey(0.0f, Vec3{1.0f});
    EXPECT_EQ(single.Evaluate(nan), Vec3{1.0f});

    Vec3Curve curve;
    curve.AddKey(0.0f, Vec3{0.0f});
    curve.AddKey(1.0f, Vec3{10.0f});
    for (float time : {nan, inf, -inf}) curve.AddKey(time, Vec3{-7.0f});
    EXPECT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(curve.Evaluate(-1.0f), Vec3{0.0f});
    EXPECT_EQ(curve.Evaluate(0.5f), Vec3{5.0f});
    EXPECT_EQ(curve.Evaluate(2.0f), Vec3{10.0f});
    EXPECT_EQ(curve.Evaluate(nan), Vec3{0.0f});

    Vec3Curve refused;
    refused.AddKey(nan, Vec3{3.0f});
    EXPECT_TRUE(refused.Empty());
    EXPECT_EQ(refused.Evaluate(0.0f), Vec3{0.0f});
}

TEST(AnimationClip, LengthDefaultsToTheLastKeyOfAnyCurve) {
    AnimationClip clip("c");
    clip.position.AddKey(0.5f, Vec3{0.0f});
    clip.scale.AddKey(2.0f, Vec3{1.0f});
    EXPECT_FLOAT_EQ(clip.Length(), 2.0f);
    clip.length = 3.0f;
    EXPECT_FLOAT_EQ(clip.Length(), 3.0f);
}

}  // namespace
}  // namespace platform
