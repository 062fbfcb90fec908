#pragma once

#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

// The sound device's sample format, as SDL_mixer reports it.
struct AudioDeviceFormat {
    int frequency = 44100;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;

    int FrameBytes() const { return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels; }
};

// The clip's samples in the device's format, resampled so they play `pitch` times as fast (and as
// high). Empty, with the reason in `error`, when the clip cannot be converted.
std::vector<std::uint8_t> ConvertClip(const AudioClip& clip, float pitch, const AudioDeviceFormat& device,
                                      std::string& error);

}  // namespace platform
