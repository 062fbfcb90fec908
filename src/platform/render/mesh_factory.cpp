#include "platform/render/mesh_factory.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace platform {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Collects vertices and triangles, then hands them to a Mesh in one go.
struct Builder {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }

    // A grid cell with corners named by their uv: 00 bottom left ... 11 top right, as seen from
    // the front with u to the right. Outward winding is then 00-11-10 and 00-01-11.
    void Cell(std::uint32_t p00, std::uint32_t p10, std::uint32_t p11, std::uint32_t p01) {
        Triangle(p00, p11, p10);
        Triangle(p00, p01, p11);
    }

    // rows x columns cells of vertices laid out row by row, columns + 1 per row.
    void Grid(std::uint32_t first, int rows, int columns) {
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const std::uint32_t p00 =
                    first + static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(column);
                Cell(p00, p00 + 1, p00 + stride + 1, p00 + stride);
            }
        }
    }

    // A flat disc at height y facing up (+1) or down (-1).
    void Cap(float radius, float y, float facing, int segments) {
        const Vec3 normal{0.0f, facing, 0.0f};
        const std::uint32_t centre = Add({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        for (int k = 0; k <= segments; ++k) {
            const float angle = kTau * static_cast<float>(k) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            Add({radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int k = 0; k < segments; ++k) {
            const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(k);
            if (facing > 0.0f) {
                Triangle(centre, a + 1, a);
            } else {
                Triangle(centre, a, a + 1);
            }
        }
    }

    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

int AtLeast(int value, int least, const char* shape, const char* what) {
    if (value >= least) return value;
    Log::Write(std::string(shape) + ": " + what + " " + std::to_string(value) + " raised to " +
               std::to_string(least));
    return least;
}

// The direction a viewer outside the face sees as "right" when `up` is up on screen.
Vec3 RightOf(const Vec3& normal, const Vec3& up) {
    return glm::cross(normal, up);
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(const Vec3& size) {
    const Vec3 half = glm::abs(size) * 0.5f;
    Builder b;
    struct Face {
        Vec3 normal;
        Vec3 up;
    };
    const Face faces[] = {{kRight, kUp},    {-kRight, kUp},  {kForward, kUp},
                          {-kForward, kUp}, {kUp, kForward}, {-kUp, kForward}};
    for (const Face& face : faces) {
        const Vec3 u = RightOf(face.normal, face.up);
        const Vec3 v = face.up;
        const Vec3 centre = face.normal * half;
        const Vec3 du = u * half;
        const Vec3 dv = v * half;
        const std::uint32_t p00 = b.Add(centre - du - dv, face.normal, {0.0f, 0.0f});
        const std::uint32_t p10 = b.Add(centre + du - dv, face.normal, {1.0f, 0.0f});
        const std::uint32_t p11 = b.Add(centre + du + dv, face.normal, {1.0f, 1.0f});
        const std::uint32_t p01 = b.Add(centre - du + dv, face.normal, {0.0f, 1.0f});
        b.Cell(p00, p10, p11, p01);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    segments = AtLeast(segments, 3, "Cylinder", "segments");
    radius = std::fabs(radius);
    const float half = std::fabs(height) * 0.5f;
    Builder b;
    for (int row = 0; row <= 1; ++row) {
        const float y = row == 0 ? -half : half;
        for (int k = 0; k <= segments; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(segments);
            const Vec3 n{std::cos(kTau * u), 0.0f, std::sin(kTau * u)};
            b.Add({n.x * radius, y, n.z * radius}, n, {u, static_cast<float>(row)});
        }
    }
    b.Grid(0, 1, segments);
    b.Cap(radius, half, 1.0f, segments);
    b.Cap(radius, -half, -1.0f, segments);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    segments = AtLeast(segments, 3, "Sphere", "segments");
    rings = AtLeast(rings, 2, "Sphere", "rings");
    radius = std::fabs(radius);
    const auto s = static_cast<std::uint32_t>(segments);
    Builder b;
    // Rings between the poles, bottom to top, with a seam column twice for the uvs.
    for (int row = 1; row < rings; ++row) {
        const float v = static_cast<float>(row) / static_cast<float>(rings);
        const float latitude = (v - 0.5f) * std::numbers::pi_v<float>;
        for (int k = 0; k <= segments; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(segments);
            const Vec3 n{std::cos(latitude) * std::cos(kTau * u), std::sin(latitude),
                         std::cos(latitude) * std::sin(kTau * u)};
            b.Add(n * radius, n, {u, v});
        }
    }
    const auto ringRows = static_cast<std::uint32_t>(rings - 1);
    b.Grid(0, rings - 2, segments);
    // Each pole is one vertex per segment, mid-cell in u, so the texture does not twist into the point.
    const std::uint32_t south = ringRows * (s + 1);
    const std::uint32_t north = south + s;
    for (std::uint32_t k = 0; k < s; ++k) {
        const float u = (static_cast<float>(k) + 0.5f) / static_cast<float>(segments);
        b.Add({0.0f, -radius, 0.0f}, -kUp, {u, 0.0f});
    }
    for (std::uint32_t k = 0; k < s; ++k) {
        const float u = (static_cast<float>(k) + 0.5f) / static_cast<float>(segments);
        b.Add({0.0f, radius, 0.0f}, kUp, {u, 1.0f});
    }
    const std::uint32_t top = (ringRows - 1) * (s + 1);
    for (std::uint32_t k = 0; k < s; ++k) {
        // The cells' triangles that still have area: 00-01-11 at the bottom, 00-11-10 at the top.
        b.Triangle(south + k, k, k + 1);
        b.Triangle(top + k, north + k, top + k + 1);
    }
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshFactory::Cone(float radius, float height, int segments) {
    segments = AtLeast(segments, 3, "Cone", "segments");
    radius = std::fabs(radius);
    height = std::fabs(height);
    const float half = height * 0.5f;
    // The side's normal tilts up by the slope: proportional to (h cos a, r, h sin a).
    auto sideNormal = [&](float angle) {
        return Normalize(Vec3{height * std::cos(angle), radius, height * std::sin(angle)});
    };
    Builder b;
    for (int k = 0; k < segments; ++k) {
        const float u0 = static_cast<float>(k) / static_cast<float>(segments);
        const float u1 = static_cast<float>(k + 1) / static_cast<float>(segments);
        const float mid = (u0 + u1) * 0.5f;
        const std::uint32_t base0 = b.Add({radius * std::cos(kTau * u0), -half, radius * std::sin(kTau * u0)},
                                          sideNormal(kTau * u0), {u0, 0.0f});
        const std::uint32_t base1 = b.Add({radius * std::cos(kTau * u1), -half, radius * std::sin(kTau * u1)},
                                          sideNormal(kTau * u1), {u1, 0.0f});
        // One apex vertex per segment, so each side face keeps its own normal at the point.
        const std::uint32_t apex = b.Add({0.0f, half, 0.0f}, sideNormal(kTau * mid), {mid, 1.0f});
        b.Triangle(base0, apex, base1);
    }
    b.Cap(radius, -half, -1.0f, segments);
    return b.Finish("Cone");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth, int subdivisions) {
    subdivisions = AtLeast(subdivisions, 1, "Plane", "subdivisions");
    const float w = std::fabs(width);
    const float d = std::fabs(depth);
    Builder b;
    for (int row = 0; row <= subdivisions; ++row) {
        const float v = static_cast<float>(row) / static_cast<float>(subdivisions);
        for (int column = 0; column <= subdivisions; ++column) {
            const float u = static_cast<float>(column) / static_cast<float>(subdivisions);
            b.Add({(u - 0.5f) * w, 0.0f, (v - 0.5f) * d}, kUp, {u, v});
        }
    }
    b.Grid(0, subdivisions, subdivisions);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height) {
    const float hw = std::fabs(width) * 0.5f;
    const float hh = std::fabs(height) * 0.5f;
    const Vec3 n = -kForward;
    Builder b;
    const std::uint32_t p00 = b.Add({-hw, -hh, 0.0f}, n, {0.0f, 0.0f});
    const std::uint32_t p10 = b.Add({hw, -hh, 0.0f}, n, {1.0f, 0.0f});
    const std::uint32_t p11 = b.Add({hw, hh, 0.0f}, n, {1.0f, 1.0f});
    const std::uint32_t p01 = b.Add({-hw, hh, 0.0f}, n, {0.0f, 1.0f});
    b.Cell(p00, p10, p11, p01);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> MeshFactory::Wheel(float radius, float width, int segments) {
    auto wheel = Cylinder(radius, width, segments);
    // A quarter turn about z takes the y axis to x; a rotation keeps the winding outward.
    auto turn = [](const Vec3& p) { return Vec3{p.y, -p.x, p.z}; };
    std::vector<Vec3> positions = wheel->Positions();
    std::vector<Vec3> normals = wheel->Normals();
    for (Vec3& p : positions) p = turn(p);
    for (Vec3& n : normals) n = turn(n);
    wheel->SetPositions(std::move(positions));
    wheel->SetNormals(std::move(normals));
    wheel->SetName("Wheel");
    return wheel;
}

}  // namespace platform
