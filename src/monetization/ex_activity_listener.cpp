#include "monetization/ex_activity_listener.hpp"

#include <utility>

#include "monetization/ads_manager_info.hpp"
#include "platform/core/log.hpp"

namespace tolvane {

ExActivityListener::ExActivityListener(platform::MainThreadQueue& mainThread)
    // The handed-over work looks the bridge up when it runs, so it never holds on to a bridge that
    // has gone in the meantime.
    : hop_(mainThread, [](std::string message) { sendToKerno(message); }) {}

void ExActivityListener::SendToKerno(std::string message) {
    hop_.SendToKerno(std::move(message));
}

void ExActivityListener::sendToKerno(const std::string& ss) {
    platform::Log::Write("==============" + ss);
    if (AdsManagerInfo* bridge = AdsManagerInfo::GetInstance()) bridge->ReceiveJavaMessage(ss);
}

}  // namespace tolvane
