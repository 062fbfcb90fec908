#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "app/prefs_command.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() /
                   ("tolvane-program-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int code;
        std::string output;  // standard output and error together
    };

    Run Tolvane(const std::string& args) {
        const fs::path out = dir / "out.txt";
        const std::string command =
            std::string(TOLVANE_BINARY) + " " + args + " > '" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    std::string DataDir() const { return "--data-dir '" + (dir / "data").string() + "'"; }
};

TEST_F(ProgramTest, HeadlessRunStopsAfterItsSecondsAndLogsToTheFile) {
    const fs::path log = dir / "run.log";
    const Run run = Tolvane("--headless --seconds 2 " + DataDir() + " --log '" + log.string() + "'");
    EXPECT_EQ(run.code, 0) << run.output;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Stopped after 120 frames"), std::string::npos) << text.str();
}

TEST_F(ProgramTest, MalformedScriptStopsBeforeTheFirstFrame) {
    const fs::path script = dir / "bad.txt";
    std::ofstream(script) << "0 key Escape\n1 dance\n";
    const Run run = Tolvane("--headless --seconds 1 --script '" + script.string() + "' " + DataDir());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find(script.string() + ":2: unknown verb 'dance'"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Stopped after"), std::string::npos) << "no frame ran";
}

TEST_F(ProgramTest, ScriptQuitEndsTheRunAndUnknownScenesAndOptionsAreRefused) {
    const fs::path script = dir / "quit.txt";
    std::ofstream(script) << "0.5 quit\n";
    Run run = Tolvane("--headless --seconds 10 --script '" + script.string() + "' " + DataDir());
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Stopped after 30 frames"), std::string::npos) << run.output;

    run = Tolvane("--headless --seconds 1 --scene Atlantis " + DataDir());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("no scene named 'Atlantis'"), std::string::npos) << run.output;
    EXPECT_EQ(Tolvane("--teleport").code, 2);
}

TEST_F(ProgramTest, SettingsErrorsNameTheFileAndTheKey) {
    const fs::path settings = dir / "settings.json";
    std::ofstream(settings) << R"({"device_model": "Phone", "colour": "blue"})";
    const Run run = Tolvane("--headless --seconds 1 --settings '" + settings.string() + "' " + DataDir());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find(settings.string() + ": unknown key 'colour'"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, PrefsCommandWritesReadsListsAndDeletes) {
    std::ostringstream out;
    std::ostringstream err;
    const fs::path data = dir / "data";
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
