#pragma once

#include <vector>

#include "content/level_catalog.hpp"
#include "platform/core/component.hpp"

namespace platform {
class Animation;
class Engine;
class GameObject;
}  // namespace platform

namespace content {

// The props of a level: what shows only at night, and what comes and goes from match to match.
struct LevelDecor {
    std::vector<platform::GameObject*> night;
    std::vector<platform::Animation*> nightAnimations;
    std::vector<platform::GameObject*> varying;
};

LevelDecor AddLevelDecor(platform::Engine& engine, const LevelTheme& theme);

// The checkpoint's booth in the theme's colour, standing on `parent`'s origin.
void AddBooth(platform::GameObject& parent, const LevelTheme& theme);

// On the main camera: once the level has chosen day or night, a night sky replaces the day's.
class NightSky : public platform::Component {
  public:
    platform::Color nightColor{0.0f, 0.0f, 0.0f, 1.0f};

  protected:
    void Start() override;
};

}  // namespace content
