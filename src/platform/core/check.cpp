#include "platform/core/check.hpp"

#include <cstdlib>
#include <string>

#include "platform/core/log.hpp"

namespace platform {

void CheckFailed(std::string_view expected, std::string_view why, const std::source_location& where) {
    Log::Write("Check failed in " + std::string(where.function_name()) + " (" + where.file_name() + ":" +
               std::to_string(where.line()) + "): " + std::string(expected) + ": " + std::string(why));
#if defined(TOLVANE_CHECKS_STOP)
    std::abort();
#endif
}

}  // namespace platform
