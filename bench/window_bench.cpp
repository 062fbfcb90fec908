// The window backend with a level and the bot, as a player's machine would run it: time from the
// program's start to the first presented frame, the time to load a level, frame times with the
// frame limiter off, and peak memory. Run it under a display, e.g.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/tolvane_window_bench [--scene NAME]
//       [--from SCENE] [--seconds S] [--frames N] [--time-passes] [--no-kept-shadows] [--shadows 0|1]
//       [--antialiasing SAMPLES] [--soft-shadows 0|1] [--no-merge] [--redraw] [--seed N]
//       [--screenshot FRAME PATH]...
//
// The level is loaded from --from: "Menu" (the default, after half a second of it) as a player
// comes to it, or "Empty", straight after start-up with nothing cached yet.
// --time-passes makes every pass wait for the GL and prints where the frame goes (the frame itself
// is slower then). --shadows sets the shadow level each frame, to see what the shadows cost;
// --antialiasing the samples per pixel of the 3D (0: none; the game asks for 4 outside economy
// mode) and --soft-shadows the shadows' soft edges, both asked and granted whatever the renderer's
// kind; without them the game asks and the renderer's kind grants, as in play.
// --no-kept-shadows draws every shadow caster every frame, none kept from the frame before;
// --no-merge draws no meshes merged, every mesh and texture in its own call; --redraw draws a view
// that did not change again instead of showing it from the frame before (the menu at rest).
// --frames stops after N played frames (or --seconds, whichever comes first), so counts per frame
// compare between builds and machines.
// --screenshot writes the FRAMEth played frame as a PNG: frames are stepped by a fixed time from a
// fixed seed, so the same frame of two builds can be compared; --seed picks another one (some seeds
// make the level's night).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/bot_player.hpp"
#include "base/level_manager.hpp"
#include "content/content.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/services.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU seconds of `who` (RUSAGE_SELF: every thread, llvmpipe's included; RUSAGE_THREAD: this one).
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    std::string scene = "Natal";
    // The scene shown before the level: a player comes to a level from the menu, which has already
    // built the shaders and caches a level shares with it. "Empty": a level straight after start-up.
    std::string from = "Menu";
    double seconds = 20.0;
    std::size_t frameLimit = 0;  // 0: no limit
    bool timePasses = false;
    bool keptShadows = true;
    int shadows = -1;       // the game's own choice
    int antiAliasing = -1;  // the game's own choice
    int softShadows = -1;   // the game's own choice
    bool merge = true;
    bool keepViews = true;
    unsigned long seed = 7;
    std::vector<std::pair<std::size_t, std::string>> screenshots;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            scene = argv[++i];
        } else if (std::strcmp(argv[i], "--from") == 0 && i + 1 < argc) {
            from = argv[++i];
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frameLimit = static_cast<std::size_t>(std::atol(argv[++i]));
        } else if (std::strcmp(argv[i], "--time-passes") == 0) {
            timePasses = true;
        } else if (std::strcmp(argv[i], "--no-kept-shadows") == 0) {
            keptShadows = false;
        } else if (std::strcmp(argv[i], "--shadows") == 0 && i + 1 < argc) {
            shadows = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--antialiasing") == 0 && i + 1 < argc) {
            antiAliasing = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--soft-shadows") == 0 && i + 1 < argc) {
            softShadows = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--no-merge") == 0) {
            merge = false;
        } else if (std::strcmp(argv[i], "--redraw") == 0) {
            keepViews = false;
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 2 < argc) {
            const auto frame = static_cast<std::size_t>(std::atol(argv[i + 1]));
            screenshots.emplace_back(frame, argv[i + 2]);
            i += 2;
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--scene NAME] [--from SCENE] [--seconds S] [--frames N] [--time-passes] "
                "[--no-kept-shadows] [--shadows 0|1] [--antialiasing SAMPLES] "
                "[--soft-shadows 0|1] [--no-merge] [--redraw] [--seed N] [--screenshot FRAME PATH]...\n",
                argv[0]);
            return 2;
        }
    }
    platform::Log::SetQuiet(true);

    platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
    engine.GetRandom().Seed(seed);
    content::RegisterContent(engine);
    engine.RegisterScene("Empty", [](platform::Engine&) {});
    platform::SdlBackendOptions options;
    options.timePasses = timePasses;
    options.keepStillShadows = keptShadows;
    options.mergeMeshes = merge;
    options.keepViews = keepViews;
    auto created = platform::SdlBackend::Create(options);
    if (!created.backend) {
        std::fprintf(stderr, "no window: %s\n", created.error.c_str());
        return 1;
    }
    platform::SdlBackend& window = *created.backend;
    platform::RenderAllowance allowance = window.Allowance();
    if (antiAliasing >= 0) allowance.maxSamples = antiAliasing;
    if (softShadows >= 0) allowance.softShadows = softShadows != 0;
    window.SetAllowance(allowance);
    engine.SetBackend(&window);
    window.SetPictureSource([&engine](std::string_view name) { return engine.GetPictures().Find(name); });
    engine.GetTime().SetTargetFrameRate(0);  // the limiter off: how fast can it draw

    engine.LoadSceneImmediately("Empty");
    engine.Step(1.0f / 60.0f);
    const double firstFrame = Milliseconds(Clock::now() - started);
    if (from != "Empty") {
        engine.LoadSceneImmediately(from);
        for (int frame = 0; frame < 30; ++frame) engine.Step(1.0f / 60.0f);
    }

    const Clock::time_point loadStart = Clock::now();
    engine.LoadSceneImmediately(scene);
    const double sceneMade = Milliseconds(Clock::now() - loadStart);
    engine.Step(1.0f / 60.0f);  // the set-up of the match runs in the first frame
    const double load = Milliseconds(Clock::now() - loadStart);
    const platform::FrameStats loadFrame = window.LastFrameStats();
    const bool night = tolvane::LevelManager::EstaNoite();

    app::BotPlayer bot(engine, {.delay = 0.2f, .miss = 0.002f, .replay = true, .seed = 7, .pad = true});
    std::vector<double> frames;
    // Sums over the played frames of what each one drew.
    platform::FrameStats sum;
    const double cpuStart = CpuSeconds(RUSAGE_SELF);
    const double mainStart = CpuSeconds(RUSAGE_THREAD);
    const Clock::time_point playStart = Clock::now();
    Clock::time_point last = playStart;
    while (Milliseconds(Clock::now() - playStart) < seconds * 1000.0 &&
           (frameLimit == 0 || frames.size() < frameLimit)) {
        if (shadows >= 0) engine.GetRenderSettings().shadowQuality = shadows;
        if (antiAliasing >= 0) engine.GetRenderSettings().antiAliasing = antiAliasing;
        if (softShadows >= 0) engine.GetRenderSettings().softShadows = softShadows != 0;
        for (const auto& [frame, path] : screenshots) {
            if (frame == frames.size()) window.RequestScreenshot(path);
        }
        // The game sets its own rate on every scene start (economy mode): keep the limiter off.
        engine.GetTime().SetTargetFrameRate(0);
        bot.BeforeFrame();
        engine.Step(1.0f / 60.0f);
        const Clock::time_point now = Clock::now();
        frames.push_back(Milliseconds(now - last));
        last = now;
        const platform::FrameStats& drawn = window.LastFrameStats();
        sum.cameras += drawn.cameras;
        sum.renderersDrawn += drawn.renderersDrawn;
        sum.drawCalls += drawn.drawCalls;
        sum.sceneDrawCalls += drawn.sceneDrawCalls;
        sum.scenesKept += drawn.scenesKept;
        sum.uiQuads += drawn.uiQuads;
        sum.triangles += drawn.triangles;
        sum.shadowTriangles += drawn.shadowTriangles;
        sum.shadowMapsDrawn += drawn.shadowMapsDrawn;
        sum.shadowMapsKept += drawn.shadowMapsKept;
        sum.shadowMs += drawn.shadowMs;
        sum.sceneMs += drawn.sceneMs;
        sum.uiMs += drawn.uiMs;
        sum.presentMs += drawn.presentMs;
    }
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpuStart;
    const double mainCpu = CpuSeconds(RUSAGE_THREAD) - mainStart;
    engine.SetBackend(nullptr);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("window: %s, %s, %s renderer\n", std::string(window.VideoDriver()).c_str(),
                std::string(window.GlDescription()).c_str(),
                std::string(platform::RendererKindName(window.Kind())).c_str());
    std::printf("quality: %d samples, soft shadows %s\n",
                platform::GrantedSamples(engine.GetRenderSettings(), window.Allowance()),
                engine.GetRenderSettings().softShadows && window.Allowance().softShadows ? "on" : "off");
    std::printf("start to first frame: %.0f ms\n", firstFrame);
    std::printf("seed %lu: %s\n", seed, night ? "night" : "day");
    std::printf(
        "level load (%s from %s, with its set-up frame): %.0f ms (%.0f ms making the scene, %.0f ms its "
        "first frame)\n",
        scene.c_str(), from.c_str(), load, sceneMade, load - sceneMade);
    std::printf("frames: %zu, median %.2f ms, 99th percentile %.2f ms (limiter off)\n", frames.size(),
                Percentile(frames, 0.5), Percentile(frames, 0.99));
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    const double n = frames.empty() ? 1.0 : static_cast<double>(frames.size());
    // Less swayed by other programs on the machine than the frame times: for comparing changes.
    std::printf("CPU per frame: %.2f ms in all threads, %.2f ms in the main thread\n", cpu * 1000.0 / n,
                mainCpu * 1000.0 / n);
    std::printf(
        "per frame: %.1f cameras, %.0f renderers drawn, %.0f draw calls (%.0f of the scene), %.0f UI quads, "
        "%.0f triangles "
        "(%.0f of them for shadows), shadow maps: %.2f drawn, %.2f kept; views shown unchanged: %.2f\n",
        sum.cameras / n, sum.renderersDrawn / n, sum.drawCalls / n, sum.sceneDrawCalls / n, sum.uiQuads / n,
        static_cast<double>(sum.triangles) / n, static_cast<double>(sum.shadowTriangles) / n,
        sum.shadowMapsDrawn / n, sum.shadowMapsKept / n, sum.scenesKept / n);
    if (timePasses) {
        std::printf("the level's first frame (ms): shadow %.1f, scene %.1f, UI %.1f, present %.1f\n",
                    loadFrame.shadowMs, loadFrame.sceneMs, loadFrame.uiMs, loadFrame.presentMs);
        std::printf(
            "passes (mean ms, each up to its GL finish): shadow %.2f, scene %.2f, UI %.2f, present %.2f\n",
            sum.shadowMs / n, sum.sceneMs / n, sum.uiMs / n, sum.presentMs / n);
    }
    return 0;
}
