#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// Work that other threads hand to the game. Post from any thread; the engine drains it on the
// main thread once per frame (step 2 of the frame), so the game never sees another thread.
class MainThreadQueue {
  public:
    // What a thread that may outlive the queue keeps instead of a reference: it posts while the
    // queue lives and drops the work once the queue is gone, so a host still sending as the game
    // shuts down never writes into freed memory.
    class Handle {
      public:
        Handle() = default;
        // False (the work dropped) once the queue is gone.
        bool Post(std::function<void()> work) const;

      private:
        friend class MainThreadQueue;
        struct Shared;
        explicit Handle(std::weak_ptr<Shared> shared) : shared_(std::move(shared)) {}
        std::weak_ptr<Shared> shared_;
    };

    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    void Post(std::function<void()> work);
    // Runs everything posted before the call, in posting order. Work posted while draining waits
    // for the next drain, so a task that re-posts itself cannot stall a frame.
    void Drain();
    bool Empty() const;
    Handle GetHandle() const { return Handle(shared_); }

  private:
    std::shared_ptr<Handle::Shared> shared_;
    std::vector<std::function<void()>> running_;
};

}  // namespace platform
