#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/sqlite_preference_store.hpp"
#include "support/raw_database.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::LogCapture;
using test_support::RawDatabase;
using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What every store must do, whatever keeps it.
template <typename Store>
struct StoreMaker;

template <>
struct StoreMaker<MemoryPreferenceStore> {
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<MemoryPreferenceStore>(); }
};

template <>
struct StoreMaker<SqlitePreferenceStore> {
    TempFolder folder;
    std::unique_ptr<PreferenceStore> Make() { return SqlitePreferenceStore::Open(folder / "prefs.db"); }
};

template <typename Store>
class PrefsEitherStore : public ::testing::Test {
  protected:
    StoreMaker<Store> maker;
    std::unique_ptr<PreferenceStore> store = maker.Make();
};

using StoreKinds = ::testing::Types<MemoryPreferenceStore, SqlitePreferenceStore>;
TYPED_TEST_SUITE(PrefsEitherStore, StoreKinds);

TYPED_TEST(PrefsEitherStore, AbsentKeysReadAsTheFallback) {
    PreferenceStore& store = *this->store;
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "guest"), "guest");
    EXPECT_EQ(store.TypeOf("coins"), std::nullopt);
}

TYPED_TEST(PrefsEitherStore, SettingOneKindReplacesTheOther) {
    PreferenceStore& store = *this->store;
    store.SetInt("volume", 5);
    store.SetString("volume", "loud");
    EXPECT_EQ(store.TypeOf("volume"), PreferenceType::String);
    EXPECT_EQ(store.GetString("volume"), "loud");
    EXPECT_EQ(store.GetInt("volume", -1), -1);

    store.SetInt("volume", 0);
    EXPECT_EQ(store.TypeOf("volume"), PreferenceType::Int);
    EXPECT_EQ(store.GetInt("volume", -1), 0);
    EXPECT_EQ(store.GetString("volume", "none"), "none");
}

TYPED_TEST(PrefsEitherStore, KeysAreSortedAndDeletesRemoveThem) {
    PreferenceStore& store = *this->store;
    store.SetInt("b", 2);
    store.SetString("c", "3");
    store.SetInt("a", 1);
    EXPECT_THAT(store.Keys(), ElementsAre("a", "b", "c"));

    store.DeleteKey("b");
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_THAT(store.Keys(), ElementsAre("a", "c"));

    store.DeleteAll();
    EXPECT_THAT(store.Keys(), IsEmpty());
    EXPECT_FALSE(store.HasKey("a"));
}

TEST(PrefsMemory, ReopenedHoldsOnlyWhatAFlushWrote) {
    LogCapture log;
    MemoryPreferenceStore store;
    store.SetInt("level", 3);
    EXPECT_TRUE(store.Flush());
    store.SetInt("level", 4);
    store.SetString("unsaved", "x");
    EXPECT_EQ(store.Reopened()->GetInt("level"), 3);
    EXPECT_FALSE(store.Reopened()->HasKey("unsaved"));

    store.SetFlushFails(true);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.Reopened()->GetInt("level"), 3);
    EXPECT_EQ(log.Lines().size(), 1u);

    store.SetFlushFails(false);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Reopened()->GetInt("level"), 4);
    EXPECT_EQ(store.FlushCount(), 3);
}

class PrefsSqlite : public ::testing::Test {
  protected:
    // A short wait for a busy file, so the tests that make it busy do not wait seconds.
    static constexpr std::chrono::milliseconds kShortWait{100};

    std::unique_ptr<SqlitePreferenceStore> Open() { return SqlitePreferenceStore::Open(file, kShortWait); }
    void SaveCoins(int coins) {
        auto store = Open();
        store->SetInt("coins", coins);
        store->SetString("Save", "the whole record");
        ASSERT_TRUE(store->Flush());
    }
    // What another process would find in the file now.
    void ExpectTheRecordAsItWas(int coins) {
        auto store = Open();
        EXPECT_TRUE(store->Status().savingOff.empty()) << store->Status().savingOff;
        EXPECT_EQ(store->GetInt("coins"), coins);
        EXPECT_EQ(store->GetString("Save"), "the whole record");
        EXPECT_THAT(DamagedCopies(), IsEmpty());
    }
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.db.damaged-")) copies.push_back(entry.path());
        }
        return copies;
    }

    TempFolder folder;
    LogCapture log;
    fs::path file = folder / "saves" / "prefs.db";  // the folder does not exist yet
};

TEST_F(PrefsSqlite, ValuesSurviveAReopenOnlyAfterAFlush) {
    {
        auto store = Open();
        store->SetInt("coins", 120);
        EXPECT_EQ(store->GetInt("coins"), 120);
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("coins"));
        store->SetInt("coins", 120);
        store->SetString("name", "Ana");
        EXPECT_TRUE(store->Flush());
        store->SetInt("coins", 5);  // after the flush: lost
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 120);
    EXPECT_EQ(store->GetString("name"), "Ana");
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(PrefsSqlite, KindsDeletionsAndAwkwardValuesSurviveAReopen) {
    const std::string awkward = std::string("it's \"quoted\"; DROP TABLE preferences; --\0after", 48);
    {
        auto store = Open();
        store->SetString("digits", "12");  // must stay a string, not become a number
        store->SetInt("volume", 3);
        store->SetString("volume", "loud");
        store->SetInt("lowest", INT_MIN);
        store->SetInt("highest", INT_MAX);
        store->SetString("ação", "日本語");
        store->SetString(awkward, awkward);
        store->SetString("empty", "");
        store->SetInt("gone", 1);
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("gone");
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    EXPECT_EQ(store->TypeOf("digits"), PreferenceType::String);
    EXPECT_EQ(store->GetString("digits"), "12");
    EXPECT_EQ(store->TypeOf("volume"), PreferenceType::String);
    EXPECT_EQ(store->GetInt("lowest"), INT_MIN);
    EXPECT_EQ(store->GetInt("highest"), INT_MAX);
    EXPECT_EQ(store->GetString("ação"), "日本語");
    EXPECT_EQ(store->GetString(awkward), awkward);
    EXPECT_EQ(store->TypeOf("empty"), PreferenceType::String);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->Keys().size(), 7u);
}

TEST_F(PrefsSqlite, DeleteAllReachesTheFileAtTheNextFlush) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Flush());
        store->DeleteAll();
        store->SetInt("c", 3);
        EXPECT_THAT(Open()->Keys(), ElementsAre("a", "b"));
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    EXPECT_THAT(store->Keys(), ElementsAre("c"));
}

// The whole flush lands or none of it: a flush that fails at commit (another process is reading)
// leaves the old values on disk, keeps the new ones in memory, and the next flush writes them all.
TEST_F(PrefsSqlite, AFailedFlushWritesNothingAndTheNextOneWritesEverything) {
    auto store = Open();
    for (int i = 0; i < 50; ++i) store->SetInt(std::string("k").append(std::to_string(i)), 1);
    ASSERT_TRUE(store->Flush());
    for (int i = 0; i < 50; ++i) store->SetInt(std::string("k").append(std::to_string(i)), 2);
    store->DeleteKey("k0");

    {
        RawDatabase reader(file);
        ASSERT_TRUE(reader.Exec("BEGIN; SELECT count(*) FROM preferences;"));
        EXPECT_FALSE(store->Flush());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0], HasSubstr(file.string()));
        ASSERT_TRUE(reader.Exec("COMMIT"));
    }
    EXPECT_EQ(store->GetInt("k1"), 2);

    auto before = Open();
    EXPECT_EQ(before->Keys().size(), 50u);
    for (const auto& key : before->Keys()) EXPECT_EQ(before->GetInt(key), 1) << key;

    EXPECT_TRUE(store->Flush());
    auto after = Open();
    EXPECT_FALSE(after->HasKey("k0"));
    EXPECT_EQ(after->Keys().size(), 49u);
    for (const auto& key : after->Keys()) EXPECT_EQ(after->GetInt(key), 2) << key;
}

TEST_F(PrefsSqlite, WhenTheFolderCannotBeMadeTheStoreWorksInMemoryAndFlushRetries) {
    WriteFile(folder / "saves", "a file where the folder should be");
    auto store = Open();
    EXPECT_EQ(log.Lines().size(), 1u);
    store->SetInt("coins", 9);
    EXPECT_EQ(store->GetInt("coins"), 9);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(log.Lines().size(), 2u);

    fs::remove(folder / "saves");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("coins"), 9);
}

// Another process holds the file for a second while the game starts (a backup, `prefs get` at
// the wrong moment): the store waits for it and reads the whole record.
TEST_F(PrefsSqlite, AFileBusyForASecondAtTheStartIsWaitedForAndReadWhole) {
    SaveCoins(184);
    RawDatabase other(file);
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        other.Exec("COMMIT");
    });
    auto store = SqlitePreferenceStore::Open(file);
    release.join();
    EXPECT_EQ(store->GetInt("coins"), 184);
    EXPECT_TRUE(store->Status().savingOff.empty()) << store->Status().savingOff;
}

// Still busy after the wait: the store is not empty, it is unread. Nothing is saved over it for
// the rest of the run, a delete included, and the status says why.
TEST_F(PrefsSqlite, AFileStillBusyAfterTheWaitIsNeverWrittenOver) {
    SaveCoins(184);
    std::unique_ptr<SqlitePreferenceStore> store;
    {
        RawDatabase other(file);
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        store = Open();
        ASSERT_TRUE(other.Exec("COMMIT"));
    }
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_THAT(store->Status().notLoaded, HasSubstr("locked"));
    EXPECT_THAT(store->Status().notLoaded, HasSubstr(file.string()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("nothing is saved"));

    store->SetString("Save", "a new player's record");
    store->SetInt("coins", 0);
    store->DeleteKey("coins");
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->Status().failedSaves, 2);
    EXPECT_FALSE(store->Status().lastSaveFailure.empty());
    ExpectTheRecordAsItWas(184);
}

// Once the other program lets go, a late read gives the stored values back and hands over, unwritten,
// what the run changed meanwhile; saving works again. While it still holds the file, a late read
// neither waits nor changes anything.
TEST_F(PrefsSqlite, ALateReadGivesTheStoredValuesAndHandsBackTheChangesMadeMeanwhile) {
    SaveCoins(184);
    std::unique_ptr<SqlitePreferenceStore> store;
    {
        RawDatabase other(file);
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        store = SqlitePreferenceStore::Open(file, std::chrono::milliseconds{50});
        store->SetString("Save", "a new player's record");
        store->DeleteKey("coins");
        EXPECT_FALSE(store->LoadLate().has_value()) << "still held";
        EXPECT_FALSE(store->Status().notLoaded.empty());
        ASSERT_TRUE(other.Exec("COMMIT"));
    }
    const auto meanwhile = store->LoadLate();
    ASSERT_TRUE(meanwhile.has_value());
    EXPECT_TRUE(store->Status().notLoaded.empty());
    EXPECT_EQ(store->GetInt("coins"), 184);
    EXPECT_EQ(store->GetString("Save"), "the whole record");
    ASSERT_EQ(meanwhile->size(), 2u);
    EXPECT_EQ(meanwhile->at("Save"), std::optional<PreferenceValue>(std::string("a new player's record")));
    EXPECT_EQ(meanwhile->at("coins"), std::nullopt);
    EXPECT_TRUE(store->Flush()) << "nothing of the meanwhile is written by itself";
    ExpectTheRecordAsItWas(184);
    store->SetInt("coins", 185);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->LoadLate().has_value()) << "read already";
}

// The sanitizers probe memory through a pipe: without a spare descriptor they report faults that
// are not there, so the open-file limit is tried only without them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A condition of the machine that is not damage, made real for the length of one open.
struct NotDamage {
    const char* name;
    // Makes the condition; returns what undoes it, or nothing when this machine cannot make it.
    std::function<std::function<void()>(const fs::path& file)> make;
    const char* named;  // what the reason names
};

void PrintTo(const NotDamage& condition, std::ostream* out) {
    *out << condition.name;
}

class PrefsSqliteNotDamaged : public PrefsSqlite, public ::testing::WithParamInterface<NotDamage> {};

TEST_P(PrefsSqliteNotDamaged, LeavesTheFileWhereItIsNamesTheErrorAndSavesNothing) {
    SaveCoins(184);
    log.Clear();
    std::unique_ptr<SqlitePreferenceStore> store;
    {
        const std::function<void()> undo = GetParam().make(file);
        if (!undo) GTEST_SKIP() << "this machine cannot make the condition";
        store = Open();
        undo();
    }
    EXPECT_THAT(store->Status().notLoaded, HasSubstr(GetParam().named));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_THAT(log.Lines()[0], HasSubstr(GetParam().named));
    store->SetInt("coins", 0);
    EXPECT_FALSE(store->Flush());
    ExpectTheRecordAsItWas(184);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsSqliteNotDamaged,
    ::testing::Values(NotDamage{"TooManyOpenFiles",
                                [](const fs::path&) -> std::function<void()> {
                                    if (kSanitized) return {};
                                    rlimit before{};
                                    getrlimit(RLIMIT_NOFILE, &before);
                                    rlimit low = before;
                                    low.rlim_cur = 64;
                                    if (setrlimit(RLIMIT_NOFILE, &low) != 0) return {};
                                    auto spare = std::make_shared<std::vector<int>>();
                                    for (int fd; (fd = dup(STDERR_FILENO)) >= 0;) spare->push_back(fd);
                                    return [spare, before] {
                                        for (const int fd : *spare) close(fd);
                                        setrlimit(RLIMIT_NOFILE, &before);
                                    };
                                },
                                "unable to open"},
                      NotDamage{"PermissionRefused",
                                [](const fs::path& file) -> std::function<void()> {
                                    if (geteuid() == 0) return {};  // the superuser reads any file
                                    fs::permissions(file, fs::perms::none);
                                    return [file] {
                                        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
                                    };
                                },
                                "unable to open"}),
    [](const ::testing::TestParamInfo<NotDamage>& info) { return std::string(info.param.name); });

// A folder where the file should be is not a damaged database: it is left alone.
TEST_F(PrefsSqlite, AFolderAtTheFilesPlaceIsLeftAlone) {
    fs::create_directories(file / "kept");
    auto store = Open();
    EXPECT_FALSE(store->Status().notLoaded.empty());
    store->SetInt("coins", 1);
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(fs::is_directory(file / "kept"));
    EXPECT_THAT(DamagedCopies(), IsEmpty());
}

// Values of a kind the store does not hold read as their text, so nobody takes the key for absent.
TEST_F(PrefsSqlite, ValuesOfAnotherKindReadAsTheirText) {
    {
        auto store = Open();
        store->SetInt("made", 1);
        ASSERT_TRUE(store->Flush());
    }
    {
        RawDatabase other(file);
        ASSERT_TRUE(
            other.Exec("INSERT INTO preferences VALUES ('blob', x'7B226D223A357D00FF'), "
                       "('real', 2.5), ('wide', 99999999999)"));
    }
    auto store = Open();
    EXPECT_EQ(store->GetString("blob"), std::string("{\"m\":5}\0\xff", 9));
    EXPECT_EQ(store->GetString("real"), "2.5");
    EXPECT_EQ(store->GetString("wide"), "99999999999");
    EXPECT_EQ(store->GetInt("made"), 1);
}

// Looking creates nothing and moves nothing: no folder for an absent store, a damaged file left
// where it is, and a store in use readable.
TEST_F(PrefsSqlite, OpeningForReadingChangesNothing) {
    auto absent = SqlitePreferenceStore::OpenForReading(file);
    EXPECT_TRUE(absent->Loaded());
    EXPECT_THAT(absent->Keys(), IsEmpty());
    EXPECT_FALSE(fs::exists(file.parent_path()));

    SaveCoins(184);
    auto running = Open();
    auto looked = SqlitePreferenceStore::OpenForReading(file);
    EXPECT_TRUE(looked->Loaded());
    EXPECT_EQ(looked->GetInt("coins"), 184);
    looked->SetInt("coins", 1);
    EXPECT_FALSE(looked->Flush());
    EXPECT_EQ(Open()->GetInt("coins"), 184);
    running.reset();

    WriteFile(file, "not a database at all, and long enough to be read as one: " + std::string(200, 'x'));
    auto damaged = SqlitePreferenceStore::OpenForReading(file);
    EXPECT_FALSE(damaged->Loaded());
    EXPECT_THAT(damaged->Status().savingOff, HasSubstr("not a database"));
    EXPECT_THAT(DamagedCopies(), IsEmpty());
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(PrefsSqlite, AnEmptyFileIsANewStoreNotADamagedOne) {
    fs::create_directories(file.parent_path());
    WriteFile(file, "");
    auto store = Open();
    store->SetInt("coins", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("coins"), 1);
    EXPECT_THAT(DamagedCopies(), IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty());
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class PrefsSqliteDamaged : public PrefsSqlite, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsSqliteDamaged, IsMovedAsideKeptAndReplacedByAWorkingEmptyStore) {
    fs::create_directories(file.parent_path());
    GetParam().make(file);
    const std::string damagedBytes = ReadFile(file);
    log.Clear();

    auto store = Open();
    EXPECT_THAT(store->Keys(), IsEmpty());
    const auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damagedBytes);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(file.string()));
    EXPECT_THAT(lines[0], HasSubstr(copies[0].string()));

    store->SetString("name", "Ana");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetString("name"), "Ana");
    EXPECT_EQ(DamagedCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsSqliteDamaged,
    ::testing::Values(
        Damage{"Garbage",
               [](const fs::path& file) { WriteFile(file, std::string(3000, '\x5a') + "not a database"); }},
        Damage{
            "OtherSchema",
            [](const fs::path& file) {
                RawDatabase other(file);
                other.Exec(
                    "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
            }},
        Damage{"Truncated",
               [](const fs::path& file) {
                   {
                       auto store = SqlitePreferenceStore::Open(file);
                       for (int i = 0; i < 300; ++i)
                           store->SetString("key" + std::to_string(i), std::string(100, 'v'));
                       store->Flush();
                   }
                   fs::resize_file(file, 6000);
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PrefsSqlite, EachDamagedFileGetsItsOwnCopy) {
    fs::create_directories(file.parent_path());
    WriteFile(file, "first damaged file");
    Open();
    WriteFile(file, "second damaged file");
    auto store = Open();

    std::set<std::string> kept;
    for (const auto& copy : DamagedCopies()) kept.insert(ReadFile(copy));
    EXPECT_EQ(kept, (std::set<std::string>{"first damaged file", "second damaged file"}));
    EXPECT_EQ(log.Lines().size(), 2u);

    store->SetInt("coins", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("coins"), 1);
}

}  // namespace
}  // namespace platform
