#pragma once

#include <string>

#include "platform/backend/gl/frame_pixels.hpp"

namespace platform {

// Writes the pixels as a PNG; false (and one log line) when the file cannot be written.
bool WritePng(const std::string& path, const FramePixels& pixels);

}  // namespace platform
