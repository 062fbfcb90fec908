#include "content/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace content {
namespace {

// Noise from a fixed little generator, so every build makes the same sounds.
float NoiseSample(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

float WaveSample(Synth::Wave wave, float phase, std::uint32_t& noise) {
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Synth::Wave::Sine:
            return std::sin(2.0f * std::numbers::pi_v<float> * p);
        case Synth::Wave::Square:
            return p < 0.5f ? 0.6f : -0.6f;
        case Synth::Wave::Triangle:
            return 4.0f * std::abs(p - 0.5f) - 1.0f;
        case Synth::Wave::Saw:
            return (2.0f * p - 1.0f) * 0.7f;
        case Synth::Wave::Noise:
            return NoiseSample(noise);
    }
    return 0.0f;
}

void AddTone(std::vector<float>& out, const Synth::Tone& tone) {
    const int start = static_cast<int>(tone.delay * Synth::kSampleRate);
    const int count = static_cast<int>(tone.seconds * Synth::kSampleRate);
    if (out.size() < static_cast<std::size_t>(start + count)) out.resize(start + count, 0.0f);
    std::uint32_t noise = 0x1234567u;
    float phase = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / Synth::kSampleRate;
        const float along = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        // Exponential slide, so an octave sounds even all the way.
        const float hz = tone.startHz * std::pow(tone.endHz / tone.startHz, along);
        phase += hz / Synth::kSampleRate;
        const float attack = tone.attack > 0.0f ? std::min(1.0f, t / tone.attack) : 1.0f;
        // A few milliseconds of release at the end keeps clips from clicking.
        const float release = std::min(1.0f, static_cast<float>(count - i) / (0.004f * Synth::kSampleRate));
        const float envelope = attack * release * std::exp(-tone.decay * t);
        out[start + i] += tone.volume * envelope * WaveSample(tone.wave, phase, noise);
    }
}

std::shared_ptr<const platform::AudioClip> Finish(const std::string& name, std::vector<float> samples) {
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    if (samples.empty()) samples.assign(1, 0.0f);
    return std::make_shared<const platform::AudioClip>(name, Synth::kSampleRate, 1, std::move(samples));
}

void AddVoice(std::vector<float>& out, float secondsPerBeat, const std::vector<Synth::Note>& notes,
              Synth::Wave wave, float volume, float decay) {
    float at = 0.0f;
    for (const Synth::Note& note : notes) {
        const float seconds = note.beats * secondsPerBeat;
        if (!note.rest) {
            const float hz = Synth::Frequency(note.semitone);
            AddTone(out, {.wave = wave,
                          .startHz = hz,
                          .endHz = hz,
                          .seconds = seconds * 0.95f,
                          .volume = volume,
                          .attack = 0.01f,
                          .decay = decay,
                          .delay = at});
        }
        at += seconds;
    }
    const auto total = static_cast<std::size_t>(at * Synth::kSampleRate);
    if (out.size() < total) out.resize(total, 0.0f);
}

}  // namespace

float Synth::Frequency(int semitoneFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitoneFromA4) / 12.0f);
}

std::shared_ptr<const platform::AudioClip> Synth::Mix(const std::string& name,
                                                      std::initializer_list<Tone> tones) {
    std::vector<float> samples;
    for (const Tone& tone : tones) AddTone(samples, tone);
    return Finish(name, std::move(samples));
}

std::shared_ptr<const platform::AudioClip> Synth::Single(const std::string& name, const Tone& tone) {
    return Mix(name, {tone});
}

std::shared_ptr<const platform::AudioClip> Synth::Tune(const std::string& name, float beatsPerMinute,
                                                       const std::vector<Note>& melody,
                                                       const std::vector<Note>& bass, Wave melodyWave,
                                                       float volume) {
    const float secondsPerBeat = 60.0f / std::max(1.0f, beatsPerMinute);
    std::vector<float> samples;
    AddVoice(samples, secondsPerBeat, melody, melodyWave, volume, 2.5f);
    AddVoice(samples, secondsPerBeat, bass, Wave::Triangle, volume * 0.8f, 1.0f);
    return Finish(name, std::move(samples));
}

}  // namespace content
