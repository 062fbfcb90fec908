#pragma once

#include <memory>
#include <string>

#include "base/texts/textos.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"

namespace tolvane::test {

inline constexpr float kMenuFrame = 1.0f / 60.0f;

inline bool Shown(const platform::Component* widget) {
    return widget != nullptr && widget->gameObject().ActiveInHierarchy();
}
inline bool Shown(const platform::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

// A headless engine with the test services, stepped with a fixed frame time.
struct MenuEngine {
    platform::Engine engine{std::make_unique<platform::Services>(platform::MakeTestServices())};

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kMenuFrame);
    }
    void RunFor(float seconds) { Step(static_cast<int>(seconds / kMenuFrame + 0.5f)); }

    void UseGamepad() { engine.GetInput().SetJoystickNames({"Gamepad"}); }
    const Textos& T() const { return Textos::GetInstance(); }
    platform::FakeGameServices& Games() {
        return static_cast<platform::FakeGameServices&>(*engine.GetServices().gameServices);
    }
    platform::PreferenceStore& Prefs() { return *engine.GetServices().prefs; }
    platform::GameObject* Selected() {
        platform::EventSystem* events = platform::EventSystem::Current(engine);
        return events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    }
    void Select(const platform::Component* widget) {
        platform::EventSystem::Current(engine)->SetSelectedGameObject(
            widget != nullptr ? &widget->gameObject() : nullptr);
    }
};

}  // namespace tolvane::test
