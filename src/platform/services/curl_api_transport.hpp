#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/api_transport.hpp"

namespace platform {

// The desktop's transport: libcurl on a thread of its own, one call after another in sending
// order, each bounded by a connect and a total timeout. Only the calls and their answers cross
// between the threads; the completions stay on the main thread and run from Pump.
class CurlApiTransport final : public ApiTransport {
  public:
    struct Timeouts {
        std::chrono::milliseconds connect{3000};
        std::chrono::milliseconds total{10000};
    };

    explicit CurlApiTransport(Timeouts timeouts);
    CurlApiTransport() : CurlApiTransport(Timeouts{}) {}
    // A transfer still running is stopped; completions not run yet are dropped.
    ~CurlApiTransport() override;
    CurlApiTransport(const CurlApiTransport&) = delete;
    CurlApiTransport& operator=(const CurlApiTransport&) = delete;

    void Send(ApiCall call, std::function<void(ApiAnswer)> done) override;
    void Pump() override;
    std::size_t Pending() const override { return completions_.size(); }

  private:
    struct Job {
        std::uint64_t id = 0;
        ApiCall call;
    };
    struct Finished {
        std::uint64_t id = 0;
        ApiAnswer answer;
    };

    void Run();
    ApiAnswer Perform(const ApiCall& call);

    const Timeouts timeouts_;
    // Main thread only.
    std::map<std::uint64_t, std::function<void(ApiAnswer)>> completions_;
    std::uint64_t nextId_ = 1;

    // Shared with the worker, under `mutex_`.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Finished> finished_;
    std::atomic<bool> stopping_{false};  // also read by a transfer in progress

    std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace platform
