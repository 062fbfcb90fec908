#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/host_activity.hpp"

namespace platform {

// A host for tests. It records the game's commands from any thread, and it calls the listener the
// way the real host does: from a thread of its own (one thread, so messages keep their order).
class FakeHostActivity final : public HostActivity {
  public:
    FakeHostActivity() = default;
    // Delivers what is still queued, then stops the host thread.
    ~FakeHostActivity() override;
    FakeHostActivity(const FakeHostActivity&) = delete;
    FakeHostActivity& operator=(const FakeHostActivity&) = delete;

    void SetListener(std::shared_ptr<HostListener> listener) override;
    void ReceiveKernoMessage(std::string json) override;

    std::vector<std::string> ReceivedMessages() const;
    std::shared_ptr<HostListener> Listener() const;

    // Hands the message to the host thread, which passes it to the listener (dropped without one).
    void SendFromHostThread(std::string message);
    // The same, returning once the listener has been called with it.
    void SendFromHostThreadAndWait(std::string message);

  private:
    void RunHostThread();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<HostListener> listener_;
    std::vector<std::string> received_;
    std::deque<std::string> outgoing_;
    std::uint64_t queued_ = 0;
    std::uint64_t delivered_ = 0;
    bool stopping_ = false;
    std::thread hostThread_;  // started by the first send
};

}  // namespace platform
