#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The game's packaged files (texts, tables, XML), read from one assets folder. Paths are relative
// with '/' separators, such as "XML/achievements"; a path without extension also finds the file
// with ".xml", ".txt" or ".json" added.
class Resources {
  public:
    explicit Resources(std::filesystem::path root);

    // nullopt (and one log line) for a missing file, an unreadable one, or a path that could leave
    // the folder (absolute, or with a ".." part).
    std::optional<std::string> LoadText(std::string_view path) const;

    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};

// The assets folder beside the program, else the source tree's (for runs from a build folder).
std::filesystem::path DefaultAssetsRoot();
// The same choice with the places given: `<programFolder>/assets` when it is a folder, else fallback.
std::filesystem::path ChooseAssetsRoot(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& fallback);

}  // namespace platform
