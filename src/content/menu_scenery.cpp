#include "content/menu_scenery.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "content/level_catalog.hpp"
#include "content/level_decor.hpp"
#include "content/menu_pictures.hpp"
#include "content/shapes.hpp"
#include "content/shared_mesh.hpp"
#include "menu/tema.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_factory.hpp"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

// The ground, the two lanes and the checkpoint's booth with its raised gates: the level as the
// player will meet it, in the theme's colours.
void AddCheckpointModel(GameObject& root, const LevelTheme& theme) {
    auto ground = Paint("menu ground", theme.ground);
    auto road = Paint("menu road", theme.road);
    AddPart(root, "chao", SharedMesh::Plane(kMenuThemeSpacing, 110.0f, 4), ground, Vec3{0.0f, 0.0f, -20.0f})
        .castShadows = false;
    for (float z : {-4.0f, 4.0f}) {
        AddPart(root, "pista", SharedMesh::Box(Vec3{kMenuThemeSpacing, 0.05f, 3.6f}), road,
                Vec3{0.0f, 0.02f, z})
            .castShadows = false;
    }
    auto stripe = Paint("menu stripe", Color{0.95f, 0.95f, 0.9f, 1.0f});
    for (int i = -6; i <= 6; ++i) {
        AddPart(root, "faixa", SharedMesh::Box(Vec3{1.6f, 0.06f, 0.15f}), stripe,
                Vec3{static_cast<float>(i) * 6.0f, 0.03f, 0.0f})
            .castShadows = false;
    }
    // The booth stands left of the middle, clear of the menu's buttons, with its gates down.
    GameObject& posto = AddEmpty(root, "posto", Vec3{-17.0f, 0.0f, 0.0f});
    AddBooth(posto, theme);
    auto post = Paint("menu post", Color{0.3f, 0.3f, 0.32f, 1.0f});
    auto arm = Paint("menu arm", Color{0.95f, 0.2f, 0.15f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        const float z = side * 6.1f;
        AddPart(posto, "poste", SharedMesh::Box(Vec3{0.4f, 1.2f, 0.4f}), post, Vec3{0.0f, 0.6f, z});
        AddPart(posto, "barra", SharedMesh::Box(Vec3{0.18f, 0.18f, 4.0f}), arm,
                Vec3{0.0f, 1.1f, z - side * 2.0f});
    }
}

}  // namespace

std::vector<tolvane::Tema*> AddMenuScenery(platform::Engine& engine, std::span<const LevelTheme> themes) {
    std::vector<tolvane::Tema*> temas;
    float x = 0.0f;
    for (const LevelTheme& theme : themes) {
        GameObject& root = engine.CreateObject("Tema" + std::string(theme.name));
        // The level's own props, made where a level puts them and moved under this theme's root.
        const std::vector<GameObject*> before = engine.RootObjects();
        AddLevelDecor(engine, theme);
        for (GameObject* object : engine.RootObjects()) {
            if (object == &root || std::find(before.begin(), before.end(), object) != before.end()) continue;
            object->transform().SetParent(&root.transform(), false);
        }
        AddCheckpointModel(root, theme);
        // The level builds its props for a camera on the +z side; the menu's looks from -z.
        root.transform().SetPosition(Vec3{x, 0.0f, 0.0f});
        root.transform().SetEulerAngles(Vec3{0.0f, 180.0f, 0.0f});

        auto& tema = root.AddComponent<tolvane::Tema>();
        tema.nome = std::string(theme.name);
        tema.imagemFundo = engine.GetPictures().Find(MenuBackground(theme.name));
        // Slot 0 is the level a first run owns; every other one is bought with coins.
        tema.gratuito = false;
        temas.push_back(&tema);
        x += kMenuThemeSpacing;
    }
    return temas;
}

platform::MeshRenderer& AddCameraBackdrop(platform::Camera& camera) {
    GameObject& object = camera.engine().CreateObject("fundo", &camera.transform());
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    // A unit quad facing the camera, scaled to its view.
    renderer.mesh = platform::MeshFactory::Quad(1.0f, 1.0f);
    auto material = Paint("menu background", Color{1.0f, 1.0f, 1.0f, 1.0f}, false);
    renderer.SetSharedMaterial(material);
    renderer.castShadows = false;
    renderer.receiveShadows = false;
    auto& backdrop = object.AddComponent<CameraBackdrop>();
    backdrop.camera = &camera;
    backdrop.distance = camera.farClip * 0.6f;
    backdrop.Fit();  // at once, so the first frame already shows it
    return renderer;
}

void CameraBackdrop::LateUpdate() {
    Fit();
}

void CameraBackdrop::Fit() {
    if (camera == nullptr) return;
    const float height =
        2.0f * distance * std::tan(camera->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    transform().SetLocalPosition(Vec3{0.0f, 0.0f, distance});
    transform().SetLocalScale(Vec3{height * std::max(camera->aspect, 0.1f) * 1.02f, height * 1.02f, 1.0f});
}

}  // namespace content
