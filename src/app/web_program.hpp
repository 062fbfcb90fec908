#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/bot_player.hpp"
#include "app/command_line.hpp"
#include "app/frame_step.hpp"
#include "app/frame_times.hpp"
#include "app/run_loop.hpp"
#include "app/script_player.hpp"
#include "app/settings.hpp"

namespace platform {
class Engine;
class WebBackend;
}  // namespace platform

namespace app {

// The game in a browser page: the engine on the web backend, stepped from the browser's frame
// callback at the game's own frame rate (60, or 30 in economy mode; unlimited with the setting
// frame_limit=off). The page has one; the test probe reads it through Current().
class WebProgram {
  public:
    // A run of these options and the settings in force, or the reason there is none (shown on
    // the page by the caller). The rest of the start waits for Run.
    static std::unique_ptr<WebProgram> Prepare(const Options& options, std::string& error);
    WebProgram(const WebProgram&) = delete;
    WebProgram& operator=(const WebProgram&) = delete;
    ~WebProgram();

    // Hands the program to the browser's frame callback. Its first frames finish the start, one
    // step each (the canvas's WebGL context, the engine, the first scene), so no single task holds
    // the page for long; a step that fails is told to the page. Then it runs until the game quits.
    static void Run(std::unique_ptr<WebProgram> program);
    // The running program, once started; null before and after.
    static WebProgram* Current();

    platform::Engine& GetEngine() { return *engine_; }
    platform::WebBackend& GetBackend() { return *backend_; }
    FrameTimes& Times() { return times_; }

  private:
    // The steps of the start, in order; each is one frame's work.
    enum class StartStep { Backend, Engine, Scene, Done };

    WebProgram(const Options& options, Settings settings);
    static void FrameCallback(void* self);
    void Frame();
    // Takes the next step of the start; false (the page told) when it cannot.
    bool TakeStartStep();
    void Stop();

    Options options_;
    Settings settings_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::WebBackend> backend_;
    std::optional<BotPlayer> bot_;
    std::optional<RunLoop> loop_;
    std::unique_ptr<ScriptPlayer> player_;
    std::unique_ptr<FrameDuties> duties_;
    FrameTimes times_;
    double lastFrameMs_ = -1.0;
    bool frameLimit_ = true;
    bool stopped_ = false;
    StartStep startStep_ = StartStep::Backend;
    std::string scene_;
};

}  // namespace app
