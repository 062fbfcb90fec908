#include "platform/backend/sdl/merged_mesh.hpp"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr int kVertexFloats = GpuResourceCache::kVertexFloats;

}  // namespace

MergedMesh::MergedMesh(const GlApi& gl) : gl_(gl) {
    gl_.GenVertexArrays(1, &gpu_.vao);
    gl_.GenBuffers(1, &gpu_.vbo);
    gl_.GenBuffers(1, &gpu_.ebo);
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
    vertices_.clear();
    indices_.clear();
    Vec3 low{0.0f};
    Vec3 high{0.0f};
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
        const float* tint = member.instance + 16;
        const auto base = static_cast<std::uint32_t>(vertices_.size() / kVertexFloats);
        const std::size_t count = member.mesh->vertexCount;
        const float* source = member.mesh->vertices;
        for (std::size_t v = 0; v < count; ++v) {
            const float* in = source + v * kVertexFloats;
            const Vec4 p = model * Vec4{in[0], in[1], in[2], 1.0f};
            const Vec3 n = normalMatrix * Vec3{in[3], in[4], in[5]};
            const Vec3 position{p};
            low = m == 0 && v == 0 ? position : glm::min(low, position);
            high = m == 0 && v == 0 ? position : glm::max(high, position);
            const float out[kVertexFloats] = {p.x,
                                              p.y,
                                              p.z,
                                              n.x,
                                              n.y,
                                              n.z,
                                              in[6],
                                              in[7],
                                              in[8] * tint[0],
                                              in[9] * tint[1],
                                              in[10] * tint[2],
                                              in[11] * tint[3]};
            vertices_.insert(vertices_.end(), std::begin(out), std::end(out));
        }
        const std::uint32_t* sourceIndices = member.mesh->indices;
        for (GLsizei i = 0; i < member.mesh->indexCount; ++i) indices_.push_back(base + sourceIndices[i]);
    }
    gpu_.bounds = BoundingBox{(low + high) * 0.5f, (high - low) * 0.5f};
    gpu_.indexCount = static_cast<GLsizei>(indices_.size());
    gpu_.vertexCount = vertices_.size() / kVertexFloats;
    ++bakes_;

    const auto vertexBytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(float));
    const auto indexBytes = static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t));
    gl_.BindVertexArray(gpu_.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);
    if (vertexBytes > vertexCapacity_) {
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
