#pragma once

#include <map>
#include <memory>
#include <string>

#include "content/level_catalog.hpp"
#include "platform/audio/audio_clip.hpp"

namespace content {

// Every sound a level scene plays, made by code for its theme.
struct LevelSounds {
    using Clip = std::shared_ptr<const platform::AudioClip>;
    Clip gate;
    Clip coin;
    Clip wrongSide;
    Clip timeOver;
    Clip horn;
    Clip freeze;
    Clip autoplay;
    Clip refill;
    Clip revive;
    Clip theme;  // null for a level without its own tune
};

LevelSounds MakeLevelSounds(const LevelTheme& theme);

// The sounds of a level, made on its first load and kept for the run: replaying a level never
// synthesizes them again.
class LevelSoundBank {
  public:
    static const LevelSounds& For(const LevelTheme& theme);

  private:
    static std::map<std::string, LevelSounds, std::less<>> made_;
    static const bool resetRegistered_;
};

}  // namespace content
