#pragma once

#include <memory>
#include <string>

#include "platform/core/component.hpp"

namespace platform {
class Texture;
}

namespace tolvane {

// One level's place in the menu's carousel: it stands where that level's scenery is shown.
class Tema : public platform::Component {
  public:
    // The level's name: also its scene's name and its key in the player record.
    std::string nome;
    // The menu background shown while this level is selected.
    std::shared_ptr<platform::Texture> imagemFundo;
    // Unlocking it costs nothing.
    bool gratuito = false;
};

}  // namespace tolvane
