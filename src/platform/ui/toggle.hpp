#pragma once

#include <cstddef>
#include <functional>

#include "platform/core/event.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/ui/selectable.hpp"

namespace platform {

class Graphic;

// A checkbox. A click flips it. Setting the value by code tells the listeners too, so whatever
// mirrors the value stays in step; SetIsOnWithoutNotify is for restoring a saved value quietly.
class Toggle final : public Selectable {
  public:
    bool IsOn() const { return isOn_; }
    // Tells the listeners only when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // Value-changed listeners get the new value. An empty function is refused (logged).
    Subscription AddListener(std::function<void(bool)> listener);
    void RemoveListener(Subscription subscription);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return onValueChanged_.Count(); }

    // The check mark: enabled while the toggle is on, disabled while it is off.
    void SetGraphic(WeakRef<Graphic> graphic);
    Graphic* GetGraphic() const { return graphic_.Get(); }

  private:
    void OnCreate() override;
    void Activate() override;
    void ShowGraphic();

    bool isOn_ = false;
    WeakRef<Graphic> graphic_;
    Event<bool> onValueChanged_;
};

}  // namespace platform
