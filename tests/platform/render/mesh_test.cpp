#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "platform/render/mesh.hpp"
#include "platform/render/mesh_factory.hpp"

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Area of a regular polygon with n corners on a circle of radius r.
float PolygonArea(float r, int n) {
    return 0.5f * static_cast<float>(n) * r * r * std::sin(2.0f * kPi / static_cast<float>(n));
}

Vec3 FaceNormal(const Mesh& mesh, std::size_t triangle) {
    const auto& p = mesh.Positions();
    const auto& i = mesh.Indices();
    const Vec3& a = p[i[triangle * 3]];
    return glm::cross(p[i[triangle * 3 + 1]] - a, p[i[triangle * 3 + 2]] - a);
}

// Vertices are split at seams and hard edges; join them by position to see the surface's edges.
// Returns how often each directed edge occurs.
std::map<std::pair<int, int>, int> DirectedEdges(const Mesh& mesh) {
    std::map<std::tuple<long, long, long>, int> ids;
    auto id = [&](const Vec3& p) {
        const auto key =
            std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        return ids.emplace(key, static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    const auto& i = mesh.Indices();
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        const int v[3] = {id(mesh.Positions()[i[t]]), id(mesh.Positions()[i[t + 1]]),
                          id(mesh.Positions()[i[t + 2]])};
        for (int k = 0; k < 3; ++k) ++edges[{v[k], v[(k + 1) % 3]}];
    }
    return edges;
}

// Divergence theorem: positive for a closed surface wound outward.
float SignedVolume(const Mesh& mesh) {
    const auto& p = mesh.Positions();
    const auto& i = mesh.Indices();
    float volume = 0.0f;
    for (std::size_t t = 0; t + 2 < i.size(); t += 3)
        volume += glm::dot(p[i[t]], glm::cross(p[i[t + 1]], p[i[t + 2]]));
    return volume / 6.0f;
}

struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    bool closed;
    float volume;  // closed shapes only
    float volumeTolerance;
    Vec3 extents;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshFactoryShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshFactoryShapes, AreWellFormedWoundOutwardAndSized) {
    const ShapeCase& shape = GetParam();
    const auto mesh = shape.make();
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->TriangleCount(), 0u);
    ASSERT_EQ(mesh->Indices().size() % 3, 0u);
    for (std::uint32_t index : mesh->Indices()) ASSERT_LT(index, mesh->VertexCount());
    ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
    ASSERT_EQ(mesh->Uvs().size(), mesh->VertexCount());

    for (const Vec3& n : mesh->Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const Vec2& uv : mesh->Uvs()) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    // Every face has area and faces the way its vertices' normals say.
    for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
        const Vec3 face = FaceNormal(*mesh, t);
        ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << t;
        for (int k = 0; k < 3; ++k) {
            const Vec3& n = mesh->Normals()[mesh->Indices()[t * 3 + static_cast<std::size_t>(k)]];
            EXPECT_GT(glm::dot(glm::normalize(face), n), 0.0f) << "triangle " << t << " is wound inward";
        }
    }

    const auto edges = DirectedEdges(*mesh);
    if (shape.closed) {
        // Watertight and consistently wound: each edge once each way.
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
            const auto back = edges.find({edge.second, edge.first});
            EXPECT_TRUE(back != edges.end() && back->second == 1)
                << "edge " << edge.first << "-" << edge.second << " has no opposite: a hole";
        }
        EXPECT_NEAR(SignedVolume(*mesh), shape.volume, shape.volumeTolerance);
    } else {
        bool hasBoundary = false;
        for (const auto& [edge, count] : edges) hasBoundary |= !edges.contains({edge.second, edge.first});
        EXPECT_TRUE(hasBoundary);
    }

    const BoundingBox bounds = mesh->Bounds();
    EXPECT_NEAR(glm::length(bounds.center), 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, shape.extents.x, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, shape.extents.y, 1e-5f);
    EXPECT_NEAR(bounds.extents.z, shape.extents.z, 1e-5f);
}

const float kSphereVolume = 4.0f / 3.0f * kPi;

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshFactoryShapes,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                      return MeshFactory::Box({2.0f, 3.0f, 4.0f});
                  },
                  true,
                  24.0f,
                  1e-4f,
                  {1.0f, 1.5f, 2.0f}},
        ShapeCase{"Cylinder",
                  [] { return MeshFactory::Cylinder(1.0f, 2.0f, 16); },
                  true,
                  PolygonArea(1.0f, 16) * 2.0f,
                  1e-4f,
                  {1.0f, 1.0f, 1.0f}},
        ShapeCase{"SquareCylinder",
                  [] { return MeshFactory::Cylinder(1.0f, 1.0f, 4); },
                  true,
                  2.0f,
                  1e-4f,
                  {1.0f, 0.5f, 1.0f}},
        // A polyhedron inside the sphere: a little less than the sphere's volume.
        ShapeCase{"Sphere",
                  [] { return MeshFactory::Sphere(1.0f, 32, 16); },
                  true,
                  kSphereVolume * 0.975f,
                  kSphereVolume * 0.025f,
                  {1.0f, 1.0f, 1.0f}},
        ShapeCase{"CoarseSphere",
                  [] { return MeshFactory::Sphere(1.0f, 4, 2); },
                  true,
                  4.0f / 3.0f,
                  1e-4f,
                  {1.0f, 1.0f, 1.0f}},
        ShapeCase{"Cone",
                  [] { return MeshFactory::Cone(1.0f, 2.0f, 16); },
                  true,
                  PolygonArea(1.0f, 16) * 2.0f / 3.0f,
                  1e-4f,
                  {1.0f, 1.0f, 1.0f}},
        ShapeCase{"Wheel",
                  [] { return MeshFactory::Wheel(0.5f, 0.2f, 12); },
                  true,
                  PolygonArea(0.5f, 12) * 0.2f,
                  1e-5f,
                  {0.1f, 0.5f, 0.5f}},
        ShapeCase{
            "Plane", [] { return MeshFactory::Plane(4.0f, 2.0f, 3); }, false, 0.0f, 0.0f, {2.0f, 0.0f, 1.0f}},
        ShapeCase{
            "Quad", [] { return MeshFactory::Quad(2.0f, 1.0f); }, false, 0.0f, 0.0f, {1.0f, 0.5f, 0.0f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(MeshFactory, FlatShapesFaceWhereTheirNamesSay) {
    const auto plane = MeshFactory::Plane(1.0f, 1.0f, 2);
    for (std::size_t t = 0; t < plane->TriangleCount(); ++t)
        EXPECT_GT(glm::normalize(FaceNormal(*plane, t)).y, 0.999f);
    const auto quad = MeshFactory::Quad();
    for (std::size_t t = 0; t < quad->TriangleCount(); ++t)
        EXPECT_LT(glm::normalize(FaceNormal(*quad, t)).z, -0.999f) << "a quad faces a camera looking forward";
}

TEST(MeshFactory, EveryBoxFaceCarriesTheWholeTexture) {
    const auto box = MeshFactory::Box();
    ASSERT_EQ(box->VertexCount(), 24u);
    for (std::size_t face = 0; face < 6; ++face) {
        Vec2 low{1.0f};
        Vec2 high{0.0f};
        for (std::size_t k = 0; k < 4; ++k) {
            low = glm::min(low, box->Uvs()[face * 4 + k]);
            high = glm::max(high, box->Uvs()[face * 4 + k]);
        }
        EXPECT_EQ(low, Vec2(0.0f)) << "face " << face;
        EXPECT_EQ(high, Vec2(1.0f)) << "face " << face;
    }
}

TEST(MeshFactory, TooFewSegmentsAreRaisedInsteadOfMakingAFlatShape) {
    const auto cylinder = MeshFactory::Cylinder(1.0f, 1.0f, 1);
    EXPECT_NEAR(SignedVolume(*cylinder), PolygonArea(1.0f, 3), 1e-4f);
    const auto sphere = MeshFactory::Sphere(1.0f, 0, 0);
    EXPECT_GT(SignedVolume(*sphere), 0.1f);
}

// A tetrahedron sharing its four vertices between faces.
Mesh Tetrahedron() {
    Mesh mesh("tetra");
    EXPECT_TRUE(mesh.SetPositions({{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}));
    EXPECT_TRUE(mesh.SetIndices({0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}));
    return mesh;
}

TEST(Mesh, RecalculatedNormalsAreUnitAndPointAwayFromTheSurface) {
    Mesh mesh = Tetrahedron();
    ASSERT_GT(SignedVolume(mesh), 0.0f) << "fixture must be wound outward";
    // An extra vertex no face uses must still get a usable normal.
    std::vector<Vec3> positions = mesh.Positions();
    positions.push_back({5, 5, 5});
    ASSERT_TRUE(mesh.SetPositions(positions));
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 5u);
    for (std::size_t v = 0; v < 4; ++v) {
        EXPECT_NEAR(glm::length(mesh.Normals()[v]), 1.0f, 1e-5f);
        // Symmetric solid: each vertex normal points straight out from the centre.
        EXPECT_NEAR(glm::dot(mesh.Normals()[v], glm::normalize(mesh.Positions()[v])), 1.0f, 1e-5f);
    }
    EXPECT_EQ(mesh.Normals()[4], kUp);
}

TEST(Mesh, RefusesDataARendererWouldReadPastAndKeepsTheOld) {
    Mesh mesh = Tetrahedron();
    const auto indices = mesh.Indices();
    const std::uint64_t version = mesh.Version();

    EXPECT_FALSE(mesh.SetIndices({0, 1, 4}));
    EXPECT_FALSE(mesh.SetIndices({0, 1}));
    EXPECT_FALSE(mesh.SetNormals({kUp, kUp}));
    EXPECT_FALSE(mesh.SetUvs({Vec2{0.0f}}));
    EXPECT_FALSE(mesh.SetColors({colors::kWhite}));
    EXPECT_FALSE(mesh.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})) << "index 3 would dangle";
    EXPECT_EQ(mesh.Indices(), indices);
    EXPECT_EQ(mesh.VertexCount(), 4u);
    EXPECT_EQ(mesh.Version(), version);

    mesh.Clear();
    EXPECT_TRUE(mesh.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_TRUE(mesh.SetIndices({0, 1, 2}));
    EXPECT_GT(mesh.Version(), version);
}

TEST(Mesh, NewVertexCountDropsAttributesOfTheOldLength) {
    Mesh mesh = Tetrahedron();
    mesh.RecalculateNormals();
    ASSERT_TRUE(mesh.SetUvs(std::vector<Vec2>(4, Vec2{0.5f})));
    std::vector<Vec3> more = mesh.Positions();
    more.push_back({0, 0, 0});
    ASSERT_TRUE(mesh.SetPositions(more));
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_TRUE(mesh.Uvs().empty());
    // Same count keeps them.
    mesh.RecalculateNormals();
    ASSERT_TRUE(mesh.SetPositions(more));
    EXPECT_EQ(mesh.Normals().size(), 5u);
}

TEST(Mesh, BoundsOfNothingIsAPointAtTheOrigin) {
    const BoundingBox bounds = Mesh{}.Bounds();
    EXPECT_EQ(bounds.center, Vec3(0.0f));
    EXPECT_EQ(bounds.extents, Vec3(0.0f));
}

}  // namespace
}  // namespace platform
