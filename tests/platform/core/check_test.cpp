#include "platform/core/check.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

int Checked(int value) {
    TOLVANE_CHECK(value > 0, "callers pass a count");
    return value;
}

TEST(CheckTest, AHeldCheckGoesOn) {
    EXPECT_EQ(Checked(3), 3);
}

#if defined(TOLVANE_CHECKS_STOP)
// The debug and sanitizer builds, where the tests run: a failed check stops there, naming where it failed.
TEST(CheckDeathTest, AFailedCheckStopsNamingTheFunctionTheFileAndTheLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Checked(0),
                 "Check failed in .*Checked.* \\(.*check_test\\.cpp:9\\): value > 0: callers pass a count");
}
#endif

}  // namespace
}  // namespace platform
