#include "platform/services/desktop_device.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/services/url_for_log.hpp"

namespace platform {
namespace {

struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639-1 codes, plus the old ones glibc still accepts (iw, in) and the Norwegian variants.
constexpr auto kLanguageCodes = std::to_array<LanguageCode>({
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"c", SystemLanguage::English},
});

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Characters RFC 3986 allows in a URL; anything else (spaces, quotes, controls, non-ASCII) has to
// arrive percent-encoded.
bool IsUrlCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// An Android application id ("com.example.game"): letters, digits, dots and underscores only, so
// that it cannot carry anything into the web address it goes into.
bool IsPackageId(std::string_view id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_';
    });
}

// The stores' own web forms of their app links, which any browser opens.
constexpr std::string_view kAmazonLink = "amzn://apps/android?p=";
constexpr std::string_view kAmazonAllApps = "&showAll=1";
constexpr std::string_view kAmazonWeb = "https://www.amazon.com/gp/mas/dl/android?p=";
constexpr std::string_view kSamsungLink = "samsungapps://ProductDetail/";
constexpr std::string_view kSamsungWeb = "https://galaxystore.samsung.com/detail/";

std::optional<std::string> StoreWebPage(std::string_view url) {
    if (url.starts_with(kAmazonLink)) {
        std::string_view id = url.substr(kAmazonLink.size());
        const bool allApps = id.ends_with(kAmazonAllApps);
        if (allApps) id.remove_suffix(kAmazonAllApps.size());
        if (!IsPackageId(id)) return std::nullopt;
        return std::string(kAmazonWeb) + std::string(id) + (allApps ? std::string(kAmazonAllApps) : "");
    }
    if (url.starts_with(kSamsungLink)) {
        const std::string_view id = url.substr(kSamsungLink.size());
        if (!IsPackageId(id)) return std::nullopt;
        return std::string(kSamsungWeb) + std::string(id);
    }
    return std::nullopt;
}

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
    const std::string code = Lower(locale.substr(0, locale.find_first_of("_.@-")));
    if (code == "posix") return SystemLanguage::English;
    for (const auto& entry : kLanguageCodes) {
        if (entry.code == code) return entry.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

bool IsOpenableUrl(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "itms-apps") return false;
    if (url.substr(colon + 1, 2) != "//") return false;
    const std::string_view rest = url.substr(colon + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (!IsUrlCharacter(url[i])) return false;
        if (url[i] == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) return false;
    }
    return true;
}

std::optional<std::string> DesktopFormOfUrl(std::string_view url) {
    if (IsOpenableUrl(url)) return std::string(url);
    return StoreWebPage(url);
}

DesktopDevice::DesktopDevice(DesktopDeviceSettings settings)
    : settings_(std::move(settings)),
      language_(settings_.language ? *settings_.language : LanguageFromEnvironment([](const char* name) {
          return std::getenv(name);
      })) {}

DesktopDevice::~DesktopDevice() {
    ReapFinishedOpeners();
}

void DesktopDevice::Vibrate() {
    if (vibrate_) vibrate_();
}

bool DesktopDevice::OpenUrl(std::string_view url) {
    ReapFinishedOpeners();
    std::optional<std::string> page = DesktopFormOfUrl(url);
    if (!page) {
        Log::Write("device: refused to open '" + UrlForLog(url) +
                   "': only well-formed http, https and app-store links are opened");
        return false;
    }
    // The URL travels as one argument to the opener; no shell ever sees it.
    std::string program = settings_.urlOpener;
    std::string argument = std::move(*page);
    std::array<char*, 3> arguments{program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ);
    if (failed != 0) {
        Log::Write("device: cannot start " + program +
                   " to open a link: " + std::error_code(failed, std::generic_category()).message());
        return false;
    }
    openers_.push_back(child);
    return true;
}

void DesktopDevice::ReapFinishedOpeners() {
    std::erase_if(openers_, [](int child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace platform
