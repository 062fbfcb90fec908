#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.hpp"
#include "races/race_settings.hpp"
#include "support/test_support.hpp"

namespace platform::races {
namespace {

constexpr int kWriters = 4;

std::string LineText(int writer, int line) {
    // Some entries carry line breaks, which the log turns into spaces, and some are long.
    std::string text = "races: writer " + std::to_string(writer) + " line " + std::to_string(line);
    if (line % 7 == 0) text += " with\na break";
    if (line % 11 == 0) text += " " + std::string(2000, static_cast<char>('a' + writer));
    return text;
}

std::string Flattened(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::istringstream in(test_support::ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// kWriters threads, each writing its perWriter entries and then counting itself done.
std::vector<std::thread> StartWriters(int perWriter, std::atomic<int>& done) {
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([perWriter, w, &done] {
            for (int i = 0; i < perWriter; ++i) Log::Write(LineText(w, i));
            ++done;
        });
    }
    return writers;
}

// Writers on several threads while the main thread swaps the capture and the file: every entry
// lands whole, exactly once, in the capture that was set when it was written and in the file that
// was open then.
TEST(RacesLog, EntriesFromManyThreadsArriveWholeAndOnceWhileTheSinksChange) {
    const int perWriter = RaceMessages();
    test_support::TempFolder folder;
    const std::filesystem::path files[] = {folder / "a.log", folder / "b.log"};
    // Log calls the capture under its own lock, so these need none of their own.
    std::vector<std::string> captured[2];
    Log::SetQuiet(true);
    Log::SetCapture([&](std::string_view line) { captured[0].emplace_back(line); });
    ASSERT_TRUE(Log::SetFile(files[0].string()));

    std::atomic<int> done{0};
    std::vector<std::thread> writers = StartWriters(perWriter, done);
    int swaps = 0;
    bool fileOpened = true;
    while (done.load() < kWriters) {
        const int next = ++swaps % 2;
        Log::SetCapture([&captured, next](std::string_view line) { captured[next].emplace_back(line); });
        fileOpened = Log::SetFile(files[next].string()) && fileOpened;
        std::this_thread::yield();
    }
    // Only once the writers are joined: a failed assertion here would leave them running.
    for (auto& writer : writers) writer.join();
    EXPECT_TRUE(fileOpened);
    Log::SetCapture({});
    Log::SetFile("");
    Log::SetQuiet(false);

    std::map<std::string, int> wanted;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < perWriter; ++i) ++wanted[Flattened(LineText(w, i))];
    }
    for (const char* where : {"capture", "file"}) {
        std::map<std::string, int> seen;
        for (int i = 0; i < 2; ++i) {
            const auto lines = where == std::string("capture") ? captured[i] : FileLines(files[i]);
            for (const auto& line : lines) ++seen[line];
        }
        EXPECT_EQ(seen.size(), wanted.size()) << where;
        EXPECT_TRUE(seen == wanted) << where << ": an entry was lost, doubled, cut or mixed with another";
    }
    ReportCount("log_entries", static_cast<long long>(kWriters) * perWriter);
    ReportCount("log_sink_swaps", swaps);
}

// The tests' own capture collects from any thread while the main thread reads it.
TEST(RacesLog, TheTestCaptureReadsWhileOtherThreadsWrite) {
    const int perWriter = RaceMessages() / 4;
    test_support::LogCapture log;
    std::atomic<int> done{0};
    std::vector<std::thread> writers = StartWriters(perWriter, done);
    std::size_t seenMost = 0;
    while (done.load() < kWriters) {
        const std::size_t now = log.Lines().size();
        EXPECT_GE(now, seenMost);
        seenMost = now;
        EXPECT_FALSE(log.Contains("never written"));
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(kWriters * perWriter));
    EXPECT_TRUE(log.Contains(Flattened(LineText(kWriters - 1, perWriter - 1))));
}

}  // namespace
}  // namespace platform::races
