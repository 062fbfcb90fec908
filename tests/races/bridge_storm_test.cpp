#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "monetization/ads_manager_info.hpp"
#include "monetization/anuncios_helper.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/services/simulated_host_activity.hpp"
#include "races/bridge_journal.hpp"
#include "races/race_settings.hpp"
#include "races/storm_host.hpp"

namespace platform::races {
namespace {

using tolvane::AdsManagerInfo;
using tolvane::AnunciosHelper;

constexpr float kFrame = 1.0f / 60.0f;
// Bounds every wait on another thread, so a lost message fails the test instead of hanging it.
constexpr int kMostSettlingFrames = 20000;

std::unique_ptr<Services> ServicesWithHost(std::shared_ptr<HostActivity> host) {
    auto services = std::make_unique<Services>(MakeTestServices());
    services->host = std::move(host);
    return services;
}

AdsManagerInfo& AddBridge(Engine& engine) {
    AdsManagerInfo* bridge = nullptr;
    engine.Build([&] { bridge = &engine.CreateObject("AdsManagerInfo").AddComponent<AdsManagerInfo>(); });
    return *bridge;
}

// The game's side of a storm: the bridge and the advert controller in a headless engine whose
// host is the one given, and the commands a player's session would send, drawn from a seed.
class Session {
  public:
    Session(BridgeJournal& journal, Engine& engine, std::uint32_t seed)
        : journal_(journal), engine_(engine), draws_(seed) {
        bridge_ = &AddBridge(engine);
        engine.Build([&] { helper_ = &engine.CreateObject("Anuncios").AddComponent<AnunciosHelper>(); });
        helper_->AoFechar.Subscribe([this] {
            if (std::this_thread::get_id() != mainThread_) ++offMainThread_;
            ++closes_;
        });
    }

    AdsManagerInfo& Bridge() { return *bridge_; }
    void SetBridge(AdsManagerInfo& bridge) { bridge_ = &bridge; }
    int Sent() const { return next_; }
    int AdvertsSent() const { return adverts_; }
    int Closes() const { return closes_; }
    int OffMainThread() const { return offMainThread_.load(); }

    // Sends command number Sent(): mostly interstitials and videos, now and then a banner, and
    // some actions send the next command themselves, as a reward screen chaining an advert would.
    void SendOne(int limit) {
        const int action = next_++;
        const unsigned kind = draws_() % 10;
        const bool chains = draws_() % 10 == 0;
        std::function<void()> then;
        if (chains) {
            then = [this, limit] {
                if (next_ < limit) SendOne(limit);
            };
        }
        AdsManagerInfo::Acao run = journal_.Action(action, std::move(then));
        journal_.Command(action);
        if (kind < 4) {
            ++adverts_;
            bridge_->AddInsertScreenAds(std::move(run), kind % 2 == 0 ? "native" : "1");
        } else if (kind < 8) {
            ++adverts_;
            bridge_->PlayAdsVideo(std::move(run));
        } else if (kind == 8) {
            bridge_->ShowBanner(std::move(run));
        } else {
            bridge_->HideBanner(std::move(run));
        }
    }

    // Plays frames, sending zero to three commands before each, until `commands` have gone out.
    // The advert controller shows its own advert now and then meanwhile.
    void Play(int commands) {
        while (next_ < commands) {
            const unsigned burst = draws_() % 4;
            for (unsigned i = 0; i < burst && next_ < commands; ++i) SendOne(commands);
            if (++frames_ % 97 == 0) helper_->MostrarAnuncio();
            engine_.Step(kFrame);
        }
    }

  private:
    BridgeJournal& journal_;
    Engine& engine_;
    std::mt19937 draws_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    AdsManagerInfo* bridge_ = nullptr;
    AnunciosHelper* helper_ = nullptr;
    int next_ = 0;
    int adverts_ = 0;
    int frames_ = 0;
    int closes_ = 0;
    std::atomic<int> offMainThread_{0};
};

// A storm host owned by the engine alone, as the program owns its host.
struct StormScene {
    explicit StormScene(std::uint32_t seed)
        : engine(ServicesWithHost(std::make_shared<StormHost>(seed))),
          host(static_cast<StormHost&>(*engine.GetServices().host)),
          session(journal, engine, seed) {}

    // Steps until every answer the host drew has reached the game and nothing new was sent.
    void Settle() {
        for (int frame = 0; frame < kMostSettlingFrames; ++frame) {
            host.WaitForAnswers();
            const std::size_t commands = host.CommandsReceived();
            engine.Step(kFrame);
            if (host.CommandsReceived() == commands) return;
        }
        ADD_FAILURE() << "the session kept sending";
    }

    BridgeJournal journal{&StormHost::IsSuccess};  // first in, last out: it holds the log capture
    Engine engine;
    StormHost& host;
    Session session;
};

TEST(RacesBridge, StormHostAnswersWhileTheGameSendsAndSteps) {
    const std::uint32_t seed = RaceSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int messages = RaceMessages();
    StormScene scene(seed);
    // About half of what the host sends answers a command, the rest is noise from two threads.
    scene.host.StartNoise(2, messages / 4);
    scene.session.Play(messages / 2);
    scene.host.WaitForNoise();
    scene.Settle();

    EXPECT_EQ(scene.journal.OffMainThread(), 0);
    EXPECT_EQ(scene.session.OffMainThread(), 0);
    EXPECT_EQ(scene.journal.Mismatch(), "");
    // Every message a host thread handed over reached the game exactly once.
    EXPECT_EQ(scene.journal.MessagesTaken(), scene.host.MessagesSent());
    EXPECT_EQ(scene.journal.SuccessesTaken(), scene.host.SuccessesSent());
    EXPECT_GT(scene.journal.Runs(), 0);
    EXPECT_GT(scene.session.Closes(), 0);
    ReportCount("bridge_storm_host_messages", scene.host.MessagesSent());
    ReportCount("bridge_storm_commands", scene.session.Sent());
}

TEST(RacesBridge, OneCommandAtATimeRunsExactlyTheSuccessfulOnes) {
    const std::uint32_t seed = RaceSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int commands = std::max(RaceMessages() / 8, 50);
    StormScene scene(seed);
    scene.host.StartNoise(2, RaceMessages() / 4);
    std::vector<int> adverts;
    while (static_cast<int>(adverts.size()) < commands) {
        const int before = scene.session.Sent();
        const int advertsBefore = scene.session.AdvertsSent();
        scene.session.SendOne(before + 1);
        if (scene.session.AdvertsSent() > advertsBefore) adverts.push_back(before);
        scene.host.WaitForAnswers();
        scene.engine.Step(kFrame);  // the answer is in the queue: this frame takes it
    }
    scene.host.WaitForNoise();
    scene.Settle();

    const std::vector<StormHost::Outcome> outcomes = scene.host.Outcomes();
    ASSERT_EQ(outcomes.size(), adverts.size());
    for (std::size_t i = 0; i < adverts.size(); ++i) {
        const bool success = outcomes[i] == StormHost::Outcome::Success;
        EXPECT_EQ(scene.journal.RunsOf(adverts[i]), success ? 1 : 0)
            << "command " << adverts[i] << ", outcome " << static_cast<int>(outcomes[i]);
    }
    EXPECT_EQ(scene.journal.Mismatch(), "");
    EXPECT_EQ(scene.journal.OffMainThread(), 0);
    ReportCount("bridge_serial_host_messages", scene.host.MessagesSent());
}

struct SimulatedCase {
    const char* name;
    SimulatedHostSettings::Answer answer;
};

class SimulatedHostUnderLoad : public ::testing::TestWithParam<SimulatedCase> {};

TEST_P(SimulatedHostUnderLoad, AnswersEveryAdvertOnTheMainThreadUnderLoad) {
    const std::uint32_t seed = RaceSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const bool succeeds = GetParam().answer == SimulatedHostSettings::Answer::Success;
    // The simulated host's answers are fixed texts; with "failure" none of them is a success.
    BridgeJournal journal([succeeds](const std::string& message) {
        return succeeds && (message == R"({"cmd":"9","flag":"1"})" || message == R"({"cmd":"8","flag":"1"})");
    });
    Engine engine(ServicesWithHost(
        std::make_shared<SimulatedHostActivity>(SimulatedHostSettings{GetParam().answer, 0.0})));
    auto& host = static_cast<SimulatedHostActivity&>(*engine.GetServices().host);
    const std::thread::id mainThread = std::this_thread::get_id();
    int shows = 0;
    int presentedOffMain = 0;
    host.SetPresenter([&](HostAdvertKind, bool, double) {
        if (std::this_thread::get_id() != mainThread) ++presentedOffMain;
        ++shows;
    });
    Session session(journal, engine, seed);
    session.Play(RaceMessages());
    for (int frame = 0; frame < kMostSettlingFrames && journal.MessagesTaken() < session.AdvertsSent();
         ++frame) {
        engine.Step(kFrame);
        std::this_thread::yield();
    }

    EXPECT_EQ(journal.MessagesTaken(), session.AdvertsSent());  // one answer per advert, none lost
    EXPECT_EQ(journal.Mismatch(), "");
    EXPECT_EQ(journal.OffMainThread(), 0);
    EXPECT_EQ(presentedOffMain, 0);
    EXPECT_EQ(shows, session.Sent());  // every advert and banner command was presented
    if (succeeds) {
        EXPECT_GT(journal.Runs(), 0);
    } else {
        EXPECT_EQ(journal.Runs(), 0);
    }
    ReportCount("simulated_host_messages", journal.MessagesTaken());
}

INSTANTIATE_TEST_SUITE_P(Races, SimulatedHostUnderLoad,
                         ::testing::Values(SimulatedCase{"Success", SimulatedHostSettings::Answer::Success},
                                           SimulatedCase{"Failure", SimulatedHostSettings::Answer::Failure}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RacesBridge, ABridgeThatIsGoneNeverRunsItsActions) {
    const std::uint32_t seed = RaceSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int messages = RaceMessages();
    StormScene scene(seed);
    scene.host.StartNoise(2, messages / 2);
    const int firstCommands = messages / 8;
    scene.session.Play(firstCommands);

    // Gone with answers to its commands still on their way and the noise still coming.
    scene.engine.Destroy(scene.session.Bridge().gameObject());
    scene.engine.Step(kFrame);
    ASSERT_EQ(AdsManagerInfo::GetInstance(), nullptr);
    const std::size_t gone = scene.journal.Entries().size();
    scene.journal.NewBridge();
    for (int frame = 0; frame < 30; ++frame) {
        scene.engine.Step(kFrame);
        std::this_thread::yield();
    }

    scene.session.SetBridge(AddBridge(scene.engine));
    scene.session.Play(firstCommands * 2);
    scene.host.WaitForNoise();
    scene.Settle();

    for (std::size_t i = gone; i < scene.journal.Entries().size(); ++i) {
        const BridgeJournal::Entry& entry = scene.journal.Entries()[i];
        EXPECT_FALSE(entry.kind == BridgeJournal::Kind::Run && entry.action < firstCommands)
            << "entry " << i << ": " << Describe(entry);
    }
    EXPECT_EQ(scene.journal.Mismatch(), "");
    EXPECT_EQ(scene.journal.OffMainThread(), 0);
    EXPECT_EQ(scene.journal.MessagesTaken(), scene.host.MessagesSent());
}

// Shutting the game down mid-storm: the host's threads are stopped and joined with the engine, and
// nothing that was on its way runs afterwards or touches what is gone.
TEST(RacesBridge, ShutdownMidStormRunsNothingAfterwards) {
    const std::uint32_t seed = RaceSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    BridgeJournal journal(&StormHost::IsSuccess);
    std::mt19937 draws(seed);
    for (int round = 0; round < 10; ++round) {
        auto engine = std::make_unique<Engine>(ServicesWithHost(std::make_shared<StormHost>(draws())));
        auto& host = static_cast<StormHost&>(*engine->GetServices().host);
        Session session(journal, *engine, draws());
        session.Play(static_cast<int>(draws() % 200));
        // The host's threads are busy sending, and answers to these are on their way, when the
        // engine goes.
        host.StartNoise(4, RaceMessages());
        for (int i = 0; i < 20; ++i) session.SendOne(session.Sent() + 1);
        const std::size_t before = journal.Entries().size();
        engine.reset();
        EXPECT_EQ(journal.Entries().size(), before) << "round " << round;
    }
    EXPECT_EQ(journal.OffMainThread(), 0);
}

// A host that outlives the game (the test keeps it across several engines) has threads inside the
// game's listener when each engine goes: what they post then is dropped, never written into the
// freed queue, and the next engine's bridge starts clean.
TEST(RacesBridge, AHostThatOutlivesTheGameDropsWhatItSendsAfterwards) {
    const std::uint32_t seed = RaceSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    BridgeJournal journal(&StormHost::IsSuccess);
    auto host = std::make_shared<StormHost>(seed);
    host->StartNoise(2, RaceMessages() * 10);  // about as long as the rounds; the host stops the rest
    std::mt19937 draws(seed);
    for (int round = 0; round < 100; ++round) {
        auto engine = std::make_unique<Engine>(ServicesWithHost(host));
        Session session(journal, *engine, draws());
        session.Play(static_cast<int>(draws() % 4));
        const std::size_t before = journal.Entries().size();
        engine.reset();
        journal.NewBridge();
        ASSERT_EQ(journal.Entries().size(), before + 1) << "round " << round;
    }
    EXPECT_EQ(journal.Mismatch(), "");
    EXPECT_EQ(journal.OffMainThread(), 0);
    ReportCount("outliving_host_messages", host->MessagesSent());
}

}  // namespace
}  // namespace platform::races
