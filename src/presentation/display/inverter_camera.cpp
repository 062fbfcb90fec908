#include "presentation/display/inverter_camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

namespace tolvane {

void InverterCamera::Start() {
    cam.Reset(GetComponent<platform::Camera>());
}

void InverterCamera::OnDisable() {
    // Switched off between frames: the camera draws plainly again.
    if (platform::Camera* camera = cam.Get()) {
        camera->ResetViewMatrix();
        camera->ResetProjectionMatrix();
    }
    engine().GetRenderSettings().invertCulling = false;
}

void InverterCamera::OnBeforeCull() {
    platform::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    camera->ResetViewMatrix();
    camera->ResetProjectionMatrix();
    // Negating x in camera space, before the projection, mirrors the picture left to right.
    camera->SetProjectionMatrix(camera->ProjectionMatrix() *
                                glm::scale(platform::Mat4{1.0f}, platform::Vec3{-1.0f, 1.0f, 1.0f}));
}

void InverterCamera::OnBeforeRender() {
    if (cam) engine().GetRenderSettings().invertCulling = true;
}

void InverterCamera::OnAfterRender() {
    engine().GetRenderSettings().invertCulling = false;
}

}  // namespace tolvane
