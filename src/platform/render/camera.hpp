#pragma once

#include <optional>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {

// A view of the scene. Its matrices follow its transform and settings unless the game sets
// them; Reset*Matrix goes back to the derived ones (a mirrored camera resets them every frame).
class Camera final : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float depth = 0.0f;             // cameras draw in rising depth order
    bool clearColor = true;         // false: what earlier cameras drew stays behind this one
    bool clearDepth = true;         // false as well: this one draws into their depth too
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // The part of the window it draws into, as fractions: x, y from the bottom left, width, height.
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // Width over height of what it draws into; the backend keeps it current.
    float aspect = 16.0f / 9.0f;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    void SetViewMatrix(const Mat4& view) { customView_ = view; }
    void SetProjectionMatrix(const Mat4& projection) { customProjection_ = projection; }
    void ResetViewMatrix() { customView_.reset(); }
    void ResetProjectionMatrix() { customProjection_.reset(); }
    Mat4 DerivedViewMatrix() const;
    Mat4 DerivedProjectionMatrix() const;

    // The enabled camera tagged "MainCamera" (first found), or null.
    static Camera* Main(const Engine& engine);

  private:
    void OnEnable() override;
    void OnDisable() override;

    std::optional<Mat4> customView_;
    std::optional<Mat4> customProjection_;
};

}  // namespace platform
