#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/main_thread_queue.hpp"

namespace platform {

// What a host shows when the game asks for an advert.
enum class HostAdvertKind { Interstitial, Video, Banner };

// Receives what the publisher's host sends to the game. The host calls it on a thread of its own.
class HostListener {
  public:
    virtual ~HostListener() = default;
    virtual void SendToKerno(std::string message) = 0;
};

// The publisher's host around the game: the game registers a listener for the host's messages
// and sends it JSON commands.
class HostActivity {
  public:
    virtual ~HostActivity() = default;
    virtual void SetListener(std::shared_ptr<HostListener> listener) = 0;
    virtual void ReceiveKernoMessage(std::string json) = 0;
};

// For builds without a host: commands are dropped and nothing calls back.
class NullHostActivity final : public HostActivity {
  public:
    void SetListener(std::shared_ptr<HostListener>) override {}
    void ReceiveKernoMessage(std::string) override {}
};

// The listener the game registers: hops each message from the host's thread over to the main
// thread, where `onMessage` runs when the engine drains the queue. It holds the queue by handle:
// a host thread may still be inside SendToKerno while the game shuts down, and a message that
// arrives once the queue is gone is dropped.
class MainThreadHostListener final : public HostListener {
  public:
    MainThreadHostListener(MainThreadQueue& queue, std::function<void(std::string)> onMessage);
    void SendToKerno(std::string message) override;

  private:
    MainThreadQueue::Handle queue_;
    // Shared with the posted work, so a message in flight outlives a dropped listener.
    std::shared_ptr<const std::function<void(std::string)>> onMessage_;
};

}  // namespace platform
