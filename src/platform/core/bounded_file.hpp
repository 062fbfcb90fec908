#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The whole text of a file given by the user (a settings file, a script), read only when it is a
// regular file of at most `maxBytes`: a device, a pipe or a folder never ends or never answers.
struct BoundedFile {
    std::string text;
    // Empty when read; otherwise why not, to follow the file's name: "cannot be read", "is a
    // folder, not a file", "is not a regular file", "is larger than 1 MiB".
    std::string error;

    static BoundedFile Read(const std::string& path, std::size_t maxBytes);
};

}  // namespace platform
