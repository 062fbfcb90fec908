#include "presentation/display/sombras_helper.hpp"

#include <gtest/gtest.h>

#include "../menu_hud_fixture.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"

namespace tolvane {
namespace {

class Shadows : public ::testing::Test, public test::MenuEngine {
  protected:
    int& Quality() { return engine.GetRenderSettings().shadowQuality; }
    int Flushes() { return static_cast<platform::MemoryPreferenceStore&>(Prefs()).FlushCount(); }
};

TEST_F(Shadows, AFirstRunRecordsOffAndLeavesThisRunsShadowsAlone) {
    Quality() = 2;
    ASSERT_FALSE(Prefs().HasKey("Sombras"));
    SombrasHelper::Setup();
    ASSERT_TRUE(Prefs().HasKey("Sombras"));
    EXPECT_EQ(Prefs().TypeOf("Sombras"), platform::PreferenceType::Int);
    EXPECT_EQ(Prefs().GetInt("Sombras", -1), 0);
    EXPECT_GE(Flushes(), 1);
    EXPECT_FALSE(SombrasHelper::GetSombrasOn());
    EXPECT_EQ(Quality(), 2) << "untouched until the switch is used or the game starts again";

    SombrasHelper::Setup();  // the next run
    EXPECT_EQ(Quality(), 0);
}

TEST_F(Shadows, OnlyAStoredOneMeansOn) {
    struct Case {
        int stored;
        bool on;
        int quality;
    };
    const Case cases[] = {{1, true, 1}, {0, false, 0}, {2, false, 0}, {-1, false, 0}, {100, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs().SetInt("Sombras", c.stored);
        Quality() = 2;
        SombrasHelper::Setup();
        EXPECT_EQ(Quality(), c.quality);
        EXPECT_EQ(SombrasHelper::GetSombrasOn(), c.on);
        EXPECT_EQ(Prefs().GetInt("Sombras", -7), c.stored) << "Setup does not rewrite a stored value";
    }
    Prefs().SetString("Sombras", "1");
    Quality() = 1;
    SombrasHelper::Setup();
    EXPECT_EQ(Quality(), 0) << "a text is not the number 1";
    EXPECT_FALSE(SombrasHelper::GetSombrasOn());
}

TEST_F(Shadows, TheSwitchStoresAndAppliesAtOnce) {
    SombrasHelper::LigarSombras();
    EXPECT_EQ(Prefs().GetInt("Sombras", -1), 1);
    EXPECT_EQ(Quality(), 1) << "hard shadows only";
    EXPECT_TRUE(SombrasHelper::GetSombrasOn());
    const int flushes = Flushes();
    EXPECT_GE(flushes, 1);

    SombrasHelper::DesligarSombras();
    EXPECT_EQ(Prefs().GetInt("Sombras", -1), 0);
    EXPECT_EQ(Quality(), 0);
    EXPECT_FALSE(SombrasHelper::GetSombrasOn());
    EXPECT_GT(Flushes(), flushes);
}

TEST(ShadowsWithoutAnEngine, DoNothing) {
    SombrasHelper::Setup();
    SombrasHelper::LigarSombras();
    EXPECT_FALSE(SombrasHelper::GetSombrasOn());
}

}  // namespace
}  // namespace tolvane
