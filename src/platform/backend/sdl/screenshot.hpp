#pragma once

#include <string>

#include "platform/backend/sdl/gl_api.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"

namespace platform {

// Reads the picture drawn so far (the back buffer, before it is shown): rows from the top, alpha
// forced to 255 so the file shows what the screen showed.
FramePixels ReadFrame(const GlApi& gl, int width, int height);

// Writes the pixels as a PNG; false (and one log line) when the file cannot be written.
bool WritePng(const std::string& path, const FramePixels& pixels);

}  // namespace platform
