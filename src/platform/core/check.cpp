#include "platform/core/check.hpp"

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/core/log.hpp"

namespace platform {

void CheckFailed(std::string_view expected, std::string_view why, std::string_view function,
                 std::string_view file, int line) {
    Log::Write("Check failed in " + std::string(function) + " (" + std::string(file) + ":" +
               std::to_string(line) + "): " + std::string(expected) + ": " + std::string(why));
#if defined(TOLVANE_CHECKS_STOP)
    // Standard error is written by the log's own thread: let it take the line before the stop.
    Log::Drain(std::chrono::seconds(2));
    std::abort();
#endif
}

}  // namespace platform
