// The window backend with a level and the bot, as a player's machine would run it: time from the
// program's start to the first presented frame, the time to load a level, frame times with the
// frame limiter off, and peak memory. Run it under a display, e.g.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/tolvane_window_bench [--scene NAME] [--seconds
//   S]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/backend_controls.hpp"
#include "app/bot_player.hpp"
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
    double seconds = 20.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            scene = argv[++i];
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--scene NAME] [--seconds S]\n", argv[0]);
            return 2;
        }
    }
    platform::Log::SetQuiet(true);

    platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
    engine.GetRandom().Seed(7);
    content::RegisterContent(engine);
    engine.RegisterScene("Empty", [](platform::Engine&) {});
    auto created = platform::SdlBackend::Create({});
    if (!created.backend) {
        std::fprintf(stderr, "no window: %s\n", created.error.c_str());
        return 1;
    }
    platform::SdlBackend& window = *created.backend;
    engine.SetBackend(&window);
    window.SetPictureSource([&engine](std::string_view name) { return engine.GetPictures().Find(name); });
    engine.GetTime().SetTargetFrameRate(0);  // the limiter off: how fast can it draw

    engine.LoadSceneImmediately("Empty");
    engine.Step(1.0f / 60.0f);
    const double firstFrame = Milliseconds(Clock::now() - started);

    const Clock::time_point loadStart = Clock::now();
    engine.LoadSceneImmediately(scene);
    engine.Step(1.0f / 60.0f);  // the set-up of the match runs in the first frame
    const double load = Milliseconds(Clock::now() - loadStart);

    app::ControlsOf<platform::SdlBackend> controls(window);
    app::BotPlayer bot(engine, {.delay = 0.2f, .miss = 0.002f, .replay = true, .seed = 7, .pad = &controls});
    std::vector<double> frames;
    const Clock::time_point playStart = Clock::now();
    Clock::time_point last = playStart;
    while (Milliseconds(Clock::now() - playStart) < seconds * 1000.0) {
        bot.BeforeFrame();
        engine.Step(1.0f / 60.0f);
        const Clock::time_point now = Clock::now();
        frames.push_back(Milliseconds(now - last));
        last = now;
    }
    engine.SetBackend(nullptr);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("window: %s, %s\n", std::string(window.VideoDriver()).c_str(),
                std::string(window.GlDescription()).c_str());
    std::printf("start to first frame: %.0f ms\n", firstFrame);
    std::printf("level load (%s, with its set-up frame): %.0f ms\n", scene.c_str(), load);
    std::printf("frames: %zu, median %.2f ms, 99th percentile %.2f ms (limiter off)\n", frames.size(),
                Percentile(frames, 0.5), Percentile(frames, 0.99));
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
