#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/trace.hpp"

namespace platform {
namespace {

TEST(Event, ChangesDuringARaiseAreDefined) {
    Event<int> event;
    std::vector<std::string> calls;
    Subscription second;
    Subscription added;
    event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);  // not yet run: skipped in this raise
        if (!added) added = event.Subscribe([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "added 2"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, UnsubscribeRemovesExactlyThatHandler) {
    Event<> event;
    int a = 0;
    int b = 0;
    const auto first = event.Subscribe([&] { ++a; });
    const auto second = event.Subscribe([&] { ++b; });
    event.Raise();
    event.Unsubscribe(first);
    event.Unsubscribe(first);
    event.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    event.Unsubscribe(second);
    EXPECT_TRUE(event.Empty());
}

TEST(Event, AnEmptyHandlerIsRefusedSoARaiseCannotThrow) {
    Event<int> event;
    EXPECT_FALSE(event.Subscribe(nullptr));
    EXPECT_NO_THROW(event.Raise(1));
    EXPECT_TRUE(event.Empty());
}

TEST(Event, HandlerThatUnsubscribesItselfAndRaisesAgainRunsSafely) {
    Event<> event;
    int runs = 0;
    Subscription self;
    self = event.Subscribe([&] {
        ++runs;
        event.Unsubscribe(self);
        event.Raise();
    });
    event.Raise();
    EXPECT_EQ(runs, 1);
}

TEST(Random, IntegerRangesExcludeTheTopAndCoverEveryValue) {
    Random random(42);
    struct Case {
        int low, high;
    };
    for (const Case c : {Case{0, 2}, Case{-3, 4}, Case{10, 11}, Case{0, 100}}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = random.Range(c.low, c.high);
            ASSERT_GE(v, c.low);
            ASSERT_LT(v, c.high);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low)) << c.low << ".." << c.high;
    }
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 1), 5);
}

TEST(Random, FloatRangesStayInsideBothEndsAndSeedsRepeat) {
    Random random(7);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Range(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.75f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.26f);
    EXPECT_GT(highest, 0.74f);

    Random a(99);
    Random b(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Random, IntegerRangeIsNotBiased) {
    Random random(1);
    std::map<int, int> counts;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++counts[random.Range(0, 3)];
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, kDraws / 3, kDraws / 60) << value;
}

std::vector<std::uint64_t> Draws(Random random, int n = 8) {
    std::vector<std::uint64_t> bits;
    for (int i = 0; i < n; ++i) bits.push_back(random.NextBits());
    return bits;
}

TEST(Random, ADerivedGeneratorLeavesItsSourceAndDiffersByStreamAndState) {
    Random source(42);
    const std::vector<std::uint64_t> expected = Draws(source);
    Random derived = source.Derive(1);
    for (int i = 0; i < 100; ++i) derived.NextBits();
    EXPECT_EQ(Draws(source), expected) << "deriving or drawing from the derived one moved the source";
    EXPECT_EQ(Draws(source.Derive(1)), Draws(source.Derive(1)));
    EXPECT_NE(Draws(source.Derive(1)), Draws(source.Derive(2)));
    EXPECT_NE(Draws(source.Derive(1)), Draws(source)) << "a derived stream must not replay its source";
    Random later = source;
    later.NextBits();
    EXPECT_NE(Draws(later.Derive(1)), Draws(source.Derive(1)));
}

TEST(Random, TheSceneryStreamStartsFromTheSharedSeedAtEverySceneLoad) {
    Engine engine(nullptr);
    engine.RegisterScene("A", [](Engine&) {});
    auto load = [&](std::uint64_t seed) {
        engine.GetRandom().Seed(seed);
        EXPECT_TRUE(engine.LoadSceneImmediately("A"));
        std::vector<std::uint64_t> scenery = Draws(engine.GetSceneryRandom());
        for (int i = 0; i < 50; ++i) engine.GetSceneryRandom().NextBits();
        return std::pair{scenery, Draws(engine.GetRandom())};
    };
    const auto first = load(9);
    const auto again = load(9);
    EXPECT_EQ(again.first, first.first);
    EXPECT_EQ(again.second, first.second);
    EXPECT_EQ(first.second, Draws(Random(9))) << "the scenery's draws shifted the shared generator";
    EXPECT_NE(load(10).first, first.first);
}

TEST(Random, EntropySeedsDifferAndSeedingTheEngineLogsTheSeedAndStartsThere) {
    EXPECT_NE(Random::EntropySeed(), Random::EntropySeed());

    std::vector<std::string> lines;
    Log::SetCapture([&](std::string_view line) { lines.emplace_back(line); });
    Engine engine(nullptr);
    EXPECT_EQ(engine.RandomSeed(), Random::kDefaultSeed);
    engine.SeedRandom(18446744073709551615ull);
    Log::SetCapture({});
    EXPECT_EQ(lines, std::vector<std::string>{"Random seed: 18446744073709551615"});
    EXPECT_EQ(engine.RandomSeed(), 18446744073709551615ull);
    Random expected(18446744073709551615ull);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(engine.GetRandom().NextBits(), expected.NextBits());
}

TEST(Trace, ATopicsLinesAreLoggedOnlyWhileItIsOnAndANewRunTurnsItOff) {
    std::vector<std::string> lines;
    Log::SetCapture([&](std::string_view line) { lines.emplace_back(line); });
    {
        Engine engine(nullptr);
        Trace::Write("queue", "side left");
        Trace::Enable("queue");
        Trace::Write("queue", "side right");
        Trace::Write("other", "unasked");
    }
    Engine next(nullptr);
    EXPECT_FALSE(Trace::On("queue"));
    Trace::Write("queue", "side left");
    Log::SetCapture({});
    EXPECT_EQ(lines, std::vector<std::string>{"queue: side right"});
}

}  // namespace
}  // namespace platform
