#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace platform {
namespace {
// The slowest a source plays; a pitch of 0 or below would never end a clip.
constexpr float kMinPitch = 0.01f;
}  // namespace

void AudioSource::SetVolume(float volume) {
    volume_ = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;  // NaN goes to 0
}

void AudioSource::SetPitch(float pitch) {
    // Capped below infinity: an infinite step would make the looping position NaN for good.
    pitch_ = pitch > kMinPitch ? std::min(pitch, std::numeric_limits<float>::max()) : kMinPitch;
}

void AudioSource::Play() {
    if (!clip) {
        Log::Write("Audio source on '" + gameObject().Name() + "' has no clip to play");
        return;
    }
    // Nothing would advance or stop it, and it would sound the moment it was shown again.
    if (!IsActiveAndEnabled()) {
        Log::Write("Audio source on '" + gameObject().Name() + "' is disabled or inactive; not played");
        return;
    }
    if (!IsPaused()) {
        time_ = 0.0;
        ++starts_;
    }
    ranOut_ = false;
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    ranOut_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::SetPlaybackTime(float seconds) {
    const double length = clip ? clip->Length() : 0.0;
    time_ = seconds > 0.0f ? std::min(double{seconds}, length) : 0.0;
}

void AudioSource::OnEnable() {
    if (awoken_) return;
    awoken_ = true;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (!IsPlaying()) return;
    // The clip may have been swapped or emptied while playing.
    const double length = clip ? clip->Length() : 0.0;
    time_ += double{engine().GetTime().UnscaledDeltaTime()} * pitch_;
    if (time_ < length) return;
    if (loop && length > 0.0) {
        time_ = std::fmod(time_, length);
    } else {
        Stop();
        ranOut_ = true;
    }
}

}  // namespace platform
