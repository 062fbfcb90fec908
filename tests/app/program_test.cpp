#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/prefs_command.hpp"
#include "platform/services/json.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::test_support::ReadFile;
using platform::test_support::TempFolder;
using platform::test_support::WriteFile;

class ProgramTest : public ::testing::Test {
  protected:
    TempFolder folder;

    using Run = platform::test_support::ProgramRun;

    Run Tolvane(const std::string& args) {
        return platform::test_support::RunTolvane(args, folder / "out.txt");
    }

    std::string DataDir() const { return "--data-dir '" + (folder / "data").string() + "'"; }
};

TEST_F(ProgramTest, HeadlessRunStopsAfterItsSecondsAndLogsToTheFile) {
    const fs::path log = folder / "run.log";
    const Run run = Tolvane("--headless --seconds 2 " + DataDir() + " --log '" + log.string() + "'");
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("Stopped after 120 frames"), std::string::npos) << text;
}

// A new run's log starts afresh: nothing of the last run's is left in the file.
TEST_F(ProgramTest, TheLogFileOfANewRunStartsAfresh) {
    const fs::path log = folder / "run.log";
    WriteFile(log, "a line of the last run\n");
    const Run run = Tolvane("--headless --seconds 1 " + DataDir() + " --log '" + log.string() + "'");
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string text = ReadFile(log);
    EXPECT_EQ(text.find("a line of the last run"), std::string::npos) << text;
    EXPECT_NE(text.find("Stopped after 60 frames"), std::string::npos) << text;
}

// An empty name is no name: each such flag stops the start (an empty data folder once meant the
// default one), and so does a frame time too short for any run to end.
TEST_F(ProgramTest, AnEmptyNameOrATooShortFrameTimeStopsTheStart) {
    for (const char* flag : {"--data-dir", "--scene", "--settings", "--script", "--log"}) {
        const Run run = Tolvane(std::string("--headless --seconds 1 ") + DataDir() + " " + flag + " ''");
        EXPECT_EQ(run.code, 2) << flag << ": " << run.output;
        EXPECT_NE(run.output.find(std::string(flag) + " takes a name, not an empty one"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("Stopped after"), std::string::npos) << flag;
    }
    const Run tiny = Tolvane("--headless --frame-time 1e-30 --seconds 2 " + DataDir());
    EXPECT_EQ(tiny.code, 2) << tiny.output;
    EXPECT_NE(tiny.output.find("--frame-time takes seconds from 0.0001 to 1"), std::string::npos)
        << tiny.output;
}

TEST_F(ProgramTest, MalformedScriptStopsBeforeTheFirstFrame) {
    const fs::path script = folder / "bad.txt";
    WriteFile(script, "0 key Escape\n1 dance\n");
    const Run run = Tolvane("--headless --seconds 1 --script '" + script.string() + "' " + DataDir());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find(script.string() + ":2: unknown verb 'dance'"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Stopped after"), std::string::npos) << "no frame ran";
}

// Each once ran: /dev/zero read until memory ran out, a folder as an empty script. Killed after
// a minute, so the old fault fails the test instead of hanging the suite.
TEST_F(ProgramTest, ASettingsFileOrScriptThatIsNoRegularFileStopsTheStartByName) {
    const std::vector<std::pair<std::string, std::string>> refused{
        {"--settings /dev/zero", "tolvane: /dev/zero: is not a regular file"},
        {"--script /dev/zero", "tolvane: /dev/zero: is not a regular file"},
        {"--script '" + folder.Path().string() + "'",
         "tolvane: " + folder.Path().string() + ": is a folder, not a file"},
    };
    for (const auto& [flag, message] : refused) {
        const Run run = platform::test_support::RunTolvane("--headless --seconds 1 " + flag + " " + DataDir(),
                                                           folder / "out.txt", "timeout -s KILL 60 ");
        EXPECT_EQ(run.code, 2) << flag << ": " << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Stopped after"), std::string::npos) << "no frame ran";
    }
}

TEST_F(ProgramTest, ScriptQuitEndsTheRunAndUnknownScenesAndOptionsAreRefused) {
    const fs::path script = folder / "quit.txt";
    WriteFile(script, "0.5 quit\n");
    Run run = Tolvane("--headless --seconds 10 --script '" + script.string() + "' " + DataDir());
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Stopped after 30 frames"), std::string::npos) << run.output;

    run = Tolvane("--headless --seconds 1 --scene Atlantis " + DataDir());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("no scene named 'Atlantis'"), std::string::npos) << run.output;
    EXPECT_EQ(Tolvane("--teleport").code, 2);
}

TEST_F(ProgramTest, SettingsErrorsNameTheFileAndTheKey) {
    const fs::path settings = folder / "settings.json";
    WriteFile(settings, R"({"device_model": "Phone", "colour": "blue"})");
    const Run run = Tolvane("--headless --seconds 1 --settings '" + settings.string() + "' " + DataDir());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find(settings.string() + ": unknown key 'colour'"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, PrintsTheSettingsInForce) {
    const fs::path settings = folder / "settings.json";
    WriteFile(settings, R"({"device_model": "AFTMM", "host.advert_seconds": 1.5})");
    const Run run = Tolvane("--print-settings --settings '" + settings.string() +
                            "' --set host.answer=never --time-service http://127.0.0.1:9/time.php");
    ASSERT_EQ(run.code, 0) << run.output;
    const auto printed = platform::ParseJson(run.output);
    ASSERT_TRUE(printed && printed->is_object()) << run.output;
    EXPECT_EQ((*printed)["device_model"], "AFTMM");
    EXPECT_EQ((*printed)["host.advert_seconds"], 1.5);
    EXPECT_EQ((*printed)["host.answer"], "never");
    EXPECT_EQ((*printed)["time_service_url"], "http://127.0.0.1:9/time.php");
    EXPECT_EQ((*printed)["store.package_id"], "com.tolvane.game");

    const Run refused = Tolvane("--print-settings --set colour=blue");
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.output.find("--set: unknown key 'colour'"), std::string::npos) << refused.output;
}

TEST_F(ProgramTest, PrefsCommandWritesReadsListsAndDeletes) {
    std::ostringstream out;
    std::ostringstream err;
    const fs::path data = folder / "data";
    EXPECT_EQ(RunPrefsCommand({"set-int", "Moedas", "150"}, data, out, err), 0);
    EXPECT_EQ(RunPrefsCommand({"set-string", "Save", "{\"moedas\":150}"}, data, out, err), 0);
    EXPECT_EQ(RunPrefsCommand({"get", "Moedas"}, data, out, err), 0);
    EXPECT_EQ(RunPrefsCommand({"list"}, data, out, err), 0);
    EXPECT_EQ(out.str(), "150\nMoedas\tint\t150\nSave\tstring\t{\"moedas\":150}\n");

    EXPECT_EQ(RunPrefsCommand({"delete", "Moedas"}, data, out, err), 0);
    EXPECT_EQ(RunPrefsCommand({"get", "Moedas"}, data, out, err), 1);
    EXPECT_EQ(RunPrefsCommand({"set-int", "Moedas", "lots"}, data, out, err), 2);
    EXPECT_EQ(RunPrefsCommand({"fetch"}, data, out, err), 2);
    EXPECT_NE(err.str().find("no preference named 'Moedas'"), std::string::npos);

    // The same store through the program itself.
    const Run run = Tolvane("prefs get Save --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "{\"moedas\":150}\n");
}

}  // namespace
}  // namespace app
