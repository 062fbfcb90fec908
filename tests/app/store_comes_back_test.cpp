#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "support/bot_matches.hpp"
#include "support/raw_database.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged_user.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::test_support::ProgramRun;
using platform::test_support::RawDatabase;
using platform::test_support::ReadFile;
using platform::test_support::TempFolder;
using platform::test_support::UnprivilegedUser;
using platform::test_support::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kRecord = platform::test_support::kPlayerWellOn;

bool WaitFor(const fs::path& file, const std::string& text, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (ReadFile(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Real games whose store is out of reach when they start and comes back while they run.
class StoreComesBack : public ::testing::Test {
  protected:
    UnprivilegedUser user;
    TempFolder folder;
    fs::path closable = folder / "closable";
    fs::path data = closable / "data";
    int runs = 0;

    void SetUp() override { fs::create_directories(closable); }

    fs::path Output() { return folder / ("out" + std::to_string(++runs) + ".txt"); }
    ProgramRun Tolvane(const std::string& args, const fs::path& output) {
        user.Own(folder.Path());
        return platform::test_support::RunTolvane(args + " --data-dir '" + data.string() + "'", output,
                                                  "timeout -s KILL 120 " + user.Prefix());
    }
    ProgramRun Tolvane(const std::string& args) { return Tolvane(args, Output()); }
    std::string SavedRecord() { return Tolvane("prefs get Save").output; }
    void SeedTheRecord() {
        ASSERT_EQ(Tolvane(std::string("prefs set-string Save '") + kRecord + "'").code, 0);
    }
    fs::path Script(const std::string& lines) {
        const fs::path script = folder / ("script" + std::to_string(runs) + ".txt");
        WriteFile(script, lines);
        return script;
    }
};

// The folder on the store's path is closed to the game's user when it starts, and opened again
// after two matches: nothing is written over the record, and once it is read the matches' coins
// are added to it and their best raises the level's.
TEST_F(StoreComesBack, AStoreOutOfReachAtTheStartIsReadWhenItComesBackAndTheRunsCoinsAreAdded) {
    if (!user.Usable()) GTEST_SKIP() << UnprivilegedUser::kSkipReason;
    SeedTheRecord();
    const std::string record = SavedRecord();
    ASSERT_THAT(record, HasSubstr(R"("m":1000,)"));
    ASSERT_EQ(chmod(closable.c_str(), 0), 0);

    const fs::path output = Output();
    const fs::path script = Script("22 quit\n");  // paced: real seconds
    ProgramRun run{};
    std::thread game([&] {
        run = Tolvane("--headless --scene Shopping --seed 3 --bot 0.3,0.1 --bot-replay --script '" +
                          script.string() + "'",
                      output);
    });
    const bool twoMatches = WaitFor(output, "Bot: match 2 ended", std::chrono::seconds(60));
    const std::string whileClosed = ReadFile(output);
    chmod(closable.c_str(), 0755);
    game.join();
    ASSERT_TRUE(twoMatches) << run.output;

    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_THAT(whileClosed, HasSubstr("Notice: Your progress is not loaded yet (cannot "));
    EXPECT_THAT(run.output, HasSubstr("Notice: Your progress is loaded"));
    const platform::test_support::BotMatches played = platform::test_support::BotMatchesIn(run.output);
    const std::string saved = SavedRecord();
    EXPECT_THAT(saved, HasSubstr(R"({"m":)" + std::to_string(1000 + played.coins) + ",")) << run.output;
    EXPECT_THAT(saved, HasSubstr(R"({"nome":"Shopping","estrelas":2,"recorde":)" +
                                 std::to_string(std::max(212, played.bestScore))));
    EXPECT_THAT(saved, HasSubstr(R"({"nome":"Porto","estrelas":3,"recorde":50,"desbloqueado":true})"));
}

// The same folder still closed when the run ends: the record is left exactly as it was, the run
// says its progress was not kept, and it ends with exit code 4.
TEST_F(StoreComesBack, AStoreOutOfReachForTheWholeRunIsLeftAsItWasAndTheRunSaysSo) {
    if (!user.Usable()) GTEST_SKIP() << UnprivilegedUser::kSkipReason;
    SeedTheRecord();
    const std::string record = SavedRecord();
    ASSERT_EQ(chmod(closable.c_str(), 0), 0);
    const ProgramRun run =
        Tolvane("--headless --scene Shopping --seed 3 --bot 0.3,0.1 --bot-replay --seconds 20");
    chmod(closable.c_str(), 0755);
    EXPECT_EQ(run.code, 4) << run.output;
    EXPECT_THAT(run.output, HasSubstr("this run's progress was not kept; exit code 4"));
    EXPECT_EQ(SavedRecord(), record);
}

// Held by another program for longer than the game waits at its start: the menu tells the player
// the progress is not loaded yet and its options cannot be opened, instead of showing a new
// player; once the other program lets go, the record is read and the options save it whole.
TEST_F(StoreComesBack, AStoreBusyPastTheWaitAtTheStartIsReadOnceFreeAndTheMenuWaitsForIt) {
    SeedTheRecord();
    const fs::path script = Script(
        "1 click btOpcoes\n"        // still held: refused
        "6 click btOpcoes\n"        // read by now
        "7 click btFecharOpcoes\n"  // saves the whole record
        "8 quit\n");
    ProgramRun run{};
    {
        RawDatabase other(data / "preferences.sqlite");
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        const fs::path output = Output();
        std::thread game(
            [&] { run = Tolvane("--headless --scene Menu --script '" + script.string() + "'", output); });
        // The game waits 5 s before its first frame, then plays on: held 3 s into its frames.
        const bool playing =
            WaitFor(output, "Notice: Your progress is not loaded yet", std::chrono::seconds(30));
        std::this_thread::sleep_for(std::chrono::seconds(3));
        other.Exec("COMMIT");
        game.join();
        ASSERT_TRUE(playing) << run.output;
    }
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Click refused: btOpcoes is hidden or not pressable"));
    EXPECT_THAT(run.output, HasSubstr("Notice: Your progress is loaded"));
    EXPECT_THAT(run.output, HasSubstr("OpenSetting"));
    EXPECT_THAT(SavedRecord(),
                HasSubstr(R"({"m":1000,"r":2,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,)"));
    EXPECT_THAT(SavedRecord(), HasSubstr(R"("nome":"Porto")"));
    EXPECT_THAT(run.output, Not(HasSubstr("damaged")));
}

}  // namespace
}  // namespace app
