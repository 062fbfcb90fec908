#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace platform {

// Plays a clip: the state a backend mixes real sound from. The position runs on unscaled time
// times pitch, so sound goes on while the game's time scale is 0 (a pause menu's music).
// A source that is disabled, or whose object goes inactive, stops.
class AudioSource final : public Component {
  public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    // Plays the first time the source is enabled (made active, or enabled later).
    bool playOnAwake = true;
    bool mute = false;  // plays on, silently

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // kept above 0 and finite; 1 is the clip's own speed

    // From the beginning, or from where Pause left off. Without a clip, or on a disabled or inactive
    // source, it logs and stays stopped.
    void Play();
    // Back to the beginning.
    void Stop();
    void Pause();
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    // How many times Play() started the clip from its beginning (a resume is not counted): a backend
    // tells a new play from one it has already started by it.
    std::uint64_t Starts() const { return starts_; }
    // The last play ended by reaching the clip's end on the game's clock, not by Stop, Pause or
    // disabling; a device still plays the rest of what it started (see DeviceVoice).
    bool RanOut() const { return ranOut_; }

    // Seconds into the clip. Setting it seeks (clamped to the clip).
    float PlaybackTime() const { return static_cast<float>(time_); }
    void SetPlaybackTime(float seconds);

  private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    double time_ = 0.0;
    bool playing_ = false;
    bool paused_ = false;
    bool awoken_ = false;
    bool ranOut_ = false;
    std::uint64_t starts_ = 0;
};

}  // namespace platform
