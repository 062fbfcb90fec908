#pragma once

#include "platform/core/component.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class Camera;
}

namespace tolvane {

// Mirrors the picture of the camera on the same object, left to right. Mirroring turns every
// triangle's winding around, so culling is inverted for this camera's pass only.
class InverterCamera : public platform::Component {
  public:
    // Taken when the scene starts; absent if the camera is removed from the object later.
    platform::WeakRef<platform::Camera> cam;

  protected:
    void Start() override;
    void OnDisable() override;
    void OnBeforeCull() override;
    void OnBeforeRender() override;
    void OnAfterRender() override;
};

}  // namespace tolvane
