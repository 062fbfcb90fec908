#pragma once

#include <cstdint>

namespace tolvane {

// The Android store a build is made for.
enum class PlataformaAndroid : std::int32_t { GOOGLE_PLAY = 0, AMAZON = 1, SAMSUNG = 2 };

}  // namespace tolvane
