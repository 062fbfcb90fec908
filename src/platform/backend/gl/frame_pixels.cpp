/*
 * Reads the window's framebuffer back into CPU memory as a top-first, opaque image and looks
 * single pixels up in it.
 */
#include "platform/backend/gl/frame_pixels.hpp"

#include <algorithm>
#include <cstring>

#include "platform/backend/gl/gl_api.hpp"

namespace platform {

FramePixels ReadFrame(const GlApi& gl, int width, int height) {
    FramePixels frame;
    // Negative sizes become 0, so such a frame comes back empty before any GL call.
    frame.width = std::max(width, 0);
    frame.height = std::max(height, 0);
    const auto rowBytes = static_cast<std::size_t>(frame.width) * 4;
    frame.rgba.resize(rowBytes * static_cast<std::size_t>(frame.height));
    if (frame.rgba.empty()) return frame;
    // An offscreen target may still be bound; 0 is the window's framebuffer.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    // GL's rows run from the bottom.
    std::vector<std::uint8_t> row(rowBytes);
    // An odd height leaves its middle row alone: of 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < frame.height / 2; ++y) {
        std::uint8_t* top = frame.rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* bottom = frame.rgba.data() + static_cast<std::size_t>(frame.height - 1 - y) * rowBytes;
        std::memcpy(row.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.data(), rowBytes);
    }
    for (std::size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    return frame;
}

std::uint32_t FramePixels::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    if (i + 3 >= rgba.size()) return 0;
    // Red lands in the top byte: bytes 12 34 56 FF (hex) give 0x123456FF.
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) |
           (std::uint32_t{rgba[i + 2]} << 8) | rgba[i + 3];
}

}  // namespace platform
