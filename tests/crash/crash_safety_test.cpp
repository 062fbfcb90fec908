#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/prefs_command.hpp"
#include "base/chaves_de_preferencia.hpp"
#include "crash/crash_record.hpp"
#include "crash/killable_program.hpp"
#include "platform/services/file_data_folder_lock.hpp"
#include "platform/services/sqlite_preference_store.hpp"
#include "support/test_support.hpp"

namespace tolvane::crash_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;
using platform::test_support::LogCapture;
using platform::test_support::ReadFile;
using platform::test_support::TempFolder;

// Enough kills for every build of the suite; scripts/crash-test.sh asks for the long form.
constexpr int kDefaultKills = 200;
constexpr std::chrono::seconds kPatience{20};

std::optional<std::uint64_t> NumberFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return std::nullopt;
    const std::string value(text);
    std::uint64_t number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc{} || end != value.data() + value.size()) {
        ADD_FAILURE() << name << " takes a whole number, not '" << value << "'";
        return std::nullopt;
    }
    return number;
}

int KillsWanted() {
    const std::optional<std::uint64_t> kills = NumberFromEnvironment("TOLVANE_CRASH_KILLS");
    return kills ? static_cast<int>(std::clamp<std::uint64_t>(*kills, 1, 1'000'000)) : kDefaultKills;
}

std::uint64_t SeedToUse() {
    const std::optional<std::uint64_t> seed = NumberFromEnvironment("TOLVANE_CRASH_SEED");
    return seed ? *seed : std::random_device{}();
}

// One report of the writer: "loaded N ok", "saving N", "flushed N", "failed N".
struct Report {
    std::string word;
    int moedas = -1;
    std::string verdict;
};

Report Parse(const std::string& line) {
    Report report;
    std::istringstream in(line);
    in >> report.word >> report.moedas >> report.verdict;
    return report;
}

// What the file may hold after a kill: a record no older than the last save reported complete and
// no newer than the last one begun.
struct Bounds {
    int oldest = 0;
    int newest = 0;
};

struct Followed {
    std::optional<std::string> verdict;  // of the load, if the writer got that far
    bool lost = false;                   // the load found less than a completed save
    bool midSave = false;                // killed after beginning a save it did not report complete
};

// Walks the writer's reports in order, moving the bounds along; a load is checked against them.
Followed Follow(const std::vector<std::string>& lines, Bounds& bounds) {
    Followed followed;
    for (const std::string& line : lines) {
        SCOPED_TRACE("writer said: " + line);
        const Report report = Parse(line);
        if (report.word == "loaded") {
            EXPECT_GE(report.moedas, bounds.oldest) << "a completed save was lost";
            EXPECT_LE(report.moedas, bounds.newest) << "the file holds a save never begun";
            followed.lost = followed.lost || report.moedas < bounds.oldest;
            bounds = {report.moedas, report.moedas};
            followed.verdict = report.verdict;
        } else if (report.word == "saving") {
            EXPECT_EQ(report.moedas, bounds.oldest + 1);
            bounds.newest = report.moedas;
        } else if (report.word == "flushed") {
            EXPECT_EQ(report.moedas, bounds.newest);
            bounds.oldest = report.moedas;
        } else if (report.word == "failed") {
            ADD_FAILURE() << "the store said it could not save";
        } else {
            ADD_FAILURE() << "unexpected report";
        }
    }
    followed.midSave = !lines.empty() && lines.back().starts_with("saving");
    return followed;
}

// The preference file as the next start of the game finds it.
struct StoredState {
    std::optional<std::string> save;
    std::optional<std::string> kept;  // "Save.damaged"
    std::vector<std::string> log;
};

StoredState OpenStore(const fs::path& dataDir) {
    LogCapture capture;
    StoredState state;
    {
        auto store = platform::SqlitePreferenceStore::Open(app::PreferencesFile(dataDir));
        if (store->HasKey(ChavesDePreferencia::Save))
            state.save = store->GetString(ChavesDePreferencia::Save);
        if (store->HasKey(ChavesDePreferencia::SaveDanificado)) {
            state.kept = store->GetString(ChavesDePreferencia::SaveDanificado);
        }
    }
    state.log = capture.Lines();
    return state;
}

fs::path JournalOf(const fs::path& dataDir) {
    return app::PreferencesFile(dataDir).string() + "-journal";
}

// SQLite writes a journal's header magic only once the journal is complete and on disk, just
// before it touches the file; a kill before then leaves a journal whose first byte is 0, which
// SQLite never plays back and reuses at the next save.
enum class Journal { None, Unused, Hot };

Journal JournalState(const fs::path& dataDir) {
    if (!fs::exists(JournalOf(dataDir))) return Journal::None;
    const std::string bytes = ReadFile(JournalOf(dataDir));
    return !bytes.empty() && bytes.front() != '\0' ? Journal::Hot : Journal::Unused;
}

// Once the store has been opened and closed again, the folder holds the one file: nothing was
// moved aside as damaged and any journal to play back was played back (an unused one may stay).
void ExpectOnlyTheStoreFile(const fs::path& dataDir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir)) {
        if (entry.path() == JournalOf(dataDir) && JournalState(dataDir) == Journal::Unused) continue;
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{app::PreferencesFile(dataDir).filename().string()});
}

// A record read back whole and equal to the one saved with its coin count.
void ExpectWholeRecord(const std::string& text) {
    const PlayerInfo::SaveInfo::Leitura leitura = PlayerInfo::SaveInfo::FromJson(text);
    EXPECT_FALSE(leitura.danificado) << leitura.problema << " in " << text;
    EXPECT_TRUE(IsRecordFor(leitura.registro)) << text;
}

int CoinsOf(const std::string& text) {
    return PlayerInfo::SaveInfo::FromJson(text).registro.m;
}

class CrashSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        seed_ = SeedToUse();
        std::cout << "crash: seed " << seed_ << " (set TOLVANE_CRASH_SEED to repeat)\n";
        RecordProperty("seed", std::to_string(seed_));
        random_.seed(seed_);
        Calibrate();
    }

    // Starts a writer on `dataDir`; a writer that does not start fails the test.
    std::unique_ptr<KillableProgram> StartWriter(const fs::path& dataDir) {
        auto writer = std::make_unique<KillableProgram>(
            std::vector<std::string>{TOLVANE_SAVE_WRITER, dataDir.string(), std::to_string(getpid())},
            writerLog_);
        EXPECT_TRUE(writer->Started()) << "cannot start " << TOLVANE_SAVE_WRITER;
        return writer;
    }

    // Kills the program, which must still have been running.
    void KillProgram(KillableProgram& writer) {
        const KillableProgram::End end = writer.Kill();
        EXPECT_TRUE(end.killed) << "the program ended by itself with " << end.exitCode << "; its log:\n"
                                << ReadFile(writerLog_);
    }

    Micros Uniform(Micros upTo) {
        return Micros(
            std::uniform_int_distribution<std::int64_t>(0, std::max<std::int64_t>(upTo.count(), 0))(random_));
    }

    // How long a writer takes to load the record, and then per save, on this machine and build:
    // the kill moments are spread over these spans.
    void Calibrate() {
        TempFolder data;
        constexpr int kSaves = 20;
        const auto writer = StartWriter(data.Path());
        ASSERT_TRUE(writer->WaitFor("loaded", 1, Clock::now() + kPatience)) << ReadFile(writerLog_);
        const auto loadedAt = Clock::now();
        ASSERT_TRUE(writer->WaitFor("flushed", kSaves, Clock::now() + kPatience)) << ReadFile(writerLog_);
        const auto doneAt = Clock::now();
        KillProgram(*writer);
        startup_ = std::chrono::duration_cast<Micros>(loadedAt - writer->StartedAt());
        perSave_ = std::max(Micros(1), std::chrono::duration_cast<Micros>(doneAt - loadedAt) / kSaves);
        std::cout << "crash: a writer loads in " << startup_.count() << " us and saves every "
                  << perSave_.count() << " us\n";
    }

    std::uint64_t seed_ = 0;
    std::mt19937_64 random_;
    TempFolder logs_;
    fs::path writerLog_ = logs_ / "writer.log";
    Micros startup_{0};
    Micros perSave_{0};
};

// Kills land anywhere: while the program starts and opens the file (perhaps rolling back the
// journal a previous kill left), and mostly inside the stream of saves. After each kill either
// this test opens the file as the game would, or the next writer does and reports what it read.
TEST_F(CrashSafety, KilledWriterNeverLosesOrDamagesTheRecord) {
    const int kills = KillsWanted();
    TempFolder data;
    Bounds bounds;
    int done = 0, intact = 0, inspected = 0, midSave = 0, committed = 0, rolledBack = 0, hotJournals = 0,
        unusedJournals = 0, lost = 0;
    const auto began = Clock::now();

    for (int kill = 1; kill <= kills && !HasFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + " of " + std::to_string(kills) + ", seed " +
                     std::to_string(seed_));
        const auto writer = StartWriter(data.Path());
        if (std::uniform_int_distribution<int>(0, 7)(random_) == 0) {
            std::this_thread::sleep_until(writer->StartedAt() + Uniform(startup_));
        } else {
            ASSERT_TRUE(writer->WaitFor("loaded", 1, Clock::now() + kPatience)) << ReadFile(writerLog_);
            const int span = std::uniform_int_distribution<int>(1, 8)(random_);
            std::this_thread::sleep_for(Uniform(perSave_ * span));
        }
        KillProgram(*writer);

        const Followed followed = Follow(writer->Lines(), bounds);
        bool lostThisTime = followed.lost;
        if (followed.verdict) {
            EXPECT_EQ(*followed.verdict, "ok");
        }
        ++done;
        const Journal journal = JournalState(data.Path());
        hotJournals += journal == Journal::Hot ? 1 : 0;
        unusedJournals += journal == Journal::Unused ? 1 : 0;
        if (followed.midSave) ++midSave;

        if (kill == kills || std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
            ++inspected;
            const StoredState state = OpenStore(data.Path());
            EXPECT_EQ(state.log, std::vector<std::string>{});
            EXPECT_FALSE(state.kept) << "a whole record was taken for a damaged one";
            ExpectOnlyTheStoreFile(data.Path());
            const int moedas = state.save ? CoinsOf(*state.save) : 0;
            if (state.save) ExpectWholeRecord(*state.save);
            EXPECT_TRUE(state.save || bounds.oldest == 0) << "the record is gone";
            EXPECT_GE(moedas, bounds.oldest) << "a completed save was lost";
            EXPECT_LE(moedas, bounds.newest) << "the file holds a save never begun";
            lostThisTime = lostThisTime || moedas < bounds.oldest;
            if (followed.midSave) (moedas == bounds.newest ? committed : rolledBack) += 1;
            bounds = {moedas, moedas};
        }
        if (lostThisTime) {
            ++lost;
            ADD_FAILURE() << "writer log:\n" << ReadFile(writerLog_);
        }
        intact += HasFailure() ? 0 : 1;
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::cout << "crash: " << done << " kills in " << seconds << " s, " << intact
              << " with nothing lost or damaged (" << lost << " lost a completed save); " << midSave
              << " during a save; " << hotJournals << " left a journal to play back, " << unusedJournals
              << " an unused one; " << inspected << " checked by opening the file here (" << committed
              << " of their kills during a save came after "
              << "it landed, " << rolledBack << " before), the rest by the next writer's load; last record "
              << bounds.oldest << " coins\n";
    RecordProperty("kills", done);
    RecordProperty("intact", intact);
    RecordProperty("lost", lost);
}

// A first run killed while the file is made (created, its table written, the first record saved)
// leaves a file the next run opens as an empty or a whole record, never one it takes for damaged.
TEST_F(CrashSafety, FirstRunKilledWhileMakingTheFile) {
    const int rounds = std::max(12, KillsWanted() / 5);
    int notMade = 0, empty = 0, saved = 0;
    for (int round = 1; round <= rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed_));
        TempFolder data;
        Bounds bounds;
        // The second pass starts on what the killed first run left.
        for (int pass = 0; pass < 2 && !HasFailure(); ++pass) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            const auto writer = StartWriter(data.Path());
            std::this_thread::sleep_until(writer->StartedAt() + Uniform(startup_ + perSave_ * 2));
            KillProgram(*writer);
            const Followed followed = Follow(writer->Lines(), bounds);
            if (followed.verdict) {
                EXPECT_EQ(*followed.verdict, "ok");
            }
            if (!fs::exists(app::PreferencesFile(data.Path()))) {  // killed before it was made
                notMade += pass == 0 ? 1 : 0;
                continue;
            }
            const StoredState state = OpenStore(data.Path());
            EXPECT_EQ(state.log, std::vector<std::string>{});
            EXPECT_FALSE(state.kept);
            ExpectOnlyTheStoreFile(data.Path());
            const int moedas = state.save ? CoinsOf(*state.save) : 0;
            if (state.save) ExpectWholeRecord(*state.save);
            EXPECT_GE(moedas, bounds.oldest) << "a completed save was lost";
            EXPECT_LE(moedas, bounds.newest) << "the file holds a save never begun";
            bounds = {moedas, moedas};
            if (pass == 0) (state.save ? saved : empty) += 1;
        }
    }
    std::cout << "crash: " << rounds << " first runs, killed " << notMade
              << " times before the file was made, " << empty << " before the first save landed and " << saved
              << " after\n";
}

// The game's log says when the bot saw a match end (the match saved just before); polled, as the
// game writes it to a file. Whether `text` came before `deadline`.
bool WaitForLogLine(const fs::path& log, const std::string& text, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (ReadFile(log).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The game itself, a bot playing match after match (each end saves), killed at random moments:
// every start finds a whole record holding at least the coins of the last one found, since the
// bot never spends any. The game does not say when a save is complete, so the finer bounds are
// the save writer's to check. The kills are spread over how long this machine and build take to
// the first match's end, so a slow one still kills after saves; the last kill always does.
TEST_F(CrashSafety, GameKilledWhilePlayingKeepsAWholeRecord) {
    const int rounds = std::max(6, KillsWanted() / 25);
    auto startGame = [&](const fs::path& dataDir, int seed) {
        return std::make_unique<KillableProgram>(
            std::vector<std::string>{TOLVANE_BINARY, "--headless", "--scene", "Shopping", "--bot", "0.05,0.2",
                                     "--bot-replay", "--seconds", "100000", "--seed", std::to_string(seed),
                                     "--data-dir", dataDir.string()},
            writerLog_);
    };
    Micros firstEnd{0};
    {
        TempFolder scratch;
        const auto game = startGame(scratch.Path(), 0);
        ASSERT_TRUE(game->Started());
        ASSERT_TRUE(WaitForLogLine(writerLog_, "Bot: match 1 ended", Clock::now() + kPatience * 3))
            << ReadFile(writerLog_);
        firstEnd = std::chrono::duration_cast<Micros>(Clock::now() - game->StartedAt());
        KillProgram(*game);
    }
    std::cout << "crash: the game ends its first match " << firstEnd.count() << " us after it starts\n";

    TempFolder data;
    int moedas = 0, withRecord = 0;
    for (int round = 1; round <= rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed_));
        const auto game = startGame(data.Path(), round);
        ASSERT_TRUE(game->Started());
        if (round == rounds) {
            // The second match began, so the first one's save is done; killed somewhere after.
            ASSERT_TRUE(WaitForLogLine(writerLog_, "Bot: match 2 ended", Clock::now() + kPatience * 3))
                << ReadFile(writerLog_);
            std::this_thread::sleep_for(Uniform(firstEnd));
        } else {
            std::this_thread::sleep_until(game->StartedAt() +
                                          Uniform(std::max(Micros(1'500'000), firstEnd * 3)));
        }
        KillProgram(*game);
        const StoredState state = OpenStore(data.Path());
        EXPECT_EQ(state.log, std::vector<std::string>{});
        EXPECT_FALSE(state.kept) << "a whole record was taken for a damaged one";
        for (const fs::directory_entry& entry : fs::directory_iterator(data.Path())) {
            EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
        }
        EXPECT_NE(JournalState(data.Path()), Journal::Hot);
        if (!state.save) {
            EXPECT_EQ(moedas, 0) << "the record is gone";
            continue;
        }
        const PlayerInfo::SaveInfo::Leitura leitura = PlayerInfo::SaveInfo::FromJson(*state.save);
        EXPECT_FALSE(leitura.danificado) << leitura.problema << " in " << *state.save;
        EXPECT_GE(leitura.registro.m, moedas) << "coins were lost";
        moedas = leitura.registro.m;
        ++withRecord;
    }
    EXPECT_GT(withRecord, 0) << "no kill came after a save: nothing was checked";
    std::cout << "crash: the game killed " << rounds << " times, " << withRecord << " after its first save; "
              << moedas << " coins at the end\n";
}

// A kill mid-save that left a journal to play back: looking at the store with `prefs get` or
// `list` rolls it back and reads the record, unless a game holds the folder; then they say so and
// leave the file and its journal as they were, for that game to roll back.
TEST_F(CrashSafety, PrefsLookingAfterAKillMidSaveRollsItBackUnlessAGameHoldsTheFolder) {
    TempFolder data;
    Bounds bounds;
    {
        // A record on file first, so the save rolled back is never the first one.
        const auto writer = StartWriter(data.Path());
        ASSERT_TRUE(writer->WaitFor("flushed", 3, Clock::now() + kPatience)) << ReadFile(writerLog_);
        KillProgram(*writer);
        Follow(writer->Lines(), bounds);
    }
    int kills = 0;
    while (JournalState(data.Path()) != Journal::Hot && kills < 3000 && !HasFailure()) {
        const auto writer = StartWriter(data.Path());
        ASSERT_TRUE(writer->WaitFor("loaded", 1, Clock::now() + kPatience)) << ReadFile(writerLog_);
        std::this_thread::sleep_for(Uniform(perSave_ * 4));
        KillProgram(*writer);
        ++kills;
        Follow(writer->Lines(), bounds);
    }
    ASSERT_EQ(JournalState(data.Path()), Journal::Hot)
        << "no kill of " << kills << " left a journal to play back";
    std::cout << "crash: kill " << kills << " left a journal to play back\n";
    const fs::path file = app::PreferencesFile(data.Path());
    const std::string fileBefore = ReadFile(file);
    const std::string journalBefore = ReadFile(JournalOf(data.Path()));
    auto look = [&](const std::string& verb) {
        return platform::test_support::RunTolvane(
            "prefs " + verb + " --data-dir '" + data.Path().string() + "'", logs_ / "look.txt");
    };
    {
        const auto game = platform::FileDataFolderLock::Take(data.Path());
        ASSERT_TRUE(game->Held());
        for (const char* verb : {"get Save", "list"}) {
            SCOPED_TRACE(verb);
            const platform::test_support::ProgramRun run = look(verb);
            EXPECT_EQ(run.code, 1) << run.output;
            EXPECT_THAT(run.output,
                        ::testing::HasSubstr("its last save was cut off, and another game is running "
                                             "on the data folder " +
                                             data.Path().string()));
            EXPECT_THAT(run.output,
                        ::testing::HasSubstr("that game rolls the save back once it reads the store"));
            EXPECT_EQ(ReadFile(file), fileBefore);
            EXPECT_EQ(ReadFile(JournalOf(data.Path())), journalBefore);
        }
    }
    const platform::test_support::ProgramRun got = look("get Save");
    ASSERT_EQ(got.code, 0) << got.output;
    EXPECT_THAT(got.output, ::testing::HasSubstr("rolled back the save cut off in " + file.string()));
    const std::string record = got.output.substr(got.output.find('{'));
    ExpectWholeRecord(record.substr(0, record.find('\n')));
    EXPECT_GE(CoinsOf(record), bounds.oldest) << "a completed save was lost";
    EXPECT_LE(CoinsOf(record), bounds.newest);
    EXPECT_NE(JournalState(data.Path()), Journal::Hot);
    const platform::test_support::ProgramRun listed = look("list");
    EXPECT_EQ(listed.code, 0) << listed.output;
    EXPECT_THAT(listed.output, ::testing::HasSubstr("Save\tstring\t"));
}

// A damaged record's text is kept under "Save.damaged" by the same save that rewrites "Save", so a
// kill at any moment leaves one of the two holding it.
TEST_F(CrashSafety, DamagedRecordTextSurvivesAKillAtAnyMoment) {
    const int rounds = std::max(12, KillsWanted() / 5);
    std::string planted = RecordFor(40).ToJson();
    planted.resize(planted.size() / 2);
    ASSERT_TRUE(PlayerInfo::SaveInfo::FromJson(planted).danificado);
    auto plant = [&](const fs::path& dataDir) {
        auto store = platform::SqlitePreferenceStore::Open(app::PreferencesFile(dataDir));
        store->SetString(ChavesDePreferencia::Save, planted);
        return store->Flush();
    };
    // Reading and keeping the damaged text makes the first save slower than a plain one: kills
    // are spread over twice the time it takes, so about half land before it.
    Micros firstSave{0};
    {
        TempFolder data;
        ASSERT_TRUE(plant(data.Path()));
        const auto writer = StartWriter(data.Path());
        ASSERT_TRUE(writer->WaitFor("flushed", 1, Clock::now() + kPatience)) << ReadFile(writerLog_);
        firstSave = std::chrono::duration_cast<Micros>(Clock::now() - writer->StartedAt());
        KillProgram(*writer);
    }
    int before = 0, after = 0;

    for (int round = 1; round <= rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed_));
        TempFolder data;
        ASSERT_TRUE(plant(data.Path()));
        // Twice: the kill of the writer that reads the damaged text, then of one that reads
        // whatever the first left, whose saves must leave a kept text alone.
        Bounds bounds{CoinsOf(planted), CoinsOf(planted)};
        for (int pass = 0; pass < 2 && !HasFailure(); ++pass) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            const bool stillPlanted = OpenStore(data.Path()).save == planted;
            const auto writer = StartWriter(data.Path());
            std::this_thread::sleep_until(writer->StartedAt() + Uniform(firstSave * 2));
            KillProgram(*writer);
            const Followed followed = Follow(writer->Lines(), bounds);
            if (followed.verdict) {
                EXPECT_EQ(*followed.verdict, stillPlanted ? "damaged" : "ok");
            }
            const StoredState state = OpenStore(data.Path());
            EXPECT_EQ(state.log, std::vector<std::string>{});
            ExpectOnlyTheStoreFile(data.Path());
            ASSERT_TRUE(state.save);
            if (*state.save == planted) {
                EXPECT_FALSE(state.kept) << "kept before any save";
            } else {
                EXPECT_EQ(state.kept, planted);
                ExpectWholeRecord(*state.save);
            }
            const int moedas = CoinsOf(*state.save);
            EXPECT_GE(moedas, bounds.oldest) << "a completed save was lost";
            EXPECT_LE(moedas, bounds.newest) << "the file holds a save never begun";
            bounds = {moedas, moedas};
            if (pass == 0) (*state.save == planted ? before : after) += 1;
        }
    }
    std::cout << "crash: " << rounds << " damaged records, killed " << before
              << " times before the first save "
              << "landed and " << after << " after; the text was kept every time\n";
}

}  // namespace
}  // namespace tolvane::crash_test
