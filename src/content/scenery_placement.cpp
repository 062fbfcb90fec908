#include "content/scenery_placement.hpp"

#include <memory>
#include <string>

#include "content/character_motion.hpp"
#include "content/scenery_assets.hpp"
#include "content/shapes.hpp"
#include "content/shared_mesh.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "scenery/abobora.hpp"
#include "scenery/duende_cenario.hpp"
#include "scenery/fantasma.hpp"
#include "scenery/noel.hpp"
#include "scenery/obstaculo.hpp"
#include "scenery/pisca_projector.hpp"
#include "scenery/rena_cenario.hpp"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec3;
using MaterialPtr = std::shared_ptr<platform::Material>;

Color C(float r, float g, float b, float a = 1.0f) {
    return Color{r, g, b, a};
}

// The camera sees the ground from about z = -17 (top of the screen) to z = +10 (bottom), and
// x = -13..13 at the lanes (z = -4..4). The far side beyond the road (z below -6) is where the
// background lives; the near side is under the gate buttons.

// A body the walk cycle moves, and an animator its motion reads.
struct Walker {
    GameObject* root;
    platform::Rigidbody* body;
    platform::Animator* animator;
};

Walker AddWalker(platform::Engine& engine, const std::string& name, const Vec3& at, float size,
                 float ground) {
    GameObject& root = engine.CreateObject(name);
    root.AddComponent<tolvane::Obstaculo>().raio = ground;
    root.transform().SetPosition(at);
    root.transform().SetLocalScale(Vec3{size});
    auto& body = root.AddComponent<platform::Rigidbody>();
    auto& animator = root.AddComponent<platform::Animator>();
    return {&root, &body, &animator};
}

// ---- Christmas

struct ElfLook {
    MaterialPtr tunic = Paint("elf tunic", C(0.15f, 0.55f, 0.2f));
    MaterialPtr legs = Paint("elf legs", C(0.75f, 0.1f, 0.12f));
    MaterialPtr skin = Paint("elf skin", C(0.98f, 0.8f, 0.66f));
    MaterialPtr hat = Paint("elf hat", C(0.8f, 0.1f, 0.12f));
    MaterialPtr trim = Paint("elf trim", C(0.97f, 0.97f, 1.0f));
    MaterialPtr belt = Paint("elf belt", C(0.15f, 0.1f, 0.08f));
    MaterialPtr buckle = Paint("elf buckle", C(1.0f, 0.85f, 0.2f));
};

void AddElf(platform::Engine& engine, const ElfLook& look, const Vec3& at) {
    // Its ground reaches its waving hand.
    Walker walker = AddWalker(engine, "DuendeCenario", at, 1.4f, 0.9f);
    GameObject& root = *walker.root;
    auto& voice = root.AddComponent<platform::AudioSource>();
    voice.playOnAwake = false;
    voice.SetVolume(0.5f);

    GameObject& figure = AddEmpty(root, "corpo");
    for (float side : {-0.1f, 0.1f}) {
        AddPart(figure, "perna", SharedMesh::Box(Vec3{0.12f, 0.32f, 0.12f}), look.legs,
                Vec3{side, 0.16f, 0.0f});
    }
    AddPart(figure, "tunica", SharedMesh::Cone(0.3f, 0.6f, 12), look.tunic, Vec3{0.0f, 0.6f, 0.0f});
    AddPart(figure, "cinto", SharedMesh::Cylinder(0.21f, 0.06f, 12), look.belt, Vec3{0.0f, 0.62f, 0.0f});
    AddPart(figure, "fivela", SharedMesh::Box(Vec3{0.08f, 0.07f, 0.03f}), look.buckle,
            Vec3{0.0f, 0.62f, 0.21f});
    AddPart(figure, "cabeca", SharedMesh::Sphere(0.18f, 12, 8), look.skin, Vec3{0.0f, 1.02f, 0.0f});
    AddPart(figure, "nariz", SharedMesh::Sphere(0.04f, 6, 4), look.skin, Vec3{0.0f, 1.0f, 0.18f});
    for (float side : {-1.0f, 1.0f}) {
        AddPart(figure, "orelha", SharedMesh::Cone(0.05f, 0.16f, 6), look.skin,
                Vec3{side * 0.18f, 1.06f, 0.0f}, Vec3{1.0f}, Vec3{0.0f, 0.0f, -side * 70.0f});
    }
    AddPart(figure, "barraDoGorro", SharedMesh::Cylinder(0.17f, 0.06f, 12), look.trim,
            Vec3{0.0f, 1.16f, 0.0f});
    AddPart(figure, "gorro", SharedMesh::Cone(0.16f, 0.42f, 12), look.hat, Vec3{0.0f, 1.38f, -0.03f},
            Vec3{1.0f}, Vec3{-12.0f, 0.0f, 0.0f});
    AddPart(figure, "pompom", SharedMesh::Sphere(0.06f, 8, 6), look.trim, Vec3{0.0f, 1.58f, -0.08f});
    AddPart(figure, "bracoEsquerdo", SharedMesh::Box(Vec3{0.08f, 0.34f, 0.08f}), look.tunic,
            Vec3{-0.22f, 0.66f, 0.0f}, Vec3{1.0f}, Vec3{0.0f, 0.0f, -10.0f});
    GameObject& shoulder = AddEmpty(figure, "ombroDireito", Vec3{0.22f, 0.82f, 0.0f});
    AddPart(shoulder, "bracoDireito", SharedMesh::Box(Vec3{0.08f, 0.34f, 0.08f}), look.tunic,
            Vec3{0.0f, -0.16f, 0.0f});
    AddPart(shoulder, "mao", SharedMesh::Sphere(0.05f, 6, 4), look.skin, Vec3{0.0f, -0.35f, 0.0f});

    auto& elf = root.AddComponent<tolvane::DuendeCenario>();
    elf.animator = walker.animator;
    elf.rb = walker.body;
    elf.sons = SceneryAssets::ElfVoices();
    elf.aSource = &voice;

    auto& motion = root.AddComponent<CharacterMotion>();
    motion.animator = walker.animator;
    motion.body = &figure.transform();
    motion.arm = &shoulder.transform();
}

struct ReindeerLook {
    MaterialPtr coat = Paint("reindeer coat", C(1.0f, 1.0f, 1.0f));  // the drawn coat shows as it is
    MaterialPtr fur = Paint("reindeer fur", C(0.45f, 0.3f, 0.18f));
    MaterialPtr hoof = Paint("reindeer hoof", C(0.15f, 0.12f, 0.1f));
    MaterialPtr antler = Paint("antler", C(0.85f, 0.78f, 0.62f));
    MaterialPtr nose = Paint("reindeer nose", C(0.12f, 0.1f, 0.1f));
};

void AddReindeer(platform::Engine& engine, const ReindeerLook& look, const Vec3& at) {
    // Its ground reaches its muzzle and antlers whichever way it faces.
    Walker walker = AddWalker(engine, "RenaCenario", at, 1.4f, 1.7f);
    GameObject& root = *walker.root;
    for (float x : {-0.2f, 0.2f}) {
        for (float z : {-0.45f, 0.45f}) {
            AddPart(root, "pata", SharedMesh::Box(Vec3{0.13f, 0.62f, 0.13f}), look.fur, Vec3{x, 0.31f, z});
            AddPart(root, "casco", SharedMesh::Box(Vec3{0.15f, 0.08f, 0.15f}), look.hoof, Vec3{x, 0.04f, z});
        }
    }
    GameObject& trunk = AddEmpty(root, "tronco");
    GameObject& bodyPart = AddEmpty(trunk, "corpo", Vec3{0.0f, 0.9f, 0.0f});
    auto& coat = bodyPart.AddComponent<platform::SkinnedMeshRenderer>();
    coat.sharedMesh = SharedMesh::Box(Vec3{0.58f, 0.55f, 1.3f});
    coat.SetSharedMaterial(look.coat);
    AddPart(trunk, "pescoco", SharedMesh::Box(Vec3{0.22f, 0.5f, 0.22f}), look.fur, Vec3{0.0f, 1.25f, 0.6f},
            Vec3{1.0f}, Vec3{25.0f, 0.0f, 0.0f});
    AddPart(trunk, "rabo", SharedMesh::Box(Vec3{0.12f, 0.14f, 0.1f}), look.antler, Vec3{0.0f, 1.05f, -0.68f});
    GameObject& head = AddEmpty(trunk, "cabeca", Vec3{0.0f, 1.5f, 0.72f});
    AddPart(head, "cranio", SharedMesh::Box(Vec3{0.26f, 0.26f, 0.42f}), look.fur, Vec3{0.0f, 0.0f, 0.1f});
    AddPart(head, "focinho", SharedMesh::Sphere(0.07f, 8, 6), look.nose, Vec3{0.0f, -0.02f, 0.33f});
    for (float side : {-1.0f, 1.0f}) {
        AddPart(head, "orelha", SharedMesh::Box(Vec3{0.16f, 0.05f, 0.08f}), look.fur,
                Vec3{side * 0.18f, 0.1f, -0.02f}, Vec3{1.0f}, Vec3{0.0f, 0.0f, side * 20.0f});
        AddPart(head, "galhada", SharedMesh::Cylinder(0.025f, 0.5f, 5), look.antler,
                Vec3{side * 0.12f, 0.36f, -0.05f}, Vec3{1.0f}, Vec3{0.0f, 0.0f, -side * 25.0f});
        AddPart(head, "ponta", SharedMesh::Cylinder(0.02f, 0.22f, 5), look.antler,
                Vec3{side * 0.2f, 0.46f, 0.08f}, Vec3{1.0f}, Vec3{50.0f, 0.0f, -side * 10.0f});
    }

    auto& reindeer = root.AddComponent<tolvane::RenaCenario>();
    reindeer.animator = walker.animator;
    reindeer.rb = walker.body;
    reindeer.texturas = SceneryAssets::ReindeerCoats();
    reindeer.meshRenderer = &coat;
    // A slower, calmer walk than an elf's.
    reindeer.velocidade = 2.5f;

    auto& motion = root.AddComponent<CharacterMotion>();
    motion.animator = walker.animator;
    motion.body = &trunk.transform();
    motion.head = &head.transform();
}

void AddFatherChristmas(platform::Engine& engine, const Vec3& at) {
    GameObject& root = engine.CreateObject("Noel");
    root.transform().SetPosition(at);
    root.transform().SetLocalScale(Vec3{1.35f});
    root.AddComponent<tolvane::Obstaculo>().raio = 1.1f;
    // Turned a little towards the middle of the screen, where the player looks.
    root.transform().SetEulerAngles(Vec3{0.0f, at.x > 0.0f ? -20.0f : 20.0f, 0.0f});
    auto red = Paint("santa suit", C(0.82f, 0.08f, 0.1f));
    auto white = Paint("santa fur", C(0.98f, 0.98f, 1.0f));
    auto black = Paint("santa boots", C(0.1f, 0.08f, 0.08f));
    auto skin = Paint("santa skin", C(0.98f, 0.78f, 0.66f));
    auto gold = Paint("santa buckle", C(1.0f, 0.82f, 0.2f));
    for (float side : {-0.16f, 0.16f}) {
        AddPart(root, "bota", SharedMesh::Box(Vec3{0.2f, 0.25f, 0.3f}), black, Vec3{side, 0.12f, 0.04f});
        AddPart(root, "perna", SharedMesh::Box(Vec3{0.18f, 0.35f, 0.18f}), red, Vec3{side, 0.42f, 0.0f});
    }
    AddPart(root, "barriga", SharedMesh::Sphere(0.42f, 14, 10), red, Vec3{0.0f, 0.95f, 0.0f},
            Vec3{1.0f, 1.05f, 0.9f});
    AddPart(root, "barra", SharedMesh::Cylinder(0.43f, 0.08f, 14), white, Vec3{0.0f, 0.6f, 0.0f});
    AddPart(root, "cinto", SharedMesh::Cylinder(0.44f, 0.1f, 14), black, Vec3{0.0f, 0.92f, 0.0f});
    AddPart(root, "fivela", SharedMesh::Box(Vec3{0.14f, 0.12f, 0.04f}), gold, Vec3{0.0f, 0.92f, 0.4f});
    AddPart(root, "rosto", SharedMesh::Sphere(0.2f, 12, 8), skin, Vec3{0.0f, 1.5f, 0.0f});
    AddPart(root, "barba", SharedMesh::Sphere(0.22f, 12, 8), white, Vec3{0.0f, 1.36f, 0.08f},
            Vec3{1.0f, 1.0f, 0.8f});
    AddPart(root, "nariz", SharedMesh::Sphere(0.05f, 6, 4), skin, Vec3{0.0f, 1.5f, 0.2f});
    AddPart(root, "barraDoGorro", SharedMesh::Cylinder(0.21f, 0.08f, 12), white, Vec3{0.0f, 1.66f, 0.0f});
    AddPart(root, "gorro", SharedMesh::Cone(0.19f, 0.4f, 12), red, Vec3{0.0f, 1.88f, -0.04f}, Vec3{1.0f},
            Vec3{-18.0f, 0.0f, 0.0f});
    AddPart(root, "pompom", SharedMesh::Sphere(0.07f, 8, 6), white, Vec3{0.0f, 2.06f, -0.12f});
    for (float side : {-1.0f, 1.0f}) {
        AddPart(root, "braco", SharedMesh::Box(Vec3{0.14f, 0.5f, 0.14f}), red,
                Vec3{side * 0.48f, 1.05f, 0.0f}, Vec3{1.0f}, Vec3{0.0f, 0.0f, side * 25.0f});
        AddPart(root, "luva", SharedMesh::Sphere(0.08f, 8, 6), black, Vec3{side * 0.6f, 0.8f, 0.0f});
    }
    auto& voice = root.AddComponent<platform::AudioSource>();
    voice.playOnAwake = false;
    voice.SetVolume(0.6f);
    auto& noel = root.AddComponent<tolvane::Noel>();
    noel.aSource = &voice;
    noel.sons = SceneryAssets::NoelLines();
}

void AddChristmas(platform::Engine& engine) {
    // The match's reaction bar covers the middle of the far side (x = -6..6 from z = -8 to -11 on
    // screen), so the characters stand in front of it, above it or beside it.
    // Each starts on open ground, clear of the pines (z = -15 and -18, every 9 from x = -27), the
    // snowmen (z = -9 at x = -12, 0, 12) and Father Christmas; a goal whose walk would cross a prop's
    // ground or another character's is drawn again.
    const ElfLook elf;
    // Elves walk along x only, from -5 to +6 around where they start.
    AddElf(engine, elf, Vec3{-4.0f, 0.0f, -7.0f});
    AddElf(engine, elf, Vec3{5.0f, 0.0f, -7.2f});
    AddElf(engine, elf, Vec3{13.5f, 0.0f, -11.5f});
    const ReindeerLook reindeer;
    // Reindeer wander on both axes, -5..+6 around where they start: from z = -17.5 among the
    // trees to z = -6.5, just short of the road.
    AddReindeer(engine, reindeer, Vec3{-4.5f, 0.0f, -12.5f});
    AddReindeer(engine, reindeer, Vec3{4.5f, 0.0f, -12.5f});
    AddFatherChristmas(engine, Vec3{-10.0f, 0.0f, -7.6f});
}

// ---- Halloween

void AddGhost(platform::Engine& engine) {
    GameObject& root = engine.CreateObject("Fantasma");
    auto material = Paint("ghost", C(1.0f, 1.0f, 1.0f, 0.0f), false);
    material->mainTexture = SceneryAssets::GhostFace();
    // Small and pale, it drifts over the whole middle of the world, lanes included; its body
    // floats above the point it glides along.
    auto& body = AddPart(root, "corpo", SceneryAssets::GhostBody(), material, Vec3{0.0f});
    body.castShadows = false;
    body.receiveShadows = false;
    root.AddComponent<tolvane::Fantasma>().meshRenderer = &body;
}

struct PumpkinLook {
    MaterialPtr skin = Paint("pumpkin", C(0.95f, 0.5f, 0.05f));
    MaterialPtr stalk = Paint("pumpkin stalk", C(0.3f, 0.4f, 0.12f));
    MaterialPtr glow = Paint("pumpkin lantern", C(1.0f, 0.62f, 0.12f), false);
    MaterialPtr carving = Paint("pumpkin face", C(1.0f, 0.95f, 0.45f), false);
};

void AddPumpkin(platform::Engine& engine, const PumpkinLook& look, const Vec3& at) {
    GameObject& root = engine.CreateObject("abobora");
    root.transform().SetPosition(at);
    AddPart(root, "cabo", SharedMesh::Cylinder(0.06f, 0.25f, 6), look.stalk, Vec3{0.0f, 1.05f, 0.0f},
            Vec3{1.0f}, Vec3{0.0f, 0.0f, 12.0f});

    GameObject& day = AddEmpty(root, "aboboraDia");
    AddPart(day, "fruto", SharedMesh::Sphere(0.6f, 12, 8), look.skin, Vec3{0.0f, 0.5f, 0.0f},
            Vec3{1.2f, 0.85f, 1.2f});

    // At night the pumpkin is a lantern: lit from inside, a carved face towards the road.
    GameObject& night = AddEmpty(root, "aboboraNoite");
    AddPart(night, "fruto", SharedMesh::Sphere(0.6f, 12, 8), look.glow, Vec3{0.0f, 0.5f, 0.0f},
            Vec3{1.2f, 0.85f, 1.2f});
    for (float side : {-1.0f, 1.0f}) {
        AddPart(night, "olho", SharedMesh::Cone(0.1f, 0.16f, 3), look.carving,
                Vec3{side * 0.22f, 0.62f, 0.66f}, Vec3{1.0f}, Vec3{90.0f, 0.0f, 0.0f});
    }
    AddPart(night, "boca", SharedMesh::Box(Vec3{0.4f, 0.08f, 0.08f}), look.carving, Vec3{0.0f, 0.36f, 0.68f});
    GameObject& candle = AddEmpty(night, "vela", Vec3{0.0f, 0.6f, 0.0f});
    auto& light = candle.AddComponent<platform::Light>();
    light.type = platform::LightType::Point;
    light.color = C(1.0f, 0.6f, 0.2f);
    light.range = 5.0f;
    night.SetActive(false);

    auto& pumpkin = root.AddComponent<tolvane::Abobora>();
    pumpkin.aboboraDia = &day;
    pumpkin.aboboraNoite = &night;
}

void AddHalloween(platform::Engine& engine) {
    const PumpkinLook look;
    // Between the dead trees, along the far side of the road.
    for (int i = 0; i < 6; ++i)
        AddPumpkin(engine, look, Vec3{-23.0f + static_cast<float>(i) * 10.0f, 0.0f, -8.0f});
    AddGhost(engine);
}

// ---- Stage lights

// The two colours of a level's projectors, one for each pair.
struct ProjectorLook {
    ProjectorLook(const Color& a, const Color& b)
        : first(Paint("projector lens a", a, false)),
          second(Paint("projector lens b", b, false)),
          firstBeam(Paint("projector beam a", C(a.r, a.g, a.b, 0.3f), false)),
          secondBeam(Paint("projector beam b", C(b.r, b.g, b.b, 0.3f), false)) {}

    MaterialPtr housing = Paint("projector housing", C(0.12f, 0.12f, 0.14f));
    MaterialPtr first;
    MaterialPtr second;
    MaterialPtr firstBeam;
    MaterialPtr secondBeam;
};

// A can on `parent` tilted down towards the road, and its light: the lens's glow and a short
// beam, which the blinker shows and hides. No light source: the blink stays on the lamp itself
// and never floods the lanes.
GameObject& AddProjector(GameObject& parent, const ProjectorLook& look, const Vec3& at, bool firstPair,
                         float size = 1.0f) {
    GameObject& can = AddEmpty(parent, "projector", at);
    can.transform().SetLocalEulerAngles(Vec3{35.0f, 0.0f, 0.0f});
    can.transform().SetLocalScale(Vec3{size});
    AddPart(can, "carcaca", SharedMesh::Cylinder(0.18f, 0.35f, 10), look.housing, Vec3{0.0f}, Vec3{1.0f},
            Vec3{90.0f, 0.0f, 0.0f});
    GameObject& lit = AddEmpty(can, "luz", Vec3{0.0f, 0.0f, 0.18f});
    AddPart(lit, "lente", SharedMesh::Cylinder(0.15f, 0.03f, 10), firstPair ? look.first : look.second,
            Vec3{0.0f}, Vec3{1.0f}, Vec3{90.0f, 0.0f, 0.0f});
    auto& beam =
        AddPart(lit, "feixe", SharedMesh::Cone(0.45f, 1.6f, 12), firstPair ? look.firstBeam : look.secondBeam,
                Vec3{0.0f, 0.0f, 0.8f}, Vec3{1.0f}, Vec3{-90.0f, 0.0f, 0.0f});
    beam.castShadows = false;
    return lit;
}

void AddBlinker(GameObject& holder, GameObject* a, GameObject* b, GameObject* c, GameObject* d) {
    auto& blink = holder.AddComponent<tolvane::PiscaProjector>();
    blink.projectorA = a;
    blink.projectorB = b;
    blink.projectorC = c;
    blink.projectorD = d;
}

// The mall's promotion stage, beside the reaction bar: a truss over a small platform, four cans
// in a row, alternate pairs.
void AddMallStage(platform::Engine& engine) {
    const ProjectorLook look(C(1.0f, 0.3f, 0.75f), C(0.3f, 0.85f, 1.0f));
    GameObject& stage = engine.CreateObject("palco");
    stage.transform().SetPosition(Vec3{12.5f, 0.0f, -9.5f});
    auto metal = Paint("truss", C(0.7f, 0.7f, 0.74f));
    AddPart(stage, "tablado", SharedMesh::Box(Vec3{4.6f, 0.3f, 2.0f}), Paint("stage", C(0.25f, 0.2f, 0.3f)),
            Vec3{0.0f, 0.15f, 0.0f});
    for (float x : {-2.2f, 2.2f}) {
        AddPart(stage, "coluna", SharedMesh::Box(Vec3{0.15f, 3.4f, 0.15f}), metal, Vec3{x, 1.7f, 0.0f});
    }
    AddPart(stage, "trelica", SharedMesh::Box(Vec3{4.6f, 0.18f, 0.18f}), metal, Vec3{0.0f, 3.4f, 0.0f});
    GameObject* lights[4];
    for (int i = 0; i < 4; ++i) {
        lights[i] =
            &AddProjector(stage, look, Vec3{-1.5f + 1.0f * static_cast<float>(i), 3.15f, 0.1f}, i % 2 == 0);
    }
    AddBlinker(stage, lights[0], lights[2], lights[1], lights[3]);
}

// Two floodlight masts beyond the sandbags, either side of the reaction bar; one lamp of each
// pair on each mast.
void AddBaseFloodlights(platform::Engine& engine) {
    const ProjectorLook look(C(1.0f, 0.97f, 0.85f), C(1.0f, 0.7f, 0.2f));
    GameObject& masts = engine.CreateObject("holofotes");
    masts.transform().SetPosition(Vec3{0.0f, 0.0f, -9.5f});
    auto steel = Paint("mast", C(0.3f, 0.32f, 0.28f));
    GameObject* lamps[4];
    int next = 0;
    for (float x : {-12.5f, 12.5f}) {
        AddPart(masts, "mastro", SharedMesh::Box(Vec3{0.25f, 4.6f, 0.25f}), steel, Vec3{x, 2.3f, 0.0f});
        AddPart(masts, "travessa", SharedMesh::Box(Vec3{1.9f, 0.16f, 0.16f}), steel, Vec3{x, 4.5f, 0.0f});
        lamps[next++] = &AddProjector(masts, look, Vec3{x - 0.6f, 4.2f, 0.2f}, true, 1.5f);
        lamps[next++] = &AddProjector(masts, look, Vec3{x + 0.6f, 4.2f, 0.2f}, false, 1.5f);
    }
    // One lamp of each mast in each pair, so the two masts blink together, crosswise.
    AddBlinker(masts, lamps[0], lamps[3], lamps[1], lamps[2]);
}

}  // namespace

void AddScenery(platform::Engine& engine, const LevelTheme& theme) {
    if (theme.name == "Natal") {
        AddChristmas(engine);
    } else if (theme.name == "Halloween") {
        AddHalloween(engine);
    } else if (theme.name == "Shopping") {
        AddMallStage(engine);
    } else if (theme.name == "Militar") {
        AddBaseFloodlights(engine);
    }
}

}  // namespace content
