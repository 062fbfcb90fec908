#include "platform/services/web/web_device.hpp"

#include <cctype>

#include "platform/services/desktop_device.hpp"

namespace platform {

bool IsBrowserOpenableUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) return false;
    std::string scheme(url.substr(0, url.find(':')));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

std::optional<std::string> BrowserFormOfUrl(std::string_view url) {
    // The stores' app links open their web pages, as on the desktop; a tab opens nothing else.
    std::optional<std::string> form = DesktopFormOfUrl(url);
    if (!form || !IsBrowserOpenableUrl(*form)) return std::nullopt;
    return form;
}

}  // namespace platform

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include "platform/core/log.hpp"
#include "platform/services/url_for_log.hpp"
#include "platform/services/web/browser_text.hpp"

// clang-format off
EM_JS(void, tolvane_device_vibrate, (int ms), {
    try {
        // Before the page's first gesture Chromium refuses vibration with a console error.
        const active = !navigator.userActivation || navigator.userActivation.hasBeenActive;
        if (active && typeof navigator.vibrate === "function") navigator.vibrate(ms);
    } catch (e) {
    }
});

// 1 when the browser took the link (a popup blocker may still keep the tab from opening; with
// "noopener" the page is not told).
EM_JS(int, tolvane_device_open, (const char* url, int bytes), {
    try {
        window.open(UTF8ToString(url, bytes), "_blank", "noopener");
        return 1;
    } catch (e) {
        Module["tolvaneText"] = String(e && e.message ? e.message : e);
        return 0;
    }
});

EM_JS(void, tolvane_device_language, (), {
    Module["tolvaneText"] = String(navigator.language || "en");
});

EM_JS(int, tolvane_device_online, (), {
    return navigator.onLine === false ? 0 : 1;
});
// clang-format on

namespace platform {
namespace {

// As long as the desktop's gamepad rumble.
constexpr int kVibrateMilliseconds = 250;

SystemLanguage BrowserLanguage() {
    tolvane_device_language();
    return LanguageFromLocale(browser::TakeText());
}

}  // namespace

WebDevice::WebDevice(WebDeviceSettings settings)
    : settings_(std::move(settings)),
      language_(settings_.language ? *settings_.language : BrowserLanguage()) {}

void WebDevice::Vibrate() {
    tolvane_device_vibrate(kVibrateMilliseconds);
}

bool WebDevice::OpenUrl(std::string_view url) {
    const std::optional<std::string> form = BrowserFormOfUrl(url);
    if (!form) {
        Log::Write(
            "device: refused to open '" + UrlForLog(url) +
            "': only well-formed http and https links (and the stores' app links) open in the browser");
        return false;
    }
    if (tolvane_device_open(form->data(), static_cast<int>(form->size())) == 0) {
        Log::Write("device: the browser would not open a link: " + browser::TakeText());
        return false;
    }
    return true;
}

NetworkReachability WebDevice::Reachability() const {
    return tolvane_device_online() != 0 ? settings_.onlineReachability : NetworkReachability::NotReachable;
}

}  // namespace platform

#endif
