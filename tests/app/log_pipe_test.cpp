#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/bot_matches.hpp"
#include "support/test_support.hpp"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::test_support::ReadFile;
using platform::test_support::TempFolder;

// Standard error on a pipe that nobody reads, as a terminal multiplexer or a parent that stopped
// draining leaves it: the game plays its run to the end all the same, drops what the pipe cannot
// take and, once the pipe is read again, says how many lines it dropped. The log file keeps every
// line.
TEST(LogPipe, AStandardErrorThatIsNeverReadNeverStopsTheGame) {
    TempFolder folder;
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    fcntl(ends[1], F_SETPIPE_SZ, 4096);  // the smallest pipe there is: full after a few lines
    const fs::path log = folder / "run.log";
    std::vector<std::string> args = {TOLVANE_BINARY,
                                     "--headless",
                                     "--scene",
                                     "Shopping",
                                     "--seed",
                                     "9",
                                     "--bot",
                                     "0.05,0.2",
                                     "--bot-replay",
                                     "--seconds",
                                     "600",
                                     "--data-dir",
                                     (folder / "data").string(),
                                     "--log",
                                     log.string()};
    std::vector<char*> words;
    for (std::string& word : args) words.push_back(word.data());
    words.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, words[0], &actions, nullptr, words.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);

    // The pipe stays unread until the run has ended its frames.
    bool ended = false;
    for (int i = 0; i < 1200 && !ended; ++i) {
        ended = ReadFile(log).find("Stopped after") != std::string::npos;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string read;
    std::array<char, 4096> chunk{};
    for (;;) {
        pollfd ready{.fd = ends[0], .events = POLLIN, .revents = 0};
        if (poll(&ready, 1, ended ? 10000 : 0) <= 0) break;
        const ssize_t got = ::read(ends[0], chunk.data(), chunk.size());
        if (got <= 0) break;
        read.append(chunk.data(), static_cast<std::size_t>(got));
    }
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ends[0]);
    ASSERT_TRUE(ended) << "the game stood still writing to the pipe:\n" << ReadFile(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string logged = ReadFile(log);
    EXPECT_NE(logged.find("Stopped after 36000 frames"), std::string::npos) << logged.substr(0, 2000);
    EXPECT_TRUE(platform::test_support::NumberBetween(
        read, "log: ", " lines were dropped while standard error was not read"))
        << read.substr(read.size() > 2000 ? read.size() - 2000 : 0);
    // Every match in the file, as the bot counted them.
    const std::optional<int> summary = platform::test_support::NumberBetween(logged, ", ", " matches ended");
    ASSERT_TRUE(summary) << logged.substr(logged.size() > 2000 ? logged.size() - 2000 : 0);
    const int matches = platform::test_support::BotMatchesIn(logged).count;
    EXPECT_EQ(matches, *summary);
    EXPECT_GT(matches, 20) << "enough lines to fill the pipe";
}

}  // namespace
}  // namespace app
