#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class GlApi;

// One frame's pixels, rows from the top, RGBA8 with alpha forced to 255.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // As 0xRRGGBBAA, x from the left and y from the top; outside the frame, 0.
    std::uint32_t PixelAt(int x, int y) const;
};

// Reads the picture drawn so far (the back buffer, before it is shown): rows from the top, alpha
// forced to 255 so the file shows what the screen showed.
FramePixels ReadFrame(const GlApi& gl, int width, int height);

}  // namespace platform
