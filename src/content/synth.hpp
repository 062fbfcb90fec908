#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace content {

// A small synthesizer: every clip and music track of the game is made by code at start-up, so the
// repository holds no recorded sound.
class Synth {
  public:
    static constexpr int kSampleRate = 22050;

    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    // One voice sliding from `startHz` to `endHz`, with a short attack and an exponential decay.
    struct Tone {
        Wave wave = Wave::Sine;
        float startHz = 440.0f;
        float endHz = 440.0f;
        float seconds = 0.2f;
        float volume = 0.5f;
        float attack = 0.005f;  // seconds to full volume
        float decay = 6.0f;     // how fast it fades: the envelope is exp(-decay * t)
        float delay = 0.0f;     // start offset within the clip
    };

    // A note of a tune: a semitone from A4 (0 = 440 Hz) and its length in beats; `rest` is silent.
    struct Note {
        int semitone = 0;
        float beats = 1.0f;
        bool rest = false;
    };

    // Several tones mixed into one mono clip, as long as the longest.
    static std::shared_ptr<const platform::AudioClip> Mix(const std::string& name,
                                                          std::initializer_list<Tone> tones);
    static std::shared_ptr<const platform::AudioClip> Single(const std::string& name, const Tone& tone);

    // A looping tune: a melody over a bass line, both played at `beatsPerMinute`.
    static std::shared_ptr<const platform::AudioClip> Tune(const std::string& name, float beatsPerMinute,
                                                           const std::vector<Note>& melody,
                                                           const std::vector<Note>& bass, Wave melodyWave,
                                                           float volume);

    static float Frequency(int semitoneFromA4);
};

}  // namespace content
