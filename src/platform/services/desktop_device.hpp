#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/device.hpp"

namespace platform {

struct DesktopDeviceSettings {
    std::optional<SystemLanguage> language;  // wins over the locale
    std::string modelName = "Desktop";
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    std::string urlOpener = "xdg-open";  // searched on PATH; gets the URL as its one argument
};

// The desktop machine: language from the locale, links through the desktop's opener.
class DesktopDevice final : public Device {
  public:
    explicit DesktopDevice(DesktopDeviceSettings settings = {});
    ~DesktopDevice() override;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    // The window backend fills this in (a gamepad rumble, say); until then vibrating does nothing.
    void SetVibrateHook(std::function<void()> hook) { vibrate_ = std::move(hook); }

    void Vibrate() override;
    bool OpenUrl(std::string_view url) override;
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    SystemLanguage Language() const override { return language_; }
    std::string ModelName() const override { return settings_.modelName; }
    NetworkReachability Reachability() const override { return settings_.reachability; }

  private:
    void ReapFinishedOpeners();

    DesktopDeviceSettings settings_;
    SystemLanguage language_;
    std::function<void()> vibrate_;
    bool quitRequested_ = false;
    std::vector<int> openers_;  // process ids not yet reaped
};

// A POSIX locale name ("pt_BR.UTF-8", "ja", "C") to our language; Unknown when not recognised.
SystemLanguage LanguageFromLocale(std::string_view locale);
// The first non-empty of LC_ALL, LC_MESSAGES and LANG, read through `lookup` (getenv in the game).
// With none set the C locale applies, which is English.
SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup);
// A well-formed absolute URL with a scheme we open: http, https, or an app store's (market,
// itms-apps).
bool IsOpenableUrl(std::string_view url);
// What the desktop hands its opener for `url`: the link itself when it is openable, the store's
// web page for the same package when it is an Amazon or Samsung store link that no desktop
// handles ("amzn://apps/android?p=ID" with or without "&showAll=1",
// "samsungapps://ProductDetail/ID"), else nothing (refused).
std::optional<std::string> DesktopFormOfUrl(std::string_view url);

}  // namespace platform
