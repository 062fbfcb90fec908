#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// The diagnostic log: plain text lines to standard error (the console's log in the browser) and,
// when set, to a file.
// Any thread may write; lines never interleave. On the desktop a thread of the log's own writes to
// standard error, so a reader that stops reading never stops the game: while it does, lines beyond
// a bounded queue are dropped and counted, and the count is said once the queue drains. The
// descriptor, shared with the parent, keeps its mode.
class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;

    // Line breaks inside the text become spaces, so every entry is exactly one line.
    static void Write(std::string_view text);

    enum class FileStart { Append, Afresh };
    // Also write every line to this file (empty path: stop), after what it holds or over it.
    // Returns false when it cannot be opened.
    static bool SetFile(const std::string& path, FileStart start = FileStart::Append);
    // Lines standard error has not taken yet, beyond which new ones are dropped.
    static constexpr std::size_t kConsoleQueueLines = 256;
    // Waits, up to `limit`, for standard error to take the lines queued for it; false if it did not.
    static bool Drain(std::chrono::milliseconds limit);
    // Silences standard error (tests keep their output readable); the file and capture still get lines.
    static void SetQuiet(bool quiet);
    // Receives every line as well; tests use it to check what was logged. Empty sink: none.
    static void SetCapture(Sink sink);

  private:
    static std::mutex& Mutex();
};

}  // namespace platform
