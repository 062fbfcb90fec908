#include "content/content.hpp"

#include "content/level_scene.hpp"
#include "content/match_hud.hpp"
#include "content/menu_pictures.hpp"
#include "content/menu_scene.hpp"
#include "content/menu_sounds.hpp"
#include "content/pictures.hpp"
#include "content/save_notice.hpp"
#include "content/turn_device_notice.hpp"
#include "content/ui_audio_helper_template.hpp"
#include "platform/core/engine.hpp"

namespace content {

void RegisterContent(platform::Engine& engine) {
    // Templates first: the scenes look them up while they are built.
    // The splash's pictures first: where they are drawn on first use (the browser), the boot's
    // picture then waits for no other.
    RegisterSplashPictures(engine);
    RegisterPictures(engine);
    RegisterUiAudioHelper(engine);
    RegisterMatchHud(engine);
    RegisterLevels(engine);
    RegisterMenuScenes(engine);
    WatchSaving(engine);
    WatchOrientation(engine);
}

void StartMakingSounds() {
    UiSoundBank::StartMaking();
    MenuSoundBank::StartMaking();
}

}  // namespace content
