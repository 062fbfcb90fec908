#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "platform/services/desktop_device.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::LogCapture;
using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

TEST(DeviceLanguage, KeepsTheNumbersThatSavedSettingsUse) {
    EXPECT_EQ(static_cast<int>(SystemLanguage::Chinese), 6);
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Japanese), 22);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Portuguese), 28);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Spanish), 34);
}

TEST(DeviceLanguage, ReadsTheLanguageOfALocaleName) {
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"PT_pt", SystemLanguage::Portuguese},
        {"zh_CN", SystemLanguage::Chinese},
        {"zh_TW.UTF-8", SystemLanguage::Chinese},
        {"ja", SystemLanguage::Japanese},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"es_ES@euro", SystemLanguage::Spanish},
        {"de-DE", SystemLanguage::German},
        {"nb_NO", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"xx_YY", SystemLanguage::Unknown},
        {"klingon", SystemLanguage::Unknown},
        {"_US", SystemLanguage::Unknown},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
}

TEST(DeviceLanguage, TakesTheFirstNonEmptyOfLcAllLcMessagesAndLang) {
    struct Case {
        std::map<std::string, std::string> environment;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "pt_BR"}}, SystemLanguage::French},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "pt_BR"}}, SystemLanguage::Japanese},
        {{{"LC_MESSAGES", ""}, {"LANG", "pt_BR.UTF-8"}}, SystemLanguage::Portuguese},
        {{{"LANGUAGE", "de"}, {"LC_CTYPE", "de_DE"}, {"LANG", "es_ES"}}, SystemLanguage::Spanish},
        {{{"LANG", "xx"}}, SystemLanguage::Unknown},
        {{}, SystemLanguage::English},  // nothing set: the C locale
    };
    for (const Case& c : cases) {
        const auto lookup = [&](const char* name) -> const char* {
            auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(LanguageFromEnvironment(lookup), c.expected);
    }
}

TEST(DeviceDesktop, SettingsWinOverWhatTheMachineSays) {
    DesktopDevice plain;
    EXPECT_EQ(plain.ModelName(), "Desktop");
    EXPECT_EQ(plain.Reachability(), NetworkReachability::ViaLocalAreaNetwork);

    for (SystemLanguage language : {SystemLanguage::Japanese, SystemLanguage::Unknown}) {
        DesktopDeviceSettings settings;
        settings.language = language;
        settings.modelName = "Living-room PC";
        settings.reachability = NetworkReachability::NotReachable;
        DesktopDevice device(settings);
        EXPECT_EQ(device.Language(), language);
        EXPECT_EQ(device.ModelName(), "Living-room PC");
        EXPECT_EQ(device.Reachability(), NetworkReachability::NotReachable);
    }
}

TEST(DeviceDesktop, VibratesThroughTheHookAndOtherwiseSilently) {
    LogCapture log;
    DesktopDevice device;
    device.Vibrate();
    int vibrations = 0;
    device.SetVibrateHook([&] { ++vibrations; });
    device.Vibrate();
    EXPECT_EQ(vibrations, 1);
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_FALSE(device.QuitRequested());
    device.Quit();
    EXPECT_TRUE(device.QuitRequested());
}

TEST(DeviceUrl, OpensOnlyWellFormedWebAndStoreLinks) {
    for (const char* url : {"https://example.com/a?b=c#d", "http://127.0.0.1:8080/", "HTTPS://EXAMPLE.COM",
                            "https://example.com/a%20b", "market://details?id=com.example.game",
                            "itms-apps://itunes.apple.com/app/id123"}) {
        EXPECT_TRUE(IsOpenableUrl(url)) << url;
    }
    for (const char* url :
         {"", "example.com", "javascript:alert(1)", "file:///etc/passwd", "mailto:a@example.com",
          "ftp://example.com/", "http:/example.com", "https://", "https:///path", "-https://x",
          "https://exa mple.com", "https://example.com/\n", "https://example.com/%zz",
          "https://example.com/%2", "https://example.com/\"q\"", "https://ex\xc3\xa9.com",
          "https://example.com/`id`", "https://example.com/a|b"}) {
        EXPECT_FALSE(IsOpenableUrl(url)) << url;
    }
}

// The opener gets the URL as exactly one argument, untouched: no shell ever reads it.
TEST(DeviceUrl, HandsTheUrlToTheOpenerAsOneArgument) {
    TempFolder folder;
    LogCapture log;
    const fs::path opener = folder / "opener";
    const fs::path seen = folder / "seen";
    WriteFile(opener, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" + seen.string() + ".tmp'\nmv '" +
                          seen.string() + ".tmp' '" + seen.string() + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    DesktopDeviceSettings settings;
    settings.urlOpener = opener.string();
    DesktopDevice device(settings);

    EXPECT_FALSE(device.OpenUrl("file:///etc/passwd?token=SECRET"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("refused"));
    EXPECT_THAT(log.Lines()[0], Not(HasSubstr("SECRET")));

    const std::string url = "https://example.com/a;b&c=$(id)'x'*?token=1";
    ASSERT_TRUE(device.OpenUrl(url));
    for (int i = 0; i < 1000 && !fs::exists(seen); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(ReadFile(seen), "1\n" + url);

    settings.urlOpener = (folder / "no-such-opener").string();
    DesktopDevice missing(settings);
    EXPECT_FALSE(missing.OpenUrl(url));
    EXPECT_EQ(log.Lines().size(), 2u);
}

// No desktop handles the Amazon and Samsung store links: the desktop opens the same store's web
// page for the same package instead; every other link is checked as any other.
TEST(DeviceUrl, OpensTheStoresWebPageForAStoreLinkNoDesktopHandles) {
    TempFolder folder;
    LogCapture log;
    const fs::path opener = folder / "opener";
    const fs::path seen = folder / "seen";
    WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + seen.string() + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    DesktopDeviceSettings settings;
    settings.urlOpener = opener.string();
    DesktopDevice device(settings);

    const struct {
        const char* asked;
        const char* opened;
    } opens[] = {
        {"amzn://apps/android?p=com.tolvane.game",
         "https://www.amazon.com/gp/mas/dl/android?p=com.tolvane.game"},
        {"amzn://apps/android?p=com.tolvane.game&showAll=1",
         "https://www.amazon.com/gp/mas/dl/android?p=com.tolvane.game&showAll=1"},
        {"samsungapps://ProductDetail/com.tolvane.game",
         "https://galaxystore.samsung.com/detail/com.tolvane.game"},
        {"market://details?id=com.tolvane.game", "market://details?id=com.tolvane.game"},
        {"https://twitter.com/intent/tweet?text=a%20b", "https://twitter.com/intent/tweet?text=a%20b"},
    };
    std::string expected;
    for (const auto& c : opens) {
        ASSERT_TRUE(device.OpenUrl(c.asked)) << c.asked;
        expected += std::string(c.opened) + "\n";
        // One opener at a time, so the lines come in order.
        for (int i = 0; i < 1000 && (!fs::exists(seen) || ReadFile(seen) != expected); ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(ReadFile(seen), expected) << c.asked;
    }
    EXPECT_THAT(log.Lines(), IsEmpty());

    for (const char* refused :
         {"amzn://apps/android?p=", "amzn://apps/android?s=tolvane",
          "amzn://apps/android?p=com.x&showAll=1&y=2", "amzn://apps/android?p=com.x%26y",
          "amzn://apps/android?p=com.x/../y", "AMZN://apps/android?p=com.x", "samsungapps://ProductDetail/",
          "samsungapps://ProductDetail/com.x?y", "samsungapps://SellerDetail/0123456789"}) {
        EXPECT_EQ(DesktopFormOfUrl(refused), std::nullopt) << refused;
        EXPECT_FALSE(device.OpenUrl(refused)) << refused;
    }
    EXPECT_EQ(log.Lines().size(), 9u) << "each refusal is logged";
    EXPECT_EQ(ReadFile(seen), expected) << "nothing refused reached the opener";

    // The test double refuses the same links.
    FakeDevice fake;
    EXPECT_TRUE(fake.OpenUrl("amzn://apps/android?p=com.tolvane.game"));
    EXPECT_FALSE(fake.OpenUrl("amzn://apps/android?s=tolvane"));
    EXPECT_FALSE(fake.OpenUrl("javascript:alert(1)"));
}

TEST(DeviceFake, RecordsRequestsAndRaisesLowMemoryToSubscribers) {
    FakeDevice device;
    device.SetLanguage(SystemLanguage::Portuguese);
    device.SetOpenUrlResult(false);
    EXPECT_FALSE(device.OpenUrl("https://example.com"));
    device.Vibrate();
    device.Vibrate();
    EXPECT_EQ(device.Language(), SystemLanguage::Portuguese);
    EXPECT_THAT(device.OpenedUrls(), ::testing::ElementsAre("https://example.com"));
    EXPECT_EQ(device.Vibrations(), 2);

    int first = 0;
    int second = 0;
    const Subscription subscription = device.LowMemory().Subscribe([&] { ++first; });
    device.LowMemory().Subscribe([&] { ++second; });
    device.RaiseLowMemory();
    device.LowMemory().Unsubscribe(subscription);
    device.RaiseLowMemory();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace platform
