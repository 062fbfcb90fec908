#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace platform {

enum class SampleFormat : std::uint8_t { Float32, Int16 };

// A sound in memory: interleaved PCM samples, as float (-1..1) or 16-bit integers.
// A clip that cannot be played as given (no channels, no sample rate) is kept empty and says so
// in one log line; a trailing partial frame of samples is dropped.
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // Silence of the given length, for content without a sound file yet and for tests.
    static AudioClip Silent(std::string name, float seconds, int sampleRate = 44100, int channels = 1);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    SampleFormat Format() const {
        return std::holds_alternative<std::vector<float>>(samples_) ? SampleFormat::Float32
                                                                    : SampleFormat::Int16;
    }
    // Samples per channel.
    std::size_t FrameCount() const;
    // Seconds.
    float Length() const;

    // Empty unless the clip holds that format.
    std::span<const float> FloatSamples() const;
    std::span<const std::int16_t> Int16Samples() const;
    // One sample as -1..1 whatever the format; 0 outside the clip.
    float Sample(std::size_t frame, int channel) const;

  private:
    template <typename T>
    void Adopt(std::vector<T> samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    std::variant<std::vector<float>, std::vector<std::int16_t>> samples_;
};

}  // namespace platform
