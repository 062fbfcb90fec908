#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work that other threads hand to the game. Post from any thread; the engine drains it on the
// main thread once per frame (step 2 of the frame), so the game never sees another thread.
class MainThreadQueue {
  public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call, in posting order. Work posted while draining waits
    // for the next drain, so a task that re-posts itself cannot stall a frame.
    void Drain();
    bool Empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace platform
