#pragma once

#include <string>
#include <string_view>

namespace platform {

// Percent-encodes UTF-8 text for a URL query value: letters, digits and "-._~" stay, every other
// byte becomes %XX (a space is %20).
std::string EscapeUrl(std::string_view text);

}  // namespace platform
