#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "platform/render/mesh.hpp"

namespace content {

// The procedural shapes of MeshFactory, made once per run for each size and shared by every part
// that uses them: a level's hundreds of boxes and wheels become a few dozen meshes to build and
// upload. The meshes are never changed after they are made.
class SharedMesh {
  public:
    static std::shared_ptr<platform::Mesh> Box(const platform::Vec3& size = platform::Vec3{1.0f});
    static std::shared_ptr<platform::Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                                    int segments = 24);
    static std::shared_ptr<platform::Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
    static std::shared_ptr<platform::Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<platform::Mesh> Plane(float width = 10.0f, float depth = 10.0f,
                                                 int subdivisions = 1);
    static std::shared_ptr<platform::Mesh> Wheel(float radius = 0.35f, float width = 0.25f,
                                                 int segments = 24);

  private:
    enum class Kind { Box, Cylinder, Sphere, Cone, Plane, Wheel };
    using Key = std::tuple<Kind, float, float, float, int>;

    template <typename Make>
    static std::shared_ptr<platform::Mesh> Find(const Key& key, Make make);

    static std::map<Key, std::shared_ptr<platform::Mesh>> made_;
    static const bool resetRegistered_;
};

}  // namespace content
