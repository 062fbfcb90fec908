#include "platform/render/renderer.hpp"

namespace platform {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        owned_.front() = false;
    }
}

Material& Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        owned_.push_back(false);
    }
    MakeOwn(0);
    return *materials_.front();
}

std::span<const std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t slot = 0; slot < materials_.size(); ++slot) MakeOwn(slot);
    return materials_;
}

void Renderer::MakeOwn(std::size_t slot) {
    if (owned_[slot]) return;
    const std::shared_ptr<Material>& shared = materials_[slot];
    auto own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>("Default");
    own->name += " (Instance)";
    materials_[slot] = std::move(own);
    owned_[slot] = true;
}

}  // namespace platform
