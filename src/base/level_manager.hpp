#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Animation;
class Camera;
class GameObject;
class Light;
}  // namespace platform

namespace tolvane {

// The level configuration of a level scene: its name, its vehicle template, day or night, and
// the decorations that vary from match to match.
class LevelManager : public platform::Component {
  public:
    std::string nomeDoNivel;
    platform::Template prefabDoVeiculo;
    platform::Camera* mCamera = nullptr;
    platform::Light* luzPrincipal = nullptr;
    bool temNoturno = false;
    platform::Color corDaLuzNoite{1.0f};
    float intensidadeDaLuz = 1.0f;
    platform::Color corAmbienteNoite{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<platform::GameObject*> listaDeObjetosNoturnos;
    std::vector<platform::Animation*> animacoesObjsNoturnos;
    // Night chance: 1 in probablidadeNoite.
    std::int32_t probablidadeNoite = 5;
    // Each shown with chance 1 in 2 at scene start.
    std::vector<platform::GameObject*> objetosQueVariam;
    bool estaNoite = false;

    static LevelManager* GetInstance();
    // Empty when no level is loaded.
    static const std::string& GetNomeDoNivel();
    // Empty when no level is loaded.
    static platform::Template GetPrefabDoVeiculo();
    static platform::Camera* GetMainCamera();
    // False outside a level (the menu).
    static bool EstaNoite();

  protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static platform::WeakRef<LevelManager> instance;
    static const bool resetRegistered;
};

}  // namespace tolvane
