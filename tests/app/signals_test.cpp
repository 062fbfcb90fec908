#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/json.hpp"
#include "support/test_support.hpp"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using platform::test_support::ReadFile;
using platform::test_support::TempFolder;

constexpr std::chrono::seconds kPatience{60};

// The game program, headless, its bot replaying matches with nothing else to pace it; its
// standard streams as `streams` arranges them. Killed and reaped at the end if still running.
class GameProcess {
  public:
    using Streams = std::function<void(posix_spawn_file_actions_t&)>;

    GameProcess(const fs::path& dataDir, const std::string& log, const std::string& seconds,
                const Streams& streams) {
        std::vector<std::string> args{TOLVANE_BINARY,   "--headless", "--scene", "Natal",
                                      "--seed",         "3",          "--bot",   "0.25,0.01",
                                      "--bot-replay",   "--seconds",  seconds,   "--data-dir",
                                      dataDir.string(), "--log",      log};
        std::vector<char*> words;
        for (std::string& arg : args) words.push_back(arg.data());
        words.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        streams(actions);
        if (posix_spawn(&pid_, words[0], &actions, nullptr, words.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { kill(pid_, signal); }

    // Its exit code; 128 + the signal's number when a signal ended it (as a shell shows it); -1
    // when it did not end in time (then it is killed).
    int WaitForEnd() {
        int status = 0;
        const auto deadline = Clock::now() + kPatience;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ended_ = true;
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

class SignalsTest : public ::testing::Test {
  protected:
    TempFolder folder;
    const fs::path data = folder / "data";
    const std::string log = (folder / "game.log").string();
    const std::string errors = (folder / "errors.txt").string();

    // The record the run left, read back by the program itself.
    platform::Json SavedRecord() {
        const auto run = platform::test_support::RunTolvane(
            "prefs get Save --data-dir '" + data.string() + "'", folder / "prefs.txt");
        return platform::ParseJson(run.output).value_or(platform::Json());
    }

    // The run ended by itself after its matches and saved them.
    void ExpectFinishedAndSaved(const std::string& logText) {
        EXPECT_NE(logText.find(" matches ended"), std::string::npos) << logText;
        EXPECT_NE(logText.find("Stopped after 14400 frames"), std::string::npos) << logText;
        const platform::Json saved = SavedRecord();
        ASSERT_TRUE(saved.is_object());
        EXPECT_GT(saved["m"].get<int>(), 0) << "the matches' coins: " << saved.dump();
    }
};

// Standard error on a pipe whose reader is gone: every log line fails to reach it. The run once
// ended with SIGPIPE (exit 141) at its first line.
TEST_F(SignalsTest, AClosedStandardErrorPipeNeverEndsTheGame) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    GameProcess game(data, log, "240", [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    });
    close(ends[0]);
    close(ends[1]);
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.WaitForEnd(), 0);
    ExpectFinishedAndSaved(ReadFile(log));
}

// The log on a named pipe whose reader leaves after the first lines.
TEST_F(SignalsTest, ALogPipeWhoseReaderLeavesNeverEndsTheGame) {
    const fs::path pipe = folder / "log.pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Open first, so the game's own open of the pipe finds a reader and does not wait.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    GameProcess game(data, pipe.string(), "240", [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    });
    ASSERT_TRUE(game.Started());
    pollfd waiting{.fd = reader, .events = POLLIN, .revents = 0};
    EXPECT_EQ(poll(&waiting, 1, static_cast<int>(kPatience.count() * 1000)), 1) << "no log line came";
    char first[64];
    EXPECT_GT(read(reader, first, sizeof first), 0);
    close(reader);
    ASSERT_EQ(game.WaitForEnd(), 0) << ReadFile(errors);
    ExpectFinishedAndSaved(ReadFile(errors));
}

// Started with standard error closed: the log file must not take its number, or every line meant
// for standard error would land in the log a second time.
TEST_F(SignalsTest, AStandardErrorClosedAtStartLeavesTheLogItsOwn) {
    GameProcess game(data, log, "240", [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    });
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.WaitForEnd(), 0);
    const std::string text = ReadFile(log);
    ExpectFinishedAndSaved(text);
    const std::string stopped = "Stopped after";
    const std::size_t first = text.find(stopped);
    EXPECT_EQ(text.find(stopped, first + 1), std::string::npos) << text;
}

// The terminal closing (SIGHUP) stops the game as SIGTERM and Ctrl-C do: at the end of a frame,
// with the store flushed. Before, SIGHUP ended it on the spot (exit 129).
TEST_F(SignalsTest, HangUpTermAndInterruptStopTheGameAndSave) {
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(data);
        fs::remove(log);
        // Without end: only the signal stops it.
        GameProcess game(data, log, "100000", [&](posix_spawn_file_actions_t& actions) {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        });
        ASSERT_TRUE(game.Started());
        const auto deadline = Clock::now() + kPatience;
        while (ReadFile(log).find("Bot: match 2 ended") == std::string::npos && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(ReadFile(log).find("Bot: match 2 ended"), std::string::npos) << ReadFile(log);
        game.Signal(signal);
        ASSERT_EQ(game.WaitForEnd(), 0);
        const std::string text = ReadFile(log);
        EXPECT_NE(text.find("Stopped after "), std::string::npos) << text;
        const platform::Json saved = SavedRecord();
        ASSERT_TRUE(saved.is_object());
        EXPECT_GT(saved["m"].get<int>(), 0) << "two matches' coins: " << saved.dump();
    }
}

}  // namespace
}  // namespace app
