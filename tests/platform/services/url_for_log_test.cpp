#include <gtest/gtest.h>

#include "platform/services/url_for_log.hpp"

namespace platform {
namespace {

// libcurl reads credentials from any of these spellings (one, two or three slashes, or none at
// all when it guesses the scheme), so the log must drop them from every one.
TEST(UrlForLog, DropsCredentialsQueryAndFragmentHoweverTheUrlIsSpelled) {
    struct Case {
        const char* url;
        const char* logged;
    };
    for (const Case c : {
             Case{"https://player:SECRET@example.com/path?token=SECRET#SECRET", "https://example.com/path"},
             Case{"https://a@b:SECRET@example.com", "https://example.com"},
             Case{"http:/player:SECRET@example.com/x", "http:/example.com/x"},
             Case{"http:///player:SECRET@example.com/x", "http:///example.com/x"},
             Case{"http:player:SECRET@example.com/x", "example.com/x"},
             Case{"player:SECRET@example.com/x", "example.com/x"},
             Case{"https://example.com:8080/a@b?c", "https://example.com:8080/a@b"},
             Case{"javascript:alert(1)", "javascript:alert(1)"},
             Case{"", ""},
         }) {
        EXPECT_EQ(UrlForLog(c.url), c.logged) << c.url;
    }
}

}  // namespace
}  // namespace platform
