#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace platform::test_support {

// A program started beside a test, its standard output on a pipe that the caller reads and closes.
struct SpawnedProgram {
    pid_t pid = -1;   // -1 when it could not start
    int output = -1;  // the pipe's reading end; -1 when it could not start
};

// Starts argv[0] with `argv`, its standard output into a pipe and, with `errorLog`, its standard
// error into that file. The pipe's ends are closed on exec, so no other child holds it open.
inline SpawnedProgram SpawnWithOutputPipe(
    std::vector<std::string> argv, const std::optional<std::filesystem::path>& errorLog = std::nullopt) {
    std::array<int, 2> ends{};
    if (argv.empty() || pipe2(ends.data(), O_CLOEXEC) != 0) return {};
    std::vector<char*> words;
    for (std::string& word : argv) words.push_back(word.data());
    words.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    if (errorLog) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog->c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, words[0], &actions, nullptr, words.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (!started) {
        close(ends[0]);
        return {};
    }
    return {.pid = pid, .output = ends[0]};
}

}  // namespace platform::test_support
