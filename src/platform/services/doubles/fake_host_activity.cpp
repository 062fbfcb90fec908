#include "platform/services/doubles/fake_host_activity.hpp"

#include <utility>

namespace platform {

FakeHostActivity::~FakeHostActivity() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (hostThread_.joinable()) hostThread_.join();
}

void FakeHostActivity::SetListener(std::shared_ptr<HostListener> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void FakeHostActivity::ReceiveKernoMessage(std::string json) {
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(json));
}

std::vector<std::string> FakeHostActivity::ReceivedMessages() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::shared_ptr<HostListener> FakeHostActivity::Listener() const {
    std::lock_guard lock(mutex_);
    return listener_;
}

void FakeHostActivity::SendFromHostThread(std::string message) {
    {
        std::lock_guard lock(mutex_);
        outgoing_.push_back(std::move(message));
        ++queued_;
        if (!hostThread_.joinable()) hostThread_ = std::thread([this] { RunHostThread(); });
    }
    changed_.notify_all();
}

void FakeHostActivity::SendFromHostThreadAndWait(std::string message) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        outgoing_.push_back(std::move(message));
        ticket = ++queued_;
        if (!hostThread_.joinable()) hostThread_ = std::thread([this] { RunHostThread(); });
    }
    changed_.notify_all();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return delivered_ >= ticket; });
}

void FakeHostActivity::RunHostThread() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !outgoing_.empty(); });
        if (outgoing_.empty()) return;  // stopping, and everything delivered
        std::string message = std::move(outgoing_.front());
        outgoing_.pop_front();
        std::shared_ptr<HostListener> listener = listener_;
        lock.unlock();
        // Called without the lock, so the listener may record or send back freely.
        if (listener) listener->SendToKerno(std::move(message));
        lock.lock();
        ++delivered_;
        changed_.notify_all();
    }
}

}  // namespace platform
