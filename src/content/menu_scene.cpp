#include "content/menu_scene.hpp"

#include "content/level_scene.hpp"
#include "content/menu_hud.hpp"
#include "content/menu_pictures.hpp"
#include "content/menu_scenery.hpp"
#include "content/menu_sounds.hpp"
#include "content/shop_panel.hpp"
#include "content/splash_scene.hpp"
#include "menu/main_menu_manager.hpp"
#include "menu/tema.hpp"
#include "monetization/anuncios_helper.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/event_system.hpp"
#include "presentation/display/navegacao_por_teclas.hpp"
#include "presentation/hud_helper_menu.hpp"

namespace content {
namespace {

using platform::GameObject;
using platform::Vec3;

// The camera stands in front of slot 0's checkpoint, a little above, and glides along x. It looks
// towards +z, so that +x is the screen's right and the next slot lies to the right.
constexpr Vec3 kPosicaoCamera{0.0f, 10.0f, -31.0f};
constexpr Vec3 kAlvoCamera{0.0f, 4.0f, 12.0f};

platform::Camera& AddMenuCamera(platform::Engine& engine) {
    GameObject& object = engine.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition(kPosicaoCamera);
    object.transform().LookAt(kAlvoCamera);
    auto& camera = object.AddComponent<platform::Camera>();
    camera.fieldOfView = 50.0f;
    camera.backgroundColor = platform::Color{0.55f, 0.75f, 0.95f, 1.0f};
    return camera;
}

void AddMenuSun(platform::Engine& engine) {
    GameObject& object = engine.CreateObject("Luz Principal");
    object.transform().SetEulerAngles(Vec3{45.0f, -30.0f, 0.0f});
    auto& light = object.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.intensity = 1.0f;
    light.shadows = platform::LightShadows::Hard;
    engine.GetRenderSettings().ambientSkyColor = platform::Color{0.45f, 0.47f, 0.52f, 1.0f};
}

}  // namespace

void BuildMenu(platform::Engine& engine, std::span<const LevelTheme> themes) {
    EnsureMenuRunObjects(engine);
    EnsureMenuPictures(engine);
    platform::Camera& camera = AddMenuCamera(engine);
    platform::MeshRenderer& fundo = AddCameraBackdrop(camera);
    AddMenuSun(engine);
    const std::vector<tolvane::Tema*> temas = AddMenuScenery(engine, themes);

    // The shop first: the menu takes its instance when it starts.
    BuildShopPanel(engine);

    GameObject& menuObject = engine.CreateObject("MainMenuManager");
    auto& menu = menuObject.AddComponent<tolvane::MainMenuManager>();
    menu.mCamera = &camera;
    menu.temasNiveis = temas;
    menu.proxyAvaliar = &engine.CreateObject("proxyAvaliar");
    menu.idiomasDisponiveis = {"English", "Português", "Español"};

    const MenuSounds& sounds = MenuSoundBank::Get();
    auto& alterar =
        engine.CreateObject("alterarTema", &menuObject.transform()).AddComponent<platform::AudioSource>();
    alterar.clip = sounds.selectionMove;
    alterar.playOnAwake = false;
    menu.alterarTema = &alterar;
    menu.ganharPresente = sounds.gift;
    menu.checkboxTrueAc = sounds.checkboxOn;
    menu.checkboxFalseAc = sounds.checkboxOff;
    menu.selecionarNivelAc = sounds.levelChosen;
    menu.desbloquearNivelAc = sounds.unlock;

    tolvane::HUDHelperMenu& hud = BuildMenuHud(engine, menu);
    hud.fundo = &fundo;
    if (!temas.empty()) fundo.material().mainTexture = temas.front()->imagemFundo;

    GameObject& events = engine.CreateObject("EventSystem");
    events.AddComponent<platform::EventSystem>();
    events.AddComponent<tolvane::NavegacaoPorTeclas>();
}

void EnsureMenuRunObjects(platform::Engine& engine) {
    EnsureRunObjects(engine);
    if (tolvane::AnunciosHelper::GetInstance() == nullptr) {
        engine.CreateObject("AnunciosHelper").AddComponent<tolvane::AnunciosHelper>();
    }
}

void RegisterMenuScenes(platform::Engine& engine) {
    engine.RegisterScene("Splash", BuildSplash);
    engine.RegisterScene("Menu", [](platform::Engine& e) { BuildMenu(e); });
}

}  // namespace content
