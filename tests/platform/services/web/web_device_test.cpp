#include "platform/services/web/web_device.hpp"

#include <gtest/gtest.h>

#include "platform/services/desktop_device.hpp"

namespace platform {
namespace {

// A tab opens what the desktop opens, less the app stores' own schemes, which a browser has no
// handler for; the Amazon and Samsung app links open their stores' web pages, as on the desktop.
TEST(WebDeviceLinks, OpensTheDesktopsWebLinksAndTheStoresWebPages) {
    struct Case {
        const char* url;
        const char* opened;  // nullptr: refused
    };
    const Case cases[] = {
        {"https://www.amazon.com/gp/mas/dl/android?p=com.example",
         "https://www.amazon.com/gp/mas/dl/android?p=com.example"},
        {"HTTP://twitter.com/intent/tweet?text=Fiz%20212", "HTTP://twitter.com/intent/tweet?text=Fiz%20212"},
        {"amzn://apps/android?p=com.example", "https://www.amazon.com/gp/mas/dl/android?p=com.example"},
        {"samsungapps://ProductDetail/com.example", "https://galaxystore.samsung.com/detail/com.example"},
        {"market://details?id=com.example", nullptr},
        {"itms-apps://itunes.apple.com/app/id1", nullptr},
        {"javascript:alert(1)", nullptr},
        {"https://", nullptr},
        {"https://example.com/a b", nullptr},
        {"/relative", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> opened = BrowserFormOfUrl(c.url);
        if (c.opened == nullptr) {
            EXPECT_FALSE(opened) << c.url;
        } else {
            EXPECT_EQ(opened, std::optional<std::string>(c.opened)) << c.url;
            EXPECT_TRUE(IsBrowserOpenableUrl(*opened)) << c.url;
        }
    }
}

}  // namespace
}  // namespace platform
