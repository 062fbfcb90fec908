#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

// Exact in binary, so positions add up without rounding.
constexpr float kStep = 0.25f;

std::shared_ptr<const AudioClip> OneSecond() {
    return std::make_shared<const AudioClip>(AudioClip::Silent("beep", 1.0f, 8000));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    Engine engine{nullptr};

    AudioSource& MakeSource(bool playOnAwake = false) {
        AudioSource* source = nullptr;
        engine.Build([&] {
            source = &engine.CreateObject("speaker").AddComponent<AudioSource>();
            source->clip = OneSecond();
            source->playOnAwake = playOnAwake;
        });
        return *source;
    }

    int FramesUntilStopped(AudioSource& source, int limit = 100) {
        int frames = 0;
        while (source.IsPlaying() && frames < limit) {
            engine.Step(kStep);
            ++frames;
        }
        return frames;
    }
};

struct PitchCase {
    float pitch;
    float timeScale;
    int frames;  // of a quarter second, until a one-second clip ends
};

void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << "pitch " << c.pitch << " at time scale " << c.timeScale;
}

class AudioSourcePitch : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioSourcePitch, PlaysForTheClipLengthOverPitchInUnscaledTime) {
    const PitchCase c = GetParam();
    AudioSource& source = MakeSource();
    source.SetPitch(c.pitch);
    engine.GetTime().SetTimeScale(c.timeScale);
    source.Play();
    EXPECT_EQ(FramesUntilStopped(source), c.frames);
    EXPECT_EQ(source.PlaybackTime(), 0.0f) << "a finished clip rewinds";
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourcePitch,
                         ::testing::Values(PitchCase{1.0f, 1.0f, 4}, PitchCase{2.0f, 1.0f, 2},
                                           PitchCase{0.5f, 1.0f, 8}, PitchCase{1.0f, 0.0f, 4},
                                           PitchCase{2.0f, 0.25f, 2}));

TEST_F(AudioSourceTest, ALoopingSourceWrapsAroundAndPlaysOn) {
    AudioSource& source = MakeSource();
    source.loop = true;
    source.Play();
    for (int i = 0; i < 5; ++i) engine.Step(kStep);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.25f);
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceStopRewinds) {
    AudioSource& source = MakeSource();
    source.Play();
    engine.Step(kStep);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    engine.Step(kStep);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.25f);
    source.Play();
    engine.Step(kStep);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.5f) << "Play after Pause resumes";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
    source.Play();
    engine.Step(kStep);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.25f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnTheFirstEnableOnly) {
    AudioSource* hidden = nullptr;
    engine.Build([&] {
        GameObject& box = engine.CreateObject("box");
        box.SetActive(false);
        hidden = &box.AddComponent<AudioSource>();
        hidden->clip = OneSecond();
    });
    AudioSource& shown = MakeSource(true);
    EXPECT_TRUE(shown.IsPlaying()) << "made active";
    EXPECT_FALSE(hidden->IsPlaying());
    hidden->gameObject().SetActive(true);
    EXPECT_TRUE(hidden->IsPlaying()) << "first enable";

    shown.SetEnabled(false);
    EXPECT_FALSE(shown.IsPlaying()) << "a disabled source stops";
    shown.SetEnabled(true);
    EXPECT_FALSE(shown.IsPlaying()) << "not on later enables";
}

TEST_F(AudioSourceTest, SettingsStayInRange) {
    AudioSource& source = MakeSource();
    const struct {
        float volume, expectedVolume, pitch, expectedPitch;
    } cases[] = {{1.5f, 1.0f, 1.5f, 1.5f}, {-1.0f, 0.0f, 0.0f, 0.01f}, {0.3f, 0.3f, -2.0f, 0.01f}};
    for (const auto& c : cases) {
        source.SetVolume(c.volume);
        source.SetPitch(c.pitch);
        EXPECT_FLOAT_EQ(source.Volume(), c.expectedVolume);
        EXPECT_FLOAT_EQ(source.Pitch(), c.expectedPitch) << "a pitch of 0 or less would never end";
    }
    source.SetPlaybackTime(5.0f);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 1.0f);
    source.SetPlaybackTime(-1.0f);
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
}

TEST_F(AudioSourceTest, AnEndlessPitchStillKeepsALoopOnTheClip) {
    // A pitch worked out as a ratio can come out infinite when its divisor is 0.
    AudioSource& source = MakeSource();
    source.loop = true;
    source.SetPitch(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isfinite(source.Pitch()));
    source.Play();
    for (int i = 0; i < 3; ++i) {
        engine.Step(kStep);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_GE(source.PlaybackTime(), 0.0f);
        EXPECT_LT(source.PlaybackTime(), 1.0f);
    }
}

TEST_F(AudioSourceTest, AHiddenOrDisabledSourceRefusesToPlay) {
    struct HideCase {
        const char* how;
        void (*hide)(AudioSource&);
        void (*show)(AudioSource&);
    };
    const HideCase cases[] = {
        {"disabled", [](AudioSource& s) { s.SetEnabled(false); }, [](AudioSource& s) { s.SetEnabled(true); }},
        {"inactive", [](AudioSource& s) { s.gameObject().SetActive(false); },
         [](AudioSource& s) { s.gameObject().SetActive(true); }},
    };
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.how);
        AudioSource& source = MakeSource();
        c.hide(source);
        test_support::LogCapture log;
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(log.Lines().size(), 1u);
        c.show(source);
        EXPECT_FALSE(source.IsPlaying()) << "the refused Play is not kept for later";
        engine.Step(kStep);
        EXPECT_EQ(source.PlaybackTime(), 0.0f);
    }
}

TEST_F(AudioSourceTest, WithoutAClipPlayLogsAndStaysStopped) {
    AudioSource& source = MakeSource();
    source.clip.reset();
    test_support::LogCapture log;
    source.Play();
    const auto lines = log.Lines();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(AudioSourceTest, ALoopingClipEmptiedWhilePlayingStopsInsteadOfSpinning) {
    AudioSource& source = MakeSource();
    source.loop = true;
    source.Play();
    source.clip = std::make_shared<const AudioClip>(AudioClip::Silent("nothing", 0.0f));
    engine.Step(kStep);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioClip, LengthFollowsFramesRateAndChannels) {
    const AudioClip stereo("s", 4, 2,
                           std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f, 0.0f, 0.0f, 1.0f, -1.0f});
    EXPECT_EQ(stereo.FrameCount(), 4u);
    EXPECT_FLOAT_EQ(stereo.Length(), 1.0f);
    EXPECT_EQ(stereo.Format(), SampleFormat::Float32);
    EXPECT_FLOAT_EQ(stereo.Sample(1, 1), -0.25f);
    EXPECT_EQ(stereo.Sample(4, 0), 0.0f);

    const AudioClip mono("m", 2, 1, std::vector<std::int16_t>{16384, -32768, 0});
    EXPECT_FLOAT_EQ(mono.Length(), 1.5f);
    EXPECT_EQ(mono.Format(), SampleFormat::Int16);
    EXPECT_FLOAT_EQ(mono.Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(mono.Sample(1, 0), -1.0f);
    EXPECT_TRUE(mono.FloatSamples().empty());
}

TEST(AudioClip, UnplayableDataIsKeptSilentOrTrimmedNotDividedByZero) {
    test_support::LogCapture log;
    const AudioClip noChannels("a", 44100, 0, std::vector<float>(10, 0.1f));
    const AudioClip noRate("b", 0, 1, std::vector<std::int16_t>(10, 1));
    const AudioClip ragged("c", 10, 2, std::vector<float>(5, 0.1f));
    EXPECT_EQ(noChannels.Length(), 0.0f);
    EXPECT_EQ(noRate.Length(), 0.0f);
    EXPECT_EQ(ragged.FrameCount(), 2u);
    EXPECT_EQ(ragged.FloatSamples().size(), 4u);
}

}  // namespace
}  // namespace platform
