#if defined(__EMSCRIPTEN__)

#include "platform/backend/web/web_audio.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/device_voice.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

// The page's side: one table in Module["tolvaneAudio"] of buffers and voices by number, a master
// gain for the listener volume, and the context, made at the player's first gesture.
// clang-format off
EM_JS(void, tolvane_audio_open, (), {
    if (Module["tolvaneAudio"]) return;
    const audio = {context: null, master: null, volume: 1, next: 1, buffers: new Map(), voices: new Map(),
                   playing: 0};
    Module["tolvaneAudio"] = audio;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const events = ["pointerdown", "mousedown", "touchend", "keydown"];
    const unlock = () => {
        try {
            if (!audio.context) {
                audio.context = new Context();
                audio.master = audio.context.createGain();
                audio.master.gain.value = audio.volume;
                audio.master.connect(audio.context.destination);
            }
            if (audio.context.state === "suspended") audio.context.resume();
        } catch (e) {
            return;
        }
        if (audio.context.state !== "suspended") {
            for (const name of events) window.removeEventListener(name, unlock, true);
        }
    };
    for (const name of events) window.addEventListener(name, unlock, true);
});

EM_JS(int, tolvane_audio_running, (), {
    const audio = Module["tolvaneAudio"];
    return audio && audio.context && audio.context.state === "running" ? 1 : 0;
});

// Planar float samples, one channel after another; the buffer's number, or 0.
EM_JS(int, tolvane_audio_buffer, (const float* samples, int channels, int frames, int rate), {
    const audio = Module["tolvaneAudio"];
    try {
        const buffer = new AudioBuffer({numberOfChannels: channels, length: frames, sampleRate: rate});
        for (let c = 0; c < channels; ++c) {
            const start = (samples >> 2) + c * frames;
            buffer.copyToChannel(HEAPF32.subarray(start, start + frames), c);
        }
        const id = audio.next++;
        audio.buffers.set(id, buffer);
        return id;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, tolvane_audio_free_buffer, (int id), {
    Module["tolvaneAudio"].buffers.delete(id);
});

// A voice of the buffer from `offset` seconds; its number, or 0 while the page may not sound.
EM_JS(int, tolvane_audio_start, (int bufferId, double offset, int loop, double volume, double rate), {
    const audio = Module["tolvaneAudio"];
    const buffer = audio.buffers.get(bufferId);
    if (!audio.context || audio.context.state !== "running" || !buffer) return 0;
    const source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop !== 0;
    source.playbackRate.value = rate;
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(audio.master);
    const id = audio.next++;
    const voice = {source: source, gain: gain, ended: false};
    ++audio.playing;
    source.onended = () => {
        if (!voice.ended) --audio.playing;
        voice.ended = true;
        gain.disconnect();
        audio.voices.delete(id);
    };
    const start = loop !== 0 ? offset % buffer.duration : Math.min(offset, buffer.duration);
    source.start(0, start);
    audio.voices.set(id, voice);
    return id;
});

EM_JS(void, tolvane_audio_stop, (int id), {
    const audio = Module["tolvaneAudio"];
    const voice = audio.voices.get(id);
    if (!voice) return;
    audio.voices.delete(id);
    try {
        voice.source.stop();
    } catch (e) {
    }
});

EM_JS(void, tolvane_audio_set, (int id, double volume, double rate), {
    const voice = Module["tolvaneAudio"].voices.get(id);
    if (!voice) return;
    voice.gain.gain.value = volume;
    voice.source.playbackRate.value = rate;
});

EM_JS(void, tolvane_audio_volume, (double volume), {
    const audio = Module["tolvaneAudio"];
    audio.volume = volume;
    if (audio.master) audio.master.gain.value = volume;
});

// A hidden page makes no sound: the context is suspended while the page is hidden (a tab in the
// background, a phone's screen off) and resumed when it is shown again, if it ran before.
EM_JS(void, tolvane_audio_follow_visibility, (), {
    const audio = Module["tolvaneAudio"];
    if (!audio || audio.followsVisibility) return;
    audio.followsVisibility = true;
    document.addEventListener("visibilitychange", () => {
        const context = audio.context;
        if (!context) return;
        try {
            if (document.hidden) {
                audio.suspendedWhileHidden = context.state === "running";
                if (audio.suspendedWhileHidden) context.suspend();
            } else if (audio.suspendedWhileHidden) {
                audio.suspendedWhileHidden = false;
                context.resume();
            }
        } catch (e) {
            // A context the browser has closed stays silent; the game plays on.
        }
    });
});

// Whether the voice still sounds: the page forgets it when its buffer's end has played (onended).
EM_JS(int, tolvane_audio_sounding, (int id), {
    return Module["tolvaneAudio"].voices.has(id) ? 1 : 0;
});

EM_JS(int, tolvane_audio_playing, (), {
    const audio = Module["tolvaneAudio"];
    return audio ? audio.playing : 0;
});
// clang-format on

namespace platform {
namespace {

// Converted clips unused this many frames go at the next sweep, as in SdlAudio.
constexpr std::uint64_t kIdleFrames = 600;

// Web Audio's own bounds on a buffer's rate.
constexpr int kMinRate = 3000;
constexpr int kMaxRate = 384000;

double Clamped(float value, float low, float high) {
    return static_cast<double>(std::clamp(value, low, high));
}

}  // namespace

std::unique_ptr<WebAudio> WebAudio::Open() {
    tolvane_audio_open();
    tolvane_audio_follow_visibility();
    return std::unique_ptr<WebAudio>(new WebAudio());
}

WebAudio::~WebAudio() {
    for (Voice& voice : voices_) Halt(voice);
    for (const Buffer& buffer : buffers_) {
        if (buffer.id != 0) tolvane_audio_free_buffer(buffer.id);
    }
}

bool WebAudio::HasDevice() const {
    return tolvane_audio_running() != 0;
}

int WebAudio::ChannelsPlaying() const {
    return tolvane_audio_playing();
}

WebAudio::Buffer* WebAudio::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    for (Buffer& entry : buffers_) {
        if (entry.clip == clip.get() && !entry.owner.expired()) {
            entry.lastUse = frame_;
            return entry.id != 0 ? &entry : nullptr;
        }
    }
    Buffer& entry = buffers_.emplace_back();
    entry.owner = clip;
    entry.clip = clip.get();
    entry.lastUse = frame_;
    const std::size_t frames = clip->FrameCount();
    const int channels = clip->Channels();
    const int rate = clip->SampleRate();
    if (frames > 0 && channels > 0 && rate >= kMinRate && rate <= kMaxRate && frames < (1u << 28)) {
        std::vector<float> planar(frames * static_cast<std::size_t>(channels));
        for (int c = 0; c < channels; ++c) {
            float* into = planar.data() + static_cast<std::size_t>(c) * frames;
            for (std::size_t f = 0; f < frames; ++f) into[f] = clip->Sample(f, c);
        }
        entry.id = tolvane_audio_buffer(planar.data(), channels, static_cast<int>(frames), rate);
    }
    // A clip that cannot be played is remembered as such, so it is not converted every frame.
    if (entry.id == 0) Log::Write("Sound: the clip \"" + clip->Name() + "\" cannot be played");
    return entry.id != 0 ? &entry : nullptr;
}

void WebAudio::Halt(Voice& voice) {
    if (voice.id != 0) tolvane_audio_stop(voice.id);
    voice.id = 0;
}

void WebAudio::Start(Voice& voice, const AudioSource& source, double from) {
    Halt(voice);
    voice.clip = source.clip.get();
    voice.loop = source.loop;
    voice.paused = false;
    voice.volume = source.mute ? 0.0f : source.Volume();
    voice.rate = source.Pitch();
    const Buffer* buffer = Prepare(source.clip);
    if (buffer == nullptr) return;
    voice.id = tolvane_audio_start(buffer->id, from, source.loop ? 1 : 0, Clamped(voice.volume, 0.0f, 1.0f),
                                   Clamped(voice.rate, 0.0625f, 16.0f));
}

void WebAudio::Sync(Engine& engine) {
    frame_ = engine.GetTime().FrameCount();
    tolvane_audio_volume(Clamped(engine.GetAudio().ListenerVolume(), 0.0f, 1.0f));
    const bool running = HasDevice();

    for (Voice& voice : voices_) voice.seen = false;
    engine.FindObjectsOfType<AudioSource>(sources_);
    for (AudioSource* source : sources_) {
        auto voice = std::find_if(voices_.begin(), voices_.end(), [source](const Voice& v) {
            return v.key == source && v.source.Get() == source;
        });
        const bool known = voice != voices_.end();
        // Before the first gesture nothing sounds, and a play the page could not start is not heard late.
        const bool sounding = known && (voice->id != 0 ? tolvane_audio_sounding(voice->id) != 0 : !running);
        const DeviceVoice wanted =
            VoiceFor(*source, known ? std::optional(voice->starts) : std::nullopt, sounding);
        if (wanted == DeviceVoice::Drop) continue;
        if (known) voice->seen = true;
        if (wanted == DeviceVoice::LetFinish) continue;
        if (wanted == DeviceVoice::Finished) {
            Halt(*voice);
            continue;
        }
        const bool playing = source->IsPlaying() || wanted == DeviceVoice::StartWhole;
        if (!known) {
            if (!playing || voices_.size() >= static_cast<std::size_t>(kSourceVoices)) continue;
            Voice& added = voices_.emplace_back();
            added.source = source;
            added.key = source;
            added.seen = true;
            added.starts = source->Starts();
            Start(added, *source, DeviceStartTime(*source));
            continue;
        }
        const bool clipChanged = voice->clip != source->clip.get();
        // Play() again starts the clip over.
        const bool restarted = source->Starts() != voice->starts;
        voice->starts = source->Starts();
        // A source that began before the first gesture starts where it has got to.
        const bool waiting = playing && !voice->paused && voice->id == 0 && running;
        if (playing && (clipChanged || restarted || source->loop != voice->loop || waiting)) {
            Start(*voice, *source, restarted ? DeviceStartTime(*source) : double{source->PlaybackTime()});
        } else if (!playing && !voice->paused) {
            // A buffer's voice cannot pause; it stops and starts again from the source's time.
            Halt(*voice);
            voice->paused = true;
        } else if (playing && voice->paused) {
            Start(*voice, *source, source->PlaybackTime());
        } else if (voice->id != 0) {
            const float volume = source->mute ? 0.0f : source->Volume();
            if (volume != voice->volume || source->Pitch() != voice->rate) {
                voice->volume = volume;
                voice->rate = source->Pitch();
                tolvane_audio_set(voice->id, Clamped(volume, 0.0f, 1.0f),
                                  Clamped(voice->rate, 0.0625f, 16.0f));
            }
        }
        for (Buffer& buffer : buffers_) {
            if (buffer.clip == voice->clip) buffer.lastUse = frame_;
        }
    }
    for (Voice& voice : voices_) {
        if (!voice.seen) Halt(voice);
    }
    std::erase_if(voices_, [](const Voice& voice) { return !voice.seen; });

    PlayOneShots(engine);
    if (frame_ % 120 == 0) Release(false);
}

void WebAudio::PlayOneShots(Engine& engine) {
    // New one-shots are the newest entries of the list: as many as were started since last time.
    const AudioSystem& audio = engine.GetAudio();
    const std::vector<OneShot>& shots = audio.ActiveOneShots();
    const std::uint64_t started = audio.OneShotsStarted();
    const std::size_t fresh =
        static_cast<std::size_t>(std::min<std::uint64_t>(started - oneShotsSeen_, shots.size()));
    oneShotsSeen_ = started;
    if (!HasDevice()) return;  // a sound of the moment is not played late
    for (std::size_t i = shots.size() - fresh; i < shots.size(); ++i) {
        const OneShot& shot = shots[i];
        if (!shot.clip) continue;
        const Buffer* buffer = Prepare(shot.clip);
        if (buffer == nullptr) continue;
        // It ends by itself, and the page forgets it then.
        tolvane_audio_start(buffer->id, 0.0, 0, Clamped(shot.volume, 0.0f, 1.0f), 1.0);
    }
}

void WebAudio::Release(bool idleToo) {
    std::erase_if(buffers_, [this, idleToo](const Buffer& entry) {
        const bool inUse = std::any_of(voices_.begin(), voices_.end(),
                                       [&entry](const Voice& voice) { return voice.clip == entry.clip; });
        if (inUse) return false;
        const bool drop = entry.owner.expired() ||
                          (idleToo ? entry.lastUse < frame_ : entry.lastUse + kIdleFrames < frame_);
        if (drop && entry.id != 0) tolvane_audio_free_buffer(entry.id);
        return drop;
    });
}

}  // namespace platform

#endif
