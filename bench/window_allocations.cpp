// Heap allocations of steady window frames: the menu, and each level at its start, waiting for the
// player's first tap, drawn by the window backend (SDL2 and OpenGL, SDL's offscreen driver when
// there is no display). A frame at rest draws what the last one drew, so it makes nothing new.
//
//   tolvane_window_allocations [--check]
//
// --check (a test) fails on any allocation in a steady frame. Only C++ allocations are counted:
// the GL driver's own memory is its business.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "allocation_counter.hpp"
#include "content/content.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/services.hpp"

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::Log::SetQuiet(true);
    platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
    engine.GetRandom().Seed(7);
    content::RegisterContent(engine);
    platform::SdlBackendOptions options;
    options.width = 640;
    options.height = 360;
    options.hidden = true;
    options.audio = false;
    options.frameLimit = false;
    auto created = platform::SdlBackend::Create(options);
    if (!created.backend) {
        // No GL on this machine: nothing to count (the window tests skip the same way).
        std::printf("no window: %s\n", created.error.c_str());
        return 0;
    }
    platform::SdlBackend& window = *created.backend;
    engine.SetBackend(&window);
    window.SetPictureSource([&engine](std::string_view name) { return engine.GetPictures().Find(name); });

    constexpr int kWarmFrames = 90;  // past the opening wipes and the first caches
    constexpr int kCountedFrames = 120;
    int failures = 0;
    for (const char* scene : {"Menu", "Shopping", "Porto", "Militar", "Halloween", "Natal"}) {
        engine.LoadSceneImmediately(scene);
        for (int frame = 0; frame < kWarmFrames; ++frame) engine.Step(1.0f / 60.0f);
        const long before = bench::AllocationCount();
        for (int frame = 0; frame < kCountedFrames; ++frame) engine.Step(1.0f / 60.0f);
        const long made = bench::AllocationCount() - before;
        std::printf("%s at rest: %ld heap allocations in %d window frames (%.2f per frame)\n", scene, made,
                    kCountedFrames, static_cast<double>(made) / kCountedFrames);
        if (made != 0) ++failures;
    }
    engine.SetBackend(nullptr);
    return check && failures > 0 ? 1 : 0;
}
