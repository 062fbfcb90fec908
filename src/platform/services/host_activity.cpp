#include "platform/services/host_activity.hpp"

#include <utility>

namespace platform {

MainThreadHostListener::MainThreadHostListener(MainThreadQueue& queue,
                                               std::function<void(std::string)> onMessage)
    : queue_(queue.GetHandle()),
      onMessage_(std::make_shared<const std::function<void(std::string)>>(std::move(onMessage))) {}

void MainThreadHostListener::SendToKerno(std::string message) {
    queue_.Post([onMessage = onMessage_, message = std::move(message)]() mutable {
        if (*onMessage) (*onMessage)(std::move(message));
    });
}

}  // namespace platform
