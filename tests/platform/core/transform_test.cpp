#include <gtest/gtest.h>

#include "platform/core/engine.hpp"

namespace platform {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Math, EulerAnglesRoundTripInEngineOrder) {
    struct Case {
        Vec3 euler;
    };
    for (const Case c : {Case{{0, 90, 0}}, Case{{30, 45, 60}}, Case{{350, 10, 270}}, Case{{0, 180, 0}}}) {
        ExpectNear(QuatToEuler(EulerToQuat(c.euler)), c.euler, 1e-2f);
    }
    // Yaw turns forward within the ground plane; pitch down is positive x.
    ExpectNear(EulerToQuat({0, 90, 0}) * kForward, kRight);
    ExpectNear(EulerToQuat({90, 0, 0}) * kForward, -kUp);
    // Roll applies first: it does not move forward.
    ExpectNear(EulerToQuat({0, 90, 45}) * kForward, kRight);
}

TEST(Math, ScalarAndVectorHelpers) {
    EXPECT_FLOAT_EQ(PingPong(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(PingPong(1.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(PingPong(2.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(PingPong(-0.25f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
    ExpectNear(MoveTowards(Vec3{0}, Vec3{3, 4, 0}, 10.0f), Vec3{3, 4, 0});
    ExpectNear(MoveTowards(Vec3{0}, Vec3{3, 4, 0}, 1.0f), Vec3{0.6f, 0.8f, 0});
    ExpectNear(Lerp(Vec3{0}, Vec3{10}, 2.0f), Vec3{10});
    ExpectNear(Normalize(Vec3{0}), Vec3{0});
    EXPECT_FLOAT_EQ(Distance(Vec3{1, 0, 0}, Vec3{4, 4, 0}), 5.0f);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
}

TEST(Math, LookRotationAndInterpolation) {
    ExpectNear(LookRotation(Vec3{1, 0, 0}) * kForward, kRight);
    ExpectNear(LookRotation(Vec3{0, 1, 0}) * kForward, kUp);  // parallel to up still works
    const Quat a = EulerToQuat({0, 0, 0});
    const Quat b = EulerToQuat({0, 90, 0});
    EXPECT_NEAR(QuatToEuler(Slerp(a, b, 0.5f)).y, 45.0f, 1e-3f);
    EXPECT_NEAR(QuatToEuler(Lerp(a, b, 1.5f)).y, 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
}

TEST(Transform, ChildrenFollowTheirParentAndReparentingKeepsTheWorldPlacement) {
    Engine engine{nullptr};
    Transform& parent = engine.CreateObject("parent").transform();
    Transform& child = engine.CreateObject("child", &parent).transform();
    child.SetLocalPosition({0, 0, 1});
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    ExpectNear(child.Position(), {11, 0, 0});
    ExpectNear(child.Forward(), kRight);
    EXPECT_NEAR(child.EulerAngles().y, 90.0f, 1e-3f);

    child.SetParent(nullptr);
    ExpectNear(child.Position(), {11, 0, 0});
    EXPECT_NEAR(child.EulerAngles().y, 90.0f, 1e-3f);

    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {11, 0, 0});
    EXPECT_FALSE(parent.SetParent(&child)) << "a cycle is refused";
    EXPECT_EQ(parent.Find("child"), &child);
}

TEST(Transform, LookAtTurnsForwardToTheTarget) {
    Engine engine{nullptr};
    Transform& t = engine.CreateObject("eye").transform();
    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -5});
    ExpectNear(t.Forward(), {0, 0, -1});
}

TEST(Transform, ReparentingUnderAnInactiveParentHidesTheChild) {
    Engine engine{nullptr};
    GameObject& hidden = engine.CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& child = engine.CreateObject("child");
    child.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

}  // namespace
}  // namespace platform
