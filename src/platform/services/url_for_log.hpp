#pragma once

#include <string>
#include <string_view>

namespace platform {

// A URL cut down for the log: no user name or password, no query, no fragment, since those are
// where tokens travel.
std::string UrlForLog(std::string_view url);

}  // namespace platform
