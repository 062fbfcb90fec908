/*
 * Plays out a short history on a real audio source in a stepped engine, then checks what VoiceFor
 * tells a backend to do with the device's voice. VoiceFor gets the source, the start count the
 * device last acted on and whether that voice still sounds. The test takes the source's start
 * count before and after the history and passes one of the two, so a row can pretend that the
 * device heard the last play or missed it. A separate test checks where in the clip a device start
 * begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/device_voice.hpp"
#include "platform/core/engine.hpp"

namespace platform {
namespace {

// A quarter of a second is exact in binary floating point, so stepped times can be compared for
// equality; four steps span the one-second clip.
constexpr float kStep = 0.25f;

// What a source went through, what the device last started of it, whether that still sounds, and
// what the backends must then do.
struct VoiceCase {
    const char* name;
    bool loop;
    std::function<void(AudioSource&, Engine&)> history;
    // Chooses the start count handed to VoiceFor: the one after the history when true, the one
    // from before it when false.
    bool heardTheLastPlay;
    bool sounding;
    DeviceVoice expected;
};

// GoogleTest finds this by argument-dependent lookup and names the case in its output instead of
// dumping the struct's bytes.
void PrintTo(const VoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class DeviceVoiceTest : public ::testing::TestWithParam<VoiceCase> {};

void Play(AudioSource& source, Engine&) {
    source.Play();
}
void RunOut(AudioSource& source, Engine& engine) {
    source.Play();
    // Six steps make 1.5 seconds, well past the end of the clip; with `loop` set the source is
    // still playing then.
    for (int i = 0; i < 6; ++i) engine.Step(kStep);  // a one-second clip
}

TEST_P(DeviceVoiceTest, TheDeviceHasTheLastWordOnAClipPlayedOnce) {
    const VoiceCase& c = GetParam();
    Engine engine{nullptr};
    AudioSource* source = nullptr;
    engine.Build([&] {
        source = &engine.CreateObject("speaker").AddComponent<AudioSource>();
        source->clip = std::make_shared<const AudioClip>(AudioClip::Silent("beep", 1.0f, 8000));
        // Without this the source could start by itself on the first step, and the history would
        // no longer be the whole story.
        source->playOnAwake = false;
        source->loop = c.loop;
    });
    engine.Step(kStep);
    // Must be read before the history runs: a Play in it makes this count out of date, which is
    // how a missed start is told.
    const std::uint64_t before = source->Starts();
    c.history(*source, engine);
    const std::optional<std::uint64_t> heard =
        c.heardTheLastPlay ? std::optional(source->Starts()) : std::optional(before);
    EXPECT_EQ(VoiceFor(*source, heard, c.sounding), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceVoiceTest,
    ::testing::Values(
        VoiceCase{"playing", false, Play, true, true, DeviceVoice::Follow},
        VoiceCase{"paused", false, [](AudioSource& s, Engine&) { s.Play(), s.Pause(); }, true, true,
                  DeviceVoice::Follow},
        VoiceCase{"stopped by the game", false, [](AudioSource& s, Engine&) { s.Play(), s.Stop(); }, true,
                  true, DeviceVoice::Drop},
        VoiceCase{"never played", false, [](AudioSource&, Engine&) {}, true, false, DeviceVoice::Drop},
        VoiceCase{"ran out, the device still plays it", false, RunOut, true, true, DeviceVoice::LetFinish},
        VoiceCase{"ran out, the device played it all", false, RunOut, true, false, DeviceVoice::Finished},
        VoiceCase{"ran out before the device heard of it", false, RunOut, false, false,
                  DeviceVoice::StartWhole},
        VoiceCase{"ran out, then disabled", false,
                  [](AudioSource& s, Engine& e) {
                      RunOut(s, e);
                      s.SetEnabled(false);
                  },
                  true, true, DeviceVoice::Drop},
        VoiceCase{"a loop never runs out", true, RunOut, true, true, DeviceVoice::Follow}));

// A clip played once starts on the device at its beginning even when the game's clock has already
// counted a frame of it; a loop joins where the game has got to.
TEST(DeviceStartTimeTest, AOneShotStartsAtItsBeginningALoopWhereTheGameIs) {
    Engine engine{nullptr};
    AudioSource* source = nullptr;
    engine.Build([&] {
        source = &engine.CreateObject("speaker").AddComponent<AudioSource>();
        source->clip = std::make_shared<const AudioClip>(AudioClip::Silent("beep", 1.0f, 8000));
        source->playOnAwake = false;
    });
    source->Play();
    engine.Step(kStep);
    ASSERT_FLOAT_EQ(source->PlaybackTime(), kStep);
    // After one step the source's own clock stands at 0.25, yet the one-shot starts at 0. Turning
    // `loop` on with the clock unmoved gives 0.25.
    EXPECT_EQ(DeviceStartTime(*source), 0.0);
    source->loop = true;
    EXPECT_EQ(DeviceStartTime(*source), double{kStep});
}

}  // namespace
}  // namespace platform
