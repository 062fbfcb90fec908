#include "presentation/display/inverter_camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

namespace tolvane {

void InverterCamera::Start() {
    cam = GetComponent<platform::Camera>();
}

void InverterCamera::OnDisable() {
    // Switched off between frames: the camera draws plainly again.
    if (cam != nullptr) {
        cam->ResetViewMatrix();
        cam->ResetProjectionMatrix();
    }
    engine().GetRenderSettings().invertCulling = false;
}

void InverterCamera::OnBeforeCull() {
    if (cam == nullptr) return;
    cam->ResetViewMatrix();
    cam->ResetProjectionMatrix();
    // Negating x in camera space, before the projection, mirrors the picture left to right.
    cam->SetProjectionMatrix(cam->ProjectionMatrix() *
                             glm::scale(platform::Mat4{1.0f}, platform::Vec3{-1.0f, 1.0f, 1.0f}));
}

void InverterCamera::OnBeforeRender() {
    if (cam != nullptr) engine().GetRenderSettings().invertCulling = true;
}

void InverterCamera::OnAfterRender() {
    engine().GetRenderSettings().invertCulling = false;
}

}  // namespace tolvane
