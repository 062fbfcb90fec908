#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/host_activity.hpp"

namespace platform {

struct SimulatedHostSettings {
    enum class Answer { Success, Failure, Never };
    Answer answer = Answer::Success;  // setting "host.answer": "success" | "failure" | "never"
    double advertSeconds = 3.0;       // setting "host.advert_seconds": how long an advert shows
};

// A stand-in for the publisher's host on machines without one. It takes the bridge's commands,
// logs them, shows the adverts through a presenter, and answers the way a real host does: from a
// thread of its own, once the advert has had its time on the wall clock.
class SimulatedHostActivity final : public HostActivity {
  public:
    using Presenter = std::function<void(HostAdvertKind kind, bool shown, double seconds)>;
    using Clock = std::chrono::steady_clock;
    // Runs `send` once `delay` has passed, from wherever the caller's world runs late work (a
    // browser's timer, where there are no threads). `send` hands the answer to the listener and
    // may outlive the host: then it does nothing.
    using Scheduler = std::function<void(Clock::duration delay, std::function<void()> send)>;

    // Without a scheduler the answers come from a thread of the host's own.
    explicit SimulatedHostActivity(SimulatedHostSettings settings, Scheduler scheduler = {});
    // Stops and joins its thread; unsent answers are dropped.
    ~SimulatedHostActivity() override;
    SimulatedHostActivity(const SimulatedHostActivity&) = delete;
    SimulatedHostActivity& operator=(const SimulatedHostActivity&) = delete;

    // Called on the main thread when a command asks to show or hide something. `shown` false:
    // hide (only the banner is ever hidden by command). Without one, nothing is shown.
    void SetPresenter(Presenter presenter);
    // Any thread; the answer thread reads the listener when it sends.
    void SetListener(std::shared_ptr<HostListener> listener) override;
    // Main thread.
    void ReceiveKernoMessage(std::string json) override;

  private:
    struct PendingAnswer {
        Clock::time_point due;
        std::string message;
    };

    void ScheduleAnswer(const char* closeCommand);
    void RunAnswerThread();

    // Whom the answers go to, shared with the scheduled answers, which may outlive the host.
    struct Recipient {
        std::mutex mutex;
        std::shared_ptr<HostListener> listener;
        void Send(std::string message);
    };

    const SimulatedHostSettings settings_;
    const Clock::duration advertDuration_;
    const Scheduler scheduler_;
    Presenter presenter_;  // main thread only
    const std::shared_ptr<Recipient> recipient_ = std::make_shared<Recipient>();

    std::mutex mutex_;
    std::condition_variable changed_;
    // In due order: every advert lasts the same time on a steady clock.
    std::deque<PendingAnswer> pending_;
    bool stopping_ = false;
    std::thread answerThread_;  // started by the first answer
};

}  // namespace platform
