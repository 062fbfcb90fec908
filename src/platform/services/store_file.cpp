#include "platform/services/store_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/core/utc_stamp.hpp"

namespace platform {

namespace fs = std::filesystem;

MovedAside MoveDamagedStoreAside(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    MovedAside moved{.target = base, .error = {}, .dropped = {}};
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(moved.target, ec)); ++n) {
        moved.target = base + "-" + std::to_string(n);
    }
    fs::rename(file, moved.target, ec);
    if (ec) {
        moved.error = ec.message();
        return moved;
    }
    // SQLite plays a hot journal back whenever it can read the file, but one beside a file it could
    // not open is still there. Moved along, it cannot be played back into the fresh file, and it
    // stays with the copy kept for recovery.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const fs::path sidecar = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(sidecar, ec))) continue;
        fs::rename(sidecar, moved.target.string() + suffix, ec);
        if (ec) {
            fs::remove(sidecar, ec);
            moved.dropped += std::string(" (dropped its ") + suffix + " file)";
        }
    }
    return moved;
}

std::optional<fs::path> DanglingLinkTarget(const fs::path& file) {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
    if (stat(file.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR)) return std::nullopt;
    std::error_code ec;
    fs::path target = fs::read_symlink(file, ec);
    return ec ? fs::path("?") : target;
}

}  // namespace platform
