#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Names one subscription so that exactly that handler can be unsubscribed later.
struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Subscription&) const = default;
};

// A multicast event without results. Handlers run in subscription order.
// Changing the list during a raise is defined: a handler added during a raise is first called by
// the next raise; a handler removed during a raise is not called if it has not run yet.
template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // An empty handler is refused (the empty subscription comes back): calling it would throw.
    Subscription Subscribe(Handler handler) {
        if (!handler) return {};
        const Subscription subscription{++lastId_};
        handlers_.push_back({subscription.id, std::make_shared<Handler>(std::move(handler))});
        return subscription;
    }

    // Unknown or already removed subscriptions are ignored, so unsubscribing twice is harmless.
    void Unsubscribe(Subscription subscription) {
        for (auto& entry : handlers_) {
            if (entry.id == subscription.id) {
                entry.id = 0;
                break;
            }
        }
        if (raising_ == 0) Compact();
    }

    void Clear() {
        for (auto& entry : handlers_) entry.id = 0;
        if (raising_ == 0) Compact();
    }

    // Copies the arguments into each handler call, so a handler cannot alter what the next one sees.
    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Index access: a handler may subscribe and so grow the vector.
            if (handlers_[i].id != 0) {
                // Held by a copy of the pointer: a subscribe during the call may move the entries.
                const std::shared_ptr<Handler> handler = handlers_[i].handler;
                (*handler)(args...);
            }
        }
        if (--raising_ == 0) Compact();
    }

    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return e.id != 0; }));
    }
    bool Empty() const { return Count() == 0; }

    // Reads as expired once this event is gone, so a listener that outlives it never reaches it.
    std::weak_ptr<const void> Alive() const { return life_.token; }

  private:
    // Each event object its own token, whether made, copied or moved: a copy is another event.
    struct LifeToken {
        std::shared_ptr<const int> token = std::make_shared<const int>(0);
        LifeToken() = default;
        LifeToken(const LifeToken&) : LifeToken() {}
        LifeToken& operator=(const LifeToken&) { return *this; }
    };

    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };

    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> handlers_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
    LifeToken life_;
};

}  // namespace platform
