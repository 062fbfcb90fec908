#pragma once

#include <string>

#include "platform/services/host_activity.hpp"

namespace tolvane {

// The listener the bridge registers with the publisher's host. The host calls it on a thread of
// its own; each message is handed over to the main thread before the game sees it, because the
// bridge's state (the pending completion) is plain main-thread state.
class ExActivityListener final : public platform::HostListener {
  public:
    explicit ExActivityListener(platform::MainThreadQueue& mainThread);

    // Any thread: queues the message for the main thread.
    void SendToKerno(std::string message) override;

    // Main thread: logs the message and passes it to the live bridge.
    static void sendToKerno(const std::string& ss);

  private:
    platform::MainThreadHostListener hop_;
};

}  // namespace tolvane
