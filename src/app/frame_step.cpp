#include "app/frame_step.hpp"

#include "app/bot_player.hpp"
#include "app/run_loop.hpp"
#include "app/screenshot_series.hpp"
#include "app/script_player.hpp"
#include "app/start_report.hpp"
#include "platform/core/engine.hpp"

namespace app {

bool RunFrame(platform::Engine& engine, FrameDuties& duties, float frameTime) {
    duties.script.ApplyDue(engine.GetTime().UnscaledTime());
    if (duties.script.QuitRequested()) return false;
    if (duties.stopSignal != nullptr && duties.stopSignal()) return false;
    if (duties.bot) duties.bot->BeforeFrame();
    if (duties.screenshots != nullptr) {
        if (auto file = duties.screenshots->Due(engine.GetTime().UnscaledTime())) {
            engine.RequestScreenshot(*file);
        }
    }
    engine.Step(frameTime);
    if (duties.startReport != nullptr) duties.startReport->FramePresented(engine.ActiveSceneName());
    return !DeviceQuit(engine);
}

}  // namespace app
