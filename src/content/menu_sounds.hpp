#pragma once

#include <memory>
#include <optional>

#include "platform/audio/audio_clip.hpp"

namespace content {

// The menu's own sounds, made by code.
struct MenuSounds {
    using Clip = std::shared_ptr<const platform::AudioClip>;
    Clip selectionMove;  // the carousel or the language moves
    Clip levelChosen;
    Clip unlock;
    Clip gift;
    Clip checkboxOn;
    Clip checkboxOff;
};

// Made on the menu's first load and kept for the run, so coming back from a level is quick.
class MenuSoundBank {
  public:
    static const MenuSounds& Get();

  private:
    static std::optional<MenuSounds> made_;
    static const bool resetRegistered_;
};

}  // namespace content
