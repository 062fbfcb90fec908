#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/folder_lock_probe.hpp"
#include "support/raw_database.hpp"
#include "support/spawned_program.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::test_support::LockHeld;
using platform::test_support::ProgramRun;
using platform::test_support::RawDatabase;
using platform::test_support::ReadFile;
using platform::test_support::TempFolder;
using platform::test_support::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

// A player's whole record: 184 coins and a second level.
constexpr const char* kRecord =
    R"({"m":184,"r":2,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
    R"({"nome":"Porto","estrelas":0,"recorde":0,"desbloqueado":true}],)"
    R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})";

// Real games on a real data folder, with the world against them.
class StoreFaultsRun : public ::testing::Test {
  protected:
    TempFolder folder;
    fs::path data = folder / "data";
    int runs = 0;

    ProgramRun Tolvane(const std::string& args) {
        return platform::test_support::RunTolvane(args + " --data-dir '" + data.string() + "'",
                                                  folder / ("out" + std::to_string(++runs) + ".txt"));
    }
    void SeedTheRecord() {
        ASSERT_EQ(Tolvane(std::string("prefs set-string Save '") + kRecord + "'").code, 0);
    }
    std::string SavedRecord() { return Tolvane("prefs get Save").output; }
    // Opens the options and closes them, which saves the whole record, then quits.
    std::string SavingSession() {
        const fs::path script = folder / "save.txt";
        WriteFile(script, "0.5 wait scene Menu\n1.0 click btOpcoes\n2.0 click btFecharOpcoes\n3.0 quit\n");
        return "--headless --seconds 20 --script '" + script.string() + "'";
    }
};

TEST_F(StoreFaultsRun, AStoreBusyAtTheStartIsWaitedForOrLeftExactlyAsItWas) {
    SeedTheRecord();
    const fs::path file = data / "preferences.sqlite";
    {
        // Busy for a second: the game waits and plays on the real record.
        RawDatabase other(file);
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            other.Exec("COMMIT");
        });
        const ProgramRun run = Tolvane(SavingSession());
        release.join();
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(SavedRecord(), std::string(kRecord) + "\n");
    }
    {
        // Busy for the whole run: the player is told, nothing is saved and the run says why.
        RawDatabase other(file);
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        const ProgramRun run = Tolvane(SavingSession());
        ASSERT_TRUE(other.Exec("COMMIT"));
        EXPECT_EQ(run.code, 4) << run.output;
        EXPECT_THAT(run.output, HasSubstr("Notice: Your progress is not loaded yet"));
        EXPECT_THAT(run.output, HasSubstr("this run's progress was not kept"));
        EXPECT_THAT(run.output, HasSubstr("exit code 4"));
    }
    EXPECT_EQ(SavedRecord(), std::string(kRecord) + "\n");
    EXPECT_EQ(Tolvane("prefs list").output.find("damaged"), std::string::npos);
}

TEST_F(StoreFaultsRun, ASecondGameOnAFolderInUseSaysSoAndStopsAndPrefsOnlyLooks) {
    SeedTheRecord();
    const fs::path script = folder / "long.txt";
    WriteFile(script, "60 quit\n");  // paced: a minute of real time, unless killed first
    auto first = platform::test_support::SpawnWithOutputPipe(
        {TOLVANE_BINARY, "--headless", "--script", script.string(), "--data-dir", data.string()},
        folder / "first.txt");
    ASSERT_GT(first.pid, 0);
    for (int i = 0; i < 500 && !LockHeld(data); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(LockHeld(data)) << ReadFile(folder / "first.txt");

    const ProgramRun second = Tolvane(SavingSession());
    EXPECT_EQ(second.code, 3) << second.output;
    EXPECT_THAT(second.output, HasSubstr("another game is running on the data folder " + data.string()));
    EXPECT_THAT(second.output, HasSubstr("(process " + std::to_string(first.pid) + ")"));
    EXPECT_THAT(second.output, Not(HasSubstr("Stopped after"))) << "no frame ran";

    EXPECT_EQ(SavedRecord(), std::string(kRecord) + "\n");
    EXPECT_EQ(Tolvane("prefs list").code, 0);
    for (const char* change : {"prefs set-int Save 1", "prefs delete Save"}) {
        const ProgramRun refused = Tolvane(change);
        EXPECT_EQ(refused.code, 1) << change;
        EXPECT_THAT(refused.output, HasSubstr("another game is running")) << change;
    }
    EXPECT_EQ(SavedRecord(), std::string(kRecord) + "\n");

    // However the first game ends, the system lets go of its lock.
    kill(first.pid, SIGKILL);
    int status = 0;
    waitpid(first.pid, &status, 0);
    close(first.output);
    EXPECT_EQ(Tolvane("prefs set-int RmvAds 1").code, 0);
    const ProgramRun after = Tolvane(SavingSession());
    EXPECT_EQ(after.code, 0) << after.output;
    EXPECT_THAT(SavedRecord(), HasSubstr(R"({"m":184,)"));
}

// A small disk of its own, filled to the last byte; where the machine cannot mount one, nothing.
class FullDisk {
  public:
    explicit FullDisk(const fs::path& at) : at_(at) {
        fs::create_directories(at_);
        mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~FullDisk() {
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    void Fill() {
        std::FILE* filler = std::fopen((at_ / "filler").c_str(), "wb");
        const std::vector<char> block(4096, 'x');
        while (filler != nullptr && std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        if (filler != nullptr) std::fclose(filler);
    }
    void Free() { fs::remove(at_ / "filler"); }

  private:
    fs::path at_;
    bool mounted_ = false;
};

TEST_F(StoreFaultsRun, ASaveThatFailsIsShownEndsTheRunNonZeroAndTheNextOneWritesEverything) {
    FullDisk disk(folder / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << "this machine cannot mount a small disk";
    data = folder / "disk" / "data";
    SeedTheRecord();
    disk.Fill();

    const ProgramRun full = Tolvane(SavingSession());
    EXPECT_EQ(full.code, 4) << full.output;
    EXPECT_THAT(full.output, HasSubstr("Notice: Could not save your progress"));
    EXPECT_THAT(full.output, HasSubstr("the last save failed"));
    EXPECT_EQ(SavedRecord(), std::string(kRecord) + "\n") << "the record on disk is whole";

    disk.Free();
    const ProgramRun freed = Tolvane(SavingSession());
    EXPECT_EQ(freed.code, 0) << freed.output;
    EXPECT_THAT(Tolvane("prefs list").output, HasSubstr("Sombras\tint\t0"));
}

// A folder that cannot be made fails every save on any machine: a file stands at its place, or a
// name is longer than the system allows.
TEST_F(StoreFaultsRun, AFolderThatCannotBeMadeFailsEverySaveAndTheRunSaysSo) {
    WriteFile(folder / "file", "not a folder");
    for (const fs::path& unmakeable : {folder / "file" / "data", folder / std::string(300, 'n') / "data"}) {
        data = unmakeable;
        const ProgramRun run = Tolvane(SavingSession());
        EXPECT_EQ(run.code, 4) << run.output;
        EXPECT_THAT(run.output, HasSubstr("Notice: Could not save your progress (cannot create the "));
        EXPECT_THAT(run.output, HasSubstr("the last save failed"));
    }
}

TEST_F(StoreFaultsRun, LookingAtTheStoreCreatesNothingAndMovesNothingAside) {
    EXPECT_EQ(Tolvane("prefs list").code, 0);
    EXPECT_EQ(Tolvane("prefs get Save").code, 1);
    EXPECT_FALSE(fs::exists(data)) << "no folder made";

    fs::create_directories(data);
    const std::string garbage = "not a database: " + std::string(4000, 'z');
    WriteFile(data / "preferences.sqlite", garbage);
    for (const char* look : {"prefs list", "prefs get Save"}) {
        const ProgramRun run = Tolvane(look);
        EXPECT_EQ(run.code, 1) << look;
        EXPECT_THAT(run.output, HasSubstr("cannot read")) << look;
    }
    EXPECT_EQ(ReadFile(data / "preferences.sqlite"), garbage);
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

// A link at the store's name that leads nowhere (its target's folder missing, or only its file):
// looking reads no record and changes nothing; a game says so once, makes the store in the link's
// place, never through it, and saves there.
TEST_F(StoreFaultsRun, ADanglingLinkAtTheStoresNameIsSaidOnceAndTakenForAMissingStore) {
    const fs::path file = data / "preferences.sqlite";
    for (const fs::path& nowhere : {folder / "gone" / "store.sqlite", folder / "store.sqlite"}) {
        SCOPED_TRACE(nowhere.string());
        fs::remove_all(data);
        fs::create_directories(data);
        fs::create_symlink(nowhere, file);

        EXPECT_EQ(Tolvane("prefs list").code, 0);
        const ProgramRun get = Tolvane("prefs get Save");
        EXPECT_EQ(get.code, 1);
        EXPECT_THAT(get.output, HasSubstr("no preference named 'Save'"));
        EXPECT_TRUE(fs::is_symlink(file)) << "looking changes nothing";

        const ProgramRun run = Tolvane(SavingSession());
        EXPECT_EQ(run.code, 0) << run.output;
        const std::string said = "was a link to " + nowhere.string() + ", where nothing is";
        const std::size_t first = run.output.find(said);
        EXPECT_NE(first, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(said, first + 1), std::string::npos) << "said once";
        EXPECT_THAT(run.output, Not(HasSubstr("not loaded")));
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_FALSE(fs::exists(nowhere)) << "nothing made through the link";
        EXPECT_THAT(SavedRecord(), HasSubstr(R"({"m":0,"r":0,"nj":[{"nome":"Shopping")"));
    }
}

}  // namespace
}  // namespace app
