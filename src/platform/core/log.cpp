#include "platform/core/log.hpp"

#include <cstdio>
#include <memory>
#include <string>

namespace platform {
namespace {

struct LogState {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
    bool quiet = false;
    Log::Sink capture;
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteLine(std::FILE* to, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// In the browser standard output is the console's plain log (each line one entry) while standard
// error is its error channel, which is for real faults only.
std::FILE* ConsoleStream() {
#if defined(__EMSCRIPTEN__)
    return stdout;
#else
    return stderr;
#endif
}

}  // namespace

std::mutex& Log::Mutex() {
    static std::mutex mutex;
    return mutex;
}

void Log::Write(std::string_view text) {
    // One entry, one line: breaks inside the text (a server's reply, say) would forge extra lines.
    std::string flattened;
    std::string_view line = text;
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        flattened.assign(text);
        for (char& c : flattened) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        line = flattened;
    }
    std::lock_guard lock(Mutex());
    auto& state = State();
    if (!state.quiet) WriteLine(ConsoleStream(), line);
    if (state.file) WriteLine(state.file.get(), line);
    if (state.capture) state.capture(line);
}

bool Log::SetFile(const std::string& path) {
    std::lock_guard lock(Mutex());
    auto& state = State();
    state.file.reset();
    if (path.empty()) return true;
    // A new run's log starts afresh (a pipe or a device is simply written to).
    state.file.reset(std::fopen(path.c_str(), "w"));
    return state.file != nullptr;
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(Mutex());
    State().quiet = quiet;
}

void Log::SetCapture(Sink sink) {
    std::lock_guard lock(Mutex());
    State().capture = std::move(sink);
}

}  // namespace platform
