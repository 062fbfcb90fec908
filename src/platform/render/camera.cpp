#include "platform/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"

namespace platform {

Mat4 Camera::ViewMatrix() const {
    return customView_ ? *customView_ : DerivedViewMatrix();
}
Mat4 Camera::ProjectionMatrix() const {
    return customProjection_ ? *customProjection_ : DerivedProjectionMatrix();
}

Mat4 Camera::DerivedViewMatrix() const {
    const Transform& t = transform();
    const Mat4 placement = glm::translate(Mat4{1.0f}, t.Position()) * glm::mat4_cast(t.Rotation());
    // Eye space looks down -z, as GL expects; our forward is +z, so flip it. x stays right.
    return glm::scale(Mat4{1.0f}, Vec3{1.0f, 1.0f, -1.0f}) * glm::inverse(placement);
}

Mat4 Camera::DerivedProjectionMatrix() const {
    const float a = aspect > 1e-4f ? aspect : 1.0f;
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), a, nearClip, farClip);
}

Camera* Camera::Main(const Engine& engine) {
    for (Camera* camera : engine.Cameras()) {
        if (camera->gameObject().Tag() == "MainCamera") return camera;
    }
    return nullptr;
}

void Camera::OnEnable() {
    engine().RegisterCamera(*this);
}
void Camera::OnDisable() {
    engine().UnregisterCamera(*this);
}

}  // namespace platform
