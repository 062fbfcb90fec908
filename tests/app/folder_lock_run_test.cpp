#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/bot_matches.hpp"
#include "support/folder_lock_probe.hpp"
#include "support/raw_database.hpp"
#include "support/running_game.hpp"
#include "support/spawned_program.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::test_support::LockHeld;
using platform::test_support::ProgramRun;
using platform::test_support::ReadFile;
using platform::test_support::RunningGame;
using platform::test_support::TempFolder;
using platform::test_support::WaitUntil;
using platform::test_support::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kRecord = platform::test_support::kPlayerWellOn;

class FolderLockRun : public ::testing::Test {
  protected:
    TempFolder folder;
    fs::path data = folder / "data";
    fs::path lockFile = data / "tolvane.lock";
    int runs = 0;

    ProgramRun Tolvane(const std::string& args) {
        return platform::test_support::RunTolvane(args + " --data-dir '" + data.string() + "'",
                                                  folder / ("out" + std::to_string(++runs) + ".txt"),
                                                  "timeout -s KILL 120 ");
    }
    std::string SavedRecord() { return Tolvane("prefs get Save").output; }
    fs::path Script(const std::string& lines) {
        const fs::path script = folder / ("script" + std::to_string(++runs) + ".txt");
        WriteFile(script, lines);
        return script;
    }
};

// Whatever becomes of the lock file under a running game, a second game on the folder stays out,
// and a lock file that is no file at all does not keep a lone game from starting either.
TEST_F(FolderLockRun, TheLockHoldsWhateverBecomesOfItsFile) {
    ASSERT_EQ(Tolvane(std::string("prefs set-string Save '") + kRecord + "'").code, 0);
    const std::string record = SavedRecord();
    struct Change {
        const char* name;
        std::function<void(const fs::path&)> apply;
    };
    const std::vector<Change> changes = {
        {"removed", [](const fs::path& file) { fs::remove(file); }},
        {"replaced by a new file",
         [](const fs::path& file) {
             fs::remove(file);
             WriteFile(file, "");
         }},
        {"replaced by a folder",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         }},
        {"replaced by a dangling link",
         [this](const fs::path& file) {
             fs::remove(file);
             fs::create_symlink(folder / "nowhere", file);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        fs::remove_all(lockFile);
        RunningGame first(
            {"--headless", "--script", Script("60 quit\n").string(), "--data-dir", data.string()},
            folder / "first.txt");
        ASSERT_TRUE(first.Started());
        ASSERT_TRUE(
            WaitUntil([&] { return LockHeld(data) && first.Log().find("checkInit") != std::string::npos; },
                      std::chrono::seconds(30)))
            << first.Log();
        change.apply(lockFile);

        const fs::path save = Script("0.5 click btOpcoes\n1 click btFecharOpcoes\n2 quit\n");
        const ProgramRun second =
            Tolvane("--headless --scene Menu --seconds 5 --script '" + save.string() + "'");
        EXPECT_EQ(second.code, 3) << second.output;
        EXPECT_THAT(second.output, HasSubstr("another game is running on the data folder " + data.string()));
        EXPECT_THAT(second.output, Not(HasSubstr("Stopped after"))) << "no frame ran";
        EXPECT_FALSE(fs::exists(folder / "nowhere")) << "the link was not followed";
        EXPECT_EQ(Tolvane("prefs set-int RmvAds 1").code, 1);
        EXPECT_EQ(SavedRecord(), record);
    }
    // Alone on the folder, with a folder or a dangling link at the lock file's name.
    for (const Change& change : {changes[2], changes[3]}) {
        SCOPED_TRACE(std::string("alone, ") + change.name);
        change.apply(lockFile);
        const ProgramRun alone = Tolvane("--headless --scene Menu --seconds 1");
        EXPECT_EQ(alone.code, 0) << alone.output;
        EXPECT_FALSE(fs::exists(folder / "nowhere"));
    }
}

// The folder is removed, store and all, while a game plays: its next save makes them again and
// writes everything it holds, the record read at the start included. Had another game taken the
// new folder meanwhile, nothing would be written there, and the notice would say so.
TEST_F(FolderLockRun, AFolderRemovedMidRunIsMadeAgainAtTheNextSaveUnlessAnotherGameHoldsIt) {
    for (const bool anotherGameComes : {false, true}) {
        SCOPED_TRACE(anotherGameComes ? "another game takes the new folder" : "alone");
        fs::remove_all(data);
        ASSERT_EQ(Tolvane(std::string("prefs set-string Save '") + kRecord + "'").code, 0);
        const fs::path log = folder / "playing.txt";
        RunningGame game(
            {"--headless", "--scene", "Shopping", "--seed", "5", "--bot", "0.3,0.1", "--bot-replay",
             "--script", Script("14 quit\n").string(), "--data-dir", data.string()},
            log);
        ASSERT_TRUE(WaitUntil([&] { return game.Log().find("Bot: match 1 ended") != std::string::npos; },
                              std::chrono::seconds(60)))
            << game.Log();
        fs::remove_all(data);
        std::optional<RunningGame> other;
        if (anotherGameComes) {
            other.emplace(std::vector<std::string>{"--headless", "--scene", "Menu", "--script",
                                                   Script("30 quit\n").string(), "--data-dir", data.string()},
                          folder / "other.txt");
            ASSERT_TRUE(WaitUntil([&] { return LockHeld(data); }, std::chrono::seconds(30)));
        }
        const int code = game.Wait();
        const std::string output = game.Log();
        if (!anotherGameComes) {
            EXPECT_EQ(code, 0) << output;
            EXPECT_THAT(output, HasSubstr("was removed or replaced while the game ran"));
            EXPECT_THAT(
                SavedRecord(),
                HasSubstr(R"({"m":)" +
                          std::to_string(1000 + platform::test_support::BotMatchesIn(output).coins) + ","))
                << output;
            EXPECT_THAT(SavedRecord(), HasSubstr(R"("nome":"Porto","estrelas":3)"));
            continue;
        }
        EXPECT_EQ(code, 4) << output;
        EXPECT_THAT(
            output,
            HasSubstr("Notice: Could not save your progress (another game is running on the data folder"));
        kill(other->Pid(), SIGTERM);
        EXPECT_EQ(other->Wait(), 0) << other->Log();
        EXPECT_THAT(SavedRecord(), Not(HasSubstr(R"("m":1000)")))
            << "the other game's folder was not written";
    }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Another program holds the store while the game saves: the game keeps drawing frames (one try of
// the save each), the save goes through once the store is free, and a save still waiting when the
// game is told to end gets the rest of the wait, then the run says it failed.
TEST_F(FolderLockRun, ASaveWaitingForTheStoreNeverStopsTheFrames) {
    enum class End { Released, QuitWhileHeld, TerminatedWhileHeld };
    for (const End end : {End::Released, End::QuitWhileHeld, End::TerminatedWhileHeld}) {
        SCOPED_TRACE(static_cast<int>(end));
        fs::remove_all(data);
        ASSERT_EQ(Tolvane(std::string("prefs set-string Save '") + kRecord + "'").code, 0);
        const fs::path log = folder / "saving.txt";
        const std::string quitAt = end == End::QuitWhileHeld ? "3" : "30";
        RunningGame game(
            {"--headless", "--scene", "Menu", "--script",
             Script("1 click btOpcoes\n1.2 toggle checkboxVibrar off\n1.5 click btFecharOpcoes\n" + quitAt +
                    " quit\n")
                 .string(),
             "--data-dir", data.string()},
            log);
        ASSERT_TRUE(WaitUntil([&] { return game.Log().find("OpenSetting") != std::string::npos; },
                              std::chrono::seconds(30)));
        platform::test_support::RawDatabase other(data / "preferences.sqlite");
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(WaitUntil(
            [&] { return game.Log().find("trying the save again at each frame") != std::string::npos; },
            std::chrono::seconds(30)))
            << game.Log();
        int code = -1;
        if (end == End::Released) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            ASSERT_TRUE(other.Exec("COMMIT"));
            ASSERT_TRUE(WaitUntil([&] { return game.Log().find("prefs: saved") != std::string::npos; },
                                  std::chrono::seconds(30)));
            kill(game.Pid(), SIGTERM);
            code = game.Wait();
            EXPECT_EQ(code, 0) << game.Log();
            // Two seconds held: about 120 frames at 60 a second; a frame stopped by the wait would
            // have made one try in all.
            const std::string output = game.Log();
            const std::optional<int> tries =
                platform::test_support::NumberBetween(output, "after ", " tries, one a frame");
            ASSERT_TRUE(tries) << output;
            EXPECT_GE(*tries, 60) << output;
            std::string changed = kRecord;
            changed.replace(changed.find(R"("vibrateOn":true)"), 16, R"("vibrateOn":false)");
            EXPECT_EQ(SavedRecord(), changed + "\n") << "what the save had to write";
            continue;
        } else {
            if (end == End::TerminatedWhileHeld) kill(game.Pid(), SIGTERM);
            code = game.Wait();
            other.Exec("COMMIT");
            EXPECT_EQ(code, 4) << game.Log();
            EXPECT_THAT(game.Log(), HasSubstr("the last save failed"));
        }
        EXPECT_EQ(SavedRecord(), std::string(kRecord) + "\n");
    }
}

}  // namespace
}  // namespace app
