#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "base/ui_audio_helper.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"

namespace tolvane::test {

// Clips long enough that no one-shot ends while a test looks, so counting them counts plays.
inline std::shared_ptr<const platform::AudioClip> LongClip(const std::string& name) {
    return std::make_shared<const platform::AudioClip>(platform::AudioClip::Silent(name, 60.0f, 1000));
}

// A small interface-sound template in place of the game's synthesized one, so a test can tell
// each sound by its clip and choose the default music's volume.
inline void RegisterTestSounds(platform::Engine& engine, float musicVolume = 0.5f) {
    engine.RegisterTemplate(
        UIAudioHelper::kTemplatePath,
        platform::Template("UIAudioHelper", [musicVolume](platform::GameObject& root) {
            auto& helper = root.AddComponent<UIAudioHelper>();
            helper.clickBotao = LongClip("click");
            helper.ganharEstrela = LongClip("star");
            helper.sequenciaMoedas = LongClip("coins");
            helper.maosInstrutivas = LongClip("hands");
            helper.pausar = LongClip("pause");
            helper.retomar = LongClip("resume");
            helper.alternarBotoesUI = LongClip("move");
            platform::Engine& e = root.engine();
            auto& sfx = e.CreateObject("audioSrc", &root.transform()).AddComponent<platform::AudioSource>();
            sfx.playOnAwake = false;
            helper.audioSrc = &sfx;
            auto& music =
                e.CreateObject("trilhaSonora", &root.transform()).AddComponent<platform::AudioSource>();
            music.clip = LongClip("music");
            music.loop = true;
            music.SetVolume(musicVolume);
            helper.trilhaSonora = &music;
        }));
}

// How many one-shots of the clip with this name have been played (and are still sounding).
inline int OneShotsOf(platform::Engine& engine, const std::string& clipName) {
    const auto& shots = engine.GetAudio().ActiveOneShots();
    return static_cast<int>(std::count_if(shots.begin(), shots.end(), [&](const platform::OneShot& shot) {
        return shot.clip != nullptr && shot.clip->Name() == clipName;
    }));
}

}  // namespace tolvane::test
