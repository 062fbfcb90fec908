#pragma once

#include <string>

namespace platform {

// The time now in UTC as "YYYYMMDD-HHMMSS", for the names of files and records set aside.
std::string UtcStamp();

}  // namespace platform
