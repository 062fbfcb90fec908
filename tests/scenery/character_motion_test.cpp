#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/character_motion.hpp"
#include "scenery_fixture.hpp"

namespace tolvane::scenery_test {
namespace {

using platform::Vec3;

class CharacterMotionTest : public SceneryFixture {
  protected:
    CharacterMotionTest() {
        Build([&] {
            platform::GameObject& root = engine.CreateObject("personagem");
            animator = &root.AddComponent<platform::Animator>();
            body = &engine.CreateObject("corpo", &root.transform()).transform();
            arm = &engine.CreateObject("ombro", &body->gameObject().transform()).transform();
            head = &engine.CreateObject("cabeca", &body->gameObject().transform()).transform();
            auto& motion = root.AddComponent<content::CharacterMotion>();
            motion.animator = animator;
            motion.body = body;
            motion.arm = arm;
            motion.head = head;
        });
        Step();
    }

    // How far the arm is raised from hanging down, in degrees.
    float Raise() const {
        const Vec3 hand = arm->LocalRotation() * Vec3{0.0f, -1.0f, 0.0f};
        return glm::degrees(std::acos(std::clamp(-hand.y, -1.0f, 1.0f)));
    }

    platform::Animator* animator = nullptr;
    platform::Transform* body = nullptr;
    platform::Transform* arm = nullptr;
    platform::Transform* head = nullptr;
};

// The body bounces only while walking; the head nods only while standing.
TEST_F(CharacterMotionTest, BouncesWhileWalkingAndNodsWhileStanding) {
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Step();
        highest = std::max(highest, body->LocalPosition().y);
    }
    EXPECT_EQ(highest, 0.0f);
    EXPECT_GT(head->LocalEulerAngles().x, 0.0f);

    animator->SetBool("andar", true);
    for (int i = 0; i < 60; ++i) {
        Step();
        highest = std::max(highest, body->LocalPosition().y);
    }
    EXPECT_GT(highest, 0.03f);
    EXPECT_NEAR(std::fmod(head->LocalEulerAngles().x + 180.0f, 360.0f), 180.0f, 1e-3f);
}

// A wave raises the arm above the shoulder for a while, then lets it down; a paused game holds it.
TEST_F(CharacterMotionTest, AWaveRaisesTheArmForAWhile) {
    EXPECT_LT(Raise(), 1.0f);
    animator->SetTrigger("acenar");
    Step(2);
    EXPECT_GT(Raise(), 100.0f);
    engine.GetTime().SetTimeScale(0.0f);
    Step(300);
    EXPECT_GT(Raise(), 100.0f);
    engine.GetTime().SetTimeScale(1.0f);
    Step(120);
    EXPECT_LT(Raise(), 1.0f);
}

}  // namespace
}  // namespace tolvane::scenery_test
