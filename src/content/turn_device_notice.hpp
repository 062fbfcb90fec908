#pragma once

#include "platform/core/component.hpp"

namespace platform {
class Canvas;
class Engine;
class GameObject;
struct Screen;
class Text;
}  // namespace platform

namespace content {

// The game is laid out for a view wider than tall. A view taller than wide (a phone or a tablet
// held upright, a narrow window) is covered by a request to turn the device, and a running match
// pauses under it; turned back, the match waits on its pause panel for the player.
class AvisoGirarAparelho final : public platform::Component {
  public:
    platform::GameObject* painel = nullptr;
    platform::Canvas* canvas = nullptr;  // shown only while the view is upright
    platform::Text* texto = nullptr;

    static bool VistaEmPe(const platform::Screen& screen);

  protected:
    void Update() override;
};

// Puts the notice in place for the whole run; it survives scene loads.
void WatchOrientation(platform::Engine& engine);

}  // namespace content
