#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/device.hpp"

namespace platform {

struct WebDeviceSettings {
    std::optional<SystemLanguage> language;  // wins over the browser's
    std::string modelName = "Desktop";
    // While the browser is online; offline is always NotReachable.
    NetworkReachability onlineReachability = NetworkReachability::ViaLocalAreaNetwork;
};

// The browser as the game's device: links open in a new tab, vibration through
// navigator.vibrate where the browser has it, the language from navigator.language read as the
// desktop reads a locale, reachability from navigator.onLine. Quitting is only asked for: a page
// cannot close its own tab, so the main loop stops. The frame rate is the engine's Time, which the
// main loop reads, as on the desktop. Browser build only.
class WebDevice final : public Device {
  public:
    explicit WebDevice(WebDeviceSettings settings = {});

    void Vibrate() override;
    // The desktop's checks (IsOpenableUrl), and of those only http and https: a browser has no
    // handler for an app store's own scheme.
    bool OpenUrl(std::string_view url) override;
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    SystemLanguage Language() const override { return language_; }
    std::string ModelName() const override { return settings_.modelName; }
    NetworkReachability Reachability() const override;

  private:
    WebDeviceSettings settings_;
    SystemLanguage language_;
    bool quitRequested_ = false;
};

// Whether the browser form opens `url`: IsOpenableUrl and http or https.
bool IsBrowserOpenableUrl(std::string_view url);
// What a tab opens for `url`: the link itself when the browser opens it, the store's web page for
// an Amazon or Samsung app link (as the desktop does), else nothing (refused).
std::optional<std::string> BrowserFormOfUrl(std::string_view url);

}  // namespace platform
