#include "presentation/musica_tematica_helper.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/ui_audio_helper.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "sound_fixture.hpp"

namespace tolvane {
namespace {

constexpr float kFrame = 0.03f;  // does not divide the fades evenly, so an overshoot would show
constexpr float kDefaultVolume = 0.5f;

// Scenes: "Menu" has no theme; "Natal" and "Halloween" each carry one at the volume chosen.
class ThemeMusic : public ::testing::Test {
  protected:
    platform::Engine engine{nullptr};
    float themeVolume = 0.8f;

    void SetUp() override {
        test::RegisterTestSounds(engine, kDefaultVolume);
        engine.RegisterScene("Menu", [](platform::Engine&) {});
        for (const char* level : {"Natal", "Halloween"}) {
            engine.RegisterScene(level, [this, level](platform::Engine& e) {
                platform::GameObject& object = e.CreateObject(std::string("Tema") + level);
                auto& theme = object.AddComponent<platform::AudioSource>();
                theme.clip = test::LongClip(std::string("theme ") + level);
                theme.loop = true;
                theme.playOnAwake = false;
                theme.SetVolume(themeVolume);
                object.AddComponent<MusicaTematicaHelper>().trilhaTematica = &theme;
            });
        }
        engine.LoadSceneImmediately("Menu");
        ASSERT_NE(UIAudioHelper::GetInstance(), nullptr);
    }

    platform::AudioSource& Default() { return *UIAudioHelper::GetTrilhaAudioSource(); }
    platform::AudioSource* Theme() {
        MusicaTematicaHelper* helper = MusicaTematicaHelper::GetInstance();
        return helper != nullptr ? helper->trilhaTematica.Get() : nullptr;
    }

    void Load(const std::string& scene) {
        engine.LoadScene(scene);
        engine.Step(kFrame);  // loads at the end of this frame; the theme starts with the next
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
};

TEST_F(ThemeMusic, AThemedLevelFadesTheDefaultOutAndItsThemeIn) {
    Load("Natal");
    Run(0.5f);
    EXPECT_NEAR(Default().Volume(), kDefaultVolume / 2.0f, 0.05f) << "halfway through a one-second fade";
    ASSERT_NE(Theme(), nullptr);
    EXPECT_FALSE(Theme()->IsPlaying());

    Run(0.6f);
    EXPECT_FLOAT_EQ(Default().Volume(), 0.0f);
    EXPECT_FALSE(Default().IsPlaying());
    EXPECT_TRUE(Theme()->IsPlaying());
    EXPECT_LT(Theme()->Volume(), 0.3f);

    Run(1.2f);
    EXPECT_FLOAT_EQ(Theme()->Volume(), themeVolume) << "ends exactly at the level's volume";
    EXPECT_EQ(MusicaTematicaHelper::GetInstance()->nomeCena, "Natal");
    EXPECT_FLOAT_EQ(MusicaTematicaHelper::GetInstance()->volumePadrao, kDefaultVolume);
}

TEST_F(ThemeMusic, LeavingTheLevelQuietsTheThemeThenBringsTheDefaultBack) {
    Load("Natal");
    Run(3.0f);
    platform::AudioSource* theme = Theme();
    ASSERT_NE(theme, nullptr);

    Load("Menu");
    EXPECT_TRUE(theme->gameObject().SurvivesSceneLoads()) << "the theme goes on into the next scene";
    Run(0.25f);
    EXPECT_NEAR(theme->Volume(), themeVolume / 2.0f, 0.05f) << "halfway through half a second";
    Run(0.3f);
    EXPECT_FALSE(theme->IsPlaying());
    EXPECT_TRUE(Default().IsPlaying());

    Run(0.5f);
    EXPECT_NEAR(Default().Volume(), kDefaultVolume / 2.0f, 0.06f);
    Run(0.7f);
    EXPECT_FLOAT_EQ(Default().Volume(), kDefaultVolume) << "back at its volume from before the level";
    EXPECT_EQ(MusicaTematicaHelper::GetInstance(), nullptr) << "the theme removed itself";
    EXPECT_EQ(engine.FindObjectIncludingInactive("TemaNatal"), nullptr);
}

TEST_F(ThemeMusic, RoundTripsNeverDriftTheDefaultVolume) {
    for (int round = 0; round < 5; ++round) {
        Load("Natal");
        Run(2.5f);
        Load("Menu");
        Run(2.0f);
    }
    EXPECT_FLOAT_EQ(Default().Volume(), kDefaultVolume);
}

TEST_F(ThemeMusic, ReplayingTheSameLevelKeepsTheThemeWithoutAFade) {
    Load("Natal");
    Run(3.0f);
    platform::AudioSource* theme = Theme();
    const float played = theme->PlaybackTime();

    Load("Natal");
    Run(0.5f);
    EXPECT_EQ(Theme(), theme) << "the running theme goes on; the new copy gave way";
    EXPECT_TRUE(theme->IsPlaying());
    EXPECT_FLOAT_EQ(theme->Volume(), themeVolume);
    EXPECT_GT(theme->PlaybackTime(), played) << "never restarted";
    EXPECT_FALSE(Default().IsPlaying());
    EXPECT_EQ(engine.FindObjectsOfType<MusicaTematicaHelper>(true).size(), 1u);
}

TEST_F(ThemeMusic, ASilentThemeStartsAtOnceAtVolumeZero) {
    themeVolume = 0.0f;
    Load("Natal");
    Run(1.2f);
    ASSERT_NE(Theme(), nullptr);
    EXPECT_TRUE(Theme()->IsPlaying());
    EXPECT_FLOAT_EQ(Theme()->Volume(), 0.0f);
    EXPECT_EQ(engine.Sequences().Count(), 0u) << "the switch has ended";
}

TEST_F(ThemeMusic, APausedGameHoldsTheFades) {
    Load("Natal");
    Run(0.5f);
    const float held = Default().Volume();
    engine.GetTime().SetTimeScale(0.0f);
    Run(2.0f);
    EXPECT_FLOAT_EQ(Default().Volume(), held);
    engine.GetTime().SetTimeScale(1.0f);
    Run(2.0f);
    EXPECT_FLOAT_EQ(Theme()->Volume(), themeVolume);
}

TEST_F(ThemeMusic, LeavingBeforeTheThemeTookOverStillEndsWithTheDefaultMusic) {
    Load("Natal");
    Run(0.4f);  // the default music is still fading out
    Load("Menu");
    Run(3.0f);
    EXPECT_TRUE(Default().IsPlaying());
    EXPECT_FLOAT_EQ(Default().Volume(), kDefaultVolume);
    EXPECT_EQ(MusicaTematicaHelper::GetInstance(), nullptr);
}

TEST_F(ThemeMusic, AnotherThemedLevelWhileTheLastOneHandsBackKeepsTheHandBack) {
    Load("Natal");
    Run(3.0f);
    Load("Menu");
    Run(0.2f);
    Load("Halloween");
    Run(0.1f);
    EXPECT_EQ(engine.FindObjectIncludingInactive("TemaHalloween"), nullptr) << "the running theme goes on";
    Run(3.0f);
    EXPECT_TRUE(Default().IsPlaying());
    EXPECT_FLOAT_EQ(Default().Volume(), kDefaultVolume);
}

}  // namespace
}  // namespace tolvane
