// A level played by the bot, headless: how many frames of simulation a second one core runs, and
// how many heap allocations a steady frame makes. Steady means: after the first match (which
// warms up the engine's reused buffers and pools), a match running from the frame's start to its
// end, and no power-up made in it. The other moments (loads, set-up, power-ups, the final screen
// and leaving it) may allocate. Those moments may allocate; everything else must not, or a long
// session fragments a phone's memory and stutters.
//
//   tolvane_match_bench [--scene NAME] [--frames N] [--check] [--trace FRAME]
//
// With --check it fails when a steady frame allocated (CI runs it so).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "allocation_counter.hpp"
#include "app/bot_player.hpp"
#include "content/content.hpp"
#include "match/game_manager.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/services.hpp"

int main(int argc, char** argv) {
    std::string scene = "Porto";
    long frames = 200000;
    bool check = false;
    long traceFrame = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            scene = argv[++i];
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--trace") == 0 && i + 1 < argc) {
            traceFrame = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else {
            std::fprintf(stderr, "usage: %s [--scene NAME] [--frames N] [--check]\n", argv[0]);
            return 2;
        }
    }
    constexpr float kFrame = 1.0f / 60.0f;
    platform::Log::SetQuiet(true);

    platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
    engine.GetRandom().Seed(7);
    platform::HeadlessBackend backend;
    engine.SetBackend(&backend);
    content::RegisterContent(engine);
    // The pictures are drawn on other threads; what those allocate is no frame's, so they are all
    // taken in before the frames are counted.
    engine.GetPictures().Count();
    if (!engine.LoadSceneImmediately(scene)) {
        std::fprintf(stderr, "no scene named %s\n", scene.c_str());
        return 2;
    }
    // A quick player who rarely errs keeps long matches going; replay starts the next one.
    app::BotPlayer bot(engine, {.delay = 0.2f, .miss = 0.002f, .replay = true, .seed = 7});
    int loads = 0;
    engine.SceneLoaded.Subscribe([&](const std::string&) { ++loads; });

    long lastLoadFrame = 0;
    long steadyFrames = 0;
    long steadyAllocations = 0;
    long framesWithAllocations = 0;
    const auto started = std::chrono::steady_clock::now();
    for (long frame = 0; frame < frames; ++frame) {
        const int loadsBefore = loads;
        const tolvane::Item* itemBefore = tolvane::GameManager::GetItemInstanciado();
        const tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
        const bool playingBefore = gm != nullptr && gm->partidaIniciada && !gm->gameOver;
        const long allocationsBefore = bench::AllocationCount();

        bench::TraceAllocations(frame == traceFrame);
        bot.BeforeFrame();
        engine.Step(kFrame);
        bench::TraceAllocations(false);

        const long made = bench::AllocationCount() - allocationsBefore;
        gm = tolvane::GameManager::GetInstance();
        if (loads != loadsBefore) lastLoadFrame = frame;
        // The frame after a load starts the new scene: its set-up makes the queue.
        const bool steady = loadsBefore >= 1 && frame > lastLoadFrame + 1 &&
                            tolvane::GameManager::GetItemInstanciado() == itemBefore && playingBefore &&
                            gm != nullptr && !gm->gameOver;
        if (!steady) continue;
        ++steadyFrames;
        steadyAllocations += made;
        if (made > 0 && framesWithAllocations++ < 5)
            std::printf("steady frame %ld made %ld allocations\n", frame, made);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("scene %s: %ld frames in %.3f s = %.0f frames per second\n", scene.c_str(), frames, seconds,
                static_cast<double>(frames) / seconds);
    std::printf("bot: %lld taps, %lld wrong, %d matches ended, %d scene loads\n", bot.Taps(), bot.WrongTaps(),
                bot.MatchesEnded(), loads);
    std::printf(
        "steady frames: %ld, with heap allocations: %ld, allocations: %ld (%.4f per steady frame)\n",
        steadyFrames, framesWithAllocations, steadyAllocations,
        steadyFrames > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0);
    if (check && bot.MatchesEnded() == 0) return EXIT_FAILURE;
#if defined(__SANITIZE_ADDRESS__)
    // Sequence frames bypass their pool under AddressSanitizer, so the count means nothing here.
    std::printf("allocations not checked under AddressSanitizer\n");
#else
    if (check && framesWithAllocations > 0) return EXIT_FAILURE;
#endif
    return EXIT_SUCCESS;
}
