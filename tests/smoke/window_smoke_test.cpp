// The game in a real window under a virtual X server: it boots through the splash to the menu,
// plays a level with the bot, pauses, and plays through a (virtual) game controller. Screenshots are checked
// for being drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using platform::test_support::TempFolder;
using platform::test_support::WriteFile;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    unsigned char At(int x, int y, int channel) const {
        return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + channel];
    }
    double MeanBrightness() const {
        double sum = 0.0;
        for (unsigned char c : rgb) sum += c;
        return rgb.empty() ? 0.0 : sum / static_cast<double>(rgb.size());
    }
};

Picture Load(const fs::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data == nullptr) return picture;
    picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

class WindowSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    }

    // The program in a 1280x720 window on a virtual screen of its own (tests run side by side);
    // returns its log. A run that has not ended in two minutes is stopped, so the test fails with
    // the log of how far it got instead of running into the suite's timeout.
    std::string Play(const std::string& args, const std::string& script) {
        WriteFile(folder / "script.txt", script);
        const std::string command = "MESA_SHADER_CACHE_DIR='" + (folder / "mesa").string() +
                                    "' bash '" TOLVANE_XVFB "' timeout -s KILL 120 " + TOLVANE_BINARY + " " +
                                    args + " --script '" + (folder / "script.txt").string() +
                                    "' --data-dir '" + (folder / "data").string() + "' > '" +
                                    (folder / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::string log = platform::test_support::ReadFile(folder / "log.txt");
        EXPECT_EQ(status, 0) << log;
        return log;
    }

    TempFolder folder;
};

// Many colours, none covering half the frame: a scene was drawn, not a clear colour.
void ExpectDrawn(const Picture& frame, const std::string& what) {
    ASSERT_EQ(frame.width, 1280) << what;
    ASSERT_EQ(frame.height, 720) << what;
    std::map<unsigned, int> colours;
    for (std::size_t i = 0; i + 2 < frame.rgb.size(); i += 3) {
        ++colours[(frame.rgb[i] << 16) | (frame.rgb[i + 1] << 8) | frame.rgb[i + 2]];
    }
    int most = 0;
    for (const auto& [colour, count] : colours) most = std::max(most, count);
    EXPECT_GT(colours.size(), 200u) << what;
    EXPECT_LT(most, frame.width * frame.height / 2) << what;
}

TEST_F(WindowSmokeTest, BootsThroughTheSplashToTheMenuAndPlaysTheOwnedLevel) {
    const fs::path splash = folder / "splash.png";
    const fs::path menu = folder / "menu.png";
    const fs::path level = folder / "level.png";
    const std::string log =
        Play("--seed 5 --bot 0.3", "1 screenshot " + splash.string() +
                                       "\n1.5 wait scene Menu\n3 screenshot " + menu.string() +
                                       "\n3.5 click btConfirmar\n4 wait scene Shopping\n6 screenshot " +
                                       level.string() + "\n6.5 quit\n");
    ExpectDrawn(Load(splash), "splash");
    ExpectDrawn(Load(menu), "menu");
    ExpectDrawn(Load(level), "level");
    // The level started from the menu's select button, and the bot answered its queue.
    EXPECT_NE(log.find("in scene Shopping"), std::string::npos) << log;
    EXPECT_EQ(log.find("Bot: 0 taps"), std::string::npos) << log;
}

TEST_F(WindowSmokeTest, ALevelDrawsItsSceneAndHudAndThePausePanelDimsIt) {
    const fs::path play = folder / "play.png";
    const fs::path pause = folder / "pause.png";
    const std::string log = Play("--scene Porto --seed 4 --bot 0.3",
                                 "3 screenshot " + play.string() + "\n3.5 key Escape\n4 screenshot " +
                                     pause.string() + "\n4.5 key Escape\n5 quit\n");
    EXPECT_NE(log.find("Window: x11"), std::string::npos) << log;

    const Picture frame = Load(play);
    ExpectDrawn(frame, log);
    // The HUD: the green reaction bar across the top middle.
    int green = 0;
    for (int y = 120; y < 220; ++y) {
        for (int x = 380; x < 900; ++x) {
            if (frame.At(x, y, 1) > 150 && frame.At(x, y, 0) < 120 && frame.At(x, y, 2) < 120) ++green;
        }
    }
    EXPECT_GT(green, 2000) << "no reaction bar";

    const Picture paused = Load(pause);
    ASSERT_EQ(paused.width, 1280);
    EXPECT_LT(paused.MeanBrightness(), frame.MeanBrightness() * 0.8) << "the pause panel dims the match";
}

TEST_F(WindowSmokeTest, AGameControllerPlaysThroughTheStick) {
    // Fixed steps: on a loaded machine a window frame can take long enough that the bot, which
    // waits in game time, would not get through a match before the quit.
    const std::string log =
        Play("--scene Porto --seed 3 --frame-time 0.0166667 --bot 0.3,0.05", "0.2 gamepad connect\n8 quit\n");
    const std::string marker = "Bot: match 1 ended with score ";
    const std::size_t at = log.find(marker);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_GE(std::atoi(log.c_str() + at + marker.size()), 1) << log;
}

// Fixed steps: a slow machine (or a sanitizer) cannot run the clock past a picture into the quit.
TEST_F(WindowSmokeTest, ScreenshotEveryWritesANumberedPictureEachInterval) {
    const fs::path shots = folder / "shots";
    const std::string log =
        Play("--scene Porto --seed 2 --frame-time 0.05 --screenshot-every 1 '" + shots.string() + "'",
             "3.5 quit\n");
    for (const char* name : {"shot-0001.png", "shot-0002.png", "shot-0003.png"}) {
        ExpectDrawn(Load(shots / name), name);
    }
    EXPECT_FALSE(fs::exists(shots / "shot-0004.png")) << log;
}

// With no session bus, SDL's D-Bus start forks a helper. A thread of the game running at that fork
// (the log's writer, the sound makers) can hold a lock the child then waits on forever: about one
// start in forty hung under the address sanitizer. The real program, stopped at that fork by a
// debugger, must have no thread but its own main one.
TEST_F(WindowSmokeTest, NoOtherThreadRunsWhenTheWindowSystemForksAtTheStart) {
    if (std::system("command -v gdb > /dev/null 2>&1") != 0) GTEST_FAIL() << "gdb is not installed";
    WriteFile(folder / "script.txt", "0.5 quit\n");
    const std::string command =
        "env -u DBUS_SESSION_BUS_ADDRESS MESA_SHADER_CACHE_DIR='" + (folder / "mesa").string() +
        "' bash '" TOLVANE_XVFB
        "' timeout -s KILL 120 gdb -nx -batch -ex 'set pagination off' "
        "-ex 'catch fork' -ex 'catch vfork' -ex run -ex 'info threads' -ex kill --args " TOLVANE_BINARY
        " --scene Porto --seed 1 --script '" +
        (folder / "script.txt").string() + "' --data-dir '" + (folder / "data").string() + "' > '" +
        (folder / "gdb.txt").string() + "' 2>&1";
    std::system(command.c_str());
    const std::string out = platform::test_support::ReadFile(folder / "gdb.txt");
    ASSERT_NE(out.find("Catchpoint"), std::string::npos) << "the start forked nothing to look at:\n" << out;
    // Below its heading, `info threads` prints one row per thread, each naming its LWP.
    const std::size_t table = out.find("Target Id");
    ASSERT_NE(table, std::string::npos) << out;
    std::size_t threads = 0;
    for (std::size_t at = out.find("(LWP ", table); at != std::string::npos; at = out.find("(LWP ", at + 1)) {
        ++threads;
    }
    EXPECT_EQ(threads, 1u) << out;
}

}  // namespace
