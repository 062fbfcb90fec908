#include "platform/core/log.hpp"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <thread>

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

#if defined(__EMSCRIPTEN__)
// In the browser standard output is the console's plain log (each line one entry) while standard
// error is its error channel, which is for real faults only.
std::FILE* ConsoleStream() {
    return stdout;
}
#endif

#if !defined(__EMSCRIPTEN__)
// Standard error's own writer. Its state is shared with its thread, which may still be blocked in a
// write to a reader that never reads when the program ends; the thread is then left to the system.
class ConsoleWriter {
  public:
    static ConsoleWriter& Get() {
        static ConsoleWriter writer;
        return writer;
    }

    void Queue(std::string_view line) {
        std::lock_guard lock(shared_->mutex);
        if (shared_->lines.size() >= Log::kConsoleQueueLines) {
            ++shared_->dropped;
            return;
        }
        shared_->lines.emplace_back(line);
        shared_->wake.notify_one();
    }

    bool Drain(std::chrono::milliseconds limit) {
        std::unique_lock lock(shared_->mutex);
        return shared_->idle.wait_for(lock, limit,
                                      [&] { return shared_->lines.empty() && !shared_->writing; });
    }

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<std::string> lines;
        std::size_t dropped = 0;
        bool writing = false;
    };

    ConsoleWriter() : shared_(std::make_shared<Shared>()) {
        std::thread([shared = shared_] { Run(*shared); }).detach();
    }

    static void Run(Shared& shared) {
        std::unique_lock lock(shared.mutex);
        for (;;) {
            shared.wake.wait(lock, [&] { return !shared.lines.empty() || shared.dropped > 0; });
            std::string line;
            if (!shared.lines.empty()) {
                line = std::move(shared.lines.front());
                shared.lines.pop_front();
            } else {
                line = "log: " + std::to_string(shared.dropped) +
                       " lines were dropped while standard error was not read";
                shared.dropped = 0;
            }
            shared.writing = true;
            lock.unlock();
            WriteLine(stderr, line);
            lock.lock();
            shared.writing = false;
            if (shared.lines.empty() && shared.dropped == 0) shared.idle.notify_all();
        }
    }

    std::shared_ptr<Shared> shared_;
};
#endif

}  // namespace

bool Log::Drain(std::chrono::milliseconds limit) {
#if defined(__EMSCRIPTEN__)
    (void)limit;
    return true;
#else
    return ConsoleWriter::Get().Drain(limit);
#endif
}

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
#if defined(__EMSCRIPTEN__)
    if (!state.quiet) WriteLine(ConsoleStream(), line);
#else
    if (!state.quiet) ConsoleWriter::Get().Queue(line);
#endif
    if (state.file) WriteLine(state.file.get(), line);
    if (state.capture) state.capture(line);
}

bool Log::SetFile(const std::string& path, FileStart start) {
    std::lock_guard lock(Mutex());
    auto& state = State();
    state.file.reset();
    if (path.empty()) return true;
    // Afresh empties a file; a pipe or a device is simply written to.
    state.file.reset(std::fopen(path.c_str(), start == FileStart::Afresh ? "w" : "a"));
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
