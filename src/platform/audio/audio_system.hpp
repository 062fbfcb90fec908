#pragma once

namespace platform {

// The engine's sound state: the global listener volume and the one-shots that are playing.
// A window backend mixes real sound from it; headless it is the whole of sound.
class AudioSystem {
public:
    float ListenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume) { listenerVolume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume); }

private:
    float listenerVolume_ = 1.0f;
};

}  // namespace platform
