#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_factory.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

// A canvas holding a panel with its own canvas, holding the "Play" button and the "Sound" toggle.
class UiClick : public ::testing::Test {
  public:  // the hiding cases below reach in through a reference
    UiClick() {
        engine.Build([&] {
            root = &UiFactory::CreateCanvas(engine, "Menu");
            panel = &UiFactory::CreateImage(*root, "Panel").gameObject();
            panel->AddComponent<Canvas>();
            play = &UiFactory::CreateButton(*panel, "Play", "Play");
            sound = &UiFactory::CreateToggle(*panel, "Sound", "Sound");
        });
        play->AddListener([this] { ++clicks; });
    }

    bool Listed(const GameObject& object) {
        const std::vector<GameObject*> shown = PressableWidgets(engine);
        return std::find(shown.begin(), shown.end(), &object) != shown.end();
    }

    test_support::LogCapture log;
    Engine engine{nullptr};
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    Button* play = nullptr;
    Toggle* sound = nullptr;
    int clicks = 0;
};

TEST_F(UiClick, AShownButtonIsClickedAndListed) {
    EXPECT_EQ(ClickByName(engine, "Play"), ClickResult::Clicked);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Listed(play->gameObject()));
    EXPECT_TRUE(Listed(sound->gameObject()));
    EXPECT_FALSE(Listed(*panel)) << "an image is not a widget to press";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UiClick, HiddenOrDisabledButtonsRefuseEveryKindOfClick) {
    struct HideCase {
        const char* how;
        std::function<void(UiClick&)> hide;
    };
    const HideCase cases[] = {
        {"inactive parent", [](UiClick& t) { t.panel->SetActive(false); }},
        {"inactive button", [](UiClick& t) { t.play->gameObject().SetActive(false); }},
        {"disabled canvas", [](UiClick& t) { t.root->GetComponent<Canvas>()->SetEnabled(false); }},
        {"disabled inner canvas", [](UiClick& t) { t.panel->GetComponent<Canvas>()->SetEnabled(false); }},
        {"not interactable", [](UiClick& t) { t.play->interactable = false; }},
        {"disabled button component", [](UiClick& t) { t.play->SetEnabled(false); }},
    };
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.how);
        engine.Build([&] {  // a fresh menu per case
            root = &UiFactory::CreateCanvas(engine, "Menu" + std::string(c.how));
            panel = &UiFactory::CreateImage(*root, "Panel").gameObject();
            panel->AddComponent<Canvas>();
            play = &UiFactory::CreateButton(*panel, c.how, "Play");
        });
        int calls = 0;
        play->AddListener([&] { ++calls; });
        c.hide(*this);
        log.Clear();

        EXPECT_EQ(ClickByName(engine, c.how), ClickResult::NotPressable);
        EXPECT_FALSE(play->Click());
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Click refused: " + std::string(c.how) +
                                                        " is hidden or not pressable"});
        EXPECT_FALSE(Listed(play->gameObject()));
    }
}

TEST_F(UiClick, UnknownNamesAndObjectsWithoutAWidgetAreNotFound) {
    EXPECT_EQ(ClickByName(engine, "Quit"), ClickResult::NotFound);
    EXPECT_EQ(ClickByName(engine, "Panel"), ClickResult::NotFound) << "an image only";
    EXPECT_EQ(ToggleByName(engine, "Play", true), ClickResult::NotFound) << "a button is no checkbox";
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log.Lines().size(), 3u);

    // The plain lookup finds hidden buttons too, and nothing where no button is.
    panel->SetActive(false);
    EXPECT_EQ(FindButton(engine, "Play"), play);
    EXPECT_EQ(FindButton(engine, "Panel"), nullptr);
    EXPECT_EQ(FindButton(engine, "Quit"), nullptr);
}

TEST_F(UiClick, OfTwoWidgetsWithOneNameTheShownOneIsClicked) {
    panel->SetActive(false);  // the hidden "Play" comes first
    int shownClicks = 0;
    GameObject& other = UiFactory::CreateCanvas(engine, "Other");
    UiFactory::CreateButton(other, "Play", "Play").AddListener([&] { ++shownClicks; });

    EXPECT_EQ(ClickByName(engine, "Play"), ClickResult::Clicked);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(shownClicks, 1);
}

TEST_F(UiClick, ListenersRemovedDuringAClickAreNotCalled) {
    play->RemoveAllListeners();
    std::vector<std::string> calls;
    Subscription second;
    Subscription self;
    play->AddListener([&] {
        calls.push_back("first");
        play->RemoveListener(second);
        play->AddListener([&] { calls.push_back("added"); });
    });
    second = play->AddListener([&] { calls.push_back("second"); });
    self = play->AddListener([&] {
        calls.push_back("once");
        play->RemoveListener(self);
    });

    ASSERT_TRUE(play->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "once"}));
    calls.clear();
    ASSERT_TRUE(play->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));

    calls.clear();
    play->RemoveAllListeners();
    play->AddListener([&] {
        calls.push_back("clearing");
        play->RemoveAllListeners();
    });
    play->AddListener([&] { calls.push_back("after"); });
    play->Click();
    play->Click();
    EXPECT_EQ(calls, std::vector<std::string>{"clearing"});
    EXPECT_EQ(play->ListenerCount(), 0u);
}

TEST_F(UiClick, AnEmptyListenerIsRefusedAndClicksStillWork) {
    EXPECT_FALSE(play->AddListener(nullptr));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(play->Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiClick, ToggleByNameSetsShownCheckboxesOnly) {
    std::vector<bool> heard;
    sound->AddListener([&](bool on) { heard.push_back(on); });

    EXPECT_EQ(ToggleByName(engine, "Sound", true), ClickResult::Clicked);
    EXPECT_TRUE(sound->IsOn());
    EXPECT_EQ(ToggleByName(engine, "Sound", true), ClickResult::Clicked);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "no change, no news";

    EXPECT_EQ(ClickByName(engine, "Sound"), ClickResult::Clicked);
    EXPECT_FALSE(sound->IsOn()) << "a click flips it";

    panel->SetActive(false);
    EXPECT_EQ(ToggleByName(engine, "Sound", true), ClickResult::NotPressable);
    EXPECT_FALSE(sound->IsOn());
    EXPECT_TRUE(log.Contains("Toggle refused: Sound is hidden or not pressable"));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace platform
