#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/json.hpp"
#include "platform/services/local_game_services.hpp"
#include "support/bot_matches.hpp"
#include "support/raw_database.hpp"
#include "support/running_game.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::test_support::ReadFile;
using platform::test_support::TempFolder;
using platform::test_support::WriteFile;

constexpr const char* kShoppingOneStar = "CgkI9tKpx7oUEAIQCQ";
constexpr const char* kShoppingBoard = "CgkI9tKpx7oUEAIQGA";

// The program on a fresh data folder with the desktop's own services: the local game services'
// store, the simulated publisher host, the game's in-game views.
class ServicesRunTest : public ::testing::Test {
  protected:
    TempFolder folder;

    fs::path Data() const { return folder / "data"; }

    platform::test_support::ProgramRun Tolvane(const std::string& args) {
        return platform::test_support::RunTolvane(args + " --data-dir '" + Data().string() + "'",
                                                  folder / "out.txt");
    }

    platform::test_support::ProgramRun Play(const std::string& script, const std::string& bot) {
        const fs::path file = folder / "session.txt";
        WriteFile(file, script);
        return Tolvane("--headless --seed 3 --seconds 900 " + bot +
                       " --set host.advert_seconds=1 --script '" + file.string() + "' --log '" +
                       (folder / "session.log").string() + "'");
    }

    platform::Json Level(const std::string& name) {
        const auto record = platform::ParseJson(Tolvane("prefs get Save").output);
        if (record && record->contains("nj")) {
            for (const auto& level : (*record)["nj"]) {
                if (level.value("nome", "") == name) return level;
            }
        }
        return {};
    }
};

TEST_F(ServicesRunTest, SignInPlayToTwoStarsAndFindThemInTheStoreAndBackAfterAReinstall) {
    // Sign in from the menu, play the first level to 200 points (2 stars), look at the board and the
    // achievements on the final screen, close them by button and by the back key, back to the menu.
    const auto run = Play(
        "0.5 wait scene Menu\n"
        "1.0 click btSocial\n"
        "1.5 click btLogarSocial\n"
        "3.0 click btConfirmar\n"
        "3.5 wait scene Shopping\n"
        "4.0 wait button btPlacares\n"  // shown on the final screen only while signed in
        "6.0 click btPlacares\n"        // after the final screen's advert
        "6.5 wait button btFecharServicos\n"
        "7.0 click btFecharServicos\n"
        "7.5 click btConquistas\n"
        "8.0 wait button btFecharServicos\n"
        "8.5 key Escape\n"
        "9.0 click menu\n"
        "9.5 wait scene Menu\n"
        "10.0 quit\n",
        "--bot 0.2 --bot-target 200");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string log = ReadFile(folder / "session.log");
    EXPECT_NE(log.find("game services: signed in as Player"), std::string::npos) << log;
    EXPECT_NE(log.find("Bot: match 1 ended with score 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("Reported score successfully"), std::string::npos) << log;
    EXPECT_NE(log.find(R"(host: received {"cmd":"7","name":"native"})"), std::string::npos) << log;
    // Every wait passed: both views opened and closed, and the menu button worked under none.
    EXPECT_NE(log.find("in scene Menu"), std::string::npos) << log;

    EXPECT_EQ(Level("Shopping").value("estrelas", -1), 2);
    EXPECT_EQ(Level("Shopping").value("recorde", -1), 200);

    const auto store = Tolvane("services list");
    ASSERT_EQ(store.code, 0) << store.output;
    EXPECT_NE(
        store.output.find(std::string("achievement\t") + kShoppingOneStar + "\tShopping: 1 star\tunlocked"),
        std::string::npos)
        << store.output;
    EXPECT_NE(store.output.find("Shopping: 3 stars\tlocked"), std::string::npos) << store.output;
    EXPECT_NE(store.output.find(std::string("leaderboard\t") + kShoppingBoard + "\tShopping\t200\t"),
              std::string::npos)
        << store.output;

    // A reinstall: the record is gone, the account stays. Signing in brings back the best score and
    // the stars that the account's achievements vouch for.
    fs::remove(Data() / "preferences.sqlite");
    const auto again = Play(
        "0.5 wait scene Menu\n"
        "1.0 click btSocial\n"
        "1.5 click btLogarSocial\n"
        "3.0 click btOpcoes\n"        // once the synchronisation has let go of the menu
        "5.0 click btFecharOpcoes\n"  // closing the options saves the record
        "5.5 quit\n",
        "");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(Level("Shopping").value("recorde", -1), 200) << ReadFile(folder / "session.log");
    EXPECT_EQ(Level("Shopping").value("estrelas", -1), 1)
        << "the 1-star achievement is what the account holds";
}

}  // namespace
}  // namespace app

namespace app {
namespace {

using platform::test_support::RawDatabase;
using platform::test_support::RunningGame;
using platform::test_support::WaitUntil;

// The number in "went through after N tries" of the log line about `what`, or -1.
int TriesOf(const std::string& log, const std::string& what) {
    return platform::test_support::NumberBetween(log, what + " went through after ", " tries").value_or(-1);
}

// Another program holds the services store for a second over the sign-in: the game keeps drawing
// frames (one try each), and the sign-in goes through once the store is free.
TEST_F(ServicesRunTest, AStoreHeldOverTheSignInIsWaitedForAcrossFrames) {
    fs::create_directories(Data());
    RawDatabase other(Data() / platform::kGameServicesFileName);
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    const fs::path script = folder / "signin.txt";
    WriteFile(script, "0.5 wait scene Menu\n1.0 click btSocial\n1.5 click btLogarSocial\n5.0 quit\n");
    RunningGame game({"--headless", "--script", script.string(), "--data-dir", Data().string()},
                     folder / "game.txt");
    ASSERT_TRUE(WaitUntil([&] { return game.Logged("; trying the sign-in again at each frame"); },
                          std::chrono::seconds(30)))
        << game.Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(other.Exec("COMMIT"));
    EXPECT_EQ(game.Wait(), 0) << game.Log();
    const std::string log = game.Log();
    EXPECT_NE(log.find("game services: signed in as Player"), std::string::npos) << log;
    // A second held at 60 frames a second: a frame stopped by the wait would have made one try.
    EXPECT_GE(TriesOf(log, "the sign-in"), 50) << log;
}

// A match played to its end while another program holds the services store from before the end;
// released `releaseAfter` after the game first finds it held, or never.
struct HeldMatch {
    int code = -1;
    std::string log;
    std::string store;  // `services list` afterwards
};

HeldMatch PlayAMatchUnderAHeldStore(const fs::path& folder, const fs::path& data,
                                    std::optional<std::chrono::milliseconds> releaseAfter) {
    const fs::path script = folder / "match.txt";
    WriteFile(script,
              "0.5 wait scene Menu\n1.0 click btSocial\n1.5 click btLogarSocial\n3.0 click btConfirmar\n"
              "3.5 wait scene Shopping\n4.0 wait button btPlacares\n10.0 quit\n");
    RunningGame game({"--headless", "--seed", "3", "--bot", "0.2", "--bot-target", "100", "--script",
                      script.string(), "--data-dir", data.string()},
                     folder / "game.txt");
    HeldMatch held;
    if (!WaitUntil([&] { return game.Logged("game services: signed in as Player"); },
                   std::chrono::seconds(30))) {
        ADD_FAILURE() << game.Log();
        return held;
    }
    // Once the sign-in's own reading of the store is done, well before the match ends.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    RawDatabase other(data / platform::kGameServicesFileName);
    EXPECT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(game.Logged("Bot: match 1 ended")) << "the match ended before the store was held";
    if (releaseAfter) {
        EXPECT_TRUE(WaitUntil(
            [&] { return game.Logged("; trying the progress of " + std::string(kShoppingOneStar)); },
            std::chrono::seconds(90)))
            << game.Log();
        std::this_thread::sleep_for(*releaseAfter);
        EXPECT_TRUE(other.Exec("COMMIT"));
    }
    held.code = game.Wait();
    held.log = game.Log();
    other.Exec("COMMIT");
    held.store = platform::test_support::RunTolvane("services list --data-dir '" + data.string() + "'",
                                                    folder / "list.txt")
                     .output;
    return held;
}

// Held for one and a half seconds over a match's end: its achievement and the board's new best
// wait across frames and are kept.
TEST_F(ServicesRunTest, AStoreHeldOverAMatchEndKeepsItsAchievementAndBest) {
    const HeldMatch run = PlayAMatchUnderAHeldStore(folder.Path(), Data(), std::chrono::milliseconds(1500));
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_GE(TriesOf(run.log, std::string("the progress of ") + kShoppingOneStar), 60) << run.log;
    EXPECT_NE(run.log.find("Reported score successfully"), std::string::npos) << run.log;
    EXPECT_NE(
        run.store.find(std::string("achievement\t") + kShoppingOneStar + "\tShopping: 1 star\tunlocked"),
        std::string::npos)
        << run.store;
    const int best = platform::test_support::BotMatchesIn(run.log).bestScore;
    EXPECT_GE(best, 100) << run.log;
    EXPECT_NE(run.store.find(std::string("leaderboard\t") + kShoppingBoard + "\tShopping\t" +
                             std::to_string(best) + "\t"),
              std::string::npos)
        << run.store;
}

// Held past the wait: the reports fail after it, the run goes on, and it ends saying what was not
// kept, with exit code 4, instead of 0.
TEST_F(ServicesRunTest, AStoreHeldPastTheWaitOverAMatchEndEndsTheRunSayingWhatWasLost) {
    const HeldMatch run = PlayAMatchUnderAHeldStore(folder.Path(), Data(), std::nullopt);
    EXPECT_EQ(run.code, 4) << run.log;
    EXPECT_NE(run.log.find("past the wait; the progress of " + std::string(kShoppingOneStar) + " failed"),
              std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("achievements or scores of this run were not kept; exit code 4"),
              std::string::npos)
        << run.log;
    EXPECT_NE(run.store.find(std::string("achievement\t") + kShoppingOneStar + "\tShopping: 1 star\tlocked"),
              std::string::npos)
        << run.store;
}

}  // namespace
}  // namespace app
