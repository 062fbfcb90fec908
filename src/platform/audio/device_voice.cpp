#include "platform/audio/device_voice.hpp"

#include "platform/audio/audio_source.hpp"

namespace platform {

DeviceVoice VoiceFor(const AudioSource& source, std::optional<std::uint64_t> heardStarts, bool sounding) {
    if (!source.clip) return DeviceVoice::Drop;
    if (source.IsPlaying() || source.IsPaused()) return DeviceVoice::Follow;
    if (!source.RanOut()) return DeviceVoice::Drop;  // stopped by the game: silence now
    if (heardStarts != source.Starts()) return DeviceVoice::StartWhole;
    return sounding ? DeviceVoice::LetFinish : DeviceVoice::Finished;
}

double DeviceStartTime(const AudioSource& source) {
    return source.loop ? double{source.PlaybackTime()} : 0.0;
}

}  // namespace platform
