#include "match/tocar_na_camera.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

namespace tolvane {

void TocarNaCamera(platform::Engine& engine, const std::shared_ptr<const platform::AudioClip>& clip,
                   float volume) {
    if (!clip) return;
    const platform::Camera* camera = platform::Camera::Main(engine);
    const platform::Vec3 onde = camera != nullptr ? camera->transform().Position() : platform::Vec3{0.0f};
    engine.GetAudio().PlayClipAtPoint(clip, onde, volume);
}

}  // namespace tolvane
