#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/wait_for_request.hpp"
#include "platform/services/doubles/fake_http_client.hpp"

namespace platform {
namespace {

constexpr float kFrame = 0.1f;

class Host : public Component {
  public:
    std::vector<std::string> log;

    Sequence Seconds(float wait) {
        log.push_back("begin");
        co_await WaitForSeconds{wait};
        log.push_back("after " + std::to_string(engine().GetTime().FrameCount()));
    }
    Sequence Frames(int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back("frame " + std::to_string(engine().GetTime().FrameCount()));
            co_await WaitForNextFrame{};
        }
        log.push_back("done");
    }
    Sequence EndOfFrame() {
        for (int i = 0; i < 2; ++i) {
            co_await WaitForEndOfFrame{};
            log.push_back("end " + std::to_string(engine().GetTime().FrameCount()));
        }
    }
    Sequence Forever() {
        for (;;) {
            co_await WaitForNextFrame{};
            log.push_back("tick");
        }
    }
    Sequence Throws() {
        co_await WaitForNextFrame{};
        throw std::runtime_error("boom");
    }

  protected:
    void Update() override { log.push_back("update"); }
};

class SequenceTest : public ::testing::Test {
  protected:
    Engine engine{nullptr};
    Host& host = engine.CreateObject("host").AddComponent<Host>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
};

TEST_F(SequenceTest, RunsAtOnceToItsFirstWait) {
    host.StartSequence(host.Seconds(1.0f));
    EXPECT_EQ(host.log, std::vector<std::string>{"begin"});
}

TEST_F(SequenceTest, SecondsAreScaledGameTime) {
    host.StartSequence(host.Seconds(0.35f));
    Frames(3);
    EXPECT_EQ(host.log.back(), "update");
    Frames(1);
    EXPECT_EQ(host.log.back(), "after 4") << "resumes in the frame that reaches the time, after Update";

    host.log.clear();
    engine.GetTime().SetTimeScale(0.5f);
    host.StartSequence(host.Seconds(0.2f));
    Frames(3);
    EXPECT_EQ(host.log.back(), "update");
    Frames(1);
    EXPECT_EQ(host.log.back(), "after 8");
}

TEST_F(SequenceTest, TimeScaleZeroFreezesSecondsButNotFrames) {
    engine.GetTime().SetTimeScale(0.0f);
    host.StartSequence(host.Seconds(0.1f));
    host.StartSequence(host.Frames(2));
    Frames(50);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "done"), 1);
    EXPECT_EQ(
        std::count_if(host.log.begin(), host.log.end(), [](auto& s) { return s.rfind("after", 0) == 0; }), 0);
    engine.GetTime().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(host.log.back(), "after 51");
}

TEST_F(SequenceTest, AStalledFrameAdvancesGameTimeByAtMostTheMaximumStep) {
    engine.Step(2.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), engine.GetTime().MaximumDeltaTime());
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 2.0f);
    engine.GetTime().SetTimeScale(0.5f);
    engine.Step(2.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), engine.GetTime().MaximumDeltaTime() * 0.5f);
}

TEST_F(SequenceTest, NextFrameWaitsAtLeastOneFrame) {
    host.StartSequence(host.Frames(2));
    Frames(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame 0", "update", "frame 1", "update", "done"}));
}

TEST_F(SequenceTest, EndOfFrameResumesAfterTheFrameAndOncePerFrame) {
    engine.Step(kFrame);
    host.log.clear();
    host.StartSequence(host.EndOfFrame());
    Frames(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"update", "end 2", "update", "end 3"}));
}

TEST_F(SequenceTest, DiesWithItsObjectWhenDeactivatedOrDestroyed) {
    host.StartSequence(host.Forever());
    Frames(2);
    host.gameObject().SetActive(false);
    host.gameObject().SetActive(true);
    host.log.clear();
    Frames(3);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "tick"), 0);

    host.StartSequence(host.Forever());
    Frames(1);
    engine.Destroy(host.gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(engine.Sequences().Count(), 0u);
}

TEST_F(SequenceTest, StoppingAllOfAComponentAndAFailingSequenceEndCleanly) {
    host.StartSequence(host.Forever());
    const SequenceId second = host.StartSequence(host.Forever());
    host.StartSequence(host.Throws());
    Frames(2);
    EXPECT_EQ(engine.Sequences().Count(), 2u) << "the failing one ended";
    host.StopSequence(second);
    EXPECT_EQ(engine.Sequences().Count(), 1u);
    host.StopAllSequences();
    EXPECT_EQ(engine.Sequences().Count(), 0u);
    EXPECT_EQ(host.StartSequence(host.Frames(0)), 0u) << "one that finishes at once leaves nothing behind";
}

TEST_F(SequenceTest, WaitUntilChecksOncePerFrame) {
    bool ready = false;
    auto routine = [](Host& h, const bool& flag) -> Sequence {
        co_await WaitUntil{[](const void* f) { return *static_cast<const bool*>(f); }, &flag};
        h.log.push_back("ready");
    };
    host.StartSequence(routine(host, ready));
    Frames(3);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "ready"), 0);
    ready = true;
    Frames(1);
    EXPECT_EQ(host.log.back(), "ready");
}

TEST(SequenceWithServices, WaitsForAWebRequestPumpedByTheFrame) {
    auto services = std::make_unique<Services>(MakeTestServices());
    auto http = std::static_pointer_cast<FakeHttpClient>(services->http);
    Engine engine(std::move(services));
    Host& host = engine.CreateObject("host").AddComponent<Host>();
    http->SetReply("http://time.test/time.php", FakeReply::Text("2026-12-23/10:00:00").AfterPumps(3));

    auto routine = [](Host& h, Engine& e) -> Sequence {
        auto request = e.GetServices().http->Get("http://time.test/time.php");
        co_await WaitForRequest{request};
        h.log.push_back(request->Succeeded() ? request->Text() : "failed");
    };
    host.StartSequence(routine(host, engine));
    for (int i = 0; i < 2; ++i) engine.Step(kFrame);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "2026-12-23/10:00:00"), 0);
    engine.Step(kFrame);
    EXPECT_EQ(host.log.back(), "2026-12-23/10:00:00") << "resumes in the frame whose pump finished it";
}

}  // namespace
}  // namespace platform
