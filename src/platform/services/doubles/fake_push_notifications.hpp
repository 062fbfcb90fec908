#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/push_notifications.hpp"

namespace platform {

// Push notifications for tests: records the set-up and lets a test "open" a notification.
class FakePushNotifications final : public PushNotifications {
  public:
    void StartInit(std::string appId) override;
    void SetNotificationOpenedHandler(std::function<void(std::string payload)> handler) override;
    void EndInit() override;
    void SetInFocusDisplaying(InFocusDisplay mode) override;

    // As if the player tapped a notification: runs the handler with the payload. False without one.
    bool OpenNotification(std::string payload);

    // Every call in order: "StartInit <appId>", "SetNotificationOpenedHandler", "EndInit",
    // "SetInFocusDisplaying <mode>".
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::string& AppId() const { return appId_; }
    bool HasOpenedHandler() const { return static_cast<bool>(opened_); }
    std::optional<InFocusDisplay> DisplayMode() const { return displayMode_; }

  private:
    std::vector<std::string> calls_;
    std::string appId_;
    std::function<void(std::string)> opened_;
    std::optional<InFocusDisplay> displayMode_;
};

}  // namespace platform
