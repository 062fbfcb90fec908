#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/weak_ref.hpp"

namespace platform {

class AudioClip;
class AudioSource;
class Engine;

// Plays the engine's sound models through the page's Web Audio, as SdlAudio does through
// SDL_mixer: each playing AudioSource on a voice of its own (volume, pitch as the playback rate,
// loop, pause), each one-shot of the AudioSystem once, all under a master gain that follows the
// listener volume (0 when the options turn sound off). Each clip becomes one AudioBuffer, made the
// first time it plays and kept while the clip lives. Browsers let a page make sound only after
// the player has touched, clicked or pressed a key: the AudioContext is made (or resumed) at the
// first such event; until then nothing sounds, and sources that are playing by then (the music)
// start at the point they have reached. Internal to the backend; browser build only.
class WebAudio {
  public:
    static constexpr int kSourceVoices = 24;  // as many sources as SdlAudio plays at once

    // Never null: the page always has Web Audio or at least plays nothing quietly.
    static std::unique_ptr<WebAudio> Open();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    ~WebAudio();

    // Once per frame, after the frame's game code and before the engine's audio update.
    void Sync(Engine& engine);
    // Frees buffers of clips nothing plays (every idle one with `idleToo`).
    void Release(bool idleToo);

    // True once the player's first gesture let the page's sound run.
    bool HasDevice() const;
    std::string_view Driver() const { return "webaudio"; }
    int ChannelsPlaying() const;
    std::size_t CachedClips() const { return buffers_.size(); }

  private:
    struct Buffer {
        std::weak_ptr<const AudioClip> owner;
        const AudioClip* clip = nullptr;
        int id = 0;  // the page's number for it; 0: the clip cannot be played
        std::uint64_t lastUse = 0;
    };
    struct Voice {
        WeakRef<AudioSource> source;
        const AudioSource* key = nullptr;
        int id = 0;  // the page's voice; 0: not sounding (waiting for the first gesture, or paused)
        const AudioClip* clip = nullptr;
        std::uint64_t starts = 0;  // the source's Starts() when last looked at
        float volume = -1.0f;
        float rate = -1.0f;
        bool paused = false;
        bool loop = false;
        bool seen = false;
    };

    WebAudio() = default;
    Buffer* Prepare(const std::shared_ptr<const AudioClip>& clip);
    // `from`: seconds into the clip.
    void Start(Voice& voice, const AudioSource& source, double from);
    void Halt(Voice& voice);
    void PlayOneShots(Engine& engine);

    std::uint64_t frame_ = 0;
    std::vector<Buffer> buffers_;
    std::vector<Voice> voices_;
    std::vector<AudioSource*> sources_;
    std::uint64_t oneShotsSeen_ = 0;  // AudioSystem::OneShotsStarted() when last looked at
};

}  // namespace platform
