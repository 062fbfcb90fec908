#include "platform/backend/sdl/clip_converter.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/audio/audio_clip.hpp"

namespace platform {
namespace {

// SDL's resampler holds back its last few hundred input frames even when flushed; silence fed after
// the clip pushes all of it out, and the output is cut back to the clip's own length.
constexpr std::size_t kTailPadding = 2048;

struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

bool Convert(SDL_AudioFormat format, int channels, int rate, const void* data, std::size_t bytes,
             const AudioDeviceFormat& device, std::vector<std::uint8_t>& out, std::string& error) {
    const std::size_t sampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
    const std::size_t inputFrames = bytes / (sampleBytes * static_cast<std::size_t>(channels));
    const std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, device.format,
                           static_cast<Uint8>(device.channels), device.frequency));
    if (!stream) {
        error = SDL_GetError();
        return false;
    }
    const std::vector<std::uint8_t> silence(kTailPadding * sampleBytes * static_cast<std::size_t>(channels),
                                            0);
    if (SDL_AudioStreamPut(stream.get(), data, static_cast<int>(bytes)) != 0 ||
        SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Read until the stream is dry: what is available may come in more than one piece.
    out.clear();
    for (int available = SDL_AudioStreamAvailable(stream.get()); available > 0;
         available = SDL_AudioStreamAvailable(stream.get())) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(available));
        const int got = SDL_AudioStreamGet(stream.get(), out.data() + at, available);
        out.resize(at + static_cast<std::size_t>(std::max(got, 0)));
        if (got <= 0) break;
    }
    const auto frame = static_cast<std::size_t>(device.FrameBytes());
    const auto outputFrames =
        static_cast<std::size_t>(std::llround(static_cast<double>(inputFrames) * device.frequency / rate));
    out.resize(std::min(out.size() / frame, outputFrames) * frame);
    return true;
}

}  // namespace

std::vector<std::uint8_t> ConvertClip(const AudioClip& clip, float pitch, const AudioDeviceFormat& device,
                                      std::string& error) {
    std::vector<std::uint8_t> out;
    if (clip.FrameCount() == 0 || clip.SampleRate() <= 0) {
        error = "the clip is empty";
        return out;
    }
    // Playing the samples as if recorded at a higher rate makes them faster and higher.
    const double rate = std::clamp(static_cast<double>(clip.SampleRate()) * pitch, 1000.0, 768000.0);
    const int sourceRate = static_cast<int>(std::lround(rate));
    const bool floats = clip.Format() == SampleFormat::Float32;
    const void* data = floats ? static_cast<const void*>(clip.FloatSamples().data())
                              : static_cast<const void*>(clip.Int16Samples().data());
    const std::size_t bytes = floats ? clip.FloatSamples().size_bytes() : clip.Int16Samples().size_bytes();
    if (Convert(floats ? AUDIO_F32SYS : AUDIO_S16SYS, clip.Channels(), sourceRate, data, bytes, device, out,
                error))
        return out;

    // SDL converts 1, 2, 4, 6 and 8 channels; anything else is mixed down to mono first.
    std::vector<float> mono(clip.FrameCount());
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < clip.Channels(); ++channel) sum += clip.Sample(frame, channel);
        mono[frame] = sum / static_cast<float>(clip.Channels());
    }
    if (Convert(AUDIO_F32SYS, 1, sourceRate, mono.data(), mono.size() * sizeof(float), device, out, error))
        return out;
    out.clear();
    return out;
}

}  // namespace platform
