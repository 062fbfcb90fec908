#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

// Finds font files through fontconfig.
class FontLocator {
  public:
    // The UI's default: "WenQuanYi Micro Hei" when installed, else any font that covers Chinese (the
    // game's texts include Simplified Chinese), else nothing.
    static std::optional<FontFile> FindDefault();
    // A font by family name; nothing when fontconfig's best match is not that family.
    static std::optional<FontFile> FindFamily(std::string_view family);
};

}  // namespace platform
