#include "content/level_scene.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/level_manager.hpp"
#include "base/ui_audio_helper.hpp"
#include "content/gate_arm.hpp"
#include "content/keyboard_gates.hpp"
#include "content/level_catalog.hpp"
#include "content/level_decor.hpp"
#include "content/level_sounds.hpp"
#include "content/power_up_templates.hpp"
#include "content/scenery_placement.hpp"
#include "content/shapes.hpp"
#include "content/shared_mesh.hpp"
#include "content/vehicle_templates.hpp"
#include "match/game_manager.hpp"
#include "match/player_controls.hpp"
#include "monetization/ads_manager_info.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/render_settings.hpp"
#include "presentation/musica_tematica_helper.hpp"
#include "progress/player_status_game.hpp"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;

using platform::Vec3;

constexpr float kLaneHalfGap = 4.0f;

// The camera looks at the checkpoint from the positive-z side, so the lane of right-facing
// vehicles (positive x) is on the left of the screen: with the controls not inverted the left
// button answers the lane on the left.
platform::Camera& AddCamera(platform::Engine& engine, const LevelTheme& theme) {
    GameObject& object = engine.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition(Vec3{0.0f, 18.0f, 15.0f});
    object.transform().LookAt(Vec3{0.0f, 0.0f, -0.5f});
    auto& camera = object.AddComponent<platform::Camera>();
    camera.fieldOfView = 50.0f;
    camera.backgroundColor = theme.sky;
    return camera;
}

platform::Light& AddSun(platform::Engine& engine) {
    GameObject& object = engine.CreateObject("Luz Principal");
    object.transform().SetEulerAngles(Vec3{50.0f, 150.0f, 0.0f});
    auto& light = object.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.intensity = 1.0f;
    light.shadows = platform::LightShadows::Hard;
    return light;
}

// Ground, the two lanes and the checkpoint's booth; returns the checkpoint object.
GameObject& AddCheckpoint(platform::Engine& engine, const LevelTheme& theme, const LevelSounds& sounds) {
    GameObject& ground = engine.CreateObject("Chao");
    AddPart(ground, "terreno", SharedMesh::Plane(140.0f, 80.0f, 4), Paint("ground", theme.ground),
            Vec3{0.0f});
    auto asphalt = Paint("road", theme.road);
    auto stripe = Paint("stripe", Color{0.95f, 0.95f, 0.9f, 1.0f});
    for (float z : {-kLaneHalfGap, kLaneHalfGap}) {
        AddPart(ground, "pista", SharedMesh::Box(Vec3{140.0f, 0.05f, 3.6f}), asphalt, Vec3{0.0f, 0.02f, z});
        for (int i = -10; i <= 10; ++i) {
            AddPart(ground, "faixa", SharedMesh::Box(Vec3{1.6f, 0.06f, 0.15f}), stripe,
                    Vec3{static_cast<float>(i) * 6.0f, 0.03f, z + 1.9f * (z > 0 ? -1.0f : 1.0f)});
        }
    }

    // The flat ground, lanes and stripes cast no shadow, they only receive them: that spares the
    // shadow pass a fill of the whole map.
    for (platform::Transform* part : ground.transform().Children()) {
        if (auto* renderer = part->gameObject().GetComponent<platform::MeshRenderer>())
            renderer->castShadows = false;
    }

    GameObject& checkpoint = engine.CreateObject("Jogador");
    AddBooth(checkpoint, theme);

    // A gate over each lane: a post and an arm that swings up on "Abrir".
    auto post = Paint("post", Color{0.3f, 0.3f, 0.32f, 1.0f});
    auto armPaint = Paint("arm", Color{0.95f, 0.2f, 0.15f, 1.0f});
    platform::Animator* gates[2] = {nullptr, nullptr};
    const char* names[2] = {"CancelaEsquerda", "CancelaDireita"};
    const float sides[2] = {-kLaneHalfGap, kLaneHalfGap};
    for (int i = 0; i < 2; ++i) {
        GameObject& gate =
            AddEmpty(checkpoint, names[i], Vec3{0.0f, 0.0f, sides[i] + (sides[i] > 0 ? 2.1f : -2.1f)});
        AddPart(gate, "poste", SharedMesh::Box(Vec3{0.4f, 1.2f, 0.4f}), post, Vec3{0.0f, 0.6f, 0.0f});
        GameObject& pivot = AddEmpty(gate, "braco", Vec3{0.0f, 1.1f, 0.0f});
        pivot.transform().SetLocalEulerAngles(Vec3{0.0f});
        // The arm reaches across the lane from its post.
        const float across = sides[i] > 0 ? -1.0f : 1.0f;
        AddPart(pivot, "barra", SharedMesh::Box(Vec3{0.18f, 0.18f, 4.0f}), armPaint,
                Vec3{0.0f, 0.0f, across * 2.0f});
        auto& animator = gate.AddComponent<platform::Animator>();
        animator.ResetTrigger("Abrir");  // declared now, so the first opening allocates nothing
        auto& arm = pivot.AddComponent<GateArm>();
        arm.animator = &animator;
        // The arm lies along z; turning about x lifts its far end.
        arm.openDegrees = -80.0f * across;
        gates[i] = &animator;
    }

    auto& gateSound = checkpoint.AddComponent<platform::AudioSource>();
    gateSound.clip = sounds.gate;
    gateSound.playOnAwake = false;

    auto& controls = checkpoint.AddComponent<tolvane::PlayerControls>();
    controls.inverterControles = theme.inverterControles;
    controls.cancelaEsquerdaAnim = gates[0];
    controls.cancelaDireitaAnim = gates[1];
    controls.audioSrc = &gateSound;
    checkpoint.AddComponent<tolvane::PlayerStatusGame>();
    return checkpoint;
}

void AddThemeMusic(platform::Engine& engine, const LevelSounds& sounds) {
    if (!sounds.theme) return;
    GameObject& object = engine.CreateObject("MusicaTematica");
    auto& track = object.AddComponent<platform::AudioSource>();
    track.clip = sounds.theme;
    track.loop = true;
    track.playOnAwake = false;
    track.SetVolume(0.6f);
    auto& theme = object.AddComponent<tolvane::MusicaTematicaHelper>();
    theme.trilhaTematica = platform::WeakRef<platform::AudioSource>(&track);
}

}  // namespace

void BuildLevel(platform::Engine& engine, const LevelTheme& theme, const LevelParts& parts) {
    // A match to be proven draws from its given seed from here on; the scenery's generator was
    // already taken from the shared one, so it keeps its own stream.
    std::optional<tolvane::PreparedMatch> prepared = tolvane::GameManager::TomarPartidaPreparada(theme.name);
    if (prepared) engine.GetRandom().Seed(prepared->seed);
    EnsureRunObjects(engine);
    const LevelSounds& sounds = parts.sounds ? *parts.sounds : LevelSoundBank::For(theme);
    engine.GetRenderSettings().ambientSkyColor = theme.ambient;

    platform::Camera& camera = AddCamera(engine, theme);
    platform::Light& sun = AddSun(engine);
    GameObject& checkpoint = AddCheckpoint(engine, theme, sounds);
    const LevelDecor decor = AddLevelDecor(engine, theme);

    GameObject& levelObject = engine.CreateObject("LevelManager");
    auto& level = levelObject.AddComponent<tolvane::LevelManager>();
    level.nomeDoNivel = std::string(theme.name);
    level.prefabDoVeiculo = parts.vehicle ? parts.vehicle : MakeVehicleTemplate(theme, sounds);
    level.mCamera = &camera;
    level.luzPrincipal = &sun;
    level.temNoturno = theme.temNoturno;
    level.corDaLuzNoite = theme.nightLight;
    level.intensidadeDaLuz = theme.nightIntensity;
    level.corAmbienteNoite = theme.nightAmbient;
    level.listaDeObjetosNoturnos = decor.night;
    level.animacoesObjsNoturnos = decor.nightAnimations;
    level.objetosQueVariam = decor.varying;

    GameObject& managerObject = engine.CreateObject("GameManager");
    auto& gm = managerObject.AddComponent<tolvane::GameManager>();
    gm.jogador = &checkpoint;
    gm.qtdVeiculos = theme.qtdVeiculos;
    gm.espacamentoVeiculos = theme.espacamentoVeiculos;
    gm.tempoInicialDeReacao = theme.tempoInicialDeReacao;
    gm.incrementoDeTempoAoAcertar = theme.incrementoDeTempoAoAcertar;
    gm.probabilidadeItens = theme.probabilidadeItens;
    gm.espacamentoEntreColunas = kLaneHalfGap;
    gm.itens = parts.powerUps ? *parts.powerUps : MakePowerUpTemplates(sounds);
    gm.prefabHUD = engine.FindTemplate("HUD/HUDGame");
    gm.pegarMoedaAc = sounds.coin;
    gm.ladoErradoAc = sounds.wrongSide;
    gm.acabouTempoAc = sounds.timeOver;
    if (prepared) {
        gm.observador = std::move(prepared->observer);
        gm.bilhete = std::move(prepared->ticket);
    }

    AddThemeMusic(engine, sounds);
    engine.CreateObject("TecladoDasCancelas").AddComponent<KeyboardGates>();
    camera.gameObject().AddComponent<NightSky>().nightColor = theme.nightSky;
    if (parts.scenery) {
        parts.scenery(engine, theme);
    } else {
        AddScenery(engine, theme);
    }
}

void EnsureRunObjects(platform::Engine& engine) {
    tolvane::UIAudioHelper::GetInstance();
    if (tolvane::AdsManagerInfo::GetInstance() == nullptr) {
        engine.CreateObject("AdsManagerInfo").AddComponent<tolvane::AdsManagerInfo>();
    }
}

void RegisterLevels(platform::Engine& engine) {
    for (const LevelTheme& theme : LevelThemes()) {
        engine.RegisterScene(std::string(theme.name),
                             [&theme](platform::Engine& e) { BuildLevel(e, theme); });
    }
}

}  // namespace content
