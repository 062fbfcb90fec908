#pragma once

#include <cstddef>
#include <functional>

#include "platform/core/event.hpp"
#include "platform/ui/selectable.hpp"

namespace platform {

// A push button. Listeners run in the order they were added; one removed during a click is not
// called if it has not run yet, one added during a click is first called by the next click.
class Button final : public Selectable {
  public:
    // An empty function is refused (logged) and gives an empty subscription.
    Subscription AddListener(std::function<void()> listener);
    void RemoveListener(Subscription subscription);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return onClick_.Count(); }

  private:
    void Activate() override;

    Event<> onClick_;
};

}  // namespace platform
