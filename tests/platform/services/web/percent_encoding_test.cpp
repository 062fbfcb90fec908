#include "platform/services/web/percent_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/url_escape.hpp"

namespace platform {
namespace {

// The browser build's escaping writes what the desktop's (libcurl) writes, for every byte.
TEST(PercentEncoding, MatchesTheDesktopsEscapingForEveryByte) {
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    for (const std::string& text : {std::string("Fiz 212 pontos no Porto! #Tolvane"), std::string("a-b._~c"),
                                    std::string("\u4f60\u597d \u3053\u3093\u306b\u3061\u306f"), everyByte}) {
        EXPECT_EQ(PercentEncode(text), EscapeUrl(text)) << text;
    }
    EXPECT_EQ(PercentEncode("a b&c=d"), "a%20b%26c%3Dd");
}

}  // namespace
}  // namespace platform
