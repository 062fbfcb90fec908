#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/services/json.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::test_support::TempFolder;
using platform::test_support::WriteFile;

// Whole runs of the program on a level: what a player's session leaves in the preference store.
class LevelRunTest : public ::testing::Test {
  protected:
    TempFolder folder;

    std::string Tolvane(const std::string& args) {
        const auto run = platform::test_support::RunTolvane(
            args + " --data-dir '" + (folder / "data").string() + "'", folder / "out.txt");
        EXPECT_EQ(run.code, 0) << run.output;
        return run.output;
    }

    std::string SavedRecord() {
        std::string save = Tolvane("prefs get Save");
        if (!save.empty() && save.back() == '\n') save.pop_back();
        return save;
    }
};

TEST_F(LevelRunTest, AScriptedMatchReachesItsFinalScreenAndSavesTheRecord) {
    // With this seed the first tap answers the front entry and the second does not: the match
    // ends on the wrong side with one point, on a level the first-run record did not hold yet.
    const fs::path script = folder / "match.txt";
    WriteFile(script,
              "0.5 click btDireita\n"
              "1.0 click btDireita\n"
              "1.5 click btDireita\n"  // the gate buttons went with the end of the match
              "3.0 click jogarDeNovo\n"
              "5.0 quit\n");
    const std::string log =
        Tolvane("--headless --scene Porto --seed 11 --seconds 10 --script '" + script.string() + "'");
    EXPECT_NE(log.find("GameOver==================="), std::string::npos) << log;
    EXPECT_NE(log.find("Button or toggle not found: btDireita"), std::string::npos) << log;
    EXPECT_EQ(log.find("refused: jogarDeNovo"), std::string::npos) << "the final screen offered play-again\n"
                                                                   << log;

    EXPECT_EQ(SavedRecord(),
              R"({"m":0,"r":0,"nj":[{"nome":"Shopping","estrelas":0,"recorde":0,"desbloqueado":true},)"
              R"({"nome":"Porto","estrelas":0,"recorde":1,"desbloqueado":true}],)"
              R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})");
}

TEST_F(LevelRunTest, ABotSessionKeepsBestScoresStarsAndCoinsConsistent) {
    Tolvane("--headless --scene Natal --seed 3 --seconds 240 --bot 0.25,0.01 --bot-replay");
    const platform::Json record = platform::ParseJson(SavedRecord()).value_or(platform::Json());
    ASSERT_TRUE(record.is_object());
    EXPECT_GE(record["m"].get<int>(), 0);
    const platform::Json* natal = nullptr;
    for (const platform::Json& level : record["nj"]) {
        if (level["nome"] == "Natal") natal = &level;
    }
    ASSERT_NE(natal, nullptr) << record.dump();
    const int best = (*natal)["recorde"].get<int>();
    const int stars = (*natal)["estrelas"].get<int>();
    EXPECT_GT(best, 0);
    // Stars are stored from the second match on (the first adds the level), never above the best.
    EXPECT_LE(stars * 100, best);
    EXPECT_LE(stars, 5);
}

}  // namespace
}  // namespace app
