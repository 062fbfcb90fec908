// tolvane-app-icons DIR: writes the browser edition's home-screen icons (icon-192.png and
// icon-512.png), drawn by the game's own picture code, into DIR. The browser build's site step runs
// it, so no picture is kept in the sources.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "content/menu_pictures.hpp"
#include "platform/render/texture.hpp"

namespace {

bool WriteIcon(const std::filesystem::path& dir, int side) {
    const auto picture = content::DrawAppIcon(side);
    // The picture's rows run from the bottom, a PNG's from the top.
    const std::vector<std::uint8_t>& pixels = picture->Pixels();
    const auto rowBytes = static_cast<std::size_t>(side) * 4;
    std::vector<std::uint8_t> topDown(pixels.size());
    for (int y = 0; y < side; ++y) {
        const auto from =
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(side - 1 - y) * rowBytes);
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  topDown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
    }
    const std::filesystem::path path = dir / ("icon-" + std::to_string(side) + ".png");
    if (stbi_write_png(path.c_str(), side, side, 4, topDown.data(), static_cast<int>(rowBytes)) == 0) {
        std::cerr << "tolvane-app-icons: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tolvane-app-icons DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "tolvane-app-icons: cannot make " << dir.string() << ": " << error.message() << "\n";
        return 1;
    }
    for (const int side : {192, 512}) {
        if (!WriteIcon(dir, side)) return 1;
    }
    return 0;
}
