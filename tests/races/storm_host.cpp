/*
 * Plays a host that answers advert commands while noise threads send messages that must not count
 * as successes. A command's answer is drawn and queued on the calling thread, then one reply
 * thread takes it out and delivers it; noise skips the queue and is delivered straight from its
 * own threads. The mutex guards the listener, the queue and the records, and is released before
 * the listener is called. The counters are atomic, as several threads raise them.
 */
#include "races/storm_host.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "platform/services/json.hpp"

namespace platform::races {
namespace {

// Every text the host means as "the advert closed with success". Noise never sends one of these.
constexpr std::array<std::string_view, 6> kSuccesses = {
    R"({"cmd":"9","flag":"1"})", R"({"flag":"1","cmd":"9"})", R"({"cmd":"9","flag":"1","name":"native"})",
    R"({"cmd":"8","flag":"1"})", R"({"flag":"1","cmd":"8"})", R"({"cmd":"8","flag":"1","name":"native"})",
};

// Answers that look like a close but must not count as a success: a wrong type, a cut-off text, a
// padded code, trailing bytes.
constexpr std::array<std::string_view, 5> kMalformedCloses = {
    R"({"cmd":"@","flag":1})",    R"({"cmd":"@","flag":"1")",    R"({"cmd":"@ ","flag":"1"})",
    R"({"cmd":"@","flag":"1"}x)", R"({"cmd":"@","flag":["1"]})",
};

std::string WithCode(std::string_view pattern, char code) {
    std::string text(pattern);
    for (char& c : text) {
        if (c == '@') c = code;
    }
    return text;
}

// What the noise threads send: everything a confused or hostile host might, except a success.
std::vector<std::string> NoiseMessages() {
    // The entry built with length 23 has 22 visible characters and a closing NUL, which would be
    // lost without the explicit length.
    std::vector<std::string> noise = {
        R"({"cmd":"9","flag":"0"})",
        R"({"cmd":"8","flag":"0"})",
        R"({"cmd":"9"})",
        R"({"cmd":"8","flag":""})",
        R"({"cmd":"9","flag":"true"})",
        R"({"cmd":"8","flag":"01"})",
        R"({"cmd":"9","flag":" 1"})",
        R"({"cmd":9,"flag":"1"})",
        R"({"cmd":"10","flag":"1"})",
        R"({"cmd":"7","flag":"1"})",
        R"({"cmd":"6","flag":"1"})",
        R"({"cmd":"2","flag":"1"})",
        R"({"cmd":"-9","flag":"1"})",
        R"({"cmd":"9.0","flag":"1"})",
        R"({"cmd":"0x9","flag":"1"})",
        R"({"cmd":"","flag":"1"})",
        R"({"cmd":"99999999999999999999","flag":"1"})",
        R"({"flag":"1"})",
        R"([{"cmd":"9","flag":"1"}])",
        R"("{\"cmd\":\"9\",\"flag\":\"1\"}")",
        "{\"cmd\":\"9\",\n\"flag\":\"0\"}",
        "{\"cmd\":\"9\",\"flag\":\"1\",\"x\":\"\xff\xfe\"}",
        std::string("{\"cmd\":\"9\",\"flag\":\"0\"}\0", 23),
        "{\"cmd\":\"9\x01\",\"flag\":\"1\"}",
        R"({"cmd":"9\u0000","flag":"1"})",
        "",
        "null",
        "1",
        "not json at all",
        "{\"cmd\":\"8\",\"flag\":\"0\",\"name\":\"" + std::string(100'000, 'n') + "\"}",
        std::string(600, '[') + std::string(600, ']'),
    };
    for (std::string_view pattern : kMalformedCloses) {
        noise.push_back(WithCode(pattern, '9'));
        noise.push_back(WithCode(pattern, '8'));
    }
    return noise;
}

const std::vector<std::string>& Noise() {
    // Built once, by whichever noise thread gets here first, and only read afterwards, so the
    // threads share it without a lock.
    static const std::vector<std::string> noise = NoiseMessages();
    return noise;
}

// The close the host answers an advert command with; 0 for commands it does not answer.
char CloseCode(const std::string& json) {
    const std::optional<Json> parsed = ParseJson(json);
    if (!parsed || !parsed->is_object()) return 0;
    const auto cmd = parsed->find("cmd");
    // The type is checked before the string is taken, so a numeric 7 gets no answer, while "7" is
    // closed with 9 and "6" with 8.
    if (cmd == parsed->end() || !cmd->is_string()) return 0;
    const std::string& code = cmd->get_ref<const std::string&>();
    if (code == "7") return '9';
    if (code == "6") return '8';
    return 0;
}

}  // namespace

StormHost::StormHost(std::uint32_t seed) : draws_(seed) {
    // Started in the body, once every member is initialised, because the thread uses the mutex,
    // the queue and the flags at once.
    replies_ = std::thread([this] { RunReplies(); });
}

StormHost::~StormHost() {
    stopNoise_ = true;
    {
        // Set under the mutex so that the reply thread can't miss the wake-up between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& thread : noise_) {
        if (thread.joinable()) thread.join();
    }
    replies_.join();
}

void StormHost::SetListener(std::shared_ptr<HostListener> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void StormHost::ReceiveKernoMessage(std::string json) {
    // Read before the text is moved into the record below.
    const char close = CloseCode(json);
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(json));
    if (close == 0) return;
    // Half succeed; the rest fail, come back malformed, or never come back.
    const unsigned draw = std::uniform_int_distribution<unsigned>(0, 99)(draws_);
    // Draws 0 to 49 succeed, 50 to 74 fail, 75 to 89 are malformed and 90 to 99 stay silent.
    const Outcome outcome = draw < 50   ? Outcome::Success
                            : draw < 75 ? Outcome::Failure
                            : draw < 90 ? Outcome::Malformed
                                        : Outcome::Silent;
    outcomes_.push_back(outcome);
    const unsigned form = draws_() % 3;
    switch (outcome) {
        case Outcome::Success:
            // The first three successes close with 9 and the last three with 8: code 8 with form 2
            // picks index 5, the last one.
            answers_.emplace_back(std::string(kSuccesses[(close == '9' ? 0 : 3) + form]), true);
            break;
        case Outcome::Failure:
            answers_.emplace_back(WithCode(R"({"cmd":"@","flag":"0"})", close), false);
            break;
        case Outcome::Malformed:
            answers_.emplace_back(WithCode(kMalformedCloses[draws_() % kMalformedCloses.size()], close),
                                  false);
            break;
        case Outcome::Silent:
            // Nothing is queued, so WaitForAnswers doesn't wait for a silent command, though its
            // outcome is recorded.
            return;
    }
    changed_.notify_all();
}

void StormHost::StartNoise(int threads, int messages) {
    for (int t = 0; t < threads; ++t) {
        // Each seed is drawn here, not in the new thread, so draws_ stays with the calling thread.
        // It is used without the lock, so this must not overlap ReceiveKernoMessage.
        const std::uint32_t seed = draws_();
        noise_.emplace_back([this, seed, messages] { RunNoise(seed, messages); });
    }
}

void StormHost::WaitForNoise() {
    for (auto& thread : noise_) thread.join();
    // Leaves no joined thread behind for the destructor or a second call to join again.
    noise_.clear();
}

void StormHost::WaitForAnswers() {
    std::unique_lock lock(mutex_);
    // An empty queue isn't enough: the last answer may be out of it but still on its way to the
    // listener, which answering_ shows.
    changed_.wait(lock, [&] { return stopping_ || (answers_.empty() && !answering_); });
}

bool StormHost::IsSuccess(const std::string& message) {
    for (std::string_view success : kSuccesses) {
        if (message == success) return true;
    }
    return false;
}

std::vector<StormHost::Outcome> StormHost::Outcomes() const {
    std::lock_guard lock(mutex_);
    return outcomes_;
}

std::size_t StormHost::CommandsReceived() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

void StormHost::RunReplies() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !answers_.empty(); });
        if (stopping_) return;
        auto [message, success] = std::move(answers_.front());
        answers_.pop_front();
        // Set under the same lock as the removal, so a waiter never sees an empty queue while an
        // answer is still in hand.
        answering_ = true;
        // Deliver takes this same mutex, which can't be locked twice by one thread.
        lock.unlock();
        Deliver(std::move(message), success);
        lock.lock();
        answering_ = false;
        changed_.notify_all();
    }
}

void StormHost::RunNoise(std::uint32_t seed, int messages) {
    std::mt19937 draws(seed);
    const std::vector<std::string>& noise = Noise();
    // The flag is read before each message, so a stopping host waits for no more than the one each
    // thread is sending.
    for (int i = 0; i < messages && !stopNoise_; ++i) {
        Deliver(noise[draws() % noise.size()], false);
        if (draws() % 8 == 0) std::this_thread::yield();  // lets the other threads cut in
    }
}

void StormHost::Deliver(std::string message, bool success) {
    std::shared_ptr<HostListener> listener;
    {
        std::lock_guard lock(mutex_);
        // The copy keeps the listener alive through the call even if SetListener replaces it
        // meanwhile; the old one may therefore still get this message.
        listener = listener_;
    }
    if (!listener) return;
    // Without the lock, as a real host calls: several of its threads may be in here at once.
    listener->SendToKerno(std::move(message));
    // Counted after the listener returns and before answering_ is cleared, so the totals include
    // every delivered answer once WaitForAnswers returns with the queue drained. Messages without
    // a listener aren't counted.
    ++sent_;
    if (success) ++successes_;
}

}  // namespace platform::races
