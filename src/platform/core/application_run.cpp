#include "platform/core/application_run.hpp"

#include <vector>

namespace platform {
namespace {

// Function-local, so registrations from other files' static initialisers find it built.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

bool ApplicationRun::OnNewRun(std::function<void()> reset) {
    if (reset) Resets().push_back(std::move(reset));
    return true;
}

void ApplicationRun::Begin() {
    for (const auto& reset : Resets()) reset();
}

}  // namespace platform
