#include "platform/services/web/web_device.hpp"

#include <gtest/gtest.h>

#include "platform/services/desktop_device.hpp"

namespace platform {
namespace {

// The browser opens what the desktop opens, less the app stores' own schemes, which a browser has
// no handler for.
TEST(WebDeviceLinks, OpensOnlyTheDesktopsWebLinks) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://www.amazon.com/gp/mas/dl/android?p=com.example", true},
        {"HTTP://twitter.com/intent/tweet?text=Fiz%20212", true},
        {"market://details?id=com.example", false},
        {"itms-apps://itunes.apple.com/app/id1", false},
        {"amzn://apps/android?p=com.example", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"/relative", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBrowserOpenableUrl(c.url), c.opens) << c.url;
        if (c.opens) {
            EXPECT_TRUE(IsOpenableUrl(c.url)) << c.url;
        }
    }
}

}  // namespace
}  // namespace platform
