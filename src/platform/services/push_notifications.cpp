#include "platform/services/push_notifications.hpp"

#include <utility>

#include "platform/core/log.hpp"

namespace platform {

std::string_view InFocusDisplayName(InFocusDisplay mode) {
    switch (mode) {
        case InFocusDisplay::None:
            return "none";
        case InFocusDisplay::InAppAlert:
            return "in-app alert";
        case InFocusDisplay::Notification:
            return "notification";
    }
    return "unknown";
}

void LocalPushNotifications::StartInit(std::string appId) {
    Log::Write("push: starting for app " + appId);
}

void LocalPushNotifications::SetNotificationOpenedHandler(std::function<void(std::string payload)> handler) {
    opened_ = std::move(handler);
    Log::Write(opened_ ? "push: notification-opened handler registered"
                       : "push: notification-opened handler removed");
}

void LocalPushNotifications::EndInit() {
    Log::Write("push: start-up done (local only, no notifications arrive)");
}

void LocalPushNotifications::SetInFocusDisplaying(InFocusDisplay mode) {
    Log::Write("push: in-focus display " + std::string(InFocusDisplayName(mode)));
}

}  // namespace platform
