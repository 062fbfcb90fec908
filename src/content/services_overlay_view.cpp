#include "content/services_overlay_view.hpp"

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/weak_ref.hpp"

namespace content {

void ServicesOverlayView::TakeInput(const platform::Input& input) {
    using platform::Key;
    if (input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::JoystickButton0) ||
        input.GetKeyDown(Key::JoystickButton1)) {
        Close();
    }
}

void ServicesOverlayView::Close() {
    if (IsDestroyRequested()) return;
    engine().Destroy(gameObject());
    RefreshModalInput(engine());
}

void ServicesOverlayView::OnDestroy() {
    // Also when the object goes some other way, so the game never stays without its keys.
    RefreshModalInput(engine());
}

void HostAdvertView::Close() {
    if (IsDestroyRequested()) return;
    engine().Destroy(gameObject());
    RefreshModalInput(engine());
}

void HostAdvertView::Update() {
    if (CoversScreen() && engine().GetTime().UnscaledTime() >= endsAt) Close();
}

void HostAdvertView::OnDestroy() {
    RefreshModalInput(engine());
}

void RefreshModalInput(platform::Engine& engine) {
    // Hidden ones count too: an overlay is never hidden, only made and destroyed.
    for (HostAdvertView* advert : engine.FindObjectsOfType<HostAdvertView>(true)) {
        if (!advert->CoversScreen()) continue;
        // The advert takes every key and button and does nothing with them.
        engine.SetModalInput([](const platform::Input&) {});
        return;
    }
    std::vector<ServicesOverlayView*> views = engine.FindObjectsOfType<ServicesOverlayView>(true);
    if (!views.empty()) {
        platform::WeakRef<ServicesOverlayView> view(views.back());
        platform::Engine* owner = &engine;
        engine.SetModalInput([view, owner](const platform::Input& input) {
            if (ServicesOverlayView* shown = view.Get()) {
                shown->TakeInput(input);
            } else {
                RefreshModalInput(*owner);
            }
        });
        return;
    }
    engine.SetModalInput({});
}

}  // namespace content
