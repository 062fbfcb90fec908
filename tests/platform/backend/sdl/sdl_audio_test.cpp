#ifdef TOLVANE_HAS_WINDOW

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <thread>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/sdl/clip_converter.hpp"
#include "sdl_test_support.hpp"

namespace platform {
namespace {

using sdl_test::ScopedEnv;

std::shared_ptr<const AudioClip> Tone(float seconds, int rate = 22050) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.8f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) /
                                     static_cast<float>(rate));
    }
    return std::make_shared<const AudioClip>("Tone", rate, 1, std::move(samples));
}

class SdlAudioTest : public sdl_test::SdlFixture {
  protected:
    void SetUp() override {}  // each test opens the window with its own sound driver
    void OpenWithSound() {
        auto options = sdl_test::SmallWindow();
        options.audio = true;
        Open(options);
    }
    AudioSource& AddSource(std::shared_ptr<const AudioClip> clip, bool loop) {
        AudioSource* source = nullptr;
        engine->Build([&] {
            source = &engine->CreateObject("Speaker").AddComponent<AudioSource>();
            source->clip = std::move(clip);
            source->loop = loop;
            source->playOnAwake = false;
        });
        return *source;
    }
    int Channels() const { return backend->LastFrameStats().channelsPlaying; }
};

TEST_F(SdlAudioTest, WithoutASoundCardSoundGoesSilentlyToTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-sound-card");
    OpenWithSound();
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->AudioDriver(), "dummy");
    EXPECT_FALSE(backend->HasAudioDevice());
    int lines = 0;
    for (const std::string& line : log.Lines()) lines += line.rfind("Sound:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
    // Playing on it works as anywhere else.
    AddSource(Tone(1.0f), true).Play();
    engine->GetAudio().PlayClipAtPoint(Tone(0.5f), Vec3{0.0f});
    Step();
    EXPECT_EQ(Channels(), 2);
}

TEST_F(SdlAudioTest, SourcesHoldAChannelWhilePlayingAndOneShotsPlayOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    OpenWithSound();
    ASSERT_TRUE(backend);
    AudioSource& source = AddSource(Tone(2.0f), true);
    Step();
    EXPECT_EQ(Channels(), 0);
    source.Play();
    Step();
    EXPECT_EQ(Channels(), 1);

    // A one-shot stays in the engine's list for its length, yet is started only once. The device
    // says when a one-shot is over, in real time: the clip is long enough that no slow machine
    // reaches its end within this test.
    const auto shot = Tone(20.0f);
    engine->GetAudio().PlayClipAtPoint(shot, Vec3{0.0f});
    Step(10);
    EXPECT_EQ(Channels(), 2);
    engine->GetAudio().PlayClipAtPoint(shot, Vec3{0.0f});
    engine->GetAudio().PlayClipAtPoint(shot, Vec3{0.0f});
    Step();
    EXPECT_EQ(Channels(), 4);

    source.Stop();
    Step();
    EXPECT_EQ(Channels(), 3);
    source.Play();
    Step();
    EXPECT_EQ(Channels(), 4);
    source.gameObject().SetActive(false);  // a hidden source stops
    Step();
    EXPECT_EQ(Channels(), 3);
}

// The device opens beside the first frames: a source playing from the first frame on, and a
// one-shot started then, play once it is open, without the game asking after it. Nothing is
// played twice for having waited.
TEST_F(SdlAudioTest, SoundsStartedBeforeTheDeviceIsOpenPlayOnceItIs) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    OpenWithSound();
    ASSERT_TRUE(backend);
    AddSource(Tone(5.0f), true).Play();
    engine->GetAudio().PlayClipAtPoint(Tone(5.0f), Vec3{0.0f});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        Step();
    } while (Channels() == 0 && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(Channels(), 2);
    Step();
    EXPECT_EQ(Channels(), 2);
    EXPECT_EQ(backend->AudioDriver(), "dummy");
}

TEST_F(SdlAudioTest, TheMixReachesTheSoundDevice) {
    test_support::TempFolder folder;
    const auto file = folder / "mix.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.string().c_str());
    OpenWithSound();
    ASSERT_TRUE(backend);
    ASSERT_EQ(backend->AudioDriver(), "disk");
    AddSource(Tone(0.5f), true).Play();
    // The disk driver writes the mix as it plays, in real time: wait (bounded) for some of it.
    bool sound = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!sound && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string mix = test_support::ReadFile(file);
        sound = std::any_of(mix.begin(), mix.end(), [](char byte) { return byte != 0; });
    }
    EXPECT_TRUE(sound) << "only silence reached the device";
}

struct ConversionCase {
    const char* name;
    int clipRate;
    float pitch;
    int deviceRate;
    int deviceChannels;
    double expectedFrames;  // per second of clip
};

class ClipConverterTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ClipConverterTest, MakesTheDeviceFormatAtTheRateThePitchAsks) {
    const ConversionCase& c = GetParam();
    const auto clip = Tone(1.0f, c.clipRate);
    AudioDeviceFormat device;
    device.frequency = c.deviceRate;
    device.format = AUDIO_S16SYS;
    device.channels = c.deviceChannels;
    std::string error;
    const auto bytes = ConvertClip(*clip, c.pitch, device, error);
    ASSERT_FALSE(bytes.empty()) << error;
    EXPECT_EQ(bytes.size() % static_cast<std::size_t>(device.FrameBytes()), 0u);
    const double frames = static_cast<double>(bytes.size()) / device.FrameBytes();
    EXPECT_NEAR(frames, c.expectedFrames, c.expectedFrames * 0.02);
    // A tone, not silence.
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
    int loud = 0;
    for (std::size_t i = 0; i < bytes.size() / 2; ++i) loud += std::abs(samples[i]) > 10000 ? 1 : 0;
    EXPECT_GT(loud, 100);
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipConverterTest,
                         ::testing::Values(ConversionCase{"Upsampled", 22050, 1.0f, 44100, 2, 44100.0},
                                           ConversionCase{"SameRate", 48000, 1.0f, 48000, 1, 48000.0},
                                           ConversionCase{"Higher", 22050, 2.0f, 44100, 2, 22050.0},
                                           ConversionCase{"Lower", 22050, 0.5f, 44100, 2, 88200.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipConverterEdgesTest, AnEmptyClipIsRefusedWithAReason) {
    const AudioClip empty("Empty", 44100, 1, std::vector<float>{});
    std::string error;
    EXPECT_TRUE(ConvertClip(empty, 1.0f, AudioDeviceFormat{}, error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(ClipConverterEdgesTest, UnusualChannelCountsAreMixedDown) {
    std::vector<std::int16_t> samples(3 * 1000, 12000);  // three channels
    const AudioClip clip("Three", 8000, 3, std::move(samples));
    std::string error;
    const auto bytes = ConvertClip(clip, 1.0f, AudioDeviceFormat{8000, AUDIO_S16SYS, 2}, error);
    ASSERT_FALSE(bytes.empty()) << error;
    EXPECT_NEAR(static_cast<double>(bytes.size()) / 4.0, 1000.0, 20.0);
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
