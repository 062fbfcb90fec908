#pragma once

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

// A scene shaped like a level's steady state: many components ticking, sequences waiting in
// each of the ways the game waits, a camera drawing.
namespace bench {

class Spinner : public platform::Component {
  public:
    float angle = 0.0f;

  protected:
    void Update() override {
        angle += 90.0f * engine().GetTime().DeltaTime();
        transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

class Waiter : public platform::Component {
  public:
    int resumed = 0;

    platform::Sequence EveryFrame() {
        for (;;) {
            co_await platform::WaitForNextFrame{};
            ++resumed;
        }
    }
    platform::Sequence EverySecond() {
        for (;;) {
            co_await platform::WaitForSeconds{1.0f};
            ++resumed;
        }
    }
    platform::Sequence EveryFrameEnd() {
        for (;;) {
            co_await platform::WaitForEndOfFrame{};
            ++resumed;
        }
    }
};

inline void AddSpinners(platform::Engine& engine, int count) {
    engine.Build([&] {
        for (int i = 0; i < count; ++i) engine.CreateObject("spinner").AddComponent<Spinner>();
    });
}

inline Waiter& AddWaiter(platform::Engine& engine) {
    return engine.CreateObject("waiter").AddComponent<Waiter>();
}

}  // namespace bench
