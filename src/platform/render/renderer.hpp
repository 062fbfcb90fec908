#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

// What draws a mesh with materials, one material per submesh slot. A backend finds renderers with
// Engine::FindObjectsOfType<Renderer>(); the component's enabled flag says whether it draws.
//
// Materials are shared: SharedMaterials() are the ones this renderer was given, and changing them
// changes every renderer that holds them. material() and materials() give this renderer its own
// copies the first time they are asked for, so writing through them touches only this renderer.
class Renderer : public Component {
  public:
    bool castShadows = true;
    bool receiveShadows = true;

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first slot, or null.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of the first slot; made (from a default material when the slot is
    // empty) on first access.
    Material& material();
    // Own copies of every slot.
    std::span<const std::shared_ptr<Material>> materials();

    // The mesh to draw, or null.
    virtual const std::shared_ptr<Mesh>& DrawnMesh() const = 0;

  protected:
    Renderer() = default;

  private:
    void MakeOwn(std::size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // per slot: the material is this renderer's own copy
};

class MeshRenderer final : public Renderer {
  public:
    std::shared_ptr<Mesh> mesh;

    const std::shared_ptr<Mesh>& DrawnMesh() const override { return mesh; }
};

// Drawn like a MeshRenderer; the game's characters need no bones.
class SkinnedMeshRenderer final : public Renderer {
  public:
    std::shared_ptr<Mesh> sharedMesh;

    const std::shared_ptr<Mesh>& DrawnMesh() const override { return sharedMesh; }
};

}  // namespace platform
