#include "platform/services/doubles/fake_push_notifications.hpp"

#include <utility>

namespace platform {

void FakePushNotifications::StartInit(std::string appId) {
    calls_.push_back("StartInit " + appId);
    appId_ = std::move(appId);
}

void FakePushNotifications::SetNotificationOpenedHandler(std::function<void(std::string payload)> handler) {
    calls_.emplace_back("SetNotificationOpenedHandler");
    opened_ = std::move(handler);
}

void FakePushNotifications::EndInit() {
    calls_.emplace_back("EndInit");
}

void FakePushNotifications::SetInFocusDisplaying(InFocusDisplay mode) {
    calls_.push_back("SetInFocusDisplaying " + std::string(InFocusDisplayName(mode)));
    displayMode_ = mode;
}

bool FakePushNotifications::OpenNotification(std::string payload) {
    if (!opened_) return false;
    opened_(std::move(payload));
    return true;
}

}  // namespace platform
