#include "platform/ui/toggle.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/graphic.hpp"

namespace platform {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged_.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

Subscription Toggle::AddListener(std::function<void(bool)> listener) {
    return AddWidgetListener(onValueChanged_, std::move(listener), "Toggle", "value");
}

void Toggle::RemoveListener(Subscription subscription) {
    onValueChanged_.Unsubscribe(subscription);
}

void Toggle::RemoveAllListeners() {
    onValueChanged_.Clear();
}

void Toggle::SetGraphic(WeakRef<Graphic> graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::OnCreate() {
    ShowGraphic();
}

void Toggle::Activate() {
    SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = graphic_.Get()) graphic->SetEnabled(isOn_);
}

}  // namespace platform
