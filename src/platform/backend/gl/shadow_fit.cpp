/*
 * Does the box and matrix arithmetic behind a directional light's shadow map. FitDirectionalShadow
 * turns the camera's view and a box around the casters into the light's matrix, from which
 * ShadowMapArea finds the texels a box covers and Frustum the planes to cull against. No state is
 * shared between calls.
 */
#include "platform/backend/gl/shadow_fit.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

// Caster reach toward the light is capped, so one far object cannot spread the depth range thin.
constexpr float kMaxCasterReach = 500.0f;

}  // namespace

Mat4 FitDirectionalShadow(const ShadowFit& fit, const Mat4& inverseViewProjection,
                          const BoundingBox& casters) {
    Vec3 dir = Normalize(fit.lightDirection);
    // A direction that does not normalize to about unit length falls back to straight down.
    if (glm::dot(dir, dir) < 0.5f) dir = Vec3{0.0f, -1.0f, 0.0f};

    // The camera's frustum corners, with each far corner pulled in to the shadow distance.
    Vec3 corners[8];
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) != 0 ? 1.0f : -1.0f;
        const float y = (i & 2) != 0 ? 1.0f : -1.0f;
        const Vec4 nearPoint = inverseViewProjection * Vec4{x, y, -1.0f, 1.0f};
        const Vec4 farPoint = inverseViewProjection * Vec4{x, y, 1.0f, 1.0f};
        const Vec3 n = Vec3{nearPoint} / nearPoint.w;
        const Vec3 f = Vec3{farPoint} / farPoint.w;
        const float length = Distance(n, f);
        const float reach = std::min(length, std::max(fit.shadowDistance, 0.01f));
        corners[i] = n;
        // With corners 200 apart and a shadow distance of 60, the far corner lands 30% of the way
        // along its edge.
        corners[i + 4] = length > 0.0f ? n + (f - n) * (reach / length) : f;
    }
    Vec3 center{0.0f};
    for (const Vec3& c : corners) center += c;
    center /= 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, Distance(center, c));
    // Rounded up, so the box's size (and the texel size) stays put while the camera turns.
    radius = std::max(std::ceil(radius * 16.0f) / 16.0f, 0.0625f);

    // A rotation only, so the snapping below is against fixed world-space texels.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3{0.0f, 0.0f, 1.0f} : kUp;
    // lookAt breaks down when up is parallel to the view direction, hence the z axis for a nearly
    // vertical light.
    const Mat4 rotation = glm::lookAt(Vec3{0.0f}, dir, up);
    Vec3 lightCenter = Vec3{rotation * Vec4{center, 1.0f}};
    const float texel = 2.0f * radius / static_cast<float>(std::max(fit.mapSize, 1));
    // With radius 32 and a 1024 map a texel is 0.0625 wide, so x = 5.10 snaps down to 5.0625.
    lightCenter.x = std::floor(lightCenter.x / texel) * texel;
    lightCenter.y = std::floor(lightCenter.y / texel) * texel;

    // Depth along the light: the view's sphere, extended toward the light over the casters.
    const float centerDepth = glm::dot(center, dir);
    // ortho takes distances along the view direction, which equal dot(point, dir) because the
    // rotation has no translation; they may be negative.
    float nearDepth = centerDepth - radius;
    if (casters.extents.x > 0.0f || casters.extents.y > 0.0f || casters.extents.z > 0.0f) {
        const float casterDepth = glm::dot(casters.center, dir) - glm::dot(casters.extents, glm::abs(dir));
        // Centre depth 0, radius 50 and a caster starting at -800 give max(-800, -550) = -550.
        nearDepth = std::max(std::min(nearDepth, casterDepth), centerDepth - radius - kMaxCasterReach);
    }
    const float farDepth = centerDepth + radius;
    const Mat4 projection = glm::ortho(lightCenter.x - radius, lightCenter.x + radius, lightCenter.y - radius,
                                       lightCenter.y + radius, nearDepth, farDepth);
    return projection * rotation;
}

// Absolute matrix entries keep the extents positive under rotation: a quarter turn about y makes
// (2, 1, 5) into (5, 1, 2). The matrix must be affine, as w is dropped.
BoundingBox TransformBounds(const Mat4& model, const BoundingBox& local) {
    BoundingBox world;
    world.center = Vec3{model * Vec4{local.center, 1.0f}};
    for (int row = 0; row < 3; ++row) {
        world.extents[row] = std::abs(model[0][row]) * local.extents.x +
                             std::abs(model[1][row]) * local.extents.y +
                             std::abs(model[2][row]) * local.extents.z;
    }
    return world;
}

BoundingBox ShadowReach(const BoundingBox& box, const Vec3& lightDirection, float floor) {
    const Vec3 dir = Normalize(lightDirection);
    if (dir.y > -1e-3f) return box;
    const float drop = box.Max().y - floor;
    if (drop <= 0.0f) return box;
    // Top at 10, floor at 2 and direction (0.6, -0.8, 0) give a drop of 8 and a shift of (6, -8,
    // 0).
    const Vec3 shift = dir * (drop / -dir.y);
    const Vec3 low = glm::min(box.Min(), box.Min() + shift);
    const Vec3 high = glm::max(box.Max(), box.Max() + shift);
    return BoundingBox{(low + high) * 0.5f, (high - low) * 0.5f};
}

TexelRect TexelRect::Union(const TexelRect& other) const {
    // Merging a default, empty rectangle by coordinates would drag the result to texel (0, 0).
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return TexelRect{std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
                     std::max(y1, other.y1)};
}

TexelRect ShadowMapArea(const Mat4& lightViewProjection, const BoundingBox& box, int mapSize, int margin) {
    float lowX = 0.0f;
    float lowY = 0.0f;
    float highX = 0.0f;
    float highY = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{(corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                        (corner & 4) != 0 ? 1.0f : -1.0f};
        const Vec4 clip = lightViewProjection * Vec4{box.center + box.extents * sign, 1.0f};
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(mapSize);
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(mapSize);
        lowX = corner == 0 ? x : std::min(lowX, x);
        lowY = corner == 0 ? y : std::min(lowY, y);
        highX = corner == 0 ? x : std::max(highX, x);
        highY = corner == 0 ? y : std::max(highY, y);
    }
    const auto clampTo = [mapSize](float v) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(mapSize)));
    };
    // Outward rounding and the margin come before the clamp, so a box far off one side has both
    // edges clamped to the same value and reads as Empty.
    return TexelRect{clampTo(std::floor(lowX) - static_cast<float>(margin)),
                     clampTo(std::floor(lowY) - static_cast<float>(margin)),
                     clampTo(std::ceil(highX) + static_cast<float>(margin)),
                     clampTo(std::ceil(highY) + static_cast<float>(margin))};
}

// Matrices are indexed by column, so rows are gathered first. Clip space keeps -w <= x, y, z <= w,
// which makes each plane row3 plus or minus another row, positive inside. The planes stay
// unnormalized, since only signs are tested.
Frustum::Frustum(const Mat4& m) {
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes_[0] = row3 + row0;
    planes_[1] = row3 - row0;
    planes_[2] = row3 + row1;
    planes_[3] = row3 - row1;
    planes_[4] = row3 + row2;
    planes_[5] = row3 - row2;
}

bool Frustum::Intersects(const BoundingBox& box) const {
    for (const Vec4& plane : planes_) {
        const Vec3 normal{plane};
        // The box's half-size along the normal. With plane x + 10 >= 0 and centre x = -12, extent
        // 3 gives 1 and passes, extent 1 gives -1 and is culled. A box near a frustum corner can
        // pass though it is outside.
        const float reach = glm::dot(box.extents, glm::abs(normal));
        if (glm::dot(normal, box.center) + plane.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace platform
