#include "platform/audio/audio_clip.hpp"

#include <cmath>

#include "platform/core/log.hpp"

namespace platform {

template <typename T>
void AudioClip::Adopt(std::vector<T> samples) {
    if (sampleRate_ <= 0 || channels_ <= 0) {
        Log::Write("Audio clip '" + name_ + "': cannot play " + std::to_string(channels_) + " channels at " +
                   std::to_string(sampleRate_) + " Hz; kept silent");
        sampleRate_ = 44100;
        channels_ = 1;
        samples_ = std::vector<T>{};
        return;
    }
    const std::size_t whole = samples.size() - samples.size() % static_cast<std::size_t>(channels_);
    if (whole != samples.size()) {
        Log::Write("Audio clip '" + name_ + "': dropped " + std::to_string(samples.size() - whole) +
                   " samples of an unfinished frame");
        samples.resize(whole);
    }
    samples_ = std::move(samples);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels) {
    Adopt(std::move(samples));
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels) {
    Adopt(std::move(samples));
}

AudioClip AudioClip::Silent(std::string name, float seconds, int sampleRate, int channels) {
    const double frames = seconds > 0.0f && sampleRate > 0 ? std::round(double{seconds} * sampleRate) : 0.0;
    const std::size_t count =
        static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels > 0 ? channels : 0);
    return AudioClip(std::move(name), sampleRate, channels, std::vector<std::int16_t>(count, 0));
}

std::size_t AudioClip::FrameCount() const {
    const std::size_t samples = std::visit([](const auto& v) { return v.size(); }, samples_);
    return samples / static_cast<std::size_t>(channels_);
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate_);
}

std::span<const float> AudioClip::FloatSamples() const {
    if (const auto* v = std::get_if<std::vector<float>>(&samples_)) return *v;
    return {};
}

std::span<const std::int16_t> AudioClip::Int16Samples() const {
    if (const auto* v = std::get_if<std::vector<std::int16_t>>(&samples_)) return *v;
    return {};
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    if (channel < 0 || channel >= channels_ || frame >= FrameCount()) return 0.0f;
    const std::size_t at = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    if (const auto* v = std::get_if<std::vector<float>>(&samples_)) return (*v)[at];
    return static_cast<float>(std::get<std::vector<std::int16_t>>(samples_)[at]) / 32768.0f;
}

}  // namespace platform
