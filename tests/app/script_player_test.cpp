#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "app/script_player.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_factory.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

constexpr float kFrame = 0.1f;

// Notes what the game saw in each frame.
class Watcher : public platform::Component {
  public:
    std::vector<std::string> seen;

  protected:
    void Update() override {
        const auto& input = engine().GetInput();
        const std::string frame = std::to_string(engine().GetTime().FrameCount());
        if (input.GetKeyDown(platform::Key::Escape)) seen.push_back(frame + " escape");
        if (input.GetButtonDown("Horizontal"))
            seen.push_back(frame + " axis " + std::to_string(input.GetAxisRaw("Horizontal")).substr(0, 4));
        if (input.AnyControllerConnected() != pad_) {
            pad_ = !pad_;
            seen.push_back(frame + (pad_ ? " pad" : " no pad"));
        }
    }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "background" : "foreground"); }

  private:
    bool pad_ = false;
};

class ScriptPlayerTest : public ::testing::Test {
  protected:
    platform::Engine engine{nullptr};
    platform::HeadlessBackend backend;
    platform::test_support::LogCapture log;
    int plays = 0;
    bool sound = true;
    Watcher* watcher = nullptr;

    void SetUp() override {
        engine.SetBackend(&backend);
        engine.Build([&] {
            platform::GameObject& canvas = platform::UiFactory::CreateCanvas(engine, "Canvas");
            platform::UiFactory::CreateButton(canvas, "btJogar", "Play").AddListener([this] { ++plays; });
            platform::UiFactory::CreateButton(canvas, "btOculto", "Hidden").gameObject().SetActive(false);
            platform::UiFactory::CreateToggle(canvas, "toggleAudio", "Sound", true)
                .AddListener([this](bool on) { sound = on; });
            watcher = &engine.CreateObject("watcher").AddComponent<Watcher>();
        });
    }

    void Play(const std::string& text, int frames) {
        auto parsed = ParseScript(text, "test.txt");
        ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message;
        ScriptPlayer player(std::get<Script>(std::move(parsed)), engine);
        for (int i = 0; i < frames && !player.QuitRequested(); ++i) {
            player.ApplyDue(engine.GetTime().UnscaledTime());
            if (player.QuitRequested()) break;
            engine.Step(kFrame);
        }
    }
};

TEST_F(ScriptPlayerTest, ClicksWhatAPlayerCouldAndLogsTheRest) {
    Play("0 click btJogar\n0.2 click btOculto\n0.3 click btNowhere\n0.4 toggle toggleAudio off\n", 6);
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(sound);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Click refused: btOculto is hidden or not pressable"),
              lines.end());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("btNowhere") != std::string::npos; }),
              lines.end());
}

TEST_F(ScriptPlayerTest, KeysAxisGamepadAndBackgroundReachTheGameInTheFrameTheyAreDue) {
    Play(
        "0.3 key Escape\n0.5 gamepad connect\n0.5 axis 1\n0.8 background\n0.8 foreground\n1.0 gamepad "
        "disconnect\n",
        12);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"4 escape", "6 axis 1.00", "6 pad", "background",
                                                       "foreground", "11 no pad"}));
}

// A wait holds the lines after it until its button can be pressed, then they keep their spacing.
TEST_F(ScriptPlayerTest, WaitHoldsTheLinesAfterItUntilTheButtonShows) {
    platform::GameObject* hidden = engine.FindObjectIncludingInactive("btOculto");
    int hiddenPlays = 0;
    hidden->GetComponent<platform::Button>()->AddListener([&] { ++hiddenPlays; });
    struct Revealer : platform::Component {
        platform::GameObject* target = nullptr;
        void Update() override {
            if (engine().GetTime().FrameCount() == 8) target->SetActive(true);
        }
    };
    engine.Build([&] { engine.CreateObject("revealer").AddComponent<Revealer>().target = hidden; });
    Play("0.1 wait button btOculto\n0.3 click btOculto\n0.3 click btJogar\n", 20);
    EXPECT_EQ(hiddenPlays, 1) << "clicked once shown, not refused before";
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(log.Lines().size(), 0u) << "no refusal was logged";
}

TEST_F(ScriptPlayerTest, QuitStopsBeforeTheFramesAfterIt) {
    Play("0.5 quit\n", 100);
    EXPECT_EQ(engine.GetTime().FrameCount(), 5u);
}

// The picture is taken when its frame is shown, so a quit due in the same frame waits for that.
TEST_F(ScriptPlayerTest, AQuitDueWithAScreenshotComesAFrameLater) {
    Play("0.1 screenshot shot.png\n0.1 quit\n", 100);
    EXPECT_EQ(engine.GetTime().FrameCount(), 2u);
}

}  // namespace
}  // namespace app
