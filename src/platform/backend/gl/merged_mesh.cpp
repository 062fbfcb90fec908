/*
 * Bakes several uploaded meshes into one vertex and index buffer in world space. Update first asks
 * Matches whether the members equal the recorded ones; if not, it records them, transforms their
 * CPU copies into `vertices_` and `indices_`, and sends the result to GL. Those vectors and the GL
 * buffers are reused from bake to bake, so they grow but are not made anew each time.
 */
#include "platform/backend/gl/merged_mesh.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform {
namespace {

constexpr int kVertexFloats = GpuResourceCache::kVertexFloats;

}  // namespace

MergedMesh::MergedMesh(const GlApi& gl) : gl_(gl) {
    gl_.GenVertexArrays(1, &gpu_.vao);
    gl_.GenBuffers(1, &gpu_.vbo);
    gl_.GenBuffers(1, &gpu_.ebo);
    // The layout refers to the buffers by name, so it stays valid when Update later gives them new
    // storage.
    GpuResourceCache::SetVertexLayout(gl_, gpu_);
}

MergedMesh::~MergedMesh() {
    gl_.DeleteVertexArrays(1, &gpu_.vao);
    gl_.DeleteBuffers(1, &gpu_.vbo);
    gl_.DeleteBuffers(1, &gpu_.ebo);
}

bool MergedMesh::Matches(std::span<const Member> members) const {
    if (members.size() != baked_.size()) return false;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].mesh->id != baked_[i].mesh) return false;
        if (std::memcmp(members[i].instance, baked_[i].instance.data(), sizeof(float) * kInstanceFloats) != 0)
            return false;
    }
    return true;
}

bool MergedMesh::Update(std::span<const Member> members) {
    if (Matches(members)) return false;
    baked_.resize(members.size());
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    for (const Member& member : members) {
        // Sizes are summed first so that the vectors are resized once, before `out` and `outIndex`
        // point into them.
        vertexCount += member.mesh->vertexCount;
        indexCount += static_cast<std::size_t>(member.mesh->indexCount);
    }
    vertices_.resize(vertexCount * kVertexFloats);
    indices_.resize(indexCount);
    float* out = vertices_.data();
    std::uint32_t* outIndex = indices_.data();
    std::uint32_t base = 0;
    Vec3 low{std::numeric_limits<float>::max()};
    Vec3 high{std::numeric_limits<float>::lowest()};
    for (std::size_t m = 0; m < members.size(); ++m) {
        const Member& member = members[m];
        Baked& baked = baked_[m];
        baked.mesh = member.mesh->id;
        std::copy(member.instance, member.instance + kInstanceFloats, baked.instance.begin());
        Mat4 model;
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) model[column][row] = member.instance[column * 4 + row];
        }
        // The same normal matrix the lit shader makes from a model matrix.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        // The tint follows the 16 floats of the model matrix. The texture transform and emission
        // after it are compared but not baked: members must agree on them, and the draw has to
        // supply them.
        const float* tint = member.instance + 16;
        const std::size_t count = member.mesh->vertexCount;
        const float* in = member.mesh->vertices;
        for (std::size_t v = 0; v < count; ++v, in += kVertexFloats, out += kVertexFloats) {
            const Vec3 p{model * Vec4{in[0], in[1], in[2], 1.0f}};
            const Vec3 n = normalMatrix * Vec3{in[3], in[4], in[5]};
            low = glm::min(low, p);
            high = glm::max(high, p);
            out[0] = p.x;
            out[1] = p.y;
            out[2] = p.z;
            out[3] = n.x;
            out[4] = n.y;
            out[5] = n.z;
            out[6] = in[6];
            out[7] = in[7];
            out[8] = in[8] * tint[0];
            out[9] = in[9] * tint[1];
            out[10] = in[10] * tint[2];
            out[11] = in[11] * tint[3];
        }
        const std::uint32_t* sourceIndices = member.mesh->indices;
        // Each member's indices count from its own first vertex. After a member of 24 vertices,
        // index 5 of the next becomes 29.
        for (GLsizei i = 0; i < member.mesh->indexCount; ++i) *outIndex++ = base + sourceIndices[i];
        base += static_cast<std::uint32_t>(count);
    }
    // Centre and half size: with low 2 and high 6 on an axis, 4 and 2.
    gpu_.bounds = BoundingBox{(low + high) * 0.5f, (high - low) * 0.5f};
    gpu_.indexCount = static_cast<GLsizei>(indices_.size());
    // The id stays 0 and the CPU pointers null, so a merged mesh cannot itself be a member of
    // another.
    gpu_.vertexCount = vertexCount;
    ++bakes_;

    const auto vertexBytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(float));
    const auto indexBytes = static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t));
    // The element buffer binding belongs to the vertex array, so binding the array also selects
    // the ebo written below.
    gl_.BindVertexArray(gpu_.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);
    if (vertexBytes > vertexCapacity_) {
        // At least doubles, so slow growth does not reallocate at every bake: from 1000 bytes, a
        // need of 1200 gives 2000 and a need of 5000 gives 5000. The new storage has no defined
        // contents until BufferSubData fills it.
        vertexCapacity_ = std::max<GLsizeiptr>(vertexBytes, vertexCapacity_ * 2);
        gl_.BufferData(GL_ARRAY_BUFFER, vertexCapacity_, nullptr, GL_DYNAMIC_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, vertices_.data());
    if (indexBytes > indexCapacity_) {
        indexCapacity_ = std::max<GLsizeiptr>(indexBytes, indexCapacity_ * 2);
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, nullptr, GL_DYNAMIC_DRAW);
    }
    gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, indices_.data());
    gl_.BindVertexArray(0);
    return true;
}

}  // namespace platform
