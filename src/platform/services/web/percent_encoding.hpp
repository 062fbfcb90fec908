#pragma once

#include <string>
#include <string_view>

namespace platform {

// RFC 3986 percent-encoding, as libcurl's escaping does it: letters, digits and "-._~" stay, every
// other byte becomes %XX in capitals. The browser build's EscapeUrl.
std::string PercentEncode(std::string_view text);

}  // namespace platform
