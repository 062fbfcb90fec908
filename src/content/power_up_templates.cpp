#include "content/power_up_templates.hpp"

#include <string>

#include "content/shapes.hpp"
#include "content/shared_mesh.hpp"
#include "match/item.hpp"
#include "platform/render/texture.hpp"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;

using platform::Vec3;

struct PowerUpLook {
    tolvane::TipoItem kind;
    const char* name;
    Color color;
    LevelSounds::Clip LevelSounds::*sound;
};

// Bands of light that the aura scrolls through, brighter at the bottom.
std::shared_ptr<platform::Texture> AuraTexture(const Color& color) {
    const auto strong = platform::Color32::FromColor(Color{color.r, color.g, color.b, 0.8f});
    const auto faint = platform::Color32::FromColor(Color{color.r, color.g, color.b, 0.2f});
    return platform::Texture::Checker(32, 32, 8, strong, faint);
}

// The shape that says what the power-up does.
void AddShape(GameObject& root, tolvane::TipoItem kind, const std::shared_ptr<platform::Material>& paint,
              std::vector<platform::MeshRenderer*>& meshes) {
    const float y = 1.2f;
    switch (kind) {
        case tolvane::TipoItem::CONGELAR:  // an ice crystal
            meshes.push_back(&AddPart(root, "cristal", SharedMesh::Box(Vec3{0.9f}), paint,
                                      Vec3{0.0f, y, 0.0f}, Vec3{1.0f}, Vec3{45.0f, 0.0f, 45.0f}));
            meshes.push_back(
                &AddPart(root, "ponta", SharedMesh::Cone(0.35f, 0.8f, 6), paint, Vec3{0.0f, y + 0.8f, 0.0f}));
            break;
        case tolvane::TipoItem::ACELERAR:  // a lightning arrow
            meshes.push_back(&AddPart(root, "raio", SharedMesh::Box(Vec3{0.3f, 1.3f, 0.3f}), paint,
                                      Vec3{0.0f, y, 0.0f}, Vec3{1.0f}, Vec3{0.0f, 0.0f, 25.0f}));
            meshes.push_back(&AddPart(root, "seta", SharedMesh::Cone(0.45f, 0.7f, 3), paint,
                                      Vec3{0.0f, y - 0.9f, 0.0f}, Vec3{1.0f}, Vec3{180.0f, 0.0f, 0.0f}));
            break;
        case tolvane::TipoItem::INC_TEMPO:  // a clock
            meshes.push_back(&AddPart(root, "relogio", SharedMesh::Cylinder(0.7f, 0.25f, 24), paint,
                                      Vec3{0.0f, y, 0.0f}, Vec3{1.0f}, Vec3{90.0f, 0.0f, 0.0f}));
            meshes.push_back(&AddPart(root, "ponteiro", SharedMesh::Box(Vec3{0.08f, 0.5f, 0.08f}),
                                      Paint("hand", Color{0.1f, 0.1f, 0.1f, 1.0f}),
                                      Vec3{0.0f, y + 0.2f, -0.15f}));
            break;
        default:  // a heart for one more revive
            meshes.push_back(&AddPart(root, "coracaoEsq", SharedMesh::Sphere(0.4f, 16, 10), paint,
                                      Vec3{-0.25f, y + 0.2f, 0.0f}));
            meshes.push_back(&AddPart(root, "coracaoDir", SharedMesh::Sphere(0.4f, 16, 10), paint,
                                      Vec3{0.25f, y + 0.2f, 0.0f}));
            meshes.push_back(&AddPart(root, "coracaoPonta", SharedMesh::Cone(0.55f, 0.8f, 16), paint,
                                      Vec3{0.0f, y - 0.35f, 0.0f}, Vec3{1.0f}, Vec3{180.0f, 0.0f, 0.0f}));
            break;
    }
}

platform::Template MakePowerUp(const PowerUpLook& look, const LevelSounds& sounds) {
    const LevelSounds::Clip sound = sounds.*look.sound;
    return platform::Template(look.name, [look, sound](GameObject& root) {
        auto& item = root.AddComponent<tolvane::Item>();
        item.tipoDoItem = look.kind;
        item.somDoItem = sound;
        auto paint = Paint(look.name, look.color);
        paint->emission = Color{look.color.r * 0.4f, look.color.g * 0.4f, look.color.b * 0.4f, 1.0f};
        AddShape(root, look.kind, paint, item.meshesItem);
        for (std::size_t i = 0; i < item.meshesItem.size(); ++i) {
            item.materiaisInativo.push_back(Paint("taken", Color{0.5f, 0.5f, 0.55f, 1.0f}));
        }
        auto glow = Paint("aura", Color{1.0f, 1.0f, 1.0f, 0.6f}, false);
        item.texturaAura = AuraTexture(look.color);
        item.auraMesh =
            &AddPart(root, "aura", SharedMesh::Cylinder(1.1f, 2.6f, 24), glow, Vec3{0.0f, 1.3f, 0.0f});
        item.auraMesh->castShadows = false;
    });
}

}  // namespace

std::vector<platform::Template> MakePowerUpTemplates(const LevelSounds& sounds) {
    const PowerUpLook looks[] = {
        {tolvane::TipoItem::CONGELAR, "ItemCongelar", Color{0.45f, 0.8f, 1.0f, 1.0f}, &LevelSounds::freeze},
        {tolvane::TipoItem::ACELERAR, "ItemAcelerar", Color{1.0f, 0.85f, 0.1f, 1.0f}, &LevelSounds::autoplay},
        {tolvane::TipoItem::INC_TEMPO, "ItemIncTempo", Color{0.3f, 0.9f, 0.35f, 1.0f}, &LevelSounds::refill},
        {tolvane::TipoItem::REVIVE, "ItemRevive", Color{0.95f, 0.2f, 0.35f, 1.0f}, &LevelSounds::revive},
    };
    std::vector<platform::Template> templates;
    for (const PowerUpLook& look : looks) templates.push_back(MakePowerUp(look, sounds));
    return templates;
}

}  // namespace content
