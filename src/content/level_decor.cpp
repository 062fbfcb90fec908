#include "content/level_decor.hpp"

#include <cmath>
#include <string>

#include "base/level_manager.hpp"
#include "content/shapes.hpp"
#include "content/shared_mesh.hpp"
#include "platform/anim/animation.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "scenery/obstaculo.hpp"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;

using platform::Vec3;

Color C(float r, float g, float b) {
    return Color{r, g, b, 1.0f};
}

// Props stand beyond the road, seen from the camera: `at.z` is the distance behind the lanes'
// middle, so positive values go to the far side (negative world z).
GameObject& Prop(platform::Engine& engine, const std::string& name, const Vec3& at) {
    GameObject& object = engine.CreateObject(name);
    object.transform().SetPosition(Vec3{at.x, at.y, -at.z});
    return object;
}

// Lamp posts along the far side of the road; their bulbs and lights come on at night.
void AddStreetLamps(platform::Engine& engine, LevelDecor& decor, const Color& bulbColor) {
    auto pole = Paint("lamp post", C(0.25f, 0.25f, 0.28f));
    auto bulb = Paint("bulb", bulbColor, false);
    for (int i = -3; i <= 3; ++i) {
        if (i == 0) continue;
        GameObject& lamp = Prop(engine, "poste", Vec3{static_cast<float>(i) * 9.0f, 0.0f, 8.0f});
        AddPart(lamp, "haste", SharedMesh::Cylinder(0.12f, 5.0f, 8), pole, Vec3{0.0f, 2.5f, 0.0f});
        GameObject& lit = AddEmpty(lamp, "luzNoturna", Vec3{0.0f, 5.0f, 0.6f});
        AddPart(lit, "lampada", SharedMesh::Sphere(0.3f, 10, 6), bulb, Vec3{0.0f});
        auto& light = lit.AddComponent<platform::Light>();
        light.type = platform::LightType::Point;
        light.color = bulbColor;
        light.intensity = 1.2f;
        light.range = 12.0f;
        lit.SetActive(false);
        decor.night.push_back(&lit);
    }
}

// A prop that turns slowly at night: a beacon, a lantern, a star on a tree.
platform::Animation& AddSpinner(GameObject& object) {
    auto& animation = object.AddComponent<platform::Animation>();
    platform::AnimationClip spin("girar", platform::WrapMode::Loop);
    spin.eulerAngles.AddKey(0.0f, Vec3{0.0f});
    spin.eulerAngles.AddKey(4.0f, Vec3{0.0f, 360.0f, 0.0f});
    animation.AddClip(std::move(spin));
    animation.SetEnabled(false);
    return animation;
}

void AddHarbour(platform::Engine& engine, LevelDecor& decor) {
    AddPart(Prop(engine, "mar", Vec3{0.0f, 0.03f, 40.0f}), "agua", SharedMesh::Plane(160.0f, 40.0f, 2),
            Paint("sea", C(0.15f, 0.35f, 0.6f)), Vec3{0.0f})
        .castShadows = false;
    const Color containers[] = {C(0.8f, 0.2f, 0.1f), C(0.1f, 0.4f, 0.7f), C(0.2f, 0.6f, 0.3f),
                                C(0.9f, 0.6f, 0.1f)};
    for (int i = 0; i < 8; ++i) {
        GameObject& stack =
            Prop(engine, "conteineres", Vec3{-28.0f + static_cast<float>(i) * 8.0f, 0.0f, 14.0f});
        const int height = 1 + i % 3;
        for (int level = 0; level < height; ++level) {
            AddPart(stack, "conteiner", SharedMesh::Box(Vec3{6.0f, 2.4f, 2.4f}),
                    Paint("container", containers[(i + level) % 4]),
                    Vec3{0.0f, 1.2f + 2.4f * static_cast<float>(level), 0.0f});
        }
        if (i % 3 == 1) decor.varying.push_back(&stack);
    }
    GameObject& crane = Prop(engine, "guindaste", Vec3{12.0f, 0.0f, 22.0f});
    auto yellow = Paint("crane", C(0.95f, 0.75f, 0.1f));
    AddPart(crane, "torre", SharedMesh::Box(Vec3{1.2f, 16.0f, 1.2f}), yellow, Vec3{0.0f, 8.0f, 0.0f});
    AddPart(crane, "lanca", SharedMesh::Box(Vec3{18.0f, 0.8f, 0.8f}), yellow, Vec3{-6.0f, 16.0f, 0.0f});
    GameObject& beacon = AddEmpty(crane, "farol", Vec3{0.0f, 16.8f, 0.0f});
    AddPart(beacon, "sinal", SharedMesh::Box(Vec3{0.6f, 0.4f, 0.2f}),
            Paint("beacon", C(1.0f, 0.2f, 0.1f), false), Vec3{0.5f, 0.0f, 0.0f});
    decor.nightAnimations.push_back(&AddSpinner(beacon));
    GameObject& boat = Prop(engine, "barco", Vec3{-10.0f, 0.0f, 30.0f});
    AddPart(boat, "casco", SharedMesh::Box(Vec3{10.0f, 2.0f, 3.0f}), Paint("hull", C(0.9f, 0.9f, 0.95f)),
            Vec3{0.0f, 0.8f, 0.0f});
    AddPart(boat, "ponte", SharedMesh::Box(Vec3{3.0f, 2.0f, 2.4f}), Paint("bridge", C(0.2f, 0.3f, 0.5f)),
            Vec3{2.0f, 2.8f, 0.0f});
    decor.varying.push_back(&boat);
    AddStreetLamps(engine, decor, C(1.0f, 0.85f, 0.5f));
}

void AddBase(platform::Engine& engine, LevelDecor& decor) {
    auto canvas = Paint("tent", C(0.4f, 0.45f, 0.3f));
    for (int i = 0; i < 5; ++i) {
        GameObject& tent = Prop(engine, "barraca", Vec3{-24.0f + static_cast<float>(i) * 12.0f, 0.0f, 15.0f});
        AddPart(tent, "lona", SharedMesh::Cone(3.0f, 3.5f, 4), canvas, Vec3{0.0f, 1.75f, 0.0f}, Vec3{1.0f},
                Vec3{0.0f, 45.0f, 0.0f});
        if (i % 2 == 0) decor.varying.push_back(&tent);
    }
    GameObject& tower = Prop(engine, "torreDeVigia", Vec3{16.0f, 0.0f, 11.0f});
    auto wood = Paint("tower", C(0.45f, 0.35f, 0.25f));
    AddPart(tower, "base", SharedMesh::Box(Vec3{2.0f, 7.0f, 2.0f}), wood, Vec3{0.0f, 3.5f, 0.0f});
    AddPart(tower, "cabine", SharedMesh::Box(Vec3{3.0f, 1.8f, 3.0f}), wood, Vec3{0.0f, 7.9f, 0.0f});
    GameObject& searchlight = AddEmpty(tower, "holofote", Vec3{0.0f, 9.0f, 0.0f});
    AddPart(searchlight, "refletor", SharedMesh::Cylinder(0.4f, 0.5f, 12),
            Paint("lamp", C(1.0f, 1.0f, 0.85f), false), Vec3{0.0f}, Vec3{1.0f}, Vec3{90.0f, 0.0f, 0.0f});
    decor.nightAnimations.push_back(&AddSpinner(searchlight));
    auto sand = Paint("sandbag", C(0.7f, 0.62f, 0.45f));
    for (int i = 0; i < 6; ++i) {
        AddPart(Prop(engine, "sacosDeAreia", Vec3{-6.0f + static_cast<float>(i) * 2.2f, 0.0f, 7.5f}), "saco",
                SharedMesh::Box(Vec3{2.0f, 0.7f, 0.9f}), sand, Vec3{0.0f, 0.35f, 0.0f});
    }
    GameObject& tank = Prop(engine, "tanque", Vec3{-16.0f, 0.0f, 22.0f});
    auto green = Paint("tank", C(0.3f, 0.36f, 0.2f));
    AddPart(tank, "chassi", SharedMesh::Box(Vec3{6.0f, 1.5f, 3.4f}), green, Vec3{0.0f, 0.9f, 0.0f});
    AddPart(tank, "torre", SharedMesh::Cylinder(1.3f, 1.0f, 12), green, Vec3{0.0f, 2.1f, 0.0f});
    AddPart(tank, "canhao", SharedMesh::Cylinder(0.2f, 4.0f, 8), green, Vec3{2.5f, 2.2f, 0.0f}, Vec3{1.0f},
            Vec3{0.0f, 0.0f, 90.0f});
    decor.varying.push_back(&tank);
    AddStreetLamps(engine, decor, C(0.9f, 1.0f, 0.8f));
}

void AddMall(platform::Engine& engine, LevelDecor& decor, const LevelTheme& theme) {
    GameObject& mall = Prop(engine, "shopping", Vec3{0.0f, 0.0f, 24.0f});
    AddPart(mall, "predio", SharedMesh::Box(Vec3{50.0f, 10.0f, 12.0f}), Paint("mall", C(0.92f, 0.9f, 0.86f)),
            Vec3{0.0f, 5.0f, 0.0f});
    AddPart(mall, "vitrine", SharedMesh::Box(Vec3{44.0f, 3.0f, 0.2f}), Paint("windows", C(0.5f, 0.75f, 0.9f)),
            Vec3{0.0f, 2.0f, 6.05f});
    GameObject& sign = AddEmpty(mall, "letreiro", Vec3{0.0f, 11.5f, 5.0f});
    AddPart(sign, "placa", SharedMesh::Box(Vec3{14.0f, 2.5f, 0.4f}), Paint("sign", theme.accent, false),
            Vec3{0.0f});
    decor.night.push_back(&AddEmpty(mall, "neon", Vec3{0.0f, 11.5f, 5.5f}));
    auto& neon = decor.night.back()->AddComponent<platform::Light>();
    neon.type = platform::LightType::Point;
    neon.color = theme.accent;
    neon.range = 16.0f;
    decor.night.back()->SetActive(false);
    const Color balloons[] = {C(0.95f, 0.2f, 0.3f), C(0.2f, 0.5f, 0.95f), C(0.95f, 0.85f, 0.2f)};
    for (int i = 0; i < 3; ++i) {
        GameObject& balloon =
            Prop(engine, "balao", Vec3{-18.0f + static_cast<float>(i) * 18.0f, 0.0f, 11.0f});
        AddPart(balloon, "fio", SharedMesh::Cylinder(0.03f, 3.0f, 4), Paint("string", C(0.9f, 0.9f, 0.9f)),
                Vec3{0.0f, 1.5f, 0.0f});
        AddPart(balloon, "bola", SharedMesh::Sphere(0.7f, 12, 8), Paint("balloon", balloons[i]),
                Vec3{0.0f, 3.6f, 0.0f});
        decor.varying.push_back(&balloon);
    }
    AddStreetLamps(engine, decor, C(1.0f, 0.95f, 0.85f));
}

void AddHalloween(platform::Engine& engine, LevelDecor& decor) {
    auto bark = Paint("dead tree", C(0.22f, 0.16f, 0.12f));
    auto stone = Paint("grave", C(0.5f, 0.5f, 0.55f));
    for (int i = 0; i < 6; ++i) {
        const float x = -25.0f + static_cast<float>(i) * 10.0f;
        GameObject& tree = Prop(engine, "arvoreSeca", Vec3{x, 0.0f, 16.0f});
        AddPart(tree, "tronco", SharedMesh::Cylinder(0.35f, 6.0f, 8), bark, Vec3{0.0f, 3.0f, 0.0f});
        AddPart(tree, "galho", SharedMesh::Cylinder(0.15f, 3.0f, 6), bark, Vec3{0.8f, 4.5f, 0.0f}, Vec3{1.0f},
                Vec3{0.0f, 0.0f, -50.0f});
        GameObject& grave = Prop(engine, "lapide", Vec3{x + 4.0f, 0.0f, 11.0f});
        AddPart(grave, "pedra", SharedMesh::Box(Vec3{1.0f, 1.4f, 0.3f}), stone, Vec3{0.0f, 0.7f, 0.0f});
        // The pumpkins between the trees wear their own night look (see scenery_placement.cpp).
        if (i % 2 == 1) decor.varying.push_back(&grave);
    }
    GameObject& moon = Prop(engine, "lua", Vec3{20.0f, 22.0f, 60.0f});
    AddPart(moon, "disco", SharedMesh::Sphere(4.0f, 16, 10), Paint("moon", C(1.0f, 0.95f, 0.8f), false),
            Vec3{0.0f});
    moon.SetActive(false);
    decor.night.push_back(&moon);
}

void AddWinter(platform::Engine& engine, LevelDecor& decor) {
    auto pine = Paint("pine", C(0.1f, 0.4f, 0.2f));
    auto trunk = Paint("trunk", C(0.4f, 0.25f, 0.15f));
    auto snow = Paint("snow", C(0.97f, 0.98f, 1.0f));
    const Color fairy[] = {C(1.0f, 0.2f, 0.2f), C(0.2f, 1.0f, 0.3f), C(1.0f, 0.9f, 0.2f),
                           C(0.3f, 0.5f, 1.0f)};
    for (int i = 0; i < 7; ++i) {
        const float x = -27.0f + static_cast<float>(i) * 9.0f;
        GameObject& tree = Prop(engine, "pinheiro", Vec3{x, 0.0f, 15.0f + static_cast<float>(i % 2) * 3.0f});
        // The lower canopy's ground, to the corners of its square.
        tree.AddComponent<tolvane::Obstaculo>().raio = 2.9f;
        AddPart(tree, "tronco", SharedMesh::Cylinder(0.3f, 1.2f, 8), trunk, Vec3{0.0f, 0.6f, 0.0f});
        AddPart(tree, "copa", SharedMesh::Cone(2.0f, 3.2f, 12), pine, Vec3{0.0f, 2.6f, 0.0f});
        AddPart(tree, "copaAlta", SharedMesh::Cone(1.5f, 2.6f, 12), pine, Vec3{0.0f, 4.2f, 0.0f});
        AddPart(tree, "neve", SharedMesh::Cone(0.7f, 1.0f, 12), snow, Vec3{0.0f, 5.4f, 0.0f});
        GameObject& lights = AddEmpty(tree, "piscaPisca", Vec3{0.0f, 3.0f, 0.0f});
        for (int k = 0; k < 4; ++k) {
            const float a = static_cast<float>(k) * 1.57f;
            AddPart(lights, "lampada", SharedMesh::Sphere(0.15f, 6, 4), Paint("fairy light", fairy[k], false),
                    Vec3{std::cos(a) * 1.6f, static_cast<float>(k) * 0.4f - 0.6f, std::sin(a) * 1.6f});
        }
        lights.SetActive(false);
        decor.night.push_back(&lights);
        if (i % 3 == 2) decor.varying.push_back(&tree);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& snowman =
            Prop(engine, "bonecoDeNeve", Vec3{-12.0f + static_cast<float>(i) * 12.0f, 0.0f, 9.0f});
        snowman.AddComponent<tolvane::Obstaculo>().raio = 1.2f;
        AddPart(snowman, "base", SharedMesh::Sphere(0.8f, 12, 8), snow, Vec3{0.0f, 0.8f, 0.0f});
        AddPart(snowman, "corpo", SharedMesh::Sphere(0.55f, 12, 8), snow, Vec3{0.0f, 1.95f, 0.0f});
        AddPart(snowman, "cabeca", SharedMesh::Sphere(0.38f, 12, 8), snow, Vec3{0.0f, 2.75f, 0.0f});
        AddPart(snowman, "nariz", SharedMesh::Cone(0.08f, 0.4f, 6), Paint("carrot", C(1.0f, 0.5f, 0.1f)),
                Vec3{0.0f, 2.75f, 0.45f}, Vec3{1.0f}, Vec3{90.0f, 0.0f, 0.0f});
        decor.varying.push_back(&snowman);
    }
    GameObject& star = Prop(engine, "estrela", Vec3{0.0f, 9.0f, 26.0f});
    AddPart(star, "ponta", SharedMesh::Cone(0.8f, 1.6f, 5), Paint("star", C(1.0f, 0.9f, 0.3f), false),
            Vec3{0.0f});
    decor.nightAnimations.push_back(&AddSpinner(star));
}

}  // namespace

void AddBooth(platform::GameObject& parent, const LevelTheme& theme) {
    AddPart(parent, "cabine", SharedMesh::Box(Vec3{2.0f, 2.6f, 2.2f}), Paint("booth", theme.accent),
            Vec3{0.0f, 1.3f, 0.0f});
    AddPart(parent, "telhado", SharedMesh::Box(Vec3{2.6f, 0.25f, 2.8f}),
            Paint("roof", Color{0.9f, 0.9f, 0.9f, 1.0f}), Vec3{0.0f, 2.75f, 0.0f});
    AddPart(parent, "janela", SharedMesh::Box(Vec3{2.02f, 0.8f, 1.6f}),
            Paint("window", Color{0.6f, 0.8f, 0.95f, 1.0f}), Vec3{0.0f, 1.8f, 0.0f});
}

LevelDecor AddLevelDecor(platform::Engine& engine, const LevelTheme& theme) {
    LevelDecor decor;
    if (theme.name == "Porto")
        AddHarbour(engine, decor);
    else if (theme.name == "Militar")
        AddBase(engine, decor);
    else if (theme.name == "Shopping")
        AddMall(engine, decor, theme);
    else if (theme.name == "Halloween")
        AddHalloween(engine, decor);
    else
        AddWinter(engine, decor);
    return decor;
}

void NightSky::Start() {
    if (!tolvane::LevelManager::EstaNoite()) return;
    if (auto* camera = GetComponent<platform::Camera>()) camera->backgroundColor = nightColor;
}

}  // namespace content
