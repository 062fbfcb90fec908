#include "crash/killable_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "support/spawned_program.hpp"

namespace tolvane::crash_test {

KillableProgram::KillableProgram(std::vector<std::string> argv, const std::filesystem::path& errorLog) {
    startedAt_ = Clock::now();
    const platform::test_support::SpawnedProgram program =
        platform::test_support::SpawnWithOutputPipe(std::move(argv), errorLog);
    pid_ = program.pid;
    fd_ = program.output;
}

KillableProgram::~KillableProgram() {
    Kill();
    if (fd_ >= 0) close(fd_);
}

std::size_t KillableProgram::Count(std::string_view prefix) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const std::string& line) { return line.starts_with(prefix); }));
}

bool KillableProgram::ReadSome(std::chrono::milliseconds wait) {
    if (ended_ || fd_ < 0) return false;
    pollfd watched{.fd = fd_, .events = POLLIN, .revents = 0};
    const int ready = poll(&watched, 1, static_cast<int>(wait.count()));
    if (ready < 0 && errno == EINTR) return true;
    if (ready <= 0) return false;
    std::array<char, 4096> buffer{};
    const ssize_t got = read(fd_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    pending_.append(buffer.data(), static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        lines_.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
    return true;
}

bool KillableProgram::WaitFor(std::string_view prefix, std::size_t count, Clock::time_point deadline) {
    while (Count(prefix) < count) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !ReadSome(left)) break;
    }
    return Count(prefix) >= count;
}

KillableProgram::End KillableProgram::Kill() {
    if (pid_ <= 0 || reaped_) return end_;
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    if (WIFSIGNALED(status)) {
        end_.killed = WTERMSIG(status) == SIGKILL;
    } else if (WIFEXITED(status)) {
        end_.exitCode = WEXITSTATUS(status);
    }
    // The program is gone, so the pipe's writing end is closed: this reads to the end.
    while (ReadSome(std::chrono::milliseconds(1000))) {
    }
    return end_;
}

}  // namespace tolvane::crash_test
