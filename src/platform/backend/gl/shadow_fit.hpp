#pragma once

#include "platform/math/math.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

// Where a directional light's shadow map looks: a square box around the part of the camera's view
// within `shadowDistance`, stretched toward the light far enough to hold every caster, with its
// centre snapped to whole shadow-map texels so shadows do not shimmer as the camera moves.
struct ShadowFit {
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light shines, unit length
    float shadowDistance = 60.0f;
    int mapSize = 2048;
};

// The light's view-projection matrix (GL clip space). `inverseViewProjection` is the camera's;
// `casters` is a box around every shadow caster (empty extents: none beyond the view).
Mat4 FitDirectionalShadow(const ShadowFit& fit, const Mat4& inverseViewProjection,
                          const BoundingBox& casters);

// A box in world space holding a local box moved by `model`.
BoundingBox TransformBounds(const Mat4& model, const BoundingBox& local);

// A box around everything `box` can shade under a light shining along `lightDirection` onto
// surfaces no lower than `floor`: the box swept down the light until it is below the floor. The box
// itself when the light does not shine downward.
BoundingBox ShadowReach(const BoundingBox& box, const Vec3& lightDirection, float floor);

// A rectangle of shadow-map texels, x0 and y0 included, x1 and y1 not; empty when x0 >= x1 or y0 >= y1.
struct TexelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    // The smallest rectangle holding both.
    TexelRect Union(const TexelRect& other) const;
};

// The texels of a `mapSize` square shadow map that `box` can cover under `lightViewProjection`,
// widened by `margin` texels each way and clipped to the map.
TexelRect ShadowMapArea(const Mat4& lightViewProjection, const BoundingBox& box, int mapSize, int margin);

// The six planes of a view-projection matrix, for culling boxes outside the view.
class Frustum {
  public:
    explicit Frustum(const Mat4& viewProjection);
    bool Intersects(const BoundingBox& box) const;

  private:
    Vec4 planes_[6];
};

}  // namespace platform
