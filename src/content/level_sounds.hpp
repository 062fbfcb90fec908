#pragma once

#include <memory>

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

}  // namespace content
