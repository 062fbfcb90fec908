#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/math/math.hpp"

namespace platform {

// A clip played once at a place in the world, with no source to own it.
struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    Vec3 position{0.0f};
    float volume = 1.0f;
    double startTime = 0.0;  // unscaled time of the frame it was played in
};

// The engine's sound state: the global listener volume and the one-shots that are playing.
// A window backend mixes real sound from it; headless it is the whole of sound.
class AudioSystem {
  public:
    // Room for the one-shots a busy moment overlaps, so playing them allocates nothing.
    AudioSystem() { oneShots_.reserve(32); }

    float ListenerVolume() const { return listenerVolume_; }
    // Clamped to 0..1; NaN is ignored, so a bad value never silences or deafens for good.
    void SetListenerVolume(float volume) {
        if (std::isnan(volume)) return;
        listenerVolume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    }

    // Volume is clamped to 0..1; a null clip logs and plays nothing. The one-shot counts as started
    // in the frame it was played in: the next Update stamps that frame's time on it.
    void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume = 1.0f);
    // Once per frame (after the frame's game code ran), with the frame's unscaled time: dates the
    // new one-shots and lets those past their clip's length go.
    void Update(double unscaledNow);
    const std::vector<OneShot>& ActiveOneShots() const { return oneShots_; }
    // How many one-shots were ever played; the newest `OneShotsStarted() - seen` entries of
    // ActiveOneShots() are the ones a mixer has not heard of yet.
    std::uint64_t OneShotsStarted() const { return started_; }

  private:
    float listenerVolume_ = 1.0f;
    double now_ = 0.0;
    std::vector<OneShot> oneShots_;
    std::size_t undated_ = 0;  // the last ones added, still waiting for their frame's time
    std::uint64_t started_ = 0;
};

}  // namespace platform
