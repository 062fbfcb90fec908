#include "platform/services/sqlite_preference_store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/services/store_file.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Version 1: one table, preferences(key TEXT PRIMARY KEY, value), where value is an INTEGER or a
// TEXT. The column has no declared type on purpose: no affinity, so a string such as "12" stays a
// string instead of being turned into a number.
constexpr int kSchemaVersion = 1;

enum class Result { Ready, Damaged, Failed };

struct Outcome {
    Result result = Result::Ready;
    std::string reason;
};

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// Only a file that is not a database, or a malformed one, is damaged. Everything else (refused,
// an I/O error, too many open files, a path too long, busy) is the moment or the machine, and the
// file may well hold the player's whole record.
bool MeansDamaged(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool Present(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// Whether the game can see what is at `file`: nothing there is not the same as a path it may not
// look along (a folder on it closed to the game's user, an I/O error), where the record may be.
// Empty when it can; otherwise why not.
std::string WhyUnseen(const fs::path& file) {
    struct stat info {};
    if (lstat(file.c_str(), &info) == 0) return {};
    const int error = errno;
    // Nothing there, a file where a folder should be, or a name no folder can hold: no record.
    if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG) return {};
    return "cannot look at " + file.string() + ": " + std::strerror(error);
}

Outcome FromError(sqlite3* db, int rc, const fs::path& file) {
    std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // With nothing at the path there is nothing to move aside (for example, an unwritable folder).
    return {MeansDamaged(rc) && Present(file) ? Result::Damaged : Result::Failed, std::move(reason)};
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a query that yields one integer (a pragma or a count).
bool QueryInt(sqlite3* db, const char* sql, int& value, int& rc) {
    Statement statement = Prepare(db, sql, rc);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return false;
    value = sqlite3_column_int(statement.get(), 0);
    rc = SQLITE_OK;
    return true;
}

std::string Column(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

template <typename Values>
Outcome LoadValues(sqlite3* db, const fs::path& file, Values& values) {
    int rc = SQLITE_OK;
    Statement select = Prepare(db, "SELECT key, value FROM preferences", rc);
    if (rc != SQLITE_OK) return FromError(db, rc, file);
    int skipped = 0;
    int asText = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        const int type = sqlite3_column_type(row, 1);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(row, 1);
            if (number >= INT_MIN && number <= INT_MAX) {
                values.insert_or_assign(Column(row, 0), static_cast<int>(number));
                continue;
            }
        } else if (type == SQLITE_TEXT) {
            values.insert_or_assign(Column(row, 0), Column(row, 1));
            continue;
        }
        // A kind the store does not hold (a blob, a real, a 64-bit number) reads as its text, so
        // whoever reads the key sees that something is there and can keep it, instead of taking
        // the key for absent and writing over it.
        values.insert_or_assign(Column(row, 0), Column(row, 1));
        ++asText;
    }
    if (rc != SQLITE_DONE) {
        values.clear();
        return FromError(db, rc, file);
    }
    if (skipped > 0) {
        Log::Write("prefs: skipped " + std::to_string(skipped) + " entries with a key that is not text in " +
                   file.string());
    }
    if (asText > 0) {
        Log::Write("prefs: read " + std::to_string(asText) + " values of another kind as text in " +
                   file.string());
    }
    return {};
}

}  // namespace

void SqlitePreferenceStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   std::chrono::milliseconds busyTimeout) {
    auto store = std::make_unique<SqlitePreferenceStore>(OpenKey{}, file);
    store->busyTimeout_ = busyTimeout;
    store->Connect(true);
    return store;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenForReading(
    const std::filesystem::path& file) {
    auto store = std::make_unique<SqlitePreferenceStore>(OpenKey{}, file);
    store->readOnly_ = true;
    store->TurnSavingOff("opened for reading only");
    store->ConnectForReading();
    store->db_.reset();
    return store;
}

bool SqlitePreferenceStore::ConnectForReading() {
    if (std::string unseen = WhyUnseen(file_); !unseen.empty()) {
        TurnSavingOff(std::move(unseen));
        return false;
    }
    // A link to nothing reads like no file at all.
    if (!Present(file_) || DanglingLinkTarget(file_)) {
        loaded_ = true;
        return true;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db_.reset(raw);
    auto fail = [&](std::string reason) {
        TurnSavingOff(std::move(reason));
        return false;
    };
    if (rc != SQLITE_OK) return fail(FromError(db_.get(), rc, file_).reason);
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout_.count()));
    int version = 0;
    int objects = 0;
    if (!QueryInt(db, "PRAGMA user_version", version, rc) ||
        !QueryInt(db, "SELECT count(*) FROM sqlite_master", objects, rc)) {
        saveLeftUnfinished_ = sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK;
        if (saveLeftUnfinished_) return fail("its last save was cut off, and only a writer can roll it back");
        return fail(FromError(db, rc, file_).reason);
    }
    if (version == 0 && objects == 0) {
        loaded_ = true;
        return true;
    }
    if (version != kSchemaVersion) return fail("unexpected schema version " + std::to_string(version));
    Values loaded;
    if (Outcome outcome = LoadValues(db, file_, loaded); outcome.result != Result::Ready)
        return fail(outcome.reason);
    values_ = std::move(loaded);
    loaded_ = true;
    return true;
}

std::string SqlitePreferenceStore::RollBackUnfinishedSave(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    // No CREATE: the file is there, and nothing is made where it is not.
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, CloseDatabase> db(raw);
    if (rc != SQLITE_OK) return FromError(db.get(), rc, file).reason;
    sqlite3_busy_timeout(db.get(), static_cast<int>(kDefaultBusyTimeout.count()));
    // The first read on a connection that may write plays the journal back.
    int objects = 0;
    int queried = SQLITE_OK;
    if (!QueryInt(db.get(), "SELECT count(*) FROM sqlite_master", objects, queried)) {
        return FromError(db.get(), queried, file).reason;
    }
    Log::Write("prefs: rolled back the save cut off in " + file.string());
    return {};
}

SqlitePreferenceStore::SqlitePreferenceStore(OpenKey, std::filesystem::path file) : file_(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

bool SqlitePreferenceStore::Connect(bool load) {
    if (std::string unseen = WhyUnseen(file_); !unseen.empty()) {
        if (load) {
            // Said once; the tries that follow, once a second, find the same.
            if (Status().notLoaded != unseen) {
                Log::Write("prefs: " + unseen +
                           "; not taking the store for empty: nothing is saved until it is read");
            }
            NoteNotLoaded(unseen);
        } else {
            openProblem_ = unseen;
        }
        return false;
    }
    std::error_code ec;
    if (const auto target = DanglingLinkTarget(file_)) {
        // A link to nothing holds no record. Made through the link, the store would land wherever
        // it points (or nowhere, its folder missing): it is made at the store's own name instead.
        fs::remove(file_, ec);
        Log::Write("prefs: " + file_.string() + " was a link to " + target->string() +
                   ", where nothing is; took the store for missing and made it in the link's place" +
                   (ec ? " (but the link could not be removed: " + ec.message() + ")" : std::string()));
    }
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (ec) {
        openProblem_ = "cannot create the folder " + file_.parent_path().string() + ": " + ec.message();
        Log::Write("prefs: " + openProblem_ +
                   "; keeping preferences in memory and trying again at the next save");
        return false;
    }
    // A file that is there holds a record until it is shown to be damaged.
    bool holdsARecord = Present(file_);
    auto attempt = [&](bool loadValues) -> Outcome {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);  // SQLite hands out a handle even when opening fails; it still needs closing.
        if (rc != SQLITE_OK) return FromError(db_.get(), rc, file_);
        sqlite3* db = db_.get();
        sqlite3_busy_timeout(db, static_cast<int>(busyTimeout_.count()));

        // Reads every page, so a garbage or truncated file shows up now and not at a later save.
        Statement check = Prepare(db, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return FromError(db, rc, file_);
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return FromError(db, rc, file_);
        const std::string verdict = Column(check.get(), 0);
        if (verdict != "ok") return {Result::Damaged, "integrity check: " + verdict};
        check.reset();

        // The default rollback journal: the journal is on disk before the file is touched, so a
        // crash mid-save is rolled back at the next open. A save is complete when its journal is
        // removed; synchronous=EXTRA also syncs the folder then, or a power cut just after a save
        // could bring the journal back and undo it. Saves are rare and there is a single writer,
        // so WAL would gain nothing, and this mode leaves one file (no -wal/-shm beside it)
        // whenever the game is not running.
        if (!Exec(db, "PRAGMA journal_mode=DELETE") || !Exec(db, "PRAGMA synchronous=EXTRA")) {
            return FromError(db, sqlite3_errcode(db), file_);
        }

        int version = 0;
        int objects = 0;
        if (!QueryInt(db, "PRAGMA user_version", version, rc) ||
            !QueryInt(db, "SELECT count(*) FROM sqlite_master", objects, rc)) {
            return FromError(db, rc, file_);
        }
        if (version == 0 && objects == 0) {
            const bool created =
                Exec(db, "BEGIN IMMEDIATE") &&
                Exec(db, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)") &&
                Exec(db, "PRAGMA user_version = 1") && Exec(db, "COMMIT");
            if (!created) {
                Outcome failed{Result::Failed, sqlite3_errmsg(db)};
                if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
                return failed;
            }
            return {};
        }
        if (version != kSchemaVersion) {
            return {Result::Damaged, "unexpected schema version " + std::to_string(version)};
        }
        Values loaded;
        Outcome outcome = LoadValues(db, file_, loaded);
        if (outcome.result == Result::Failed && (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR) {
            // A statement error here means the expected table or columns are missing.
            outcome = {Result::Damaged, "unexpected schema: " + outcome.reason};
        }
        if (outcome.result == Result::Ready && loadValues) values_ = std::move(loaded);
        return outcome;
    };

    Outcome outcome = attempt(load);
    if (outcome.result == Result::Damaged) {
        db_.reset();
        if (!MoveAside(outcome.reason)) {
            // Never write into a damaged file: it is all that is left of the record.
            TurnSavingOff(file_.string() + " is damaged and could not be moved aside");
            return false;
        }
        holdsARecord = false;
        outcome = attempt(false);
    }
    if (outcome.result != Result::Ready) {
        db_.reset();
        if (holdsARecord) {
            // Unread is not empty: a save now would write a new player's record over the real one.
            const std::string reason = "cannot read " + file_.string() + ": " + outcome.reason;
            if (Status().notLoaded != reason) {
                Log::Write("prefs: " + reason +
                           "; left it where it is, and nothing is saved until it is read");
            }
            if (load) {
                NoteNotLoaded(reason);
            } else {
                TurnSavingOff(reason);
            }
            return false;
        }
        openProblem_ = "cannot open " + file_.string() + ": " + outcome.reason;
        Log::Write("prefs: " + openProblem_ +
                   "; keeping preferences in memory and trying again at the next save");
        return false;
    }
    if (struct stat info{}; stat(file_.c_str(), &info) == 0) {
        fileDevice_ = info.st_dev;
        fileInode_ = info.st_ino;
    }
    if (load) {
        loaded_ = true;
        NoteLoaded();
    }
    return true;
}

bool SqlitePreferenceStore::StillTheFile() const {
    struct stat info {};
    if (stat(file_.c_str(), &info) != 0) return false;
    return info.st_dev == fileDevice_ && info.st_ino == fileInode_;
}

void SqlitePreferenceStore::WriteEverythingNext() {
    clearStored_ = true;
    for (const auto& [key, value] : values_) changes_.insert_or_assign(key, value);
}

std::optional<PreferenceStore::Changes> SqlitePreferenceStore::LoadLate() {
    if (Status().notLoaded.empty() || readOnly_) return std::nullopt;
    if (folderGuard_) {
        if (std::string problem = folderGuard_(); !problem.empty()) {
            NoteNotLoaded(problem);
            return std::nullopt;
        }
    }
    // Asked again and again from the frame: it must never wait for another program.
    const std::chrono::milliseconds wait = busyTimeout_;
    busyTimeout_ = std::chrono::milliseconds{0};
    Values session = std::move(values_);
    values_.clear();
    const bool read = Connect(true);
    busyTimeout_ = wait;
    if (!read) {
        db_.reset();
        values_ = std::move(session);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db_.get(), static_cast<int>(busyTimeout_.count()));
    Log::Write("prefs: read " + file_.string() + " at last");
    Changes meanwhile = std::move(changes_);
    changes_.clear();
    clearStored_ = false;
    return meanwhile;
}

bool SqlitePreferenceStore::MoveAside(const std::string& reason) {
    const MovedAside moved = MoveDamagedStoreAside(file_);
    if (!moved.error.empty()) {
        Log::Write("prefs: " + file_.string() + " is damaged (" + reason +
                   ") and could not be moved aside to " + moved.target.string() + ": " + moved.error +
                   "; preferences stay in memory only");
        return false;
    }
    Log::Write("prefs: " + file_.string() + " was damaged (" + reason + "); moved it aside to " +
               moved.target.string() + moved.dropped + " and started with empty preferences");
    return true;
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    auto found = values_.find(key);
    if (found != values_.end()) {
        values_.erase(found);
    } else if (db_) {
        return;
    }
    // Without a connection the file's values were never loaded: the key may be stored there all
    // the same, so the delete has to reach the file.
    changes_.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePreferenceStore::DeleteAll() {
    PreferenceStore::DeleteAll();
    changes_.clear();
    clearStored_ = true;
}

bool SqlitePreferenceStore::Flush() {
    if (!acrossFrames_) return Write(busyTimeout_, true) == Written::Saved;
    // A save already waiting carries these changes too: they are in the same set.
    if (pendingSince_) return false;
    const Written written = Write(std::chrono::milliseconds{0}, false);
    if (written != Written::Busy) return written == Written::Saved;
    pendingSince_ = std::chrono::steady_clock::now();
    pendingTries_ = 1;
    Log::Write("prefs: another program holds " + file_.string() +
               "; trying the save again at each frame for up to " + std::to_string(busyTimeout_.count()) +
               " ms");
    return false;
}

void SqlitePreferenceStore::Poll() {
    if (!pendingSince_) return;
    ++pendingTries_;
    const bool lastTry = std::chrono::steady_clock::now() - *pendingSince_ >= busyTimeout_;
    const Written written = Write(std::chrono::milliseconds{0}, lastTry);
    if (written == Written::Busy && !lastTry) return;
    if (written == Written::Saved) {
        Log::Write("prefs: saved " + file_.string() + " after " + std::to_string(pendingTries_) +
                   " tries, one a frame, while another program held it");
    }
    pendingSince_.reset();
}

void SqlitePreferenceStore::Settle() {
    acrossFrames_ = false;
    std::chrono::milliseconds wait = busyTimeout_;
    if (pendingSince_) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - *pendingSince_);
        wait = std::max(std::chrono::milliseconds{0}, busyTimeout_ - waited);
        pendingSince_.reset();
    }
    Write(wait, true);
}

SqlitePreferenceStore::Written SqlitePreferenceStore::Write(std::chrono::milliseconds wait,
                                                            bool busyIsFailure) {
    if (changes_.empty() && !clearStored_) return Written::Saved;
    if (!Status().notLoaded.empty()) {
        const std::string reason = "your progress is not loaded yet (" + Status().notLoaded + ")";
        Log::Write("prefs: not saving " + file_.string() + ": " + reason +
                   "; the changes stay in memory until it is read");
        NoteSaveFailed(reason);
        return Written::Failed;
    }
    if (!Status().savingOff.empty()) {
        if (!readOnly_) {
            Log::Write("prefs: not saving " + file_.string() + ": " + Status().savingOff +
                       "; the changes stay in memory for this run only");
        }
        NoteSaveFailed(Status().savingOff);
        return Written::Failed;
    }
    if (folderGuard_) {
        if (std::string problem = folderGuard_(); !problem.empty()) {
            Log::Write("prefs: not saving " + file_.string() + ": " + problem +
                       "; the changes stay in memory for the next save");
            NoteSaveFailed(problem);
            return Written::Failed;
        }
    }
    if (db_ && !StillTheFile()) {
        // Removed with its folder, or replaced: a save into the open file would reach nobody.
        Log::Write(
            "prefs: " + file_.string() +
            " was removed or replaced while the game ran; making it again with everything the game holds");
        db_.reset();
        WriteEverythingNext();
    }
    if (!db_) {
        const std::chrono::milliseconds usual = busyTimeout_;
        busyTimeout_ = wait;
        const bool connected = Connect(false);
        busyTimeout_ = usual;
        if (!connected) {
            NoteSaveFailed(Status().savingOff.empty() ? openProblem_ : Status().savingOff);
            return Written::Failed;
        }
    }
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, static_cast<int>(wait.count()));

    auto write = [&]() -> bool {
        if (!Exec(db, "BEGIN IMMEDIATE")) return false;
        if (clearStored_ && !Exec(db, "DELETE FROM preferences")) return false;
        int rc = SQLITE_OK;
        Statement upsert = Prepare(db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)", rc);
        if (rc != SQLITE_OK) return false;
        Statement remove = Prepare(db, "DELETE FROM preferences WHERE key = ?1", rc);
        if (rc != SQLITE_OK) return false;
        for (const auto& [key, change] : changes_) {
            sqlite3_stmt* statement = change ? upsert.get() : remove.get();
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (change) {
                if (const int* number = std::get_if<int>(&*change)) {
                    sqlite3_bind_int64(statement, 2, *number);
                } else {
                    const std::string& text = std::get<std::string>(*change);
                    sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
                }
            }
            if (sqlite3_step(statement) != SQLITE_DONE) return false;
        }
        upsert.reset();
        remove.reset();
        return Exec(db, "COMMIT");
    };

    if (!write()) {
        const std::string reason = sqlite3_errmsg(db);
        const int primary = sqlite3_extended_errcode(db) & 0xff;
        if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
        if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && !busyIsFailure) return Written::Busy;
        Log::Write("prefs: could not save " + file_.string() + ": " + reason +
                   "; keeping the changes in memory for the next save");
        NoteSaveFailed(reason);
        return Written::Failed;
    }
    changes_.clear();
    clearStored_ = false;
    NoteSaved();
    return Written::Saved;
}

void SqlitePreferenceStore::Store(std::string_view key, PreferenceValue value) {
    changes_.insert_or_assign(std::string(key), value);
    PreferenceStore::Store(key, std::move(value));
}

}  // namespace platform
