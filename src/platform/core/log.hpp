#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// The diagnostic log: plain text lines to standard error (the console's log in the browser) and,
// when set, to a file.
// Any thread may write; lines never interleave.
class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;

    // Line breaks inside the text become spaces, so every entry is exactly one line.
    static void Write(std::string_view text);

    // Also append every line to this file (empty path: stop). Returns false when it cannot be opened.
    static bool SetFile(const std::string& path);
    // Silences standard error (tests keep their output readable); the file and capture still get lines.
    static void SetQuiet(bool quiet);
    // Receives every line as well; tests use it to check what was logged. Empty sink: none.
    static void SetCapture(Sink sink);

  private:
    static std::mutex& Mutex();
};

}  // namespace platform
