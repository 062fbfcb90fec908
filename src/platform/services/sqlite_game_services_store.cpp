#include "platform/services/sqlite_game_services_store.hpp"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/store_file.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Version 1: player (one row), achievements (one row per catalog entry), leaderboards (one row per
// catalog board) and scores (every report, never overwritten).
constexpr int kSchemaVersion = 1;

bool MeansHeld(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool MeansDamaged(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string Column(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool QueryInt(sqlite3* db, const char* sql, int& value) {
    Statement statement = Prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return false;
    value = sqlite3_column_int(statement.get(), 0);
    return true;
}

// Runs `work` in one transaction: SQLITE_OK, or (rolled back) the code of the step that failed,
// with its message in `error`.
template <typename Work>
int InTransaction(sqlite3* db, std::string& error, Work&& work) {
    if (Exec(db, "BEGIN IMMEDIATE") && work() && Exec(db, "COMMIT")) return SQLITE_OK;
    const int rc = sqlite3_extended_errcode(db);
    error = sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
}

const char* const kCreateSchema[] = {
    "CREATE TABLE player (id INTEGER PRIMARY KEY CHECK (id = 1), user_id TEXT NOT NULL, "
    "name TEXT NOT NULL, created_at TEXT NOT NULL)",
    "CREATE TABLE achievements (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
    "percent REAL NOT NULL DEFAULT 0, completed INTEGER NOT NULL DEFAULT 0, completed_at TEXT)",
    "CREATE TABLE leaderboards (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL)",
    "CREATE TABLE scores (leaderboard_id TEXT NOT NULL, value INTEGER NOT NULL, reported_at TEXT NOT NULL)",
    "CREATE INDEX scores_by_board ON scores (leaderboard_id, value DESC)",
    "PRAGMA user_version = 1",
};

const char* const kTables[] = {"player", "achievements", "leaderboards", "scores"};

struct Opened {
    enum class Kind { Ready, Held, Damaged, Failed };
    Database db;
    Kind kind = Kind::Ready;
    std::string error;
};

Opened Failure(sqlite3* db, int rc) {
    const Opened::Kind kind = MeansHeld(rc)      ? Opened::Kind::Held
                              : MeansDamaged(rc) ? Opened::Kind::Damaged
                                                 : Opened::Kind::Failed;
    return {nullptr, kind, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Opens an existing store or, with `create`, makes a new one; checks the file and its schema
// either way. `wait`: how long to wait for another program holding the file.
Opened OpenStore(const fs::path& file, bool create, std::chrono::milliseconds wait) {
    sqlite3* raw = nullptr;
    const int flags = create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Database db(raw);  // SQLite hands out a handle even when opening fails; it still needs closing.
    if (rc != SQLITE_OK) return Failure(db.get(), rc);
    sqlite3_busy_timeout(db.get(), static_cast<int>(wait.count()));

    // Reads every page, so a garbage or truncated file shows up now and not at a later report.
    Statement check = Prepare(db.get(), "PRAGMA quick_check");
    rc = check ? sqlite3_step(check.get()) : sqlite3_extended_errcode(db.get());
    if (rc != SQLITE_ROW) return Failure(db.get(), check ? sqlite3_extended_errcode(db.get()) : rc);
    if (const std::string verdict = Column(check.get(), 0); verdict != "ok") {
        return {nullptr, Opened::Kind::Damaged, "integrity check: " + verdict};
    }
    check.reset();
    // A write is complete when its journal is gone; EXTRA also syncs the folder then, so a power
    // cut just after it cannot bring the journal back and undo it.
    if (create &&
        (!Exec(db.get(), "PRAGMA journal_mode=DELETE") || !Exec(db.get(), "PRAGMA synchronous=EXTRA"))) {
        return Failure(db.get(), sqlite3_extended_errcode(db.get()));
    }
    int version = 0;
    int objects = 0;
    if (!QueryInt(db.get(), "PRAGMA user_version", version) ||
        !QueryInt(db.get(), "SELECT count(*) FROM sqlite_master", objects)) {
        return Failure(db.get(), sqlite3_extended_errcode(db.get()));
    }
    if (version == 0 && objects == 0 && create) {
        std::string error;
        rc = InTransaction(db.get(), error, [&] {
            for (const char* sql : kCreateSchema) {
                if (!Exec(db.get(), sql)) return false;
            }
            return true;
        });
        if (rc != SQLITE_OK) {
            Opened failed = Failure(nullptr, rc);
            failed.error = error;
            return failed;
        }
        return {std::move(db), Opened::Kind::Ready, {}};
    }
    // Anything else is somebody else's file, a newer game's or a broken one: never written into.
    if (version != kSchemaVersion) {
        return {nullptr, Opened::Kind::Damaged,
                "not a game services store (schema version " + std::to_string(version) + ")"};
    }
    for (const char* table : kTables) {
        Statement found =
            Prepare(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
        if (!found) return Failure(db.get(), sqlite3_extended_errcode(db.get()));
        BindText(found.get(), 1, table);
        rc = sqlite3_step(found.get());
        if (rc != SQLITE_ROW) return Failure(db.get(), sqlite3_extended_errcode(db.get()));
        if (sqlite3_column_int(found.get(), 0) != 1) {
            return {nullptr, Opened::Kind::Damaged, std::string("no table ") + table};
        }
    }
    return {std::move(db), Opened::Kind::Ready, {}};
}

// Best scores of one board dated at or after `since` (ISO text sorts by time; "" is all time).
std::optional<std::vector<LeaderboardScore>> SelectBest(sqlite3* db, const std::string& board,
                                                        const std::string& since, std::size_t count) {
    Statement select = Prepare(db,
                               "SELECT value, reported_at FROM scores WHERE leaderboard_id = ?1 AND "
                               "reported_at >= ?2 ORDER BY value DESC, reported_at ASC LIMIT ?3");
    if (!select) return std::nullopt;
    BindText(select.get(), 1, board);
    BindText(select.get(), 2, since);
    sqlite3_bind_int64(select.get(), 3, static_cast<sqlite3_int64>(count));
    std::vector<LeaderboardScore> scores;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        scores.push_back({sqlite3_column_int64(select.get(), 0), Column(select.get(), 1)});
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return scores;
}

}  // namespace

void SqliteGameServicesStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

SqliteGameServicesStore::SqliteGameServicesStore(std::filesystem::path file) : file_(std::move(file)) {}

SqliteGameServicesStore::~SqliteGameServicesStore() = default;

std::string SqliteGameServicesStore::LastError() const {
    if (!lastError_.empty()) return lastError_;
    return db_ ? sqlite3_errmsg(db_.get()) : "no store";
}

bool SqliteGameServicesStore::Ended(int rc, const std::string& error) {
    held_ = MeansHeld(rc);
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) {
        lastError_.clear();
        return true;
    }
    lastError_ = !error.empty() ? error : db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
    return false;
}

bool SqliteGameServicesStore::Open(const GameServicesCatalog& catalog) {
    if (db_) return true;
    std::error_code ec;
    if (const auto target = DanglingLinkTarget(file_)) {
        // A link to nothing holds no store; made through it, the store would land wherever it points.
        fs::remove(file_, ec);
        Log::Write("game services: " + file_.string() + " was a link to " + target->string() +
                   ", where nothing is; making the store in the link's place");
    }
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (ec) {
        held_ = false;
        lastError_ = "cannot create the folder: " + ec.message();
        Log::Write("game services: cannot open " + file_.string() + ": " + lastError_);
        return false;
    }
    // The game never waits inside a call: a store another program holds is tried again later.
    Opened opened = OpenStore(file_, true, std::chrono::milliseconds{0});
    if (opened.kind == Opened::Kind::Damaged) {
        const MovedAside moved = MoveDamagedStoreAside(file_);
        if (!moved.error.empty()) {
            held_ = false;
            lastError_ = "damaged (" + opened.error + ") and could not be moved aside: " + moved.error;
            Log::Write("game services: " + file_.string() + " is " + lastError_);
            return false;
        }
        Log::Write("game services: " + file_.string() + " was damaged or not the game's (" + opened.error +
                   "); moved it aside to " + moved.target.string() + moved.dropped + " and made a new store");
        opened = OpenStore(file_, true, std::chrono::milliseconds{0});
    }
    held_ = opened.kind == Opened::Kind::Held;
    if (opened.kind != Opened::Kind::Ready) {
        lastError_ = opened.error;
        if (!held_) Log::Write("game services: cannot open " + file_.string() + ": " + opened.error);
        return false;
    }
    // Names follow the catalog; progress and scores stay as they were.
    sqlite3* db = opened.db.get();
    std::string error;
    const int rc = InTransaction(db, error, [&] {
        Statement achievement = Prepare(db,
                                        "INSERT INTO achievements (id, name) VALUES (?1, ?2) "
                                        "ON CONFLICT (id) DO UPDATE SET name = excluded.name");
        Statement board = Prepare(db,
                                  "INSERT INTO leaderboards (id, name) VALUES (?1, ?2) "
                                  "ON CONFLICT (id) DO UPDATE SET name = excluded.name");
        if (!achievement || !board) return false;
        auto upsert = [](sqlite3_stmt* statement, const std::string& id, const std::string& name) {
            sqlite3_reset(statement);
            BindText(statement, 1, id);
            BindText(statement, 2, name);
            return sqlite3_step(statement) == SQLITE_DONE;
        };
        for (const auto& entry : catalog.achievements) {
            if (!upsert(achievement.get(), entry.id, entry.name)) return false;
        }
        for (const auto& entry : catalog.leaderboards) {
            if (!upsert(board.get(), entry.id, entry.name)) return false;
        }
        return true;
    });
    if (!Ended(rc, error)) {
        if (!held_)
            Log::Write("game services: cannot write the catalog into " + file_.string() + ": " + lastError_);
        return false;
    }
    db_.reset(opened.db.release());
    return true;
}

std::optional<GameServicesStore::Account> SqliteGameServicesStore::SignIn(const std::string& name,
                                                                          const std::string& newUserId,
                                                                          const std::string& now) {
    sqlite3* store = db_.get();
    if (store == nullptr) return std::nullopt;
    Account account;
    std::string error;
    const int rc = InTransaction(store, error, [&] {
        Statement select = Prepare(store, "SELECT user_id FROM player WHERE id = 1");
        if (!select) return false;
        const int step = sqlite3_step(select.get());
        if (step == SQLITE_ROW) {
            account.userId = Column(select.get(), 0);
            Statement rename = Prepare(store, "UPDATE player SET name = ?1 WHERE id = 1");
            if (!rename) return false;
            BindText(rename.get(), 1, name);
            return sqlite3_step(rename.get()) == SQLITE_DONE;
        }
        if (step != SQLITE_DONE) return false;
        account.userId = newUserId;
        account.created = true;
        Statement insert =
            Prepare(store, "INSERT INTO player (id, user_id, name, created_at) VALUES (1, ?1, ?2, ?3)");
        if (!insert) return false;
        BindText(insert.get(), 1, newUserId);
        BindText(insert.get(), 2, name);
        BindText(insert.get(), 3, now);
        return sqlite3_step(insert.get()) == SQLITE_DONE;
    });
    if (!Ended(rc, error)) return std::nullopt;
    return account;
}

bool SqliteGameServicesStore::RaiseProgress(const std::string& id, double percent, const std::string& now) {
    sqlite3* store = db_.get();
    if (store == nullptr) return false;
    // Progress never goes back and the first completion keeps its date.
    Statement update = Prepare(store,
                               "UPDATE achievements SET percent = max(percent, ?2), "
                               "completed_at = CASE WHEN completed = 0 AND ?2 >= 100 THEN ?3 "
                               "ELSE completed_at END, "
                               "completed = CASE WHEN completed = 1 OR ?2 >= 100 THEN 1 ELSE 0 END "
                               "WHERE id = ?1");
    if (!update) return Ended(sqlite3_extended_errcode(store));
    BindText(update.get(), 1, id);
    sqlite3_bind_double(update.get(), 2, percent);
    BindText(update.get(), 3, now);
    if (!Ended(sqlite3_step(update.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(store)))
        return false;
    return Ended(sqlite3_changes(store) == 1 ? SQLITE_OK : SQLITE_NOTFOUND, "no achievement " + id);
}

bool SqliteGameServicesStore::AddScore(const std::string& board, std::int64_t value, const std::string& now) {
    sqlite3* store = db_.get();
    if (store == nullptr) return false;
    Statement insert =
        Prepare(store, "INSERT INTO scores (leaderboard_id, value, reported_at) VALUES (?1, ?2, ?3)");
    if (!insert) return Ended(sqlite3_extended_errcode(store));
    BindText(insert.get(), 1, board);
    sqlite3_bind_int64(insert.get(), 2, value);
    BindText(insert.get(), 3, now);
    return Ended(sqlite3_step(insert.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(store));
}

std::optional<GameServicesStore::AchievementState> SqliteGameServicesStore::Achievement(
    const std::string& id) {
    sqlite3* store = db_.get();
    if (store == nullptr) return std::nullopt;
    Statement select =
        Prepare(store, "SELECT percent, completed, completed_at FROM achievements WHERE id = ?1");
    if (!select) {
        Ended(sqlite3_extended_errcode(store));
        return std::nullopt;
    }
    BindText(select.get(), 1, id);
    const int rc = sqlite3_step(select.get());
    if (rc != SQLITE_ROW) {
        Ended(rc == SQLITE_DONE ? SQLITE_NOTFOUND : sqlite3_extended_errcode(store), "no achievement " + id);
        return std::nullopt;
    }
    Ended(SQLITE_OK);
    return AchievementState{sqlite3_column_double(select.get(), 0), sqlite3_column_int(select.get(), 1) != 0,
                            Column(select.get(), 2)};
}

std::optional<std::vector<LeaderboardScore>> SqliteGameServicesStore::BestScores(const std::string& board,
                                                                                 const std::string& since,
                                                                                 std::size_t count) {
    sqlite3* store = db_.get();
    if (store == nullptr) return std::nullopt;
    auto best = SelectBest(store, board, since, count);
    Ended(best ? SQLITE_OK : sqlite3_extended_errcode(store));
    return best;
}

LocalGameServices::LocalGameServices(std::filesystem::path databaseFile, GameServicesCatalog catalog,
                                     LocalGameServicesSettings settings, std::function<double()> clock)
    : LocalGameServices(std::make_unique<SqliteGameServicesStore>(databaseFile), std::move(catalog),
                        std::move(settings), std::move(clock)) {
    SetDatabaseFile(std::move(databaseFile));
}

std::optional<LocalGameServicesRecord> ReadLocalGameServicesStore(const std::filesystem::path& databaseFile,
                                                                  std::size_t bestScores,
                                                                  std::string& error) {
    std::error_code ec;
    if (!fs::exists(databaseFile, ec)) {
        error = "no game services store at " + databaseFile.string();
        return std::nullopt;
    }
    // A tool, not a frame: it waits for the game as long as the game would wait for it.
    Opened opened = OpenStore(databaseFile, false, kStoreBusyWait);
    if (opened.kind != Opened::Kind::Ready) {
        error = databaseFile.string() + ": " + opened.error;
        return std::nullopt;
    }
    Database db = std::move(opened.db);
    auto failed = [&]() -> std::optional<LocalGameServicesRecord> {
        error = databaseFile.string() + ": " + sqlite3_errmsg(db.get());
        return std::nullopt;
    };
    // One read transaction, so the game writing meanwhile cannot make the parts disagree.
    if (!Exec(db.get(), "BEGIN")) return failed();
    LocalGameServicesRecord record;

    Statement player = Prepare(db.get(), "SELECT user_id, name, created_at FROM player WHERE id = 1");
    if (!player) return failed();
    int rc = sqlite3_step(player.get());
    if (rc == SQLITE_ROW) {
        record.player = LocalGameServicesRecord::Player{Column(player.get(), 0), Column(player.get(), 1),
                                                        Column(player.get(), 2)};
    } else if (rc != SQLITE_DONE) {
        return failed();
    }

    Statement achievements = Prepare(
        db.get(), "SELECT id, name, percent, completed, completed_at FROM achievements ORDER BY rowid");
    if (!achievements) return failed();
    while ((rc = sqlite3_step(achievements.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = achievements.get();
        record.achievements.push_back({Column(row, 0), Column(row, 1), sqlite3_column_double(row, 2),
                                       sqlite3_column_int(row, 3) != 0, Column(row, 4)});
    }
    if (rc != SQLITE_DONE) return failed();

    Statement boards = Prepare(db.get(), "SELECT id, name FROM leaderboards ORDER BY rowid");
    if (!boards) return failed();
    while ((rc = sqlite3_step(boards.get())) == SQLITE_ROW) {
        LocalGameServicesRecord::Leaderboard board{Column(boards.get(), 0), Column(boards.get(), 1), {}};
        auto best = SelectBest(db.get(), board.id, {}, bestScores);
        if (!best) return failed();
        board.best = std::move(*best);
        record.leaderboards.push_back(std::move(board));
    }
    if (rc != SQLITE_DONE) return failed();
    Exec(db.get(), "COMMIT");
    return record;
}

}  // namespace platform
