#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/texture.hpp"

namespace content {

// What the background characters and props are made of beyond plain shapes: coat and face
// pictures, the ghost's body and the voices. Each is made by code the first time a level needs it
// and kept for the run, so loading a level again makes none of them anew.
class SceneryAssets {
  public:
    using Clips = std::vector<std::shared_ptr<const platform::AudioClip>>;

    static const std::vector<std::shared_ptr<platform::Texture>>& ReindeerCoats();
    static const std::shared_ptr<platform::Texture>& GhostFace();
    static const std::shared_ptr<platform::Mesh>& GhostBody();
    static const Clips& ElfVoices();
    static const Clips& NoelLines();

  private:
    static std::vector<std::shared_ptr<platform::Texture>> coats_;
    static std::shared_ptr<platform::Texture> ghostFace_;
    static std::shared_ptr<platform::Mesh> ghostBody_;
    static Clips elfVoices_;
    static Clips noelLines_;
    static const bool resetRegistered_;
};

}  // namespace content
