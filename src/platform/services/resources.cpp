#include "platform/services/resources.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/log.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool StaysInside(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    const fs::path relative{std::string(path)};
    if (relative.is_absolute() || relative.has_root_path()) return false;
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    if (!StaysInside(path)) {
        Log::Write("resources: refused the path '" + std::string(path) +
                   "': it must stay inside the assets folder");
        return std::nullopt;
    }
    static constexpr std::array<std::string_view, 4> kSuffixes{"", ".xml", ".txt", ".json"};
    for (std::string_view suffix : kSuffixes) {
        const fs::path candidate = root_ / (std::string(path) + std::string(suffix));
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (auto text = ReadWhole(candidate)) return text;
        Log::Write("resources: cannot read " + candidate.string());
        return std::nullopt;
    }
    Log::Write("resources: no asset '" + std::string(path) + "' in " + root_.string());
    return std::nullopt;
}

std::filesystem::path ChooseAssetsRoot(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& fallback) {
    std::error_code ec;
    fs::path beside = programFolder / "assets";
    if (!programFolder.empty() && fs::is_directory(beside, ec)) return beside;
    return fallback;
}

std::filesystem::path DefaultAssetsRoot() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ChooseAssetsRoot(ec ? fs::path() : program.parent_path(), TOLVANE_SOURCE_ASSETS);
}

}  // namespace platform
