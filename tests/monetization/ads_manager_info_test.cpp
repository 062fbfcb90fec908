#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "monetization/ads_manager_info.hpp"
#include "monetization/const.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_host_activity.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kFrame = 1.0f / 60.0f;

// An engine with the fake host, and a bridge on a scene object as a level or the menu holds it.
struct BridgeScene {
    BridgeScene() : engine(std::make_unique<platform::Services>(platform::MakeTestServices())) {
        host = std::static_pointer_cast<platform::FakeHostActivity>(engine.GetServices().host);
    }

    AdsManagerInfo& AddBridge(bool isOpen = true) {
        AdsManagerInfo* bridge = nullptr;
        engine.Build([&] {
            bridge = &engine.CreateObject("AdsManagerInfo").AddComponent<AdsManagerInfo>();
            bridge->isOpen = isOpen;
        });
        return *bridge;
    }

    // The host answers from its own thread; the game sees it on the main thread's next frame.
    void HostSays(const std::string& message) {
        host->SendFromHostThreadAndWait(message);
        engine.Step(kFrame);
    }

    std::vector<std::string> Sent() const { return host->ReceivedMessages(); }

    platform::test_support::LogCapture log;
    platform::Engine engine;
    std::shared_ptr<platform::FakeHostActivity> host;
};

TEST(BridgeStartUp, RegistersItsListenerAndSendsTheStartUpCommandOnce) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    EXPECT_EQ(AdsManagerInfo::GetInstance(), &bridge);
    EXPECT_NE(scene.host->Listener(), nullptr);
    EXPECT_THAT(scene.Sent(), ElementsAre(R"({"cmd":"2","exit":"0"})"));
    EXPECT_TRUE(scene.log.Contains("==================================checkInit False"));

    bridge.checkInit();
    EXPECT_TRUE(scene.log.Contains("==================================checkInit True"));
    EXPECT_EQ(scene.Sent().size(), 1u);
}

TEST(BridgeStartUp, CarriesTheExitSwitchOfItsOwnRun) {
    {
        BridgeScene scene;
        Const::forceToExit = true;
        scene.AddBridge();
        EXPECT_THAT(scene.Sent(), ElementsAre(R"({"cmd":"2","exit":"1"})"));
    }
    BridgeScene nextRun;
    nextRun.AddBridge();
    EXPECT_THAT(nextRun.Sent(), ElementsAre(R"({"cmd":"2","exit":"0"})"));
}

TEST(BridgeStartUp, ASecondBridgeBecomesTheInstanceAndStartsUpOnItsOwn) {
    BridgeScene scene;
    AdsManagerInfo& first = scene.AddBridge();
    AdsManagerInfo& second = scene.AddBridge();
    EXPECT_EQ(AdsManagerInfo::GetInstance(), &second);
    EXPECT_THAT(scene.Sent(), ElementsAre(R"({"cmd":"2","exit":"0"})", R"({"cmd":"2","exit":"0"})"));

    int firstRuns = 0;
    int secondRuns = 0;
    first.AddInsertScreenAds([&] { ++firstRuns; }, "1");
    second.AddInsertScreenAds([&] { ++secondRuns; }, "1");
    scene.HostSays(R"({"cmd":"9","flag":"1"})");
    EXPECT_EQ(firstRuns, 0);
    EXPECT_EQ(secondRuns, 1);
}

TEST(BridgeStartUp, AnOlderBridgeGoingAwayLeavesTheNewerOneListening) {
    BridgeScene scene;
    AdsManagerInfo& first = scene.AddBridge();
    AdsManagerInfo& second = scene.AddBridge();
    int runs = 0;
    second.AddInsertScreenAds([&] { ++runs; }, "1");
    scene.engine.Destroy(first.gameObject());
    scene.engine.Step(kFrame);

    EXPECT_EQ(AdsManagerInfo::GetInstance(), &second);
    scene.HostSays(R"({"cmd":"9","flag":"1"})");
    EXPECT_EQ(runs, 1);
}

TEST(BridgeStartUp, SurvivesSceneLoads) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    scene.engine.RegisterScene("Menu", [](platform::Engine& e) { e.CreateObject("MenuThing"); });
    scene.engine.LoadScene("Menu");
    scene.engine.Step(kFrame);
    EXPECT_EQ(AdsManagerInfo::GetInstance(), &bridge);
    EXPECT_EQ(scene.Sent().size(), 1u);
}

struct CommandCase {
    const char* name;
    void (*send)(AdsManagerInfo&, AdsManagerInfo::Acao);
    const char* wire;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class BridgeCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(BridgeCommands, GoOutAsCompactJsonOfStringsInFieldOrder) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    GetParam().send(bridge, [] {});
    EXPECT_THAT(scene.Sent(), ElementsAre(R"({"cmd":"2","exit":"0"})", GetParam().wire));
    EXPECT_TRUE(static_cast<bool>(bridge.onRewardedSuccessful));
}

INSTANTIATE_TEST_SUITE_P(
    Wire, BridgeCommands,
    ::testing::Values(
        CommandCase{
            "InterstitialFinalScreen",
            [](AdsManagerInfo& b, AdsManagerInfo::Acao a) { b.AddInsertScreenAds(std::move(a), "native"); },
            R"({"cmd":"7","name":"native"})"},
        CommandCase{
            "InterstitialMenu",
            [](AdsManagerInfo& b, AdsManagerInfo::Acao a) { b.AddInsertScreenAds(std::move(a), "1"); },
            R"({"cmd":"7","name":"1"})"},
        // A placement name is data, never JSON of its own.
        CommandCase{"InterstitialNameIsEscaped",
                    [](AdsManagerInfo& b, AdsManagerInfo::Acao a) {
                        b.AddInsertScreenAds(std::move(a), R"(x","cmd":"11)");
                    },
                    R"({"cmd":"7","name":"x\",\"cmd\":\"11"})"},
        CommandCase{"Video", [](AdsManagerInfo& b, AdsManagerInfo::Acao a) { b.PlayAdsVideo(std::move(a)); },
                    R"({"cmd":"6"})"},
        CommandCase{"ShowBanner",
                    [](AdsManagerInfo& b, AdsManagerInfo::Acao a) { b.ShowBanner(std::move(a)); },
                    R"({"cmd":"10"})"},
        CommandCase{"HideBanner",
                    [](AdsManagerInfo& b, AdsManagerInfo::Acao a) { b.HideBanner(std::move(a)); },
                    R"({"cmd":"11"})"}),
    [](const auto& info) { return info.param.name; });

TEST(BridgeDisabled, SetsNothingUpAndDropsEveryCommand) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge(false);
    EXPECT_EQ(AdsManagerInfo::GetInstance(), &bridge);
    bool ran = false;
    bridge.AddInsertScreenAds([&] { ran = true; }, "native");
    bridge.ShowBanner([&] { ran = true; });
    bridge.PlayAdsVideo([&] { ran = true; });
    bridge.checkInit();
    EXPECT_THAT(scene.Sent(), IsEmpty());
    EXPECT_EQ(scene.host->Listener(), nullptr);
    EXPECT_FALSE(static_cast<bool>(bridge.onRewardedSuccessful));
    EXPECT_FALSE(ran);
}

TEST(BridgeCompletion, OnlyTheNewestRequestsActionIsPendingAndRunsOnceOnTheMainThread) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    int firstRuns = 0;
    std::vector<std::thread::id> secondRanOn;
    bridge.AddInsertScreenAds([&] { ++firstRuns; }, "native");
    bridge.AddInsertScreenAds([&] { secondRanOn.push_back(std::this_thread::get_id()); }, "1");

    scene.host->SendFromHostThreadAndWait(R"({"cmd":"9","flag":"1"})");
    EXPECT_THAT(secondRanOn, IsEmpty());  // nothing runs on the host's thread
    scene.engine.Step(kFrame);
    EXPECT_THAT(secondRanOn, ElementsAre(std::this_thread::get_id()));
    EXPECT_EQ(firstRuns, 0);
    EXPECT_TRUE(scene.log.Contains(R"(=============={"cmd":"9","flag":"1"})"));

    scene.HostSays(R"({"cmd":"9","flag":"1"})");
    EXPECT_EQ(secondRanOn.size(), 1u);
}

TEST(BridgeCompletion, AFailedCloseKeepsTheActionForALaterSuccess) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    int runs = 0;
    bridge.PlayAdsVideo([&] { ++runs; });
    scene.HostSays(R"({"cmd":"8","flag":"0"})");
    EXPECT_EQ(runs, 0);
    scene.HostSays(R"({"cmd":"9","flag":"0"})");
    EXPECT_EQ(runs, 0);
    scene.HostSays(R"({"cmd":"8","flag":"1"})");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(static_cast<bool>(bridge.onRewardedSuccessful));
}

TEST(BridgeCompletion, ASuccessWithNothingPendingDoesNothing) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    scene.HostSays(R"({"cmd":"8","flag":"1"})");
    bridge.ReceiveVideoReward();
    EXPECT_FALSE(static_cast<bool>(bridge.onRewardedSuccessful));
    EXPECT_EQ(scene.Sent().size(), 1u);
}

TEST(BridgeCompletion, TheVideoRewardCallRunsAndClearsThePendingAction) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    int runs = 0;
    bridge.ShowBanner([&] { ++runs; });
    bridge.ReceiveVideoReward();
    bridge.ReceiveVideoReward();
    EXPECT_EQ(runs, 1);
}

TEST(BridgeCompletion, AnActionThatSendsANewCommandKeepsThatCommandsActionPending) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    int chainedRuns = 0;
    bridge.AddInsertScreenAds([&] { bridge.ShowBanner([&] { ++chainedRuns; }); }, "native");
    scene.HostSays(R"({"cmd":"9","flag":"1"})");
    EXPECT_EQ(scene.Sent().back(), R"({"cmd":"10"})");
    EXPECT_EQ(chainedRuns, 0);
    scene.HostSays(R"({"cmd":"9","flag":"1"})");
    EXPECT_EQ(chainedRuns, 1);
}

class BridgeSuccessfulCloses : public ::testing::TestWithParam<const char*> {};

// The host's JSON is read as JSON, not matched as text.
TEST_P(BridgeSuccessfulCloses, RunThePendingActionOnce) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    int runs = 0;
    bridge.AddInsertScreenAds([&] { ++runs; }, "native");
    scene.HostSays(GetParam());
    scene.HostSays(GetParam());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(
        scene.log.Contains(std::string("======================ReceiveJavaMessage erro ") + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Wire, BridgeSuccessfulCloses,
                         ::testing::Values(R"({"cmd":"9","flag":"1"})", R"({"cmd":"8","flag":"1"})",
                                           R"({"flag":"1","cmd":"9"})", R"( { "cmd" : "9" , "flag" : "1" } )",
                                           R"({"cmd":"9","flag":"1","name":"native"})",
                                           R"({"cmd":"9","flag":"1","msg":"fechou \u00e9 \"ok\""})"));

struct HostMessageCase {
    const char* name;
    std::string message;
    bool logsError;
};

void PrintTo(const HostMessageCase& c, std::ostream* os) {
    *os << c.name;
}

class BridgeHostMessages : public ::testing::TestWithParam<HostMessageCase> {};

TEST_P(BridgeHostMessages, ThatAreNotASuccessfulCloseLeaveThePendingActionAlone) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    int runs = 0;
    bridge.AddInsertScreenAds([&] { ++runs; }, "native");
    scene.HostSays(GetParam().message);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(scene.log.Contains("======================ReceiveJavaMessage erro " + GetParam().message),
              GetParam().logsError);

    scene.HostSays(R"({"cmd":"9","flag":"1"})");  // the bridge still works afterwards
    EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ignored, BridgeHostMessages,
    ::testing::Values(HostMessageCase{"Empty", "", true}, HostMessageCase{"JsonNull", "null", true},
                      HostMessageCase{"NotJson", "close it", true},
                      HostMessageCase{"Truncated", R"({"cmd":"9","flag":"1")", true},
                      HostMessageCase{"Array", R"(["9","1"])", true},
                      HostMessageCase{"NumbersNotStrings", R"({"cmd":9,"flag":1})", true},
                      HostMessageCase{"NestedObject", R"({"cmd":"9","flag":{"v":"1"}})", true},
                      HostMessageCase{"DeeplyNested", std::string(5000, '[') + std::string(5000, ']'), true},
                      HostMessageCase{"EmptyObject", "{}", false},
                      HostMessageCase{"NoCmd", R"({"flag":"1"})", false},
                      HostMessageCase{"OtherCmd", R"({"cmd":"7","flag":"1"})", false},
                      HostMessageCase{"CmdNotDecimal", R"({"cmd":"nine","flag":"1"})", false},
                      HostMessageCase{"CmdWithTrailingText", R"({"cmd":"9x","flag":"1"})", false},
                      HostMessageCase{"CmdOutOfRange", R"({"cmd":"99999999999999999999","flag":"1"})", false},
                      HostMessageCase{"NoFlag", R"({"cmd":"9"})", false},
                      HostMessageCase{"FlagNotOne", R"({"cmd":"9","flag":"true"})", false}),
    [](const auto& info) { return info.param.name; });

TEST(BridgeHostMessages, AMessageForAGoneBridgeIsDroppedSafely) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    auto listener = scene.host->Listener();
    int runs = 0;
    bridge.AddInsertScreenAds([&] { ++runs; }, "native");
    scene.engine.Destroy(bridge.gameObject());
    scene.engine.Step(kFrame);
    EXPECT_EQ(AdsManagerInfo::GetInstance(), nullptr);
    EXPECT_EQ(scene.host->Listener(), nullptr);

    // A host that kept the old listener still calls it: the message is logged and goes nowhere.
    listener->SendToKerno(R"({"cmd":"9","flag":"1"})");
    scene.engine.Step(kFrame);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(scene.log.Contains(R"(=============={"cmd":"9","flag":"1"})"));
}

TEST(BridgeHostMessages, ManyMessagesFromTheHostThreadAreAllHandledInOrder) {
    BridgeScene scene;
    AdsManagerInfo& bridge = scene.AddBridge();
    std::vector<int> order;
    for (int i = 0; i < 50; ++i) {
        bridge.AddInsertScreenAds([&order, i] { order.push_back(i); }, "1");
        scene.host->SendFromHostThread(R"({"cmd":"9","flag":"1"})");
        scene.engine.Step(kFrame);  // the game carries on while the host is answering
    }
    scene.host->SendFromHostThreadAndWait("{}");
    scene.engine.Step(kFrame);
    // Every success ran the action pending when it was handled, none ran twice, and the last
    // request's action always found its success.
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), 49);
}

}  // namespace
}  // namespace tolvane
