#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_factory.hpp"

namespace platform {
namespace {

class UiToggle : public ::testing::Test {
  protected:
    UiToggle() {
        GameObject& canvas = UiFactory::CreateCanvas(engine, "Canvas");
        toggle = &UiFactory::CreateToggle(canvas, "Music", "Music");
        check = toggle->GetGraphic();
        toggle->AddListener([this](bool on) { heard.push_back(on); });
    }

    Engine engine{nullptr};
    Toggle* toggle = nullptr;
    Graphic* check = nullptr;
    std::vector<bool> heard;
};

TEST_F(UiToggle, SettingByCodeTellsListenersOfChangesOnly) {
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->Enabled()) << "off: no check mark";

    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(check->Enabled());

    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled()) << "quiet changes still show";
    EXPECT_EQ(heard, std::vector<bool>{true});

    EXPECT_TRUE(toggle->Click());
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
    Engine engine{nullptr};
    Image& image = engine.CreateObject("Bar").AddComponent<Image>();
    struct FillCase {
        float set;
        float expected;
    };
    const FillCase cases[] = {
        {0.3f, 0.3f},
        {-0.5f, 0.0f},
        {2.0f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},  // ignored: the previous value stays
        {0.0f, 0.0f},
    };
    for (const FillCase& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.FillAmount(), c.expected) << "set " << c.set;
    }
}

}  // namespace
}  // namespace platform
