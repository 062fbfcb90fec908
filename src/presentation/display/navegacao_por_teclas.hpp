#pragma once

#include "platform/core/component.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class GameObject;
}

namespace tolvane {

// With a gamepad, plays the selection sound whenever the UI selection moves, except between the
// level's unlock and select buttons (the menu moves it there itself after an unlock).
class NavegacaoPorTeclas : public platform::Component {
  public:
    static constexpr const char* kBtDesbloquear = "btDesbloquear";
    static constexpr const char* kBtConfirmar = "btConfirmar";

    // The element selected in the previous frame; absent when it has been destroyed.
    platform::WeakRef<platform::GameObject> ultimoUIselecionado;

  protected:
    void LateUpdate() override;
};

}  // namespace tolvane
