#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What the game's SQLite stores do about the file at their name, one rule for both.

// How long a store waits for another program (a `prefs get`, a backup) to let go of its file: at
// the start before the first frame, in a running game across frames, never by stopping one.
inline constexpr std::chrono::milliseconds kStoreBusyWait{5000};

// Moves a damaged store aside to "NAME.damaged-TIME" (or "-2", "-3"... when taken), along with its
// journal and the like, which belong to the damaged file and must not be played back into a fresh
// one. The copy is kept byte for byte for recovery.
struct MovedAside {
    std::filesystem::path target;
    // Empty when moved; otherwise why not, and nothing was moved.
    std::string error;
    // Side files that could not be moved and were dropped, for the log line.
    std::string dropped;
};
MovedAside MoveDamagedStoreAside(const std::filesystem::path& file);

// The target of a symbolic link at `file` that leads nowhere; nothing for a link that leads to
// something, for any other kind of file, or for nothing at all.
std::optional<std::filesystem::path> DanglingLinkTarget(const std::filesystem::path& file);

}  // namespace platform
