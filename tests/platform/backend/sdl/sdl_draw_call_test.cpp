#ifdef TOLVANE_HAS_WINDOW

// Draw calls per frame on every scene the game ships, as the window backend draws them: what a
// phone's GL driver and the browser pay for on every frame, whatever the machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/bot_player.hpp"
#include "base/level_manager.hpp"
#include "content/content.hpp"
#include "sdl_test_support.hpp"

namespace platform {
namespace {

constexpr int kMostDrawCalls = 30;

class SdlDrawCallTest : public sdl_test::SdlFixture {
  protected:
    // The game's shape of window, small: draw calls do not depend on the pixels.
    void SetUp() override { Open(sdl_test::SmallWindow(320, 180)); }

    // Plays `frames` frames of `scene` from a seed giving day or night, with shadows on; the most
    // draw calls a frame took.
    int MostDrawCalls(const std::string& scene, bool night, int frames) {
        bool found = false;
        for (std::uint64_t seed = 1; seed < 40 && !found; ++seed) {
            engine->GetRandom().Seed(seed);
            engine->LoadSceneImmediately(scene);
            found = tolvane::LevelManager::EstaNoite() == night;
        }
        EXPECT_TRUE(found) << (night ? "no night" : "no day");
        engine->GetRenderSettings().shadowQuality = 1;
        app::BotPlayer bot(*engine, {.delay = 0.2f, .miss = 0.05f, .replay = true, .seed = 7, .pad = true});
        int most = 0;
        for (int frame = 0; frame < frames; ++frame) {
            bot.BeforeFrame();
            Step();
            most = std::max(most, backend->LastFrameStats().drawCalls);
        }
        return most;
    }
};

TEST_F(SdlDrawCallTest, EveryShippedSceneTakesAtMostThirtyDrawCallsAFrameByDayAndByNight) {
    if (!backend) return;  // skipped: no GL here
    content::RegisterContent(*engine);
    backend->SetPictureSource([this](std::string_view name) { return engine->GetPictures().Find(name); });
    for (const std::string& scene : engine->SceneNames()) {
        SCOPED_TRACE(scene);
        const bool level = scene != "Menu" && scene != "Splash";
        // Long enough for vehicles to come, stop, be passed and leave, and for the scenery to settle.
        EXPECT_LE(MostDrawCalls(scene, false, level ? 300 : 120), kMostDrawCalls);
        if (level) {
            EXPECT_LE(MostDrawCalls(scene, true, 300), kMostDrawCalls) << "at night";
        }
    }
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
