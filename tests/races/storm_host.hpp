#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/host_activity.hpp"

namespace platform::races {

// A publisher's host that keeps the game busy from several threads at once. Each advert command
// (main thread) gets an answer drawn from a seeded mix, sent by the host's reply thread in command
// order; noise threads meanwhile send as fast as they can messages that must change nothing:
// failures, malformed text, answers to other commands. Only answers the host meant as successes are
// successes, so IsSuccess tells the test, for any text the game took, whether it may run an action.
class StormHost final : public HostActivity {
  public:
    enum class Outcome { Success, Failure, Malformed, Silent };

    explicit StormHost(std::uint32_t seed);
    // Stops the noise, drops answers not sent yet, joins every thread.
    ~StormHost() override;
    StormHost(const StormHost&) = delete;
    StormHost& operator=(const StormHost&) = delete;

    void SetListener(std::shared_ptr<HostListener> listener) override;
    // Main thread. Interstitials and videos are answered; anything else is only recorded.
    void ReceiveKernoMessage(std::string json) override;

    // Starts `threads` noise threads sending `messages` each; noise never holds a success.
    void StartNoise(int threads, int messages);
    // Returns once every noise thread has sent all it had.
    void WaitForNoise();
    // Returns once every answer drawn so far has been handed to the listener (or dropped without one).
    void WaitForAnswers();

    // Any thread.
    static bool IsSuccess(const std::string& message);
    std::vector<Outcome> Outcomes() const;  // one per advert command, in order
    std::size_t CommandsReceived() const;
    long long MessagesSent() const { return sent_.load(); }  // answers and noise handed to a listener
    long long SuccessesSent() const { return successes_.load(); }

  private:
    void RunReplies();
    void RunNoise(std::uint32_t seed, int messages);
    void Deliver(std::string message, bool success);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<HostListener> listener_;
    std::mt19937 draws_;  // main thread
    std::vector<std::string> received_;
    std::vector<Outcome> outcomes_;
    std::deque<std::pair<std::string, bool>> answers_;  // text, and whether it is a success
    bool answering_ = false;                            // the reply thread holds one out of the queue
    bool stopping_ = false;
    std::atomic<bool> stopNoise_{false};
    std::atomic<long long> sent_{0};
    std::atomic<long long> successes_{0};
    std::thread replies_;
    std::vector<std::thread> noise_;
};

}  // namespace platform::races
