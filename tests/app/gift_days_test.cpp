#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/json.hpp"
#include "support/test_support.hpp"
#include "tools/time_service_process.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::test_support::ReadFile;
using platform::test_support::TempFolder;
using platform::test_support::WriteFile;
using time_service::test_support::TimeServiceProcess;

constexpr const char* kNoGiftButton = "Click refused: botaoPresente is hidden or not pressable";

// The game program against the real time service on a free loopback port, over several
// application runs on one data folder, with the service's day faked. Each run is paced to real
// time (no --seconds), so the script's pauses give the loopback answer real time to arrive: a run
// that must show no gift still has the service's log to prove the game asked and was answered.
class GiftDaysTest : public ::testing::Test {
  protected:
    TempFolder folder;

    platform::test_support::ProgramRun Tolvane(const std::string& args) {
        return platform::test_support::RunTolvane(args + " --data-dir '" + (folder / "data").string() + "'",
                                                  folder / "out.txt");
    }

    // One application run, headless, following `script`; killed if it has not quit in a minute.
    platform::test_support::ProgramRun Session(const TimeServiceProcess& service, const std::string& script) {
        const fs::path file = folder / "session.txt";
        WriteFile(file, script);
        const fs::path log = folder / "session.log";
        fs::remove(log);
        const std::string command = "timeout -s KILL 60 " + std::string(TOLVANE_BINARY) +
                                    " --headless --seed 5 --set host.advert_seconds=1 --time-service " +
                                    service.Url() + " --script '" + file.string() + "' --log '" +
                                    log.string() + "' --data-dir '" + (folder / "data").string() + "' > '" +
                                    (folder / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(log) + ReadFile(folder / "out.txt")};
    }

    platform::Json SavedRecord() {
        return platform::ParseJson(Tolvane("prefs get Save").output).value_or(platform::Json());
    }

    // A stored record of 100 coins whose gift day is `day`.
    void PlantRecordOfTheDay(const std::string& day) {
        const std::string record =
            R"({"m":100,"r":0,"nj":[{"nome":"Shopping","estrelas":0,"recorde":0,"desbloqueado":true}],)"
            R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":")" +
            day + R"("})";
        ASSERT_EQ(Tolvane("prefs set-string Save '" + record + "'").code, 0);
    }

    // A run on `day` whose gift button shows and is collected: more than the 100 coins, the day kept.
    void ExpectTheGiftCollectedOn(const std::string& day) {
        TimeServiceProcess service({"--port", "0", "--day", day});
        ASSERT_GT(service.Port(), 0);
        const auto run = Session(service,
                                 "0.5 wait scene Menu\n"
                                 "1.0 wait button botaoPresente\n"
                                 "1.5 click botaoPresente\n"
                                 "2.5 quit\n");
        ASSERT_EQ(run.code, 0) << run.output;
        const platform::Json saved = SavedRecord();
        EXPECT_GT(saved["m"].get<int>(), 100) << saved.dump();
        EXPECT_EQ(saved["ud"], day) << saved.dump();
    }

    // The day keys the service has answered with, one per request for "/time.php"; `expected`
    // answers are waited for (bounded), more are not.
    static std::vector<std::string> Answered(TimeServiceProcess& service, std::size_t expected) {
        service.WaitForLine(expected);  // its first line says where it listens
        const std::string marker = "time-service: GET /time.php 200 ";
        std::vector<std::string> days;
        for (const std::string& line : service.Lines()) {
            if (line.rfind(marker, 0) == 0) days.push_back(line.substr(marker.size(), 10));
        }
        return days;
    }
};

TEST_F(GiftDaysTest, FirstRunRecordsTheDaySameDayGivesNothingNextDayGivesTheGift) {
    TimeServiceProcess december22({"--port", "0", "--day", "2026-12-22"});
    ASSERT_GT(december22.Port(), 0);

    // A fresh data folder: the first run records the service's day and offers no gift; the day
    // reaches the stored record with the next save, here the closing of the options.
    auto run = Session(december22,
                       "0.5 wait scene Menu\n"
                       "3.0 click btOpcoes\n"
                       "5.0 click btFecharOpcoes\n"
                       "5.5 click botaoPresente\n"  // would collect a gift if one had been offered
                       "6.0 quit\n");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("in scene Menu"), std::string::npos) << run.output;
    EXPECT_EQ(Answered(december22, 1), std::vector<std::string>{"2026-12-22"});
    platform::Json saved = SavedRecord();
    ASSERT_TRUE(saved.is_object()) << Tolvane("prefs get Save").output;
    EXPECT_EQ(saved["ud"], "2026-12-22") << saved.dump();
    EXPECT_EQ(saved["m"], 0) << "no gift on the first run: " << saved.dump();
    EXPECT_NE(run.output.find(kNoGiftButton), std::string::npos) << run.output;
    const int coins = saved["m"].get<int>();

    // The same day again, in a new run: asked once more, no gift.
    run = Session(december22,
                  "0.5 wait scene Menu\n"
                  "3.0 click botaoPresente\n"
                  "3.5 quit\n");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(Answered(december22, 2), (std::vector<std::string>{"2026-12-22", "2026-12-22"}));
    saved = SavedRecord();
    EXPECT_EQ(saved["m"], coins) << saved.dump();
    EXPECT_EQ(saved["ud"], "2026-12-22") << saved.dump();
    EXPECT_NE(run.output.find(kNoGiftButton), std::string::npos) << run.output;
    EXPECT_EQ(december22.Stop(), 0);

    // The service comes back on the next day: the gift button shows, and collecting it adds 25,
    // 50 or 75 coins and stores the new day at once.
    TimeServiceProcess december23({"--port", "0", "--day", "2026-12-23"});
    ASSERT_GT(december23.Port(), 0);
    run = Session(december23,
                  "0.5 wait scene Menu\n"
                  "1.0 wait button botaoPresente\n"
                  "1.5 click botaoPresente\n"
                  "2.5 click btFecharPresente\n"
                  "3.0 quit\n");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(Answered(december23, 1), std::vector<std::string>{"2026-12-23"});
    saved = SavedRecord();
    const int gift = saved["m"].get<int>() - coins;
    EXPECT_TRUE(gift == 25 || gift == 50 || gift == 75) << "gift " << gift << " in " << saved.dump();
    EXPECT_EQ(saved["ud"], "2026-12-23") << saved.dump();

    // And on that day, no second gift.
    run = Session(december23,
                  "0.5 wait scene Menu\n"
                  "3.0 click botaoPresente\n"
                  "3.5 quit\n");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(Answered(december23, 2), (std::vector<std::string>{"2026-12-23", "2026-12-23"}));
    EXPECT_EQ(SavedRecord()["m"], coins + gift);
    EXPECT_NE(run.output.find(kNoGiftButton), std::string::npos) << run.output;
    EXPECT_EQ(december23.Stop(), 0);
}

// A clock moved back and forth between runs once gave a gift at every start; now only a day
// later than the one on record does.
TEST_F(GiftDaysTest, AClockMovedBackAndForthGivesNoGiftUntilALaterDay) {
    PlantRecordOfTheDay("2026-12-23");
    if (HasFatalFailure()) return;
    const std::string tryTheGift =
        "0.5 wait scene Menu\n"
        "3.0 click botaoPresente\n"
        "3.5 quit\n";
    for (const char* day : {"2026-12-22", "2026-12-23"}) {
        SCOPED_TRACE(day);
        TimeServiceProcess service({"--port", "0", "--day", day});
        ASSERT_GT(service.Port(), 0);
        const auto run = Session(service, tryTheGift);
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(Answered(service, 1), std::vector<std::string>{day});
        EXPECT_NE(run.output.find(kNoGiftButton), std::string::npos) << run.output;
        const platform::Json saved = SavedRecord();
        EXPECT_EQ(saved["m"], 100) << saved.dump();
        EXPECT_EQ(saved["ud"], "2026-12-23") << saved.dump();
        EXPECT_EQ(service.Stop(), 0);
    }

    ExpectTheGiftCollectedOn("2026-12-24");
}

// A time service once answered a far-future date and the game recorded it. A later real day is
// recorded over it (no gift that time), a day one or two before the record changes nothing, and
// the next day gives the gift again.
TEST_F(GiftDaysTest, ADayRecordedFarAheadGivesWayToTheServicesDateAndTheNextDayGivesAGift) {
    PlantRecordOfTheDay("2999-01-01");
    if (HasFatalFailure()) return;
    const std::string tryTheGift =
        "0.5 wait scene Menu\n"
        "3.0 click botaoPresente\n"
        "3.5 quit\n";
    struct Visit {
        const char* day;
        const char* recorded;
    };
    for (const Visit visit : {Visit{"2026-12-24", "2026-12-24"}, Visit{"2026-12-22", "2026-12-24"},
                              Visit{"2026-12-23", "2026-12-24"}}) {
        SCOPED_TRACE(visit.day);
        TimeServiceProcess service({"--port", "0", "--day", visit.day});
        ASSERT_GT(service.Port(), 0);
        const auto run = Session(service, tryTheGift);
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find(kNoGiftButton), std::string::npos) << run.output;
        const platform::Json saved = SavedRecord();
        EXPECT_EQ(saved["m"], 100) << saved.dump();
        EXPECT_EQ(saved["ud"], visit.recorded) << saved.dump();
        EXPECT_EQ(service.Stop(), 0);
    }
    ExpectTheGiftCollectedOn("2026-12-25");
}

}  // namespace
}  // namespace app
