#pragma once

#include <span>
#include <vector>

#include "content/level_catalog.hpp"

#include "platform/core/component.hpp"

namespace platform {
class Camera;
class Engine;
class GameObject;
class MeshRenderer;
}  // namespace platform

namespace tolvane {
class Tema;
}

namespace content {

// Each level's scenery shown small in the menu, side by side along x in the carousel's order,
// with the level's entry (`Tema`) on its root, at x = slot × kMenuThemeSpacing.
inline constexpr float kMenuThemeSpacing = 160.0f;
std::vector<tolvane::Tema*> AddMenuScenery(platform::Engine& engine, std::span<const LevelTheme> themes);

// A picture that fills the camera's view behind everything: the menu background. Returns its
// renderer, whose material's main texture is the picture.
platform::MeshRenderer& AddCameraBackdrop(platform::Camera& camera);

// Keeps the backdrop covering the camera's view whatever the window's shape.
class CameraBackdrop : public platform::Component {
  public:
    platform::Camera* camera = nullptr;
    float distance = 500.0f;

    void Fit();

  protected:
    void LateUpdate() override;
};

}  // namespace content
