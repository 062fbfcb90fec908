#include "content/shapes.hpp"

#include "platform/core/engine.hpp"

namespace content {

std::shared_ptr<platform::Material> Paint(const std::string& name, const platform::Color& color, bool lit) {
    auto material = std::make_shared<platform::Material>(name, color);
    material->lit = lit;
    return material;
}

platform::GameObject& AddEmpty(platform::GameObject& parent, const std::string& name,
                               const platform::Vec3& localPosition) {
    platform::GameObject& child = parent.engine().CreateObject(name, &parent.transform());
    child.transform().SetLocalPosition(localPosition);
    return child;
}

platform::MeshRenderer& AddPart(platform::GameObject& parent, const std::string& name,
                                std::shared_ptr<platform::Mesh> mesh,
                                std::shared_ptr<platform::Material> material,
                                const platform::Vec3& localPosition, const platform::Vec3& localScale,
                                const platform::Vec3& localEuler) {
    platform::GameObject& part = AddEmpty(parent, name, localPosition);
    part.transform().SetLocalScale(localScale);
    part.transform().SetLocalEulerAngles(localEuler);
    auto& renderer = part.AddComponent<platform::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

}  // namespace content
