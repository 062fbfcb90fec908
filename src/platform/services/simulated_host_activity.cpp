#include "platform/services/simulated_host_activity.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/services/json.hpp"

namespace platform {
namespace {

// The bridge's command codes, as the host sees them.
constexpr int kStartUp = 2;
constexpr int kShowVideo = 6;
constexpr int kShowInterstitial = 7;
constexpr int kShowBanner = 10;
constexpr int kHideBanner = 11;
constexpr const char* kVideoClosed = "8";
constexpr const char* kInterstitialClosed = "9";

// A day is far longer than any advert; beyond it the time point would overflow the clock.
constexpr double kLongestAdvertSeconds = 24.0 * 60.0 * 60.0;

double SaneAdvertSeconds(double seconds) {
    if (std::isnan(seconds) || seconds <= 0.0) return 0.0;
    return std::min(seconds, kLongestAdvertSeconds);
}

// The bridge writes one JSON object of strings with a decimal "cmd"; anything else is refused.
std::optional<int> CommandCode(const std::string& json) {
    const std::optional<Json> parsed = ParseJson(json);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    for (const auto& item : parsed->items()) {
        if (!item.value().is_string()) return std::nullopt;
    }
    const auto cmd = parsed->find("cmd");
    if (cmd == parsed->end()) return std::nullopt;
    const std::string& text = cmd->get_ref<const std::string&>();
    int code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return code;
}

}  // namespace

SimulatedHostActivity::SimulatedHostActivity(SimulatedHostSettings settings, Scheduler scheduler)
    : settings_{settings.answer, SaneAdvertSeconds(settings.advertSeconds)},
      advertDuration_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(settings_.advertSeconds))),
      scheduler_(std::move(scheduler)) {}

SimulatedHostActivity::~SimulatedHostActivity() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (answerThread_.joinable()) answerThread_.join();
}

void SimulatedHostActivity::SetPresenter(Presenter presenter) {
    presenter_ = std::move(presenter);
}

void SimulatedHostActivity::SetListener(std::shared_ptr<HostListener> listener) {
    std::lock_guard lock(recipient_->mutex);
    recipient_->listener = std::move(listener);
}

void SimulatedHostActivity::Recipient::Send(std::string message) {
    std::shared_ptr<HostListener> held;
    {
        std::lock_guard lock(mutex);
        held = listener;
    }
    // Called without the lock: the listener may set another listener or log freely.
    if (held) {
        held->SendToKerno(std::move(message));
    } else {
        Log::Write("host: no listener for " + message);
    }
}

void SimulatedHostActivity::ReceiveKernoMessage(std::string json) {
    Log::Write("host: received " + json);
    const std::optional<int> code = CommandCode(json);
    if (!code) {
        Log::Write("host: ignored a malformed command");
        return;
    }
    switch (*code) {
        case kStartUp:
            return;  // nothing to set up here
        case kShowInterstitial:
            if (presenter_) presenter_(HostAdvertKind::Interstitial, true, settings_.advertSeconds);
            ScheduleAnswer(kInterstitialClosed);
            return;
        case kShowVideo:
            if (presenter_) presenter_(HostAdvertKind::Video, true, settings_.advertSeconds);
            ScheduleAnswer(kVideoClosed);
            return;
        case kShowBanner:
            if (presenter_) presenter_(HostAdvertKind::Banner, true, 0.0);
            return;
        case kHideBanner:
            if (presenter_) presenter_(HostAdvertKind::Banner, false, 0.0);
            return;
        default:
            Log::Write("host: nothing to do for command " + std::to_string(*code));
            return;
    }
}

void SimulatedHostActivity::ScheduleAnswer(const char* closeCommand) {
    if (settings_.answer == SimulatedHostSettings::Answer::Never) return;
    Json answer = Json::object();
    answer["cmd"] = closeCommand;
    answer["flag"] = settings_.answer == SimulatedHostSettings::Answer::Success ? "1" : "0";
    if (scheduler_) {
        scheduler_(advertDuration_, [recipient = std::weak_ptr<Recipient>(recipient_),
                                     message = ToCompactJson(answer)]() mutable {
            if (auto held = recipient.lock()) held->Send(std::move(message));
        });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({Clock::now() + advertDuration_, ToCompactJson(answer)});
        if (!answerThread_.joinable()) {
            try {
                answerThread_ = std::thread([this] { RunAnswerThread(); });
            } catch (const std::system_error& error) {
                // Without its thread the host cannot answer; the game keeps waiting, as with "never".
                pending_.clear();
                Log::Write(std::string("host: cannot start the answer thread: ") + error.what());
                return;
            }
        }
    }
    changed_.notify_all();
}

void SimulatedHostActivity::RunAnswerThread() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            changed_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
            continue;
        }
        const Clock::time_point due = pending_.front().due;
        if (Clock::now() < due) {
            // Later answers are due later still, so only a stop can cut this wait short.
            changed_.wait_until(lock, due, [&] { return stopping_; });
            continue;
        }
        std::string message = std::move(pending_.front().message);
        pending_.pop_front();
        lock.unlock();
        recipient_->Send(std::move(message));
        lock.lock();
    }
}

}  // namespace platform
