#include "platform/backend/sdl/sdl_audio.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/device_voice.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace platform {
namespace {

constexpr int kOneShotGroup = 1;
// Pitch is made by resampling in steps of a quarter semitone, between two octaves down and up.
constexpr int kStepsPerOctave = 48;
constexpr int kMaxPitchSteps = 2 * kStepsPerOctave;
// A pitch that keeps changing is followed at most this often (each change restarts the channel).
constexpr double kRepitchInterval = 0.1;
// Resume points closer to the start than this play the whole clip.
constexpr double kMinResumeSeconds = 0.005;
// Converted clips unused this many frames go at the next sweep.
constexpr std::uint64_t kIdleFrames = 600;
// The rate the game's sounds are made at: a clip at its own pitch is then only converted to the
// device's sample format, not resampled, which for a level's music took some 30 ms of its first
// frame. The sound server (or SDL, or the device's own format if it refuses) takes the mix to the
// hardware's rate as it plays.
constexpr int kMixRate = 22050;

int PitchStep(float pitch) {
    const double steps = std::log2(std::max(pitch, 1e-3f)) * kStepsPerOctave;
    return std::clamp(static_cast<int>(std::lround(steps)), -kMaxPitchSteps, kMaxPitchSteps);
}

float StepPitch(int step) {
    return static_cast<float>(std::exp2(static_cast<double>(step) / kStepsPerOctave));
}

int MixerVolume(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

bool OpenMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    std::string error;
    if (auto audio = OpenDevice(error)) return audio;
    return OpenDummy(error);
}

std::unique_ptr<SdlAudio> SdlAudio::OpenDevice(std::string& error) {
    if (!OpenMixer(error)) return nullptr;
    return Opened();
}

std::unique_ptr<SdlAudio> SdlAudio::OpenDummy(const std::string& whyNoDevice) {
    // The same path with SDL's silent driver, which runs without a sound card; the override
    // wins over a driver named in the environment and is dropped again once the device is open.
    Log::Write("Sound: no audio device (" + whyNoDevice + "); playing silently through the dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    const bool opened = OpenMixer(error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
        Log::Write("Sound: the dummy driver failed too (" + error + "); no sound");
        return nullptr;
    }
    return Opened();
}

std::unique_ptr<SdlAudio> SdlAudio::Opened() {
    AudioDeviceFormat format;
    Uint16 sampleFormat = 0;
    Mix_QuerySpec(&format.frequency, &sampleFormat, &format.channels);
    format.format = sampleFormat;
    const char* driver = SDL_GetCurrentAudioDriver();
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kSourceChannels);
    Mix_GroupChannels(kSourceChannels, kChannels - 1, kOneShotGroup);
    return std::unique_ptr<SdlAudio>(new SdlAudio(driver != nullptr ? driver : "", format));
}

SdlAudio::SdlAudio(std::string driver, const AudioDeviceFormat& format)
    : driver_(std::move(driver)), format_(format) {}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    voices_.clear();
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::ChannelsPlaying() const {
    return Mix_Playing(-1);
}

SdlAudio::Converted* SdlAudio::Prepare(const std::shared_ptr<const AudioClip>& clip, int pitchStep) {
    for (auto& entry : chunks_) {
        if (entry->clip == clip.get() && entry->pitchStep == pitchStep && !entry->owner.expired()) {
            entry->lastUse = frame_;
            return entry->chunk ? entry.get() : nullptr;
        }
    }
    auto entry = std::make_unique<Converted>();
    entry->owner = clip;
    entry->clip = clip.get();
    entry->pitchStep = pitchStep;
    entry->pitch = StepPitch(pitchStep);
    entry->lastUse = frame_;
    std::string error;
    entry->samples = ConvertClip(*clip, entry->pitch, format_, error);
    if (!entry->samples.empty()) {
        entry->chunk.reset(
            Mix_QuickLoad_RAW(entry->samples.data(), static_cast<Uint32>(entry->samples.size())));
    }
    // A clip that cannot be played is remembered as such, so it is not converted every frame.
    if (!entry->chunk) Log::Write("Sound: the clip \"" + clip->Name() + "\" cannot be played: " + error);
    chunks_.push_back(std::move(entry));
    return chunks_.back()->chunk ? chunks_.back().get() : nullptr;
}

int SdlAudio::FreeSourceChannel() const {
    for (int channel = 0; channel < kSourceChannels; ++channel) {
        const bool used = std::any_of(voices_.begin(), voices_.end(),
                                      [channel](const Voice& voice) { return voice.channel == channel; });
        if (!used) return channel;
    }
    return -1;
}

void SdlAudio::Halt(Voice& voice) {
    if (voice.channel >= 0) Mix_HaltChannel(voice.channel);
    voice.tail.reset();
    voice.converted = nullptr;
}

void SdlAudio::Start(Voice& voice, const AudioSource& source, int pitchStep, double now, double from) {
    Halt(voice);
    voice.converted = Prepare(source.clip, pitchStep);
    voice.loop = source.loop;
    voice.paused = false;
    voice.pitchChangedAt = now;
    if (voice.converted == nullptr) return;
    Mix_Volume(voice.channel, source.mute ? 0 : MixerVolume(source.Volume()));
    const Converted& converted = *voice.converted;
    // Into the resampled samples, where clip time runs `pitch` times as fast.
    const double seconds = from / converted.pitch;
    const auto frameBytes = static_cast<std::size_t>(format_.FrameBytes());
    const std::size_t offset = static_cast<std::size_t>(seconds * format_.frequency) * frameBytes;
    if (seconds >= kMinResumeSeconds && offset < converted.samples.size()) {
        voice.tail.reset(Mix_QuickLoad_RAW(const_cast<Uint8*>(converted.samples.data()) + offset,
                                           static_cast<Uint32>(converted.samples.size() - offset)));
    }
    if (voice.tail) {
        Mix_PlayChannel(voice.channel, voice.tail.get(), 0);
    } else {
        Mix_PlayChannel(voice.channel, converted.chunk.get(), voice.loop ? -1 : 0);
    }
}

void SdlAudio::Sync(Engine& engine) {
    frame_ = engine.GetTime().FrameCount();
    const double now = engine.GetTime().UnscaledTime();
    Mix_MasterVolume(MixerVolume(engine.GetAudio().ListenerVolume()));

    for (Voice& voice : voices_) voice.seen = false;
    engine.FindObjectsOfType<AudioSource>(sources_);
    for (AudioSource* source : sources_) {
        auto voice = std::find_if(voices_.begin(), voices_.end(), [source](const Voice& v) {
            return v.key == source && v.source.Get() == source;
        });
        const bool known = voice != voices_.end();
        const bool sounding = known && voice->channel >= 0 && Mix_Playing(voice->channel) != 0;
        const DeviceVoice wanted =
            VoiceFor(*source, known ? std::optional(voice->starts) : std::nullopt, sounding);
        if (wanted == DeviceVoice::Drop) continue;
        if (known) voice->seen = true;
        if (wanted == DeviceVoice::LetFinish) continue;
        if (wanted == DeviceVoice::Finished) {
            Halt(*voice);
            voice->channel = -1;
            continue;
        }
        const bool playing = source->IsPlaying() || wanted == DeviceVoice::StartWhole;
        const int step = PitchStep(source->Pitch());
        if (!known || voice->channel < 0) {
            if (!playing) continue;
            const int channel = FreeSourceChannel();
            if (channel < 0) continue;  // every source channel busy: it starts once one is free
            Voice& added = known ? *voice : voices_.emplace_back();
            added.source = source;
            added.key = source;
            added.channel = channel;
            added.seen = true;
            added.starts = source->Starts();
            Start(added, *source, step, now, DeviceStartTime(*source));
            continue;
        }
        const bool clipChanged = voice->converted == nullptr || voice->converted->clip != source->clip.get();
        const bool repitch = !clipChanged && step != voice->converted->pitchStep &&
                             now - voice->pitchChangedAt >= kRepitchInterval;
        // Play() again starts the clip over.
        const bool restarted = source->Starts() != voice->starts;
        voice->starts = source->Starts();
        if (playing && (clipChanged || repitch || restarted || source->loop != voice->loop)) {
            Start(*voice, *source, repitch ? step : (clipChanged ? step : voice->converted->pitchStep), now,
                  restarted ? DeviceStartTime(*source) : double{source->PlaybackTime()});
        } else if (!playing && !voice->paused) {
            Mix_Pause(voice->channel);
            voice->paused = true;
        } else if (playing && voice->paused) {
            Mix_Resume(voice->channel);
            voice->paused = false;
        } else if (playing && voice->tail && Mix_Playing(voice->channel) == 0 &&
                   voice->converted != nullptr) {
            // The rest of the clip after a resume point is over: the loop goes on with the whole clip.
            voice->tail.reset();
            if (voice->loop) Mix_PlayChannel(voice->channel, voice->converted->chunk.get(), -1);
        }
        if (voice->converted != nullptr) voice->converted->lastUse = frame_;
        Mix_Volume(voice->channel, source->mute ? 0 : MixerVolume(source->Volume()));
    }
    for (Voice& voice : voices_) {
        if (!voice.seen) Halt(voice);
    }
    std::erase_if(voices_, [](const Voice& voice) { return !voice.seen; });

    PlayOneShots(engine);
    if (frame_ % 120 == 0) Release(false);
}

void SdlAudio::PlayOneShots(Engine& engine) {
    // New one-shots are the newest entries of the list: as many as were started since last time.
    const AudioSystem& audio = engine.GetAudio();
    const std::vector<OneShot>& shots = audio.ActiveOneShots();
    const std::uint64_t started = audio.OneShotsStarted();
    const std::size_t fresh =
        static_cast<std::size_t>(std::min<std::uint64_t>(started - oneShotsSeen_, shots.size()));
    oneShotsSeen_ = started;
    for (std::size_t i = shots.size() - fresh; i < shots.size(); ++i) {
        const OneShot& shot = shots[i];
        Converted* converted = Prepare(shot.clip, 0);
        if (converted == nullptr) continue;
        int channel = Mix_GroupAvailable(kOneShotGroup);
        if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
        if (channel < 0) continue;
        Mix_HaltChannel(channel);
        Mix_Volume(channel, MixerVolume(shot.volume));
        Mix_PlayChannel(channel, converted->chunk.get(), 0);
    }
}

void SdlAudio::Release(bool idleToo) {
    std::erase_if(chunks_, [this, idleToo](const std::unique_ptr<Converted>& entry) {
        const bool inUse = std::any_of(voices_.begin(), voices_.end(), [&entry](const Voice& voice) {
            return voice.converted == entry.get();
        });
        if (inUse) return false;
        return entry->owner.expired() ||
               (idleToo ? entry->lastUse < frame_ : entry->lastUse + kIdleFrames < frame_);
    });
}

}  // namespace platform
