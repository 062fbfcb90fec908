#include "platform/render/mesh.hpp"

#include <algorithm>
#include <string>

#include "platform/core/log.hpp"

namespace platform {

bool Mesh::Refuse(const char* what, std::size_t given) const {
    Log::Write("Mesh '" + name_ + "': refused " + what + " (" + std::to_string(given) + " given for " +
               std::to_string(positions_.size()) + " vertices)");
    return false;
}

bool Mesh::SetPositions(std::vector<Vec3> positions) {
    if (!indices_.empty()) {
        const std::uint32_t highest = *std::max_element(indices_.begin(), indices_.end());
        if (highest >= positions.size())
            return Refuse("positions fewer than the indices use", positions.size());
    }
    const std::size_t count = positions.size();
    positions_ = std::move(positions);
    if (normals_.size() != count) normals_.clear();
    if (uvs_.size() != count) uvs_.clear();
    if (colors_.size() != count) colors_.clear();
    Changed();
    return true;
}

bool Mesh::SetNormals(std::vector<Vec3> normals) {
    if (!normals.empty() && normals.size() != positions_.size()) return Refuse("normals", normals.size());
    normals_ = std::move(normals);
    Changed();
    return true;
}

bool Mesh::SetUvs(std::vector<Vec2> uvs) {
    if (!uvs.empty() && uvs.size() != positions_.size()) return Refuse("uvs", uvs.size());
    uvs_ = std::move(uvs);
    Changed();
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != positions_.size()) return Refuse("colors", colors.size());
    colors_ = std::move(colors);
    Changed();
    return true;
}

bool Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0) return Refuse("indices that are not whole triangles", indices.size());
    const bool inRange = std::all_of(indices.begin(), indices.end(),
                                     [this](std::uint32_t i) { return i < positions_.size(); });
    if (!inRange) return Refuse("indices past the last vertex", indices.size());
    indices_ = std::move(indices);
    Changed();
    return true;
}

void Mesh::Clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> sums(positions_.size(), Vec3{0.0f});
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vec3& a = positions_[indices_[i]];
        const Vec3& b = positions_[indices_[i + 1]];
        const Vec3& c = positions_[indices_[i + 2]];
        // The unnormalised cross product is twice the area: larger faces weigh more.
        const Vec3 face = glm::cross(b - a, c - a);
        for (std::size_t k = 0; k < 3; ++k) sums[indices_[i + k]] += face;
    }
    for (Vec3& n : sums) {
        const float length = glm::length(n);
        n = length > 1e-12f ? n / length : kUp;
    }
    normals_ = std::move(sums);
    Changed();
}

BoundingBox Mesh::Bounds() const {
    if (positions_.empty()) return {};
    Vec3 low = positions_.front();
    Vec3 high = positions_.front();
    for (const Vec3& p : positions_) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

}  // namespace platform
