#pragma once

#include <string_view>

namespace platform {

// What TOLVANE_CHECK does when its condition fails: one log line naming the function, the file
// and the line and what was expected; then, in the debug and sanitizer builds
// (TOLVANE_CHECKS_STOP), the program stops there, so the fault is seen where it happens; release
// builds go on.
void CheckFailed(std::string_view expected, std::string_view why, std::string_view function,
                 std::string_view file, int line);

}  // namespace platform

// A promise the code makes to itself, checked while developing: TOLVANE_CHECK(index < size, "the
// caller counted the items"). (The browser's standard library has no std::source_location.)
#define TOLVANE_CHECK(condition, why)                                                             \
    do {                                                                                          \
        if (!(condition)) ::platform::CheckFailed(#condition, why, __func__, __FILE__, __LINE__); \
    } while (false)
