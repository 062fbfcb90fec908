#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
  protected:
    Engine engine{nullptr};
    Animator& animator = engine.CreateObject("gate").AddComponent<Animator>();
    std::vector<std::string> heard;
    Subscription listening =
        animator.OnTrigger.Subscribe([this](const std::string& name) { heard.push_back(name); });

    std::vector<std::string> Fired() const {
        const auto fired = animator.FiredThisFrame();
        return {fired.begin(), fired.end()};
    }
};

TEST_F(AnimatorTest, ATriggerFiresOnceInTheNextFrame) {
    animator.SetTrigger("Open");
    EXPECT_TRUE(animator.IsTriggerSet("Open"));

    engine.Step(kFrame);
    EXPECT_FALSE(animator.IsTriggerSet("Open"));
    EXPECT_EQ(heard, std::vector<std::string>{"Open"});
    EXPECT_EQ(Fired(), std::vector<std::string>{"Open"});

    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(heard, std::vector<std::string>{"Open"});
    EXPECT_TRUE(Fired().empty()) << "the list only holds the frame's own triggers";
}

TEST_F(AnimatorTest, TriggersFireInTheOrderTheyWereSetAndSettingTwiceFiresOnce) {
    animator.SetTrigger("Open");
    animator.SetTrigger("Close");
    animator.SetTrigger("Open");
    engine.Step(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"Open", "Close"}));
}

TEST_F(AnimatorTest, AResetTriggerDoesNotFireEvenWhenAHandlerResetsIt) {
    animator.SetTrigger("Wave");
    animator.ResetTrigger("Wave");
    engine.Step(kFrame);
    EXPECT_TRUE(heard.empty());

    animator.OnTrigger.Subscribe([this](const std::string& name) {
        if (name == "First") animator.ResetTrigger("Second");
    });
    animator.SetTrigger("First");
    animator.SetTrigger("Second");
    engine.Step(kFrame);
    EXPECT_EQ(heard, std::vector<std::string>{"First"});
}

TEST_F(AnimatorTest, ATriggerSetByItsOwnHandlerFiresAgainNextFrameNotForever) {
    int count = 0;
    animator.OnTrigger.Subscribe([&](const std::string&) {
        if (++count == 1) animator.SetTrigger("Bounce");
    });
    animator.SetTrigger("Bounce");
    engine.Step(kFrame);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(animator.IsTriggerSet("Bounce"));
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(count, 2);
}

TEST_F(AnimatorTest, ATriggerWaitsWhileTheObjectIsInactive) {
    animator.gameObject().SetActive(false);
    animator.SetTrigger("Open");
    engine.Step(kFrame);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(animator.IsTriggerSet("Open"));
    animator.gameObject().SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(heard, std::vector<std::string>{"Open"});
}

TEST_F(AnimatorTest, ValuesKeepAcrossFrames) {
    animator.SetBool("Running", true);
    animator.SetFloat("Speed", 2.5f);
    animator.SetInteger("Lane", -2);
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    EXPECT_TRUE(animator.GetBool("Running"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.GetInteger("Lane"), -2);
    animator.SetBool("Running", false);
    EXPECT_FALSE(animator.GetBool("Running"));
    EXPECT_TRUE(heard.empty()) << "only triggers fire";
}

TEST_F(AnimatorTest, AParameterKeepsItsKind) {
    test_support::LogCapture log;
    animator.SetFloat("Speed", 3.0f);
    animator.SetBool("Speed", true);
    animator.SetTrigger("Speed");
    const auto lines = log.Lines();

    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 3.0f);
    EXPECT_FALSE(animator.GetBool("Speed"));
    EXPECT_FALSE(animator.IsTriggerSet("Speed"));
    EXPECT_FALSE(animator.HasParameter("Never"));
    EXPECT_EQ(animator.GetInteger("Never"), 0);
}

}  // namespace
}  // namespace platform
