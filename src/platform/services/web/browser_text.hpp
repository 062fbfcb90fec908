#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::browser {

// How the page's script hands text or bytes back: an EM_JS function leaves them in
// Module["tolvaneText"] or Module["tolvaneBytes"], and the C++ side takes them out right after
// the call. Browser build only.
std::string TakeText();
std::vector<std::uint8_t> TakeBytes();

}  // namespace platform::browser
