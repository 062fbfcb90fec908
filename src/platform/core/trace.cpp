#include "platform/core/trace.hpp"

#include <mutex>
#include <set>
#include <string>

#include "platform/core/application_run.hpp"
#include "platform/core/log.hpp"

namespace platform {
namespace {

struct Topics {
    std::mutex mutex;
    std::set<std::string, std::less<>> on;
};

Topics& State() {
    static Topics topics;
    return topics;
}

}  // namespace

const bool Trace::resetRegistered = ApplicationRun::OnNewRun([] {
    std::lock_guard lock(State().mutex);
    State().on.clear();
});

void Trace::Enable(std::string_view topic) {
    std::lock_guard lock(State().mutex);
    State().on.emplace(topic);
}

bool Trace::On(std::string_view topic) {
    std::lock_guard lock(State().mutex);
    return State().on.contains(topic);
}

void Trace::Write(std::string_view topic, std::string_view text) {
    if (!On(topic)) return;
    std::string line(topic);
    line += ": ";
    line += text;
    Log::Write(line);
}

}  // namespace platform
