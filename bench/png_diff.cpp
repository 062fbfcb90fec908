// Two screenshots of the same frame compared pixel by pixel, for checking that a change to the
// renderer leaves what a player sees alone:
//
//   build/release/bench/tolvane_png_diff BEFORE.png AFTER.png
//
// prints the largest difference of a colour channel (0 to 255), how many pixels differ at all and
// how many by more than 8, and the box around those. Exit code 2 when the files cannot be compared.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgb{nullptr, stbi_image_free};
};

Image Load(const char* path) {
    Image image;
    int channels = 0;
    image.rgb.reset(stbi_load(path, &image.width, &image.height, &channels, 3));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BEFORE.png AFTER.png\n", argv[0]);
        return 2;
    }
    const Image a = Load(argv[1]);
    const Image b = Load(argv[2]);
    if (!a.rgb || !b.rgb || a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "cannot compare %s and %s (missing, unreadable or of different sizes)\n",
                     argv[1], argv[2]);
        return 2;
    }
    constexpr int kNoticeable = 8;
    int largest = 0;
    long differing = 0;
    long noticeable = 0;
    int x0 = a.width;
    int y0 = a.height;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const long at = (static_cast<long>(y) * a.width + x) * 3;
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference = std::max(difference, std::abs(a.rgb.get()[at + c] - b.rgb.get()[at + c]));
            largest = std::max(largest, difference);
            differing += difference > 0 ? 1 : 0;
            if (difference <= kNoticeable) continue;
            ++noticeable;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    const double total = static_cast<double>(a.width) * a.height;
    std::printf("largest difference %d, %ld pixels differ (%.3f %%), %ld by more than %d", largest, differing,
                100.0 * static_cast<double>(differing) / total, noticeable, kNoticeable);
    if (noticeable > 0) std::printf(" (within x %d-%d, y %d-%d)", x0, x1, y0, y1);
    std::printf("\n");
    return 0;
}
