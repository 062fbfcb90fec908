#include "base/level_manager.hpp"

#include "platform/anim/animation.hpp"
#include "platform/core/application_run.hpp"
#include "platform/render/light.hpp"

namespace tolvane {

platform::WeakRef<LevelManager> LevelManager::instance;
const bool LevelManager::resetRegistered = platform::ApplicationRun::OnNewRun([] { instance.Reset(); });

LevelManager* LevelManager::GetInstance() {
    return instance.Get();
}

const std::string& LevelManager::GetNomeDoNivel() {
    static const std::string nenhum;
    return instance ? instance->nomeDoNivel : nenhum;
}

platform::Template LevelManager::GetPrefabDoVeiculo() {
    return instance ? instance->prefabDoVeiculo : platform::Template{};
}

platform::Camera* LevelManager::GetMainCamera() {
    return instance ? instance->mCamera : nullptr;
}

bool LevelManager::EstaNoite() {
    return instance && instance->estaNoite;
}

void LevelManager::OnCreate() {
    instance.Reset(this);
    if (!temNoturno || engine().GetRandom().Range(0, probablidadeNoite) != 0) return;
    estaNoite = true;
    if (luzPrincipal != nullptr) {
        luzPrincipal->color = corDaLuzNoite;
        luzPrincipal->intensity = intensidadeDaLuz;
        luzPrincipal->shadows = platform::LightShadows::None;
    }
    engine().GetRenderSettings().ambientSkyColor = corAmbienteNoite;
    for (platform::GameObject* objeto : listaDeObjetosNoturnos) {
        if (objeto != nullptr) objeto->SetActive(true);
    }
    for (platform::Animation* animacao : animacoesObjsNoturnos) {
        if (animacao != nullptr) animacao->SetEnabled(true);
    }
}

void LevelManager::Start() {
    // Decorations only: their draws stay off the match's, so a prop more or less changes no match.
    platform::Random& random = engine().GetSceneryRandom();
    for (platform::GameObject* objeto : objetosQueVariam) {
        const bool mostrar = random.Range(0, 2) == 1;
        if (objeto != nullptr) objeto->SetActive(mostrar);
    }
}

void LevelManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

}  // namespace tolvane
