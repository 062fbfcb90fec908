#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.hpp"

namespace platform {

// An axis-aligned box, as centre and half size.
struct BoundingBox {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
};

// Triangle geometry in the object's local space. Attribute arrays (normals, uvs, colours) are either
// empty or hold one entry per position. Triangles are index triples; seen from the side a face is
// meant to be seen from, cross(b - a, c - a) points out of it. The engine's axes are left-handed,
// so front faces wind clockwise on screen: a GL backend sets glFrontFace(GL_CW).
//
// Setters refuse data that would make a renderer read past an array (an index out of range, an
// attribute array of the wrong length): they log one line, keep the old data and return false.
// To reshape a mesh, Clear() it first, then set positions before indices.
class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vec3>& Positions() const { return positions_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<Vec2>& Uvs() const { return uvs_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

    // A new vertex count drops attribute arrays of the old length (RecalculateNormals restores
    // normals); refused while indices point past the new count.
    bool SetPositions(std::vector<Vec3> positions);
    bool SetNormals(std::vector<Vec3> normals);
    bool SetUvs(std::vector<Vec2> uvs);
    bool SetColors(std::vector<Color> colors);
    bool SetIndices(std::vector<std::uint32_t> indices);
    void Clear();

    std::size_t VertexCount() const { return positions_.size(); }
    std::size_t TriangleCount() const { return indices_.size() / 3; }

    // Smooth normals: each vertex gets the area-weighted average of the faces that use it.
    // Vertices shared by no face (or only by degenerate ones) point up, so every normal is unit length.
    void RecalculateNormals();
    BoundingBox Bounds() const;

    // Rises on every change, so a renderer knows when to upload the mesh again.
    std::uint64_t Version() const { return version_; }

  private:
    bool Refuse(const char* what, std::size_t given) const;
    void Changed() { ++version_; }

    std::string name_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t version_ = 0;
};

}  // namespace platform
