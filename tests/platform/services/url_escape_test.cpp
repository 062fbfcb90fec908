#include <gtest/gtest.h>

#include "platform/services/url_escape.hpp"

namespace platform {
namespace {

TEST(UrlEscape, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    for (const Case c : {Case{"Tolvane-1.0_~", "Tolvane-1.0_~"}, Case{"I scored 250!", "I%20scored%20250%21"},
                         Case{"a&b=c?d#e/f+g", "a%26b%3Dc%3Fd%23e%2Ff%2Bg"},
                         Case{"\xe6\x88\x91 250", "%E6%88%91%20250"}, Case{"", ""}}) {
        EXPECT_EQ(EscapeUrl(c.text), c.escaped) << c.text;
    }
}

}  // namespace
}  // namespace platform
