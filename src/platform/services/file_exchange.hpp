#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Files the player takes away and brings back: a download to keep, a file picked from the device.
// Only the browser has one (a page can neither write nor read a file without the player's word);
// elsewhere the slot is empty and the game offers neither. Main thread only.
class FileExchange {
  public:
    // Larger chosen files are refused unread: what the game exchanges is a few kilobytes.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    virtual ~FileExchange() = default;

    // Hands the player `text` as a file named `fileName` (a download). False when it could not.
    virtual bool Offer(std::string_view fileName, std::string_view mimeType, std::string_view text) = 0;
    // Asks the player to pick a file. `done` runs once, in a later Pump, with its text, or with
    // nullopt when none was picked or it could not be read (too large, unreadable). A second ask
    // while one waits replaces its `done`.
    virtual void Choose(std::function<void(std::optional<std::string>)> done) = 0;
    // Delivers a finished pick; called once a frame by whoever asked.
    virtual void Pump() = 0;
    // Starts the game afresh, so that it reads everything stored again (a page reloads).
    virtual void Restart() = 0;
};

}  // namespace platform
