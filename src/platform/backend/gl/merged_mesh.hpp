#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/gpu_resource_cache.hpp"

namespace platform {

// Several meshes drawn as one: each member's vertices are moved into the world by its model matrix
// and coloured by its tint, so parts with different meshes but the same texture, texture transform
// and emission take one draw call instead of one each. The bake is kept while the members are
// exactly those it was made from (same uploads, same per-instance data, same order) and made again
// otherwise, so a member hidden, destroyed, moved or repainted is never drawn stale.
class MergedMesh {
  public:
    static constexpr int kInstanceFloats = 28;  // the renderer's instance record
    struct Member {
        const GpuMesh* mesh;
        const float* instance;  // kInstanceFloats: model (column-major), tint, texture transform, emission
    };

    explicit MergedMesh(const GlApi& gl);
    MergedMesh(const MergedMesh&) = delete;
    MergedMesh& operator=(const MergedMesh&) = delete;
    ~MergedMesh();

    // Bakes `members` unless they are those of the last bake; true when it baked.
    bool Update(std::span<const Member> members);
    // Drawn with an identity model and a white tint.
    const GpuMesh& Gpu() const { return gpu_; }
    std::uint64_t Bakes() const { return bakes_; }

  private:
    struct Baked {
        std::uint64_t mesh;
        std::array<float, kInstanceFloats> instance;
    };
    bool Matches(std::span<const Member> members) const;

    const GlApi& gl_;
    GpuMesh gpu_;
    std::vector<Baked> baked_;
    std::vector<float> vertices_;
    std::vector<std::uint32_t> indices_;
    GLsizeiptr vertexCapacity_ = 0;
    GLsizeiptr indexCapacity_ = 0;
    std::uint64_t bakes_ = 0;
};

}  // namespace platform
