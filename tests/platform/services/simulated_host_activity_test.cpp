#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "monetization/ads_manager_info.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/services/simulated_host_activity.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tolvane::AdsManagerInfo;
using namespace std::chrono_literals;

constexpr float kFrame = 1.0f / 60.0f;
// Generous: the host thread gets a short nap per frame, and far more frames than it needs.
constexpr int kMaxSteps = 5000;

// What the game's listener logs for each host message it takes.
std::string Arrived(const std::string& message) {
    return "==============" + message;
}

struct Shown {
    HostAdvertKind kind;
    bool shown;
    double seconds;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{kind " << static_cast<int>(s.kind) << ", shown " << s.shown << ", " << s.seconds << "s}";
}

std::unique_ptr<Services> ServicesWithHost(SimulatedHostSettings settings) {
    auto services = std::make_unique<Services>(MakeTestServices());
    services->host = std::make_shared<SimulatedHostActivity>(settings);
    return services;
}

// A headless engine whose host is the simulated one, with the game's bridge on a scene object.
// The host belongs to the engine alone, so it stops before the main-thread queue goes.
struct HostScene {
    explicit HostScene(SimulatedHostSettings settings)
        : engine(ServicesWithHost(settings)),
          host(static_cast<SimulatedHostActivity&>(*engine.GetServices().host)),
          mainThread(std::this_thread::get_id()) {
        host.SetPresenter([this](HostAdvertKind kind, bool isShown, double seconds) {
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
            shows.push_back({kind, isShown, seconds});
        });
        bridge = &AddBridge();
    }

    AdsManagerInfo& AddBridge() {
        AdsManagerInfo* added = nullptr;
        engine.Build([&] { added = &engine.CreateObject("AdsManagerInfo").AddComponent<AdsManagerInfo>(); });
        return *added;
    }

    // Steps frames until `done` holds; the host thread answers in between.
    bool StepUntil(const std::function<bool()>& done) {
        for (int step = 0; step < kMaxSteps; ++step) {
            if (done()) return true;
            engine.Step(kFrame);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    // The host messages the game took so far, in order.
    std::vector<std::string> Answers() const {
        std::vector<std::string> answers;
        for (const std::string& line : log.Lines()) {
            if (line.rfind(Arrived("{"), 0) == 0) answers.push_back(line.substr(Arrived("").size()));
        }
        return answers;
    }

    // An action that counts its runs and notes a run off the main thread.
    AdsManagerInfo::Acao Counting(int& runs) {
        return [this, &runs] {
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
            ++runs;
        };
    }

    // Answers keep their order: once an interstitial sent now has its answer, anything sent
    // before it that was going to be answered has been, so the answers so far are all there are.
    std::vector<std::string> AnswersAfterOneMoreInterstitial() {
        int runs = 0;
        bridge->AddInsertScreenAds(Counting(runs), "1");
        EXPECT_TRUE(StepUntil([&] { return runs > 0; }));
        return Answers();
    }

    test_support::LogCapture log;  // first in, last out: the host thread logs until it stops
    std::vector<Shown> shows;
    int offMainThread = 0;
    Engine engine;
    SimulatedHostActivity& host;
    std::thread::id mainThread;
    AdsManagerInfo* bridge = nullptr;
};

struct AdvertCase {
    const char* name;
    void (*send)(AdsManagerInfo&, AdsManagerInfo::Acao);
    const char* command;
    HostAdvertKind kind;
    const char* success;
    const char* failure;
};

void PrintTo(const AdvertCase& c, std::ostream* os) {
    *os << c.name;
}

const AdvertCase kAdverts[] = {
    {"Interstitial",
     [](AdsManagerInfo& b, AdsManagerInfo::Acao a) { b.AddInsertScreenAds(std::move(a), "native"); },
     R"({"cmd":"7","name":"native"})", HostAdvertKind::Interstitial, R"({"cmd":"9","flag":"1"})",
     R"({"cmd":"9","flag":"0"})"},
    {"Video", [](AdsManagerInfo& b, AdsManagerInfo::Acao a) { b.PlayAdsVideo(std::move(a)); },
     R"({"cmd":"6"})", HostAdvertKind::Video, R"({"cmd":"8","flag":"1"})", R"({"cmd":"8","flag":"0"})"},
};

class SimulatedHostAdvert : public ::testing::TestWithParam<AdvertCase> {};

TEST_P(SimulatedHostAdvert, ShowsItThenClosesWithSuccessOnceItsTimeIsUp) {
    const AdvertCase& advert = GetParam();
    HostScene scene({SimulatedHostSettings::Answer::Success, 0.05});
    EXPECT_TRUE(scene.log.Contains(R"(host: received {"cmd":"2","exit":"0"})"));
    EXPECT_THAT(scene.shows, IsEmpty());  // start-up shows nothing

    int firstRuns = 0;
    const auto sent = std::chrono::steady_clock::now();
    advert.send(*scene.bridge, scene.Counting(firstRuns));
    EXPECT_TRUE(scene.log.Contains(std::string("host: received ") + advert.command));
    EXPECT_THAT(scene.shows, ElementsAre(Shown{advert.kind, true, 0.05}));

    ASSERT_TRUE(scene.StepUntil([&] { return firstRuns > 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 50ms);  // not before the advert had its time
    EXPECT_THAT(scene.Answers(), ElementsAre(advert.success));

    // A second advert gets its own answer; the first action never runs again.
    int secondRuns = 0;
    advert.send(*scene.bridge, scene.Counting(secondRuns));
    ASSERT_TRUE(scene.StepUntil([&] { return secondRuns > 0; }));
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_THAT(scene.Answers(), ElementsAre(advert.success, advert.success));
    EXPECT_EQ(scene.offMainThread, 0);
}

TEST_P(SimulatedHostAdvert, FailureClosesWithFlagZeroAndTheActionStaysPending) {
    const AdvertCase& advert = GetParam();
    HostScene scene({SimulatedHostSettings::Answer::Failure, 0.01});
    int runs = 0;
    advert.send(*scene.bridge, scene.Counting(runs));
    EXPECT_THAT(scene.shows, ElementsAre(Shown{advert.kind, true, 0.01}));
    ASSERT_TRUE(scene.StepUntil([&] { return !scene.Answers().empty(); }));
    EXPECT_THAT(scene.Answers(), ElementsAre(advert.failure));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(static_cast<bool>(scene.bridge->onRewardedSuccessful));
}

TEST_P(SimulatedHostAdvert, NeverAnswersYetStillShowsIt) {
    const AdvertCase& advert = GetParam();
    HostScene scene({SimulatedHostSettings::Answer::Never, 0.0});
    int runs = 0;
    advert.send(*scene.bridge, scene.Counting(runs));
    EXPECT_THAT(scene.shows, ElementsAre(Shown{advert.kind, true, 0.0}));
    // Due at once if it were ever sent; a host that answers would be seen within these frames.
    for (int step = 0; step < 100; ++step) {
        scene.engine.Step(kFrame);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_THAT(scene.Answers(), IsEmpty());
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(static_cast<bool>(scene.bridge->onRewardedSuccessful));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SimulatedHostAdvert, ::testing::ValuesIn(kAdverts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedHost, BannerShowAndHideReachThePresenterAndAreNeverAnswered) {
    HostScene scene({SimulatedHostSettings::Answer::Success, 0.0});
    scene.bridge->ShowBanner([] {});
    scene.bridge->HideBanner([] {});
    EXPECT_TRUE(scene.log.Contains(R"(host: received {"cmd":"10"})"));
    EXPECT_TRUE(scene.log.Contains(R"(host: received {"cmd":"11"})"));
    EXPECT_THAT(scene.shows, ElementsAre(Shown{HostAdvertKind::Banner, true, 0.0},
                                         Shown{HostAdvertKind::Banner, false, 0.0}));

    EXPECT_THAT(scene.AnswersAfterOneMoreInterstitial(), ElementsAre(R"({"cmd":"9","flag":"1"})"));
}

TEST(SimulatedHost, MalformedOrUnknownCommandsAreLoggedAndIgnored) {
    HostScene scene({SimulatedHostSettings::Answer::Success, 0.0});
    const std::vector<std::string> malformed = {
        "",
        "not json",
        "null",
        "[]",
        R"(["7"])",
        R"({"name":"native"})",
        R"({"cmd":7})",
        R"({"cmd":"seven"})",
        R"({"cmd":"7 "})",
        R"({"cmd":""})",
        R"({"cmd":"7","name":1})",
        R"({"cmd":"99999999999999999999"})",
        R"({"cmd":"7")",
    };
    for (const std::string& command : malformed) {
        scene.log.Clear();
        scene.host.ReceiveKernoMessage(command);
        EXPECT_THAT(scene.log.Lines(),
                    ElementsAre("host: received " + command, "host: ignored a malformed command"))
            << command;
    }
    scene.host.ReceiveKernoMessage(R"({"cmd":"4"})");
    EXPECT_TRUE(scene.log.Contains("host: nothing to do for command 4"));
    EXPECT_THAT(scene.shows, IsEmpty());
    EXPECT_THAT(scene.AnswersAfterOneMoreInterstitial(), ElementsAre(R"({"cmd":"9","flag":"1"})"));
}

TEST(SimulatedHost, ManyCommandsWhileAnswersAreInFlightAnswerEachInOrder) {
    HostScene scene({SimulatedHostSettings::Answer::Success, 0.02});
    constexpr int kCommands = 40;
    std::vector<int> runs(kCommands, 0);
    std::vector<std::string> expected;
    AdsManagerInfo* bridge = scene.bridge;
    for (int i = 0; i < kCommands; ++i) {
        // A newer bridge now and then registers its listener while answers are on their way.
        if (i % 10 == 5) bridge = &scene.AddBridge();
        if (i % 2 == 0) {
            bridge->AddInsertScreenAds(scene.Counting(runs[i]), "1");
            expected.push_back(R"({"cmd":"9","flag":"1"})");
        } else {
            bridge->PlayAdsVideo(scene.Counting(runs[i]));
            expected.push_back(R"({"cmd":"8","flag":"1"})");
        }
        scene.engine.Step(kFrame);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Answers().size() >= expected.size(); }));
    EXPECT_EQ(scene.Answers(), expected);
    EXPECT_LE(*std::max_element(runs.begin(), runs.end()), 1);
    EXPECT_EQ(runs.back(), 1);  // nothing replaced the last one before its own answer came
    EXPECT_EQ(scene.offMainThread, 0);
    EXPECT_EQ(static_cast<int>(scene.shows.size()), kCommands);
}

// Collects what the host thread hands it and lets the test wait for it.
class RecordingListener final : public HostListener {
  public:
    void SendToKerno(std::string message) override {
        {
            std::lock_guard lock(mutex_);
            messages_.push_back(std::move(message));
            threads_.push_back(std::this_thread::get_id());
        }
        arrived_.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, 30s, [&] { return messages_.size() >= count; });
    }
    std::vector<std::string> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> messages_;
    std::vector<std::thread::id> threads_;
};

TEST(SimulatedHost, AnswersFromItsOwnThreadToTheListenerSetWhenTheAnswerGoes) {
    test_support::LogCapture log;
    auto first = std::make_shared<RecordingListener>();
    auto second = std::make_shared<RecordingListener>();
    SimulatedHostActivity host({SimulatedHostSettings::Answer::Success, 0.0});
    host.SetListener(first);
    host.ReceiveKernoMessage(R"({"cmd":"7","name":"1"})");
    ASSERT_TRUE(first->WaitFor(1));
    host.SetListener(second);
    host.ReceiveKernoMessage(R"({"cmd":"6"})");
    ASSERT_TRUE(second->WaitFor(1));

    EXPECT_THAT(first->Messages(), ElementsAre(R"({"cmd":"9","flag":"1"})"));
    EXPECT_THAT(second->Messages(), ElementsAre(R"({"cmd":"8","flag":"1"})"));
    EXPECT_NE(first->Threads().front(), std::this_thread::get_id());
    EXPECT_EQ(first->Threads().front(), second->Threads().front());  // one thread keeps the order
}

TEST(SimulatedHost, StoppingReturnsAtOnceAndDropsAnswersNotYetDue) {
    struct Case {
        SimulatedHostSettings::Answer answer;
        double seconds;
    };
    // An answer an hour away, and a host that never answers.
    for (const Case c : {Case{SimulatedHostSettings::Answer::Success, 3600.0},
                         Case{SimulatedHostSettings::Answer::Never, 0.0}}) {
        test_support::LogCapture log;
        auto listener = std::make_shared<RecordingListener>();
        auto host = std::make_unique<SimulatedHostActivity>(SimulatedHostSettings{c.answer, c.seconds});
        host->SetListener(listener);
        host->ReceiveKernoMessage(R"({"cmd":"7","name":"1"})");
        host->ReceiveKernoMessage(R"({"cmd":"6"})");

        std::promise<void> stopped;
        std::future<void> done = stopped.get_future();
        std::thread stopper([&] {
            host.reset();
            stopped.set_value();
        });
        const bool returned = done.wait_for(30s) == std::future_status::ready;
        EXPECT_TRUE(returned);
        if (!returned) {
            stopper.detach();  // a stuck stop must not hang the rest of the run
            return;
        }
        stopper.join();
        EXPECT_THAT(listener->Messages(), IsEmpty());
    }
}

TEST(SimulatedHost, AdvertTimesOutOfRangeBecomeSafeOnes) {
    struct Case {
        double given;
        double shown;
    };
    for (const Case c : {Case{-1.0, 0.0}, Case{std::nan(""), 0.0}, Case{1e300, 86400.0},
                         Case{std::numeric_limits<double>::infinity(), 86400.0}}) {
        test_support::LogCapture log;
        std::vector<Shown> shows;
        SimulatedHostActivity host({SimulatedHostSettings::Answer::Success, c.given});
        host.SetPresenter([&](HostAdvertKind kind, bool shown, double seconds) {
            shows.push_back({kind, shown, seconds});
        });
        host.ReceiveKernoMessage(R"({"cmd":"7","name":"1"})");
        EXPECT_THAT(shows, ElementsAre(Shown{HostAdvertKind::Interstitial, true, c.shown})) << c.given;
    }
}

}  // namespace
}  // namespace platform
