#pragma once

#include <memory>

#include "platform/math/math.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

// Procedural shapes for content that has no model files. Every shape is centred on the origin,
// has unit normals and uvs, and winds its faces outward (see Mesh). Round shapes take a segment
// count around their axis; fewer than 3 is raised to 3 with a log line.
class MeshFactory {
  public:
    // Each face has its own four vertices (hard edges) and the whole texture.
    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3{1.0f});
    // Axis along y, with flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Latitude and longitude rings; poles close with a fan.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
    // Point up along y, with a flat base.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // A ground plane in x and z facing up, split into subdivisions x subdivisions cells.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // A single quad in x and y facing -z, toward a camera that looks forward at it.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // A short cylinder on its side: the axle runs along x, so it rolls forward along z.
    static std::shared_ptr<Mesh> Wheel(float radius = 0.35f, float width = 0.25f, int segments = 24);
};

}  // namespace platform
