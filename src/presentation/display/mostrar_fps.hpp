#pragma once

#include <string>

#include "platform/core/component.hpp"

namespace platform {
class Text;
}

namespace tolvane {

// Shows a smoothed frame rate in a label.
class MostrarFPS : public platform::Component {
  public:
    // Smoothed scaled frame time, seconds.
    float deltaTime = 0.0f;
    // The last text shown.
    std::string texto;
    platform::Text* textoLab = nullptr;

  protected:
    void Update() override;
};

}  // namespace tolvane
