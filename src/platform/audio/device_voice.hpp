#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class AudioSource;

// What a sound backend does with the device's voice for one source this frame. The game's clock
// ends a clip when its counted frame time reaches the clip's length, but the device starts a sound a
// buffer later and plays it at its own pace: a clip played once is heard to its end on the device,
// so only the device can say it is over. One rule for every backend.
enum class DeviceVoice {
    Drop,        // nothing to sound: halt the voice, if any, and forget it
    Follow,      // the source plays or is paused: the voice follows it
    StartWhole,  // a play the device never started ran out on the game's clock: play it whole now
    LetFinish,   // the game's clock ran the clip out; the device plays on to its end
    Finished,    // the device played it to its end: free the voice, remember the play was heard
};

// `heardStarts`: the source's Starts() when the device last started it (none: never);
// `sounding`: whether the device still plays that start.
DeviceVoice VoiceFor(const AudioSource& source, std::optional<std::uint64_t> heardStarts, bool sounding);

// Seconds into the clip where the device starts a play it has not heard of yet. The game's clock
// has already counted the frame (or more) before the device heard of it: a clip played once starts
// at its beginning all the same; a loop (the music, playing before the device opened) joins where
// the game has got to.
double DeviceStartTime(const AudioSource& source);

}  // namespace platform
