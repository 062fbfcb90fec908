#include "platform/ui/button.hpp"

#include "platform/core/game_object.hpp"

namespace platform {

Subscription Button::AddListener(std::function<void()> listener) {
    return AddWidgetListener(onClick_, std::move(listener), "Button", "click");
}

void Button::RemoveListener(Subscription subscription) {
    onClick_.Unsubscribe(subscription);
}

void Button::RemoveAllListeners() {
    onClick_.Clear();
}

void Button::Activate() {
    onClick_.Raise();
}

}  // namespace platform
