#include "platform/ui/button.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace platform {

Subscription Button::AddListener(std::function<void()> listener) {
    if (!listener) {
        Log::Write("Button " + gameObject().Name() + ": empty click listener ignored");
        return {};
    }
    return onClick_.Subscribe(std::move(listener));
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
