// Counts heap allocations during steady frames. A level runs thousands of frames; a frame that
// allocates fragments memory on phones and stutters, so the count must be zero.
#include <cstdio>
#include <cstdlib>

#include "allocation_counter.hpp"
#include "bench_scene.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/ui_factory.hpp"

int main() {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kWarmUp = 120;
    constexpr int kMeasured = 3600;

    platform::Engine engine{nullptr};
    platform::HeadlessBackend backend;
    engine.SetBackend(&backend);
    bench::AddSpinners(engine, 1000);
    bench::Waiter& waiter = bench::AddWaiter(engine);
    for (int i = 0; i < 1000; ++i) {
        waiter.StartSequence(waiter.EveryFrame());
        waiter.StartSequence(waiter.EverySecond());
        waiter.StartSequence(waiter.EveryFrameEnd());
    }
    engine.CreateObject("camera").AddComponent<platform::Camera>();
    // A menu's worth of UI, with a gamepad selection resting on one button.
    engine.Build([&] {
        platform::GameObject& canvas = platform::UiFactory::CreateCanvas(engine, "Canvas");
        platform::EventSystem& events = platform::UiFactory::CreateEventSystem(engine);
        for (int i = 0; i < 20; ++i) {
            platform::Button& button = platform::UiFactory::CreateButton(canvas, "button", "Play");
            if (i == 0) events.firstSelected = &button.gameObject();
        }
        // A mouse resting over the menu: the hover hit test runs every frame.
        events.pointerPosition = platform::Vec2{640.0f, 360.0f};
    });
    int raised = 0;
    engine.SceneLoaded.Subscribe([&](const std::string&) { ++raised; });

    for (int i = 0; i < kWarmUp; ++i) engine.Step(kFrame);
    const long before = bench::AllocationCount();
    for (int i = 0; i < kMeasured; ++i) engine.Step(kFrame);
    const long allocations = bench::AllocationCount() - before;
    std::printf("steady frames: %d, heap allocations: %ld, sequences resumed: %d\n", kMeasured, allocations,
                waiter.resumed);
    return allocations == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
