#pragma once

#include <future>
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

// Made once and kept for the run, so coming back from a level is quick: on another thread from
// StartMaking() on (the program starts it at start-up), or else on the menu's first load. Get()
// hands them over on the caller's thread, waiting for the making if it is not done.
class MenuSoundBank {
  public:
    static void StartMaking();
    static const MenuSounds& Get();

  private:
    static std::optional<MenuSounds> made_;
    static std::future<MenuSounds> making_;
    static const bool resetRegistered_;
};

}  // namespace content
