#include <gtest/gtest.h>

#include <cmath>

#include <memory>

#include "platform/audio/audio_system.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

std::shared_ptr<const AudioClip> Clip(float seconds) {
    return std::make_shared<const AudioClip>(AudioClip::Silent("pop", seconds, 1000));
}

TEST(AudioSystem, AOneShotLastsItsClipLengthFromTheFrameItWasPlayedIn) {
    AudioSystem audio;
    audio.Update(10.0);
    audio.PlayClipAtPoint(Clip(0.5f), Vec3{1.0f, 2.0f, 3.0f}, 0.8f);
    ASSERT_EQ(audio.ActiveOneShots().size(), 1u) << "visible as soon as it is played";

    audio.Update(10.25);  // the frame it was played in ends
    ASSERT_EQ(audio.ActiveOneShots().size(), 1u);
    const OneShot& shot = audio.ActiveOneShots().front();
    EXPECT_EQ(shot.startTime, 10.25);
    EXPECT_EQ(shot.position, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(shot.volume, 0.8f);

    audio.Update(10.5);
    EXPECT_EQ(audio.ActiveOneShots().size(), 1u) << "dated by its own frame, not the previous one";
    audio.Update(10.75);
    EXPECT_TRUE(audio.ActiveOneShots().empty());
}

TEST(AudioSystem, OneShotsExpireEachAfterItsOwnLength) {
    AudioSystem audio;
    audio.PlayClipAtPoint(Clip(1.0f), Vec3{0.0f});
    audio.PlayClipAtPoint(Clip(0.25f), Vec3{0.0f});
    audio.Update(0.0);
    audio.PlayClipAtPoint(Clip(0.25f), Vec3{0.0f});
    audio.Update(0.125);
    EXPECT_EQ(audio.ActiveOneShots().size(), 3u);
    audio.Update(0.25);
    ASSERT_EQ(audio.ActiveOneShots().size(), 2u);
    audio.Update(0.375);
    ASSERT_EQ(audio.ActiveOneShots().size(), 1u);
    EXPECT_FLOAT_EQ(audio.ActiveOneShots().front().clip->Length(), 1.0f);
    audio.Update(1.0);
    EXPECT_TRUE(audio.ActiveOneShots().empty());
}

TEST(AudioSystem, BadRequestsAreHandled) {
    AudioSystem audio;
    test_support::LogCapture log;
    audio.PlayClipAtPoint(nullptr, Vec3{0.0f});
    EXPECT_TRUE(audio.ActiveOneShots().empty());

    audio.PlayClipAtPoint(Clip(1.0f), Vec3{0.0f}, 3.0f);
    audio.PlayClipAtPoint(Clip(1.0f), Vec3{0.0f}, -1.0f);
    EXPECT_FLOAT_EQ(audio.ActiveOneShots()[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(audio.ActiveOneShots()[1].volume, 0.0f);

    audio.SetListenerVolume(2.0f);
    EXPECT_FLOAT_EQ(audio.ListenerVolume(), 1.0f);
    audio.SetListenerVolume(0.0f);
    audio.SetListenerVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(audio.ListenerVolume(), 0.0f);
}

}  // namespace
}  // namespace platform
