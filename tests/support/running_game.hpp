#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/spawned_program.hpp"
#include "support/test_support.hpp"

namespace platform::test_support {

// Polls `done` until it holds or `limit` has passed; whether it held.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

#ifdef TOLVANE_BINARY
// A game left running beside the test, its standard error in `log`; killed at the end if it is
// still there.
class RunningGame {
  public:
    RunningGame(std::vector<std::string> args, const std::filesystem::path& log) : log_(log) {
        args.insert(args.begin(), TOLVANE_BINARY);
        program_ = SpawnWithOutputPipe(std::move(args), log);
    }
    ~RunningGame() {
        if (program_.pid > 0 && !ended_) {
            kill(program_.pid, SIGKILL);
            Wait();
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool Started() const { return program_.pid > 0; }
    pid_t Pid() const { return program_.pid; }
    std::string Log() const { return ReadFile(log_); }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
    // The exit code, once it has ended.
    int Wait() {
        int status = 0;
        waitpid(program_.pid, &status, 0);
        close(program_.output);
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    std::filesystem::path log_;
    SpawnedProgram program_;
    bool ended_ = false;
};
#endif

}  // namespace platform::test_support
