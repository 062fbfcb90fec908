#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "content/content.hpp"
#include "match/game_manager.hpp"
#include "match/item.hpp"
#include "match/slot.hpp"
#include "monkey/match_invariants.hpp"
#include "monkey/monkey_session.hpp"
#include "monkey/saved_record_check.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/sqlite_preference_store.hpp"
#include "support/test_support.hpp"

namespace tolvane::monkey {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The long form sets these (scripts/monkey.sh); unset, two seeds of two game minutes each.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end != nullptr && *end == '\0' ? value : fallback;
}

double EnvSeconds(const char* name, double fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != nullptr && *end == '\0' && value > 0.0 ? value : fallback;
}

std::string Names(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

// Every scene, long play, seeded: the match's rules and the saved record hold at every frame.
TEST(Monkey, LongPlayKeepsTheMatchAndTheRecordSound) {
    const std::uint64_t seeds = EnvNumber("TOLVANE_MONKEY_SEEDS", 2);
    const std::uint64_t first = EnvNumber("TOLVANE_MONKEY_FIRST_SEED", 1);
    const double seconds = EnvSeconds("TOLVANE_MONKEY_SECONDS", 120.0);
    std::set<std::string> levels;
    for (std::uint64_t seed = first; seed < first + seeds; ++seed) {
        SessionOptions options;
        options.seed = seed;
        options.gameSeconds = seconds;
        // A short session still closes and reopens the game a few times.
        options.restartSeconds = std::min(600.0, seconds * 0.75);
        options.trace = std::getenv("TOLVANE_MONKEY_TRACE") != nullptr;
        const auto started = std::chrono::steady_clock::now();
        const SessionReport report = RunSession(options);
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "monkey: seed " << seed << ": " << report.frames << " frames (" << report.frames * kFrame
                  << " game s) in " << real << " s real; " << report.matchChecks << " match checks ("
                  << report.rampChecks << " at score 100+), " << report.recordChecks << " record checks, "
                  << report.monkeyActions << " actions, " << report.answers << " answers, "
                  << report.matchesEnded << " matches ended, " << report.powerUps << " power-ups, best score "
                  << report.bestScore << ", " << report.scenesLoaded << " scenes loaded, " << report.restarts
                  << " restarts; levels " << Names(report.levelsPlayed) << "; "
                  << (report.failure.empty() ? "no findings" : "FINDING") << std::endl;
        EXPECT_TRUE(report.failure.empty()) << report.failure;
        // A session that never reached a live match proved nothing about it.
        EXPECT_GT(report.matchChecks, 0) << "seed " << seed;
        EXPECT_GT(report.recordChecks, 0) << "seed " << seed;
        levels.insert(report.levelsPlayed.begin(), report.levelsPlayed.end());
    }
    std::cout << "monkey: levels played over all seeds: " << Names(levels) << std::endl;
}

// The checks themselves: each broken rule of a live match is reported, a sound match is not.
class MatchInvariantsTest : public ::testing::Test {
  protected:
    MatchInvariantsTest() : engine(std::make_unique<platform::Services>(platform::MakeTestServices())) {
        engine.SetBackend(&backend);
        engine.GetRandom().Seed(5);
        content::RegisterContent(engine);
        engine.LoadSceneImmediately("Shopping");
        engine.Step(kFrame);
        gm = GameManager::GetInstance();
    }

    void Right(int answers) {
        for (int i = 0; i < answers; ++i) {
            gm->ProcessarInput(gm->slots.front()->GetDirecao());
            engine.Step(kFrame);
        }
    }

    platform::test_support::LogCapture log;
    platform::HeadlessBackend backend;
    platform::Engine engine;
    GameManager* gm = nullptr;
    MatchInvariants checks;
};

TEST_F(MatchInvariantsTest, ASoundMatchPassesEveryFrame) {
    ASSERT_NE(gm, nullptr);
    for (int i = 0; i < 12; ++i) {
        Right(1);
        EXPECT_EQ(checks.AfterFrame(engine), std::nullopt) << "answer " << i;
    }
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
        EXPECT_EQ(checks.AfterFrame(engine), std::nullopt) << "frame " << i;
    }
    EXPECT_GT(checks.Checks(), 0);
}

TEST_F(MatchInvariantsTest, ARunObjectMadeTwiceIsReported) {
    EXPECT_EQ(checks.AfterSceneLoad(engine), std::nullopt);
    engine.CreateObject("UIAudioHelper").DontDestroyOnLoad();
    engine.CreateObject("UIAudioHelper").DontDestroyOnLoad();
    const std::optional<std::string> fault = checks.AfterSceneLoad(engine);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->rfind("run objects:", 0), 0u) << *fault;
}

struct Breakage {
    const char* name;
    const char* reported;  // the start of the report
    std::function<void(platform::Engine&, GameManager&)> breakIt;
};

class BrokenMatchTest : public MatchInvariantsTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenMatchTest, IsReported) {
    ASSERT_NE(gm, nullptr);
    Right(6);  // past the first re-use
    ASSERT_EQ(checks.AfterFrame(engine), std::nullopt);
    GetParam().breakIt(engine, *gm);
    engine.Step(kFrame);
    const std::optional<std::string> fault = checks.AfterFrame(engine);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->rfind(GetParam().reported, 0), 0u) << *fault;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenMatchTest,
    ::testing::Values(
        Breakage{"BarAboveItsCap",
                 "bar:", [](platform::Engine&, GameManager& gm) { gm.tempoDeReacao = 5.5f; }},
        Breakage{"RateAheadOfTheScore",
                 "drain rate:", [](platform::Engine&, GameManager& gm) { gm.taxaDeReducaoDoTempo = 1.2f; }},
        Breakage{"RateStepMissed", "drain rate: next",
                 [](platform::Engine&, GameManager& gm) { gm.ptsParaAumentoDaTaxaRedTmp = 200; }},
        Breakage{"BarDrainingTooFast",
                 "drain:", [](platform::Engine&, GameManager& gm) { gm.tempoDeReacao -= 0.5f; }},
        Breakage{"EntryLost", "queue:", [](platform::Engine&, GameManager& gm) { gm.slots.pop_back(); }},
        Breakage{"EntryOffItsPlace", "queue: entry 1 is headed",
                 [](platform::Engine&, GameManager& gm) {
                     platform::Vec3 at = gm.slots[1]->GetPosicaoDestino();
                     at.x += gm.espacamentoVeiculos;
                     gm.slots[1]->SetPosicaoDestino(at);
                 }},
        Breakage{"EntryNeverReused", "queue after the first re-use:",
                 [](platform::Engine&, GameManager& gm) {
                     gm.slots.push_back(gm.slotsVencidos->front());
                     gm.slotsVencidos->erase(gm.slotsVencidos->begin());
                 }},
        Breakage{"ObjectsPilingUp", "objects:",
                 [](platform::Engine& engine, GameManager&) {
                     for (int i = 0; i < 11; ++i) engine.CreateObject("Leftover");
                 }},
        Breakage{"TwoPowerUps", "power-ups:",
                 [](platform::Engine& engine, GameManager& gm) {
                     engine.Instantiate(gm.itens.front());
                     engine.Instantiate(gm.itens.back());
                 }}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

// The record check: a sound file passes; a damaged file, a record that does not read whole and a
// file behind what the game saved are each reported.
class SavedRecordCheckTest : public ::testing::Test {
  protected:
    static constexpr const char* kRecord =
        R"({"m":12,"r":1,"nj":[{"nome":"Shopping","estrelas":0,"recorde":3,"desbloqueado":true}],)"
        R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})";

    void Save(const std::string& text) {
        auto store = platform::SqlitePreferenceStore::Open(file);
        store->SetString("Save", text);
        ASSERT_TRUE(store->Flush());
    }

    platform::test_support::LogCapture log;
    platform::test_support::TempFolder folder;
    std::filesystem::path file = folder / "data" / "prefs.sqlite";
    SavedRecordCheck check{file, folder / "scratch"};
    platform::MemoryPreferenceStore live;
};

TEST_F(SavedRecordCheckTest, ASoundRecordPassesAndTheFileIsLeftAlone) {
    EXPECT_EQ(check.Check(live), std::nullopt) << "nothing saved yet";
    Save(kRecord);
    live.SetString("Save", kRecord);
    EXPECT_EQ(check.Check(live), std::nullopt);
    EXPECT_EQ(platform::SqlitePreferenceStore::Open(file)->GetString("Save"), kRecord);
}

TEST_F(SavedRecordCheckTest, FaultsAreReported) {
    Save(kRecord);
    live.SetString("Save", std::string(kRecord).replace(5, 2, "13"));
    EXPECT_NE(check.Check(live), std::nullopt) << "the file is behind what the game saved";

    const std::string torn = std::string(kRecord).substr(0, 40);
    Save(torn);
    live.SetString("Save", torn);
    EXPECT_NE(check.Check(live), std::nullopt) << "a record that does not read whole";

    const std::string negative = std::string(kRecord).replace(5, 2, "-4");
    Save(negative);
    live.SetString("Save", negative);
    EXPECT_NE(check.Check(live), std::nullopt) << "negative coins";

    Save(kRecord);
    live.SetString("Save", kRecord);
    EXPECT_EQ(check.Check(live), std::nullopt);
    const std::string worse =
        std::string(kRecord).replace(std::string(kRecord).find("\"recorde\":3"), 11, "\"recorde\":2");
    Save(worse);
    live.SetString("Save", worse);
    EXPECT_NE(check.Check(live), std::nullopt) << "a best score that fell";

    platform::test_support::WriteFile(file, "this is not a database, just bytes where one should be");
    EXPECT_NE(check.Check(live), std::nullopt) << "a damaged file";
    EXPECT_TRUE(std::filesystem::exists(file)) << "the check never moves the game's own file";
}

}  // namespace
}  // namespace tolvane::monkey
