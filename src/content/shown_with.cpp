#include "content/shown_with.hpp"

#include "platform/core/game_object.hpp"

namespace content {

void ShownWith::LateUpdate() {
    platform::GameObject* panel = backing.Get();
    if (panel == nullptr) return;
    bool shown = false;
    for (const auto& target : targets) {
        if (const platform::GameObject* object = target.Get(); object != nullptr && object->ActiveSelf())
            shown = true;
    }
    if (panel->ActiveSelf() != shown) panel->SetActive(shown);
}

}  // namespace content
