#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/sdl/clip_converter.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {

class AudioClip;
class AudioSource;
class Engine;

// Plays the engine's sound models through SDL_mixer: each playing AudioSource on a channel of its
// own (with its volume, pitch, loop and pause), each one-shot of the AudioSystem once, all under the
// listener volume. Clips are converted to the device's format once per clip and pitch step.
// Without a sound card it falls back to SDL's silent "dummy" driver; internal to the backend.
class SdlAudio {
  public:
    static constexpr int kChannels = 48;
    static constexpr int kSourceChannels = 24;  // the first ones: sources only; one-shots use the rest

    // Null (after one log line) only when not even the dummy driver opens.
    static std::unique_ptr<SdlAudio> Open();
    // Open() in two steps. The sound card, or null with the reason: this step may run on another
    // thread than the one that then plays, while that one makes no SDL audio call and starts or
    // stops no SDL subsystem. Then, on the thread that plays, since it sets a hint (which other
    // SDL calls read): the silent driver, null only when that fails too.
    static std::unique_ptr<SdlAudio> OpenDevice(std::string& error);
    static std::unique_ptr<SdlAudio> OpenDummy(const std::string& whyNoDevice);
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio();

    // Once per frame, after the frame's game code and before the engine's audio update.
    void Sync(Engine& engine);
    // Frees converted clips nothing plays (every idle one with `idleToo`).
    void Release(bool idleToo);

    bool HasDevice() const { return driver_ != "dummy"; }
    std::string_view Driver() const { return driver_; }
    int ChannelsPlaying() const;

  private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;
    struct Converted {
        std::weak_ptr<const AudioClip> owner;
        const AudioClip* clip = nullptr;
        int pitchStep = 0;
        std::vector<std::uint8_t> samples;  // the chunk reads these in place
        Chunk chunk;
        std::uint64_t lastUse = 0;
        float pitch = 1.0f;  // the pitch the samples were made for
    };
    struct Voice {
        WeakRef<AudioSource> source;
        const AudioSource* key = nullptr;
        int channel = -1;  // -1: the device played the source's last play to its end
        Converted* converted = nullptr;
        Chunk tail;                // the rest of the clip from a resume point, before a loop goes on whole
        std::uint64_t starts = 0;  // the source's Starts() when last looked at
        double pitchChangedAt = 0.0;
        bool paused = false;
        bool loop = false;
        bool seen = false;
    };

    SdlAudio(std::string driver, const AudioDeviceFormat& format);
    // The device just opened, set up for the game's channels.
    static std::unique_ptr<SdlAudio> Opened();
    Converted* Prepare(const std::shared_ptr<const AudioClip>& clip, int pitchStep);
    // `from`: seconds into the clip.
    void Start(Voice& voice, const AudioSource& source, int pitchStep, double now, double from);
    void Halt(Voice& voice);
    void PlayOneShots(Engine& engine);
    int FreeSourceChannel() const;

    std::string driver_;
    AudioDeviceFormat format_;
    std::uint64_t frame_ = 0;
    std::vector<std::unique_ptr<Converted>> chunks_;
    std::vector<Voice> voices_;
    std::vector<AudioSource*> sources_;
    bool countedSubsystem_ = true;    // stopped as it was started
    std::uint64_t oneShotsSeen_ = 0;  // AudioSystem::OneShotsStarted() when last looked at
};

}  // namespace platform
