#include "base/ui_audio_helper.hpp"

#include <utility>

#include "platform/audio/audio_source.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

namespace tolvane {

platform::WeakRef<UIAudioHelper> UIAudioHelper::instance;
const bool UIAudioHelper::resetRegistered = platform::ApplicationRun::OnNewRun([] { instance.Reset(); });

bool UIAudioHelper::IsLive(const UIAudioHelper* helper) {
    // One whose object is on its way out no longer counts, so a replacement can take over at once.
    return helper != nullptr && !helper->gameObject().DestroyRequested();
}

UIAudioHelper* UIAudioHelper::GetInstance() {
    if (UIAudioHelper* live = instance.Get(); IsLive(live)) return live;

    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) return nullptr;
    const platform::Template recipe = engine->FindTemplate(kTemplatePath);
    if (!recipe) return nullptr;

    platform::GameObject& copy = engine->Instantiate(recipe, platform::Vec3{0.0f}, platform::Vec3{0.0f});
    if (!IsLive(instance.Get())) {
        // Made inside a scene build, the copy wakes only when the build ends; claim it now so a
        // second call meanwhile does not make another.
        UIAudioHelper* made = copy.GetComponentInChildren<UIAudioHelper>(true);
        if (made == nullptr) {
            engine->Destroy(copy);
            return nullptr;
        }
        instance.Reset(made);
    }
    return instance.Get();
}

void UIAudioHelper::OnCreate() {
    if (UIAudioHelper* live = instance.Get(); IsLive(live) && live != this) {
        // A second copy (one placed in a scene, say) never replaces the first.
        engine().Destroy(gameObject());
        return;
    }
    instance.Reset(this);
    gameObject().DontDestroyOnLoad();
}

void UIAudioHelper::PlayOnSource(const std::shared_ptr<const platform::AudioClip>& clip, float volume) {
    if (clip == nullptr) return;
    UIAudioHelper* helper = GetInstance();
    if (helper == nullptr || helper->audioSrc == nullptr) return;
    helper->audioSrc->clip = clip;
    helper->audioSrc->SetVolume(volume);
    helper->audioSrc->Play();
}

void UIAudioHelper::PlayAtCamera(const std::shared_ptr<const platform::AudioClip>& clip, float volume) {
    if (clip == nullptr) return;
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) return;
    const platform::Camera* camera = platform::Camera::Main(*engine);
    const platform::Vec3 where = camera != nullptr ? camera->transform().Position() : platform::Vec3{0.0f};
    engine->GetAudio().PlayClipAtPoint(clip, where, volume);
}

void UIAudioHelper::TocarClipe(std::shared_ptr<const platform::AudioClip> clip) {
    PlayOnSource(clip, 1.0f);
}

void UIAudioHelper::ClickBotao() {
    if (UIAudioHelper* helper = GetInstance()) PlayOnSource(helper->clickBotao, 1.0f);
}

void UIAudioHelper::AlternarBotoesUI() {
    if (UIAudioHelper* helper = GetInstance()) PlayOnSource(helper->alternarBotoesUI, 0.7f);
}

void UIAudioHelper::TocarClipeAtPoint(std::shared_ptr<const platform::AudioClip> clip) {
    PlayAtCamera(clip, 1.0f);
}

void UIAudioHelper::GanharEstrela() {
    if (UIAudioHelper* helper = GetInstance()) PlayAtCamera(helper->ganharEstrela, 1.0f);
}

void UIAudioHelper::SequenciaMoedas() {
    if (UIAudioHelper* helper = GetInstance()) PlayAtCamera(helper->sequenciaMoedas, 1.0f);
}

void UIAudioHelper::MaosInstrutivas() {
    if (UIAudioHelper* helper = GetInstance()) PlayAtCamera(helper->maosInstrutivas, 0.5f);
}

void UIAudioHelper::Pausar() {
    if (UIAudioHelper* helper = GetInstance()) PlayAtCamera(helper->pausar, 0.5f);
}

void UIAudioHelper::Retomar() {
    if (UIAudioHelper* helper = GetInstance()) PlayAtCamera(helper->retomar, 0.5f);
}

platform::AudioSource* UIAudioHelper::GetTrilhaAudioSource() {
    UIAudioHelper* helper = GetInstance();
    return helper != nullptr ? helper->trilhaSonora : nullptr;
}

}  // namespace tolvane
