#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::crash_test {

// A program run for a crash test (the save writer, tests/crash/save_writer.cpp, or the game), its
// standard output read from a pipe and its standard error written to a file. Killed and reaped at
// the end if still running.
class KillableProgram {
  public:
    using Clock = std::chrono::steady_clock;

    // `argv` starts with the program's path.
    KillableProgram(std::vector<std::string> argv, const std::filesystem::path& errorLog);
    ~KillableProgram();
    KillableProgram(const KillableProgram&) = delete;
    KillableProgram& operator=(const KillableProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    Clock::time_point StartedAt() const { return startedAt_; }

    // Reads reports until `count` lines starting with `prefix` have come in all, the output ends or
    // `deadline` passes; whether they came.
    bool WaitFor(std::string_view prefix, std::size_t count, Clock::time_point deadline);

    // How the program ended.
    struct End {
        bool killed = false;  // by the SIGKILL sent here
        int exitCode = -1;    // when it exited by itself
    };
    // Sends SIGKILL (unless it already ended), reaps it and reads what was left in the pipe.
    End Kill();

    // Every report line so far, oldest first.
    const std::vector<std::string>& Lines() const { return lines_; }
    std::size_t Count(std::string_view prefix) const;

  private:
    // Reads what is in the pipe, waiting at most `wait`; false when nothing came or the output ended.
    bool ReadSome(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int fd_ = -1;
    Clock::time_point startedAt_;
    std::string pending_;
    std::vector<std::string> lines_;
    bool ended_ = false;
    bool reaped_ = false;
    End end_;
};

}  // namespace tolvane::crash_test
