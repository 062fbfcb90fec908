#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// How a notification that arrives while the game is in front is shown.
enum class InFocusDisplay { None, InAppAlert, Notification };

std::string_view InFocusDisplayName(InFocusDisplay mode);

// Push notifications. Set-up runs between StartInit and EndInit. The opened handler runs on the
// main thread with the notification's payload (JSON text).
class PushNotifications {
  public:
    virtual ~PushNotifications() = default;
    virtual void StartInit(std::string appId) = 0;
    virtual void SetNotificationOpenedHandler(std::function<void(std::string payload)> handler) = 0;
    virtual void EndInit() = 0;
    virtual void SetInFocusDisplaying(InFocusDisplay mode) = 0;
};

// Desktop builds have no push service: this only notes the set-up in the log.
class LocalPushNotifications final : public PushNotifications {
  public:
    void StartInit(std::string appId) override;
    void SetNotificationOpenedHandler(std::function<void(std::string payload)> handler) override;
    void EndInit() override;
    void SetInFocusDisplaying(InFocusDisplay mode) override;

  private:
    std::function<void(std::string)> opened_;
};

}  // namespace platform
