#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/spawned_program.hpp"
#include "support/test_support.hpp"

namespace time_service::test_support {

#ifdef TOLVANE_TIME_SERVICE_BINARY
// The time service program running beside a test: started with `args`, its standard output read
// line by line on a thread of its own. Killed at the end if still running.
class TimeServiceProcess {
  public:
    static constexpr std::chrono::seconds kPatience{20};

    explicit TimeServiceProcess(const std::vector<std::string>& args) {
        std::vector<std::string> words{TOLVANE_TIME_SERVICE_BINARY};
        words.insert(words.end(), args.begin(), args.end());
        const platform::test_support::SpawnedProgram program =
            platform::test_support::SpawnWithOutputPipe(std::move(words));
        if (program.pid < 0) {
            ended_ = true;  // no output will come
            return;
        }
        pid_ = program.pid;
        reader_ = std::thread([this, fd = program.output] { Read(fd); });
        WaitForLine(0);
    }
    ~TimeServiceProcess() {
        if (pid_ > 0 && !exitCode_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
    }
    TimeServiceProcess(const TimeServiceProcess&) = delete;
    TimeServiceProcess& operator=(const TimeServiceProcess&) = delete;

    // The port from the "listening on" line; 0 when the line did not come.
    int Port() const {
        const std::vector<std::string> lines = Lines();
        const std::string marker = "time-service: listening on http://127.0.0.1:";
        if (lines.empty() || lines.front().rfind(marker, 0) != 0) return 0;
        return std::atoi(lines.front().c_str() + marker.size());
    }
    std::string Url(const std::string& path = "/time.php") const {
        return "http://127.0.0.1:" + std::to_string(Port()) + path;
    }

    // Every line printed so far, oldest first.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Waits (bounded) until more than `count` lines have been printed or the output ends.
    bool WaitForLine(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return lines_.size() > count || ended_; }) &&
               lines_.size() > count;
    }

    // Sends `signal` and waits (bounded) for the program to end: its exit code, or -1 when it was
    // ended by a signal or did not end in time (then it is killed).
    int Stop(int signal = SIGTERM) {
        if (pid_ <= 0) return -1;
        if (exitCode_) return *exitCode_;
        kill(pid_, signal);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                exitCode_ = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return *exitCode_;
    }

  private:
    void Read(int fd) {
        std::string pending;
        char buffer[256];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                std::lock_guard lock(mutex_);
                lines_.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
                changed_.notify_all();
            }
        }
        close(fd);
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool ended_ = false;
    std::thread reader_;
};

// The program run to its end with `args` (through the shell); output and error land in `output`.
inline platform::test_support::ProgramRun RunTimeService(const std::string& args,
                                                         const std::filesystem::path& output) {
    const std::string command =
        std::string(TOLVANE_TIME_SERVICE_BINARY) + " " + args + " > '" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, platform::test_support::ReadFile(output)};
}
#endif

}  // namespace time_service::test_support
