#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "app/screenshot_series.hpp"
#include "app/script.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

TEST(Script, ParsesEveryVerbInTimeOrder) {
    const auto parsed = ParseScript(
        "# a comment\n"
        "2.5 click btJogar De Novo\n"
        "\n"
        "0.5 key Escape   # trailing comment\n"
        "1 toggle toggleAudio off\n"
        "1 axis -1\n"
        "1.5 gamepad connect\n"
        "3 background\n"
        "3.5 foreground\n"
        "4 screenshot shots/menu one.png\n"
        "5 quit\n",
        "play.txt");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message;
    const auto& actions = std::get<Script>(parsed).actions;
    ASSERT_EQ(actions.size(), 9u);
    using Verb = ScriptAction::Verb;
    EXPECT_EQ(actions[0].verb, Verb::Key);
    EXPECT_EQ(actions[0].argument, "Escape");
    EXPECT_EQ(actions[1].verb, Verb::Toggle);
    EXPECT_EQ(actions[1].argument, "toggleAudio");
    EXPECT_FALSE(actions[1].on);
    EXPECT_EQ(actions[2].verb, Verb::Axis) << "equal times keep file order";
    EXPECT_FLOAT_EQ(actions[2].value, -1.0f);
    EXPECT_EQ(actions[3].verb, Verb::GamepadConnect);
    EXPECT_EQ(actions[4].verb, Verb::Click);
    EXPECT_EQ(actions[4].argument, "btJogar De Novo");
    EXPECT_EQ(actions[4].line, 2);
    EXPECT_EQ(actions[7].argument, "shots/menu one.png");
    EXPECT_EQ(actions[8].verb, Verb::Quit);
}

TEST(Script, MalformedLinesNameFileLineAndReason) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"soon click a\n", "s.txt:1: 'soon' is not a time in seconds"},
        {"1 click a\n-2 quit\n", "s.txt:2: '-2' is not a time in seconds"},
        {"1\n", "s.txt:1: a verb must follow the time"},
        {"1 jump\n", "s.txt:1: unknown verb 'jump'"},
        {"1 click\n", "s.txt:1: click takes a widget name"},
        {"1 click \r\n", "s.txt:1: click takes a widget name"},
        {"1 screenshot \t\r\n", "s.txt:1: screenshot takes a file path"},
        {"1 toggle x maybe\n", "s.txt:1: toggle takes a widget name and on or off"},
        {"1 key Banana\n", "s.txt:1: unknown key 'Banana'"},
        {"1 axis 2\n", "s.txt:1: axis takes a value from -1 to 1, not '2'"},
        {"1 gamepad explode\n", "s.txt:1: gamepad takes connect or disconnect"},
        {"1 quit now\n", "s.txt:1: quit takes no arguments"},
        {"1 screenshot\n", "s.txt:1: screenshot takes a file path"},
        {"nan quit\n", "s.txt:1: 'nan' is not a time in seconds"},
        {"1 wait\n", "s.txt:1: wait takes scene NAME or button NAME"},
        {"1 wait scene\n", "s.txt:1: wait takes scene NAME or button NAME"},
        {"1 wait forever Menu\n", "s.txt:1: wait takes scene NAME or button NAME"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseScript(c.text, "s.txt");
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.text;
        EXPECT_EQ(std::get<ScriptError>(parsed).message, c.message);
    }
    EXPECT_EQ(std::get<ScriptError>(LoadScript("/nonexistent/script.txt")).message,
              "/nonexistent/script.txt: cannot be read");
}

TEST(Script, OnlyARegularFileOfAtMost64MebibytesIsRead) {
    platform::test_support::TempFolder folder;
    const std::filesystem::path over = folder / "over.txt";
    platform::test_support::WriteFile(over, "");
    std::filesystem::resize_file(over, kMaxScriptFileBytes + 1);
    const std::vector<std::pair<std::string, std::string>> refused{
        {over.string(), ": is larger than 64 MiB"},
        {"/dev/zero", ": is not a regular file"},
        {folder.Path().string(), ": is a folder, not a file"},
    };
    for (const auto& [path, reason] : refused) {
        const auto loaded = LoadScript(path);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(loaded)) << path;
        EXPECT_EQ(std::get<ScriptError>(loaded).message, path + reason);
    }
}

TEST(CommandLine, ScreenshotEveryTakesSecondsAndAFolderForAWindowRun) {
    auto run = ParseCommandLine({"--screenshot-every", "2.5", "shots", "--scene", "Menu"});
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(run.options.screenshotEvery, 2.5);
    EXPECT_EQ(run.options.screenshotDir, "shots");
    EXPECT_EQ(run.options.scene, "Menu");

    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--screenshot-every", "0", "shots"},
          {"--screenshot-every", "-1", "shots"},
          {"--screenshot-every", "often", "shots"},
          {"--screenshot-every", "1", ""},
          {"--screenshot-every", "1"}}) {
        EXPECT_NE(ParseCommandLine(wrong).error, "") << wrong.size();
    }
    EXPECT_EQ(ParseCommandLine({"--headless", "--screenshot-every", "1", "shots"}).error,
              "--screenshot-every pictures the window: it cannot go with --headless");
}

// Pictures fall due on the interval's multiples from the start, one per frame, numbered.
TEST(ScreenshotSeriesTest, NumbersPicturesOnTheIntervalFromTheStart) {
    ScreenshotSeries series(1.0, "shots");
    std::vector<std::string> taken;
    for (double now : {0.0, 0.5, 1.0, 1.4, 2.9, 3.0, 3.01}) {
        if (auto file = series.Due(now)) taken.push_back(*file);
    }
    // After a slow frame (1.4 -> 2.9) the picture of second 2 comes late; that of second 3 is on time.
    EXPECT_EQ(taken, (std::vector<std::string>{"shots/shot-0001.png", "shots/shot-0002.png",
                                               "shots/shot-0003.png"}));
}

TEST(ScreenshotSeriesTest, PrepareMakesTheFolderOrSaysWhyNot) {
    platform::test_support::TempFolder folder;
    EXPECT_EQ(ScreenshotSeries(1.0, folder / "a" / "b").Prepare(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "b"));
    platform::test_support::WriteFile(folder / "file", "x");
    const auto problem = ScreenshotSeries(1.0, folder / "file").Prepare();
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find((folder / "file").string()), std::string::npos);
}

TEST(CommandLine, ReadsRunOptionsAndThePrefsCommand) {
    auto run = ParseCommandLine({"--headless", "--scene", "Porto", "--seed", "7", "--frame-time", "0.02",
                                 "--seconds", "2", "--data-dir", "d"});
    ASSERT_EQ(run.error, "");
    EXPECT_TRUE(run.options.headless);
    EXPECT_EQ(run.options.scene, "Porto");
    EXPECT_EQ(run.options.seed, 7u);
    EXPECT_FLOAT_EQ(run.options.frameTime, 0.02f);
    EXPECT_EQ(run.options.seconds, 2.0);

    auto prefs = ParseCommandLine({"prefs", "set-string", "Save", "--headless", "--data-dir", "d"});
    ASSERT_EQ(prefs.error, "");
    EXPECT_EQ(prefs.options.command, "prefs");
    EXPECT_EQ(prefs.options.commandArgs, (std::vector<std::string>{"set-string", "Save", "--headless"}));
    EXPECT_EQ(prefs.options.dataDir, "d");

    EXPECT_EQ(ParseCommandLine({"--seed"}).error, "--seed needs a value");
    EXPECT_EQ(ParseCommandLine({"--frame-time", "0"}).error,
              "--frame-time takes seconds above 0 and at most 1, not '0'");
    EXPECT_EQ(ParseCommandLine({"--fly"}).error, "unknown option '--fly'");

    auto time = ParseCommandLine({"--time-service", "http://127.0.0.1:9/time.php"});
    ASSERT_EQ(time.error, "");
    EXPECT_EQ(time.options.timeServiceUrl, "http://127.0.0.1:9/time.php");
    EXPECT_NE(ParseCommandLine({"--time-service", ""}).error, "");
    EXPECT_EQ(ParseCommandLine({"--time-service"}).error, "--time-service needs a value");

    auto set =
        ParseCommandLine({"--set", "host.answer=never", "--set", "language=pt_BR=x", "--print-settings"});
    ASSERT_EQ(set.error, "");
    EXPECT_TRUE(set.options.printSettings);
    EXPECT_EQ(set.options.settingOverrides, (std::vector<std::pair<std::string, std::string>>{
                                                {"host.answer", "never"}, {"language", "pt_BR=x"}}));
    EXPECT_EQ(ParseCommandLine({"--set", "host.answer"}).error, "--set takes KEY=VALUE, not 'host.answer'");
    EXPECT_EQ(ParseCommandLine({"--set", "=never"}).error, "--set takes KEY=VALUE, not '=never'");
    EXPECT_EQ(ParseCommandLine({"services", "list"}).options.command, "services");
}

TEST(CommandLine, ReadsTheBotsDelayMissChanceAndReplay) {
    auto bot = ParseCommandLine({"--bot", "0.3,0.05", "--bot-replay"});
    ASSERT_EQ(bot.error, "");
    EXPECT_EQ(bot.options.botDelay, 0.3f);
    EXPECT_FLOAT_EQ(bot.options.botMiss, 0.05f);
    EXPECT_TRUE(bot.options.botReplay);

    auto delayOnly = ParseCommandLine({"--bot", "0.25"});
    ASSERT_EQ(delayOnly.error, "");
    EXPECT_EQ(delayOnly.options.botDelay, 0.25f);
    EXPECT_EQ(delayOnly.options.botMiss, 0.0f);
    EXPECT_FALSE(delayOnly.options.botReplay);

    for (const char* bad : {"", "-1", "fast", "0.2,", "0.2,2", "0.2,x", "nan"}) {
        EXPECT_NE(ParseCommandLine({"--bot", bad}).error, "") << bad;
    }

    EXPECT_EQ(ParseCommandLine({"--bot", "0.3", "--bot-target", "200"}).options.botTarget, 200);
    EXPECT_EQ(ParseCommandLine({"--bot-target", "200"}).error, "--bot-target needs --bot");
    for (const char* bad : {"0", "-5", "2x"}) {
        EXPECT_NE(ParseCommandLine({"--bot", "0.3", "--bot-target", bad}).error, "") << bad;
    }
}

TEST(CommandLine, ReadsTraceTopicsOnceEachAndRefusesUnknownOnes) {
    const auto traced = ParseCommandLine({"--trace", "queue", "--trace", "queue"});
    ASSERT_EQ(traced.error, "");
    EXPECT_EQ(traced.options.traceTopics, std::vector<std::string>{"queue"});
    EXPECT_TRUE(ParseCommandLine({}).options.traceTopics.empty());
    EXPECT_EQ(ParseCommandLine({"--trace", "everything"}).error,
              "--trace takes a topic (queue), not 'everything'");
    EXPECT_EQ(ParseCommandLine({"--trace"}).error, "--trace needs a value");
}

// The flag table drives both the parsing and --help, so every flag is read and listed alike.
TEST(CommandLine, EveryFlagOfTheTableIsListedInTheHelpAndAsksForItsValues) {
    const std::string usage = UsageText();
    for (const CommandLineFlag& flag : CommandLineFlags()) {
        std::string label(flag.name);
        if (!flag.argument.empty()) label += " " + std::string(flag.argument);
        EXPECT_NE(usage.find("\n  " + label + (label.size() < 19 ? " " : "\n")), std::string::npos) << label;
        if (flag.values == 0) continue;
        // Short of its values: refused, and never read as a switch.
        std::vector<std::string> args{std::string(flag.name)};
        for (int given = 0; given < flag.values; ++given) {
            const std::string error = ParseCommandLine(args).error;
            EXPECT_NE(error.find(flag.name), std::string::npos)
                << label << " with " << given << " values: " << error;
            args.push_back("1");
        }
    }
    // The help aligns every description in one column and wraps the longer lines under it.
    EXPECT_NE(usage.find("  --seed N            start the shared random generator from N (a run without it\n"
                         "                      draws its own"),
              std::string::npos);
    EXPECT_NE(usage.find("  --screenshot-every S DIR\n                      write a PNG"), std::string::npos);
    EXPECT_NE(usage.find("in a window\n                      the game otherwise"), std::string::npos);
}

TEST(CommandLine, AfterACommandOnlyHelpAndTheDataFolderAreFlags) {
    auto prefs = ParseCommandLine({"prefs", "get", "--seed", "-h", "--data-dir", "d", "--fly"});
    ASSERT_EQ(prefs.error, "");
    EXPECT_EQ(prefs.options.commandArgs, (std::vector<std::string>{"get", "--seed", "--fly"}));
    EXPECT_TRUE(prefs.options.help);
    EXPECT_EQ(prefs.options.dataDir, "d");
    EXPECT_FALSE(prefs.options.seed);
    EXPECT_EQ(ParseCommandLine({"services", "list", "--data-dir"}).error, "--data-dir needs a value");
}

}  // namespace
}  // namespace app
