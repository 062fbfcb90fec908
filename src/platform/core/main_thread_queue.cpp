#include "platform/core/main_thread_queue.hpp"

#include <utility>

namespace platform {

// Shared with the handles, so a post that got hold of it just before the queue went finishes
// safely; its work is then dropped with the last holder.
struct MainThreadQueue::Handle::Shared {
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;

    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(work));
    }
};

bool MainThreadQueue::Handle::Post(std::function<void()> work) const {
    const std::shared_ptr<Shared> shared = shared_.lock();
    if (!shared) return false;
    shared->Post(std::move(work));
    return true;
}

MainThreadQueue::MainThreadQueue() : shared_(std::make_shared<Handle::Shared>()) {}

MainThreadQueue::~MainThreadQueue() {
    // What is still queued goes here, on the owner's thread, not with a late poster's last hold.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(shared_->mutex);
    dropped.swap(shared_->pending);
}

void MainThreadQueue::Post(std::function<void()> work) {
    shared_->Post(std::move(work));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->pending.empty()) return;
        running_.swap(shared_->pending);
    }
    for (auto& work : running_) work();
    running_.clear();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->pending.empty();
}

}  // namespace platform
