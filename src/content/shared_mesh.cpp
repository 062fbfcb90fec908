#include "content/shared_mesh.hpp"

#include "platform/core/application_run.hpp"
#include "platform/render/mesh_factory.hpp"

namespace content {

using platform::MeshFactory;

std::map<SharedMesh::Key, std::shared_ptr<platform::Mesh>> SharedMesh::made_;
const bool SharedMesh::resetRegistered_ = platform::ApplicationRun::OnNewRun([] { made_.clear(); });

template <typename Make>
std::shared_ptr<platform::Mesh> SharedMesh::Find(const Key& key, Make make) {
    auto found = made_.find(key);
    if (found == made_.end()) found = made_.emplace(key, make()).first;
    return found->second;
}

std::shared_ptr<platform::Mesh> SharedMesh::Box(const platform::Vec3& size) {
    return Find({Kind::Box, size.x, size.y, size.z, 0}, [&] { return MeshFactory::Box(size); });
}

std::shared_ptr<platform::Mesh> SharedMesh::Cylinder(float radius, float height, int segments) {
    return Find({Kind::Cylinder, radius, height, 0.0f, segments},
                [&] { return MeshFactory::Cylinder(radius, height, segments); });
}

std::shared_ptr<platform::Mesh> SharedMesh::Sphere(float radius, int segments, int rings) {
    return Find({Kind::Sphere, radius, static_cast<float>(rings), 0.0f, segments},
                [&] { return MeshFactory::Sphere(radius, segments, rings); });
}

std::shared_ptr<platform::Mesh> SharedMesh::Cone(float radius, float height, int segments) {
    return Find({Kind::Cone, radius, height, 0.0f, segments},
                [&] { return MeshFactory::Cone(radius, height, segments); });
}

std::shared_ptr<platform::Mesh> SharedMesh::Plane(float width, float depth, int subdivisions) {
    return Find({Kind::Plane, width, depth, 0.0f, subdivisions},
                [&] { return MeshFactory::Plane(width, depth, subdivisions); });
}

std::shared_ptr<platform::Mesh> SharedMesh::Wheel(float radius, float width, int segments) {
    return Find({Kind::Wheel, radius, width, 0.0f, segments},
                [&] { return MeshFactory::Wheel(radius, width, segments); });
}

}  // namespace content
