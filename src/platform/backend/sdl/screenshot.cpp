#include "platform/backend/sdl/screenshot.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/core/log.hpp"

namespace platform {

bool WritePng(const std::string& path, const FramePixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4) ==
            0) {
        Log::Write("Screenshot: " + path + " could not be written");
        return false;
    }
    Log::Write("Screenshot: " + path);
    return true;
}

}  // namespace platform
