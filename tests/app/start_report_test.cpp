#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/start_report.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

using platform::test_support::ReadFile;
using platform::test_support::TempFolder;

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (pipe(fds) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        if (read >= 0) close(read);
    }
    std::string Drain() const {
        std::string text;
        char chunk[4096];
        for (ssize_t got; (got = ::read(read, chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(got));
        return text;
    }
};

StartReport FromValue(const char* value) {
    return StartReport::FromEnvironment(
        [value](const char* name) { return std::string(name) == StartReport::kVariable ? value : nullptr; });
}

std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(StartReport, ReportsOnlyToAnOpenDescriptorBeyondTheStandardStreams) {
    const int closed = dup(STDIN_FILENO);
    close(closed);
    const std::string closedText = std::to_string(closed);
    for (const char* value :
         {static_cast<const char*>(nullptr), "", "abc", "7x", "-3", "0", "1", "2", closedText.c_str()}) {
        EXPECT_FALSE(FromValue(value).Active()) << (value != nullptr ? value : "(unset)");
    }
}

TEST(StartReport, WritesMainThenEachPresentedFrameWithItsTimeAndScene) {
    Pipe pipe;
    const std::string fd = std::to_string(pipe.write);
    {
        StartReport report = FromValue(fd.c_str());
        ASSERT_TRUE(report.Active());
        report.FramePresented("Splash");
        report.FramePresented("Menu");
    }  // the report closes its end: the reader sees the end of the lines
    const std::vector<std::string> lines = Lines(pipe.Drain());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "main");
    double first = -1.0;
    double second = -1.0;
    char scene[16] = {};
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "frame %lf %15s", &first, scene), 2) << lines[1];
    EXPECT_STREQ(scene, "Splash");
    ASSERT_EQ(std::sscanf(lines[2].c_str(), "frame %lf %15s", &second, scene), 2) << lines[2];
    EXPECT_STREQ(scene, "Menu");
    EXPECT_GE(first, 0.0);
    EXPECT_GE(second, first);
}

// The program ignores SIGPIPE (as the game does): a reader that went away ends the report, and the
// game goes on; one that stops reading only loses lines.
TEST(StartReport, AReaderThatGoesAwayOrStopsReadingNeverHoldsTheGameUp) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    {
        Pipe gone;
        StartReport report(gone.write);
        close(gone.read);
        gone.read = -1;
        report.FramePresented("Splash");
        EXPECT_FALSE(report.Active());
    }
    {
        Pipe full;
        StartReport report(full.write);
        for (int i = 0; i < StartReport::kMaxFrames + 10; ++i) report.FramePresented("Splash");
        EXPECT_FALSE(report.Active()) << "done after its frames";
    }
    std::signal(SIGPIPE, previous);
}

// The shipped program, asked on the descriptor the shell opened for it.
TEST(StartReport, TheProgramReportsItsFirstFrames) {
    TempFolder folder;
    const auto lines = folder / "report.txt";
    const auto run =
        platform::test_support::RunTolvane("--headless --seconds 0.05 --data-dir '" +
                                               (folder / "data").string() + "' 9> '" + lines.string() + "'",
                                           folder / "out.txt", std::string(StartReport::kVariable) + "=9 ");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::vector<std::string> report = Lines(ReadFile(lines));
    ASSERT_EQ(report.size(), 4u) << ReadFile(lines);  // main and three frames of 1/60 s
    EXPECT_EQ(report[0], "main");
    EXPECT_NE(report[1].find(" Splash"), std::string::npos) << report[1];
}

}  // namespace
}  // namespace app
