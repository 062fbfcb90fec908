#include "content/vehicle_templates.hpp"

#include <string>
#include <vector>

#include "content/shapes.hpp"
#include "content/shared_mesh.hpp"
#include "match/rena_treno.hpp"
#include "match/treno.hpp"
#include "match/veiculo_simples.hpp"
#include "match/veiculo_variavel.hpp"
#include "match/veiculo_variavel_helper.hpp"
#include "platform/anim/animation.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/light.hpp"
#include "platform/render/texture.hpp"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;

using platform::Vec3;

// Models are built with their front towards local -z: the controller turns each lane so that
// vehicles drive front first towards the gate.
constexpr float kFront = -1.0f;
// The coin inside the coin icon, which the icon's clips move, and how high it bobs.
constexpr const char* kCoinInIcon = "moeda";
constexpr float kCoinBob = 0.2f;

struct Body {
    Vec3 size;      // width (x), height (y), length (z) of the main body
    Vec3 cabin;     // size of the cabin on top
    float cabinAt;  // where along z the cabin sits
    float wheel;    // wheel radius
};

std::vector<std::shared_ptr<platform::Material>> Palette(const std::string& prefix,
                                                         std::initializer_list<Color> colors) {
    std::vector<std::shared_ptr<platform::Material>> materials;
    int i = 0;
    for (const Color& color : colors) materials.push_back(Paint(prefix + " " + std::to_string(i++), color));
    return materials;
}

std::shared_ptr<platform::Material> PassedPaint() {
    return Paint("passed", Color{0.45f, 0.45f, 0.48f, 1.0f});
}

// The coin over a vehicle that carries coins: it turns and bobs while it waits and flies up when
// taken. The icon itself stands where the vehicle puts it (the coin point of the look shown, which
// on the sleigh moves with the sack); its clips move the coin inside it, so the bob and the flight
// go from that point.
GameObject& AddCoinIcon(GameObject& vehicle, float height) {
    auto gold = Paint("coin", Color{1.0f, 0.82f, 0.15f, 1.0f});
    gold->emission = Color{0.35f, 0.25f, 0.0f, 1.0f};
    GameObject& icon = AddEmpty(vehicle, "icoDrop", Vec3{0.0f, height, 0.0f});
    GameObject& coin = AddEmpty(icon, kCoinInIcon);
    AddPart(coin, "Moeda", SharedMesh::Cylinder(0.45f, 0.12f, 20), gold, Vec3{0.0f}, Vec3{1.0f},
            Vec3{90.0f, 0.0f, 0.0f});
    auto& animation = icon.AddComponent<platform::Animation>();
    platform::AnimationClip idle("Moeda_idle", platform::WrapMode::Loop);
    idle.path = kCoinInIcon;
    idle.eulerAngles.AddKey(0.0f, Vec3{0.0f});
    idle.eulerAngles.AddKey(1.5f, Vec3{0.0f, 360.0f, 0.0f});
    idle.position.AddKey(0.0f, Vec3{0.0f});
    idle.position.AddKey(0.75f, Vec3{0.0f, kCoinBob, 0.0f});
    idle.position.AddKey(1.5f, Vec3{0.0f});
    platform::AnimationClip taken("Moeda", platform::WrapMode::Once);
    taken.path = kCoinInIcon;
    taken.position.AddKey(0.0f, Vec3{0.0f});
    taken.position.AddKey(0.25f, Vec3{0.0f, 1.8f, 0.0f});
    taken.scale.AddKey(0.0f, Vec3{1.0f});
    taken.scale.AddKey(0.25f, Vec3{1.6f});
    taken.eulerAngles.AddKey(0.0f, Vec3{0.0f});
    taken.eulerAngles.AddKey(0.25f, Vec3{0.0f, 720.0f, 0.0f});
    animation.AddClip(std::move(idle));
    animation.AddClip(std::move(taken));
    animation.playAutomatically = false;
    icon.SetActive(false);
    return icon;
}

// Two lamps at the front and a light on the road ahead; shown only at night.
GameObject& AddHeadlights(GameObject& parent, const Body& body) {
    GameObject& lights = AddEmpty(parent, "farois");
    auto lamp = Paint("headlight", Color{1.0f, 0.95f, 0.7f, 1.0f}, false);
    const float z = kFront * (body.size.z * 0.5f + 0.01f);
    const float y = body.wheel + body.size.y * 0.45f;
    for (float x : {-body.size.x * 0.32f, body.size.x * 0.32f}) {
        AddPart(lights, "farol", SharedMesh::Box(Vec3{0.22f, 0.14f, 0.05f}), lamp, Vec3{x, y, z});
    }
    GameObject& beam = AddEmpty(lights, "luzFarol", Vec3{0.0f, y, z});
    beam.transform().SetLocalEulerAngles(Vec3{15.0f, 180.0f, 0.0f});
    auto& light = beam.AddComponent<platform::Light>();
    light.type = platform::LightType::Spot;
    light.color = Color{1.0f, 0.95f, 0.75f, 1.0f};
    light.intensity = 1.5f;
    light.range = 8.0f;
    light.spotAngle = 50.0f;
    lights.SetActive(false);
    return lights;
}

platform::AudioSource& AddHorn(GameObject& parent, const LevelSounds& sounds) {
    auto& horn = parent.AddComponent<platform::AudioSource>();
    horn.clip = sounds.horn;
    horn.playOnAwake = false;
    horn.SetVolume(0.6f);
    return horn;
}

// Wheels, a cabin and windows around a main body; returns the body's renderer, the part that
// takes the vehicle's colour.
platform::MeshRenderer& AddCarShape(GameObject& parent, const Body& body,
                                    std::shared_ptr<platform::Material> paint) {
    auto tyre = Paint("tyre", Color{0.1f, 0.1f, 0.1f, 1.0f});
    auto glass = Paint("glass", Color{0.55f, 0.75f, 0.9f, 1.0f});
    platform::MeshRenderer& main = AddPart(parent, "carroceria", SharedMesh::Box(body.size), paint,
                                           Vec3{0.0f, body.wheel + body.size.y * 0.5f, 0.0f});
    AddPart(parent, "cabine", SharedMesh::Box(body.cabin), glass,
            Vec3{0.0f, body.wheel + body.size.y + body.cabin.y * 0.5f, body.cabinAt});
    const float axle = body.size.z * 0.5f - body.wheel * 1.3f;
    for (float x : {-body.size.x * 0.5f, body.size.x * 0.5f}) {
        for (float z : {-axle, axle}) {
            AddPart(parent, "roda", SharedMesh::Wheel(body.wheel, 0.25f, 16), tyre, Vec3{x, body.wheel, z});
        }
    }
    return main;
}

const Body kCar{Vec3{1.5f, 0.6f, 3.0f}, Vec3{1.3f, 0.55f, 1.5f}, 0.2f, 0.35f};
const Body kVan{Vec3{1.6f, 1.3f, 3.4f}, Vec3{1.5f, 0.4f, 0.9f}, -1.1f, 0.38f};
const Body kTruck{Vec3{1.8f, 1.6f, 3.8f}, Vec3{1.6f, 0.7f, 1.0f}, -1.3f, 0.45f};
const Body kJeep{Vec3{1.6f, 0.8f, 2.8f}, Vec3{1.5f, 0.6f, 1.2f}, 0.3f, 0.45f};

std::vector<std::shared_ptr<platform::Material>> ThemePalette(const LevelTheme& theme) {
    if (theme.name == "Militar") {
        return Palette("army", {Color{0.33f, 0.4f, 0.22f, 1.0f}, Color{0.45f, 0.42f, 0.3f, 1.0f},
                                Color{0.28f, 0.32f, 0.25f, 1.0f}, Color{0.5f, 0.48f, 0.36f, 1.0f}});
    }
    if (theme.name == "Halloween") {
        return Palette("spooky", {Color{0.2f, 0.1f, 0.3f, 1.0f}, Color{0.9f, 0.45f, 0.05f, 1.0f},
                                  Color{0.1f, 0.1f, 0.12f, 1.0f}, Color{0.35f, 0.6f, 0.2f, 1.0f}});
    }
    return Palette("paint", {Color{0.85f, 0.15f, 0.12f, 1.0f}, Color{0.15f, 0.4f, 0.85f, 1.0f},
                             Color{0.95f, 0.8f, 0.15f, 1.0f}, Color{0.2f, 0.65f, 0.3f, 1.0f},
                             Color{0.95f, 0.95f, 0.95f, 1.0f}, Color{0.9f, 0.45f, 0.1f, 1.0f}});
}

void BuildSimple(GameObject& root, const LevelTheme& theme, const LevelSounds& sounds) {
    const Body body = theme.name == "Militar" ? kJeep : (theme.name == "Porto" ? kTruck : kCar);
    auto& vehicle = root.AddComponent<tolvane::VeiculoSimples>();
    vehicle.matAtivo = ThemePalette(theme);
    vehicle.matDesativado = PassedPaint();
    vehicle.veiculoMesh = &AddCarShape(root, body, vehicle.matAtivo.front());
    vehicle.farois = &AddHeadlights(root, body);
    vehicle.icoDrop = &AddCoinIcon(root, body.wheel + body.size.y + body.cabin.y + 0.8f);
    vehicle.audioSrc = &AddHorn(root, sounds);
    vehicle.pitchBuzina = theme.pitchBuzina;
}

// One look of a variable vehicle: a child object with its own shape, colours and horn.
tolvane::VeiculoVariavelHelper& AddLook(GameObject& root, const std::string& name, const Body& body,
                                        const LevelTheme& theme, const LevelSounds& sounds, float pitch) {
    GameObject& look = AddEmpty(root, name);
    auto& helper = look.AddComponent<tolvane::VeiculoVariavelHelper>();
    helper.matAtivoLista = ThemePalette(theme);
    helper.materialInativo = PassedPaint();
    helper.meshesVeiculo.push_back(&AddCarShape(look, body, helper.matAtivoLista.front()));
    helper.farois = &AddHeadlights(look, body);
    helper.posicaoMoeda =
        &AddEmpty(look, "posicaoMoeda", Vec3{0.0f, body.wheel + body.size.y + body.cabin.y + 0.8f, 0.0f});
    helper.audioSrc = &AddHorn(look, sounds);
    helper.pitchBuzina = pitch;
    return helper;
}

// The looks are built before the vehicle's own component, so that every look's components are
// woken while all looks still show; the vehicle then hides all but one. A look first shown in play
// would otherwise create its components mid-match.
void BuildVariable(GameObject& root, const LevelTheme& theme, const LevelSounds& sounds) {
    std::vector<tolvane::VeiculoVariavelHelper*> looks = {
        &AddLook(root, "carro", kCar, theme, sounds, theme.pitchBuzina),
        &AddLook(root, "furgao", kVan, theme, sounds, theme.pitchBuzina * 0.85f),
        &AddLook(root, "caminhao", kTruck, theme, sounds, theme.pitchBuzina * 0.7f)};
    GameObject& icon = AddCoinIcon(root, 3.0f);
    auto& vehicle = root.AddComponent<tolvane::VeiculoVariavel>();
    vehicle.veiculos = std::move(looks);
    vehicle.icoDrop = &icon;
}

// A reindeer: body, head, legs and antlers, pulling in front of the sleigh.
GameObject& AddReindeer(GameObject& parent, const std::string& name, const Vec3& at,
                        platform::SkinnedMeshRenderer*& bodyRenderer) {
    auto fur = Paint("fur", Color{0.55f, 0.35f, 0.2f, 1.0f});
    auto antler = Paint("antler", Color{0.85f, 0.8f, 0.65f, 1.0f});
    GameObject& deer = AddEmpty(parent, name, at);
    GameObject& bodyObject = AddEmpty(deer, "corpo", Vec3{0.0f, 1.0f, 0.0f});
    auto& skinned = bodyObject.AddComponent<platform::SkinnedMeshRenderer>();
    skinned.sharedMesh = SharedMesh::Box(Vec3{0.6f, 0.6f, 1.4f});
    skinned.SetSharedMaterial(fur);
    bodyRenderer = &skinned;
    AddPart(deer, "cabeca", SharedMesh::Box(Vec3{0.4f, 0.45f, 0.55f}), fur, Vec3{0.0f, 1.6f, kFront * 0.85f});
    for (float x : {-0.2f, 0.2f}) {
        AddPart(deer, "chifre", SharedMesh::Cone(0.06f, 0.5f, 6), antler, Vec3{x, 2.05f, kFront * 0.8f});
        for (float z : {-0.5f, 0.5f}) {
            AddPart(deer, "perna", SharedMesh::Box(Vec3{0.12f, 0.75f, 0.12f}), fur, Vec3{x, 0.37f, z});
        }
    }
    return deer;
}

std::shared_ptr<platform::Texture> FurTexture(const platform::Color32& a, const platform::Color32& b) {
    return platform::Texture::Checker(16, 16, 4, a, b);
}

struct SleighLook {
    tolvane::VeiculoVariavelHelper* helper;
    tolvane::Treno* sleigh;
    std::vector<tolvane::RenaTreno*> reindeer;
};

SleighLook AddSleighLook(GameObject& root, const std::string& name, const Color& paint,
                         const LevelSounds& sounds) {
    GameObject& look = AddEmpty(root, name);
    auto& helper = look.AddComponent<tolvane::VeiculoVariavelHelper>();
    helper.matAtivoLista = {Paint(name, paint)};
    helper.materialInativo = PassedPaint();
    const Body sled{Vec3{1.5f, 0.7f, 2.4f}, Vec3{1.4f, 0.5f, 0.4f}, 1.0f, 0.15f};
    auto wood = Paint("runner", Color{0.75f, 0.65f, 0.2f, 1.0f});
    helper.meshesVeiculo.push_back(&AddPart(look, "treno", SharedMesh::Box(sled.size),
                                            helper.matAtivoLista.front(), Vec3{0.0f, 0.6f, 0.6f}));
    AddPart(look, "encosto", SharedMesh::Box(sled.cabin), wood, Vec3{0.0f, 1.2f, 1.7f});
    for (float x : {-0.65f, 0.65f}) {
        AddPart(look, "esqui", SharedMesh::Box(Vec3{0.1f, 0.1f, 3.0f}), wood, Vec3{x, 0.1f, 0.5f});
    }
    // The elf on board.
    GameObject& elf = AddEmpty(look, "duende", Vec3{0.0f, 1.0f, 0.9f});
    AddPart(elf, "corpo", SharedMesh::Cylinder(0.3f, 0.7f, 12), Paint("elf", Color{0.1f, 0.6f, 0.2f, 1.0f}),
            Vec3{0.0f, 0.35f, 0.0f});
    AddPart(elf, "cabeca", SharedMesh::Sphere(0.22f, 12, 8), Paint("skin", Color{1.0f, 0.8f, 0.65f, 1.0f}),
            Vec3{0.0f, 0.9f, 0.0f});
    AddPart(elf, "gorro", SharedMesh::Cone(0.22f, 0.45f, 12), Paint("hat", Color{0.85f, 0.1f, 0.1f, 1.0f}),
            Vec3{0.0f, 1.25f, 0.0f});
    auto& elfAnimator = elf.AddComponent<platform::Animator>();
    elfAnimator.SetBool("no_treno", false);  // parameters declared up front allocate nothing in play
    // The gift sack, carried on one side only.
    GameObject& sack = AddEmpty(look, "sacoPresente", Vec3{0.0f, 1.3f, 1.2f});
    AddPart(sack, "saco", SharedMesh::Sphere(0.5f, 12, 8), Paint("sack", Color{0.6f, 0.2f, 0.15f, 1.0f}),
            Vec3{0.0f});
    helper.posicaoMoeda = &AddEmpty(look, "posicaoMoeda", Vec3{0.0f, 2.6f, 0.6f});
    // Two reindeer in front.
    platform::SkinnedMeshRenderer* deerBody = nullptr;
    GameObject& deer = AddReindeer(look, "rena", Vec3{-0.45f, 0.0f, kFront * 1.6f}, deerBody);
    platform::SkinnedMeshRenderer* secondBody = nullptr;
    GameObject& leader = AddReindeer(look, "rena2", Vec3{0.45f, 0.0f, kFront * 1.6f}, secondBody);
    // The reindeer keep their fur when the sleigh has passed: no animated-mesh materials to swap.
    helper.farois = &AddHeadlights(look, Body{Vec3{1.0f, 0.6f, 9.0f}, Vec3{0.0f}, 0.0f, 0.3f});
    helper.audioSrc = &AddHorn(look, sounds);
    helper.pitchBuzina = 1.5f;

    auto& sleigh = look.AddComponent<tolvane::Treno>();
    sleigh.sacoPresente = &sack;
    sleigh.duendeAnimator = &elfAnimator;
    sleigh.renaMeshRenderer = deerBody;
    sleigh.texturas = {FurTexture({140, 90, 50, 255}, {120, 75, 40, 255}),
                       FurTexture({110, 70, 40, 255}, {160, 120, 80, 255}),
                       FurTexture({200, 190, 180, 255}, {170, 160, 150, 255})};
    sleigh.posMoedaComSaco = Vec3{0.0f, 2.9f, 1.2f};
    sleigh.posMoedaSemSaco = Vec3{0.0f, 2.6f, 0.6f};
    sleigh.posMoeda = helper.posicaoMoeda;
    SleighLook made{&helper, &sleigh, {}};
    for (GameObject* animal : {&deer, &leader}) {
        auto& walker = animal->AddComponent<tolvane::RenaTreno>();
        walker.animator = &animal->AddComponent<platform::Animator>();
        walker.animator->SetFloat("velocidade", 1.0f);
        walker.animator->SetBool("andar", false);
        walker.velocidadeAnim = 1.2f;
        made.reindeer.push_back(&walker);
    }
    return made;
}

// As with other variable vehicles, the looks come first (see BuildVariable); the sleigh and the
// reindeer learn their vehicle once it exists, before anything wakes.
void BuildSleigh(GameObject& root, const LevelSounds& sounds) {
    std::vector<SleighLook> looks = {
        AddSleighLook(root, "trenoVermelho", Color{0.8f, 0.1f, 0.1f, 1.0f}, sounds),
        AddSleighLook(root, "trenoVerde", Color{0.1f, 0.5f, 0.2f, 1.0f}, sounds)};
    GameObject& icon = AddCoinIcon(root, 2.6f);
    auto& vehicle = root.AddComponent<tolvane::VeiculoVariavel>();
    vehicle.icoDrop = &icon;
    for (SleighLook& look : looks) {
        vehicle.veiculos.push_back(look.helper);
        look.sleigh->veiculo = platform::WeakRef<tolvane::VeiculoVariavel>(&vehicle);
        for (tolvane::RenaTreno* walker : look.reindeer)
            walker->slot = platform::WeakRef<tolvane::Slot>(&vehicle);
    }
}

}  // namespace

platform::Template MakeVehicleTemplate(const LevelTheme& theme, const LevelSounds& sounds) {
    switch (theme.vehicles) {
        case LevelTheme::Vehicles::Simple:
            return platform::Template(
                "VeiculoSimples", [theme, sounds](GameObject& root) { BuildSimple(root, theme, sounds); });
        case LevelTheme::Vehicles::Variable:
            return platform::Template(
                "VeiculoVariavel", [theme, sounds](GameObject& root) { BuildVariable(root, theme, sounds); });
        case LevelTheme::Vehicles::Sleigh:
            return platform::Template("Treno", [sounds](GameObject& root) { BuildSleigh(root, sounds); });
    }
    return {};
}

}  // namespace content
