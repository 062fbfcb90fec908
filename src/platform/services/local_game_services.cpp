#include "platform/services/local_game_services.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "platform/core/log.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::system_clock;

// Version 1: player (one row), achievements (one row per catalog entry), leaderboards (one row per
// catalog board) and scores (every report, never overwritten).
constexpr int kSchemaVersion = 1;
// `tolvane services list` may read the file while the game writes it; wait briefly, not fail.
constexpr int kBusyMilliseconds = 200;
constexpr std::size_t kViewScores = 10;
constexpr int kWeekDays = 7;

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

// Runs `work` in one transaction; false (rolled back) when any step fails.
template <typename Work>
bool InTransaction(sqlite3* db, Work&& work) {
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    if (work() && Exec(db, "COMMIT")) return true;
    if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
    return false;
}

std::string FormatUtc(WallClock::time_point when, const char* format) {
    const std::time_t seconds = WallClock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 40> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), format, &utc);
    return std::string(text.data(), length);
}

std::string IsoUtc(WallClock::time_point when) {
    return FormatUtc(when, "%Y-%m-%dT%H:%M:%SZ");
}

// "2026-12-23T07:45:00Z" as a player reads it: "2026-12-23 07:45 UTC".
std::string ReadableDate(const std::string& iso) {
    if (iso.size() < 16 || iso[10] != 'T') return iso;
    return iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC";
}

std::string NewUserId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string id = "local-";
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(device)];
    return id;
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

// Opens an existing store or, with `create`, makes a new one; checks the schema either way.
Database OpenStore(const fs::path& file, bool create, std::string& error) {
    sqlite3* raw = nullptr;
    const int flags = create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Database db(raw);  // SQLite hands out a handle even when opening fails; it still needs closing.
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), kBusyMilliseconds);
    // A write is complete when its journal is gone; EXTRA also syncs the folder then, so a power
    // cut just after it cannot bring the journal back and undo it.
    if (create &&
        (!Exec(db.get(), "PRAGMA journal_mode=DELETE") || !Exec(db.get(), "PRAGMA synchronous=EXTRA"))) {
        error = sqlite3_errmsg(db.get());
        return nullptr;
    }
    int version = 0;
    int objects = 0;
    if (!QueryInt(db.get(), "PRAGMA user_version", version) ||
        !QueryInt(db.get(), "SELECT count(*) FROM sqlite_master", objects)) {
        error = sqlite3_errmsg(db.get());
        return nullptr;
    }
    if (version == 0 && objects == 0 && create) {
        const bool made = InTransaction(db.get(), [&] {
            for (const char* sql : kCreateSchema) {
                if (!Exec(db.get(), sql)) return false;
            }
            return true;
        });
        if (!made) {
            error = sqlite3_errmsg(db.get());
            return nullptr;
        }
        return db;
    }
    // Anything else is somebody else's file or a newer game's: never write into it.
    if (version != kSchemaVersion) {
        error = "not a game services store (schema version " + std::to_string(version) + ")";
        return nullptr;
    }
    return db;
}

// Best scores of one board dated at or after `since` (ISO text sorts by time; "" is all time).
std::optional<std::vector<LeaderboardScore>> BestScores(sqlite3* db, const std::string& board,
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

struct LocalGameServices::State {
    struct Pending {
        std::optional<double> readyAt;  // none: the next Pump
        std::function<void()> run;
    };

    fs::path file;
    GameServicesCatalog catalog;
    std::set<std::string, std::less<>> achievementIds;
    std::set<std::string, std::less<>> leaderboardIds;
    LocalGameServicesSettings settings;
    std::function<double()> clock;
    std::function<WallClock::time_point()> wallClock;
    std::function<void(ServicesView)> presenter;

    Database db;
    bool authenticated = false;
    std::string userId;
    std::vector<Pending> pending;

    void Later(std::function<void()> run, std::optional<double> readyAt = std::nullopt) {
        pending.push_back({readyAt, std::move(run)});
    }

    WallClock::time_point Now() const { return wallClock ? wallClock() : WallClock::now(); }

    void Fail(const std::string& what) {
        Log::Write("game services: " + what + ": " + (db ? sqlite3_errmsg(db.get()) : "no store"));
    }

    // The store, opened (and the catalog written into it) on first use. A failed open is tried
    // again at the next use.
    sqlite3* Db() {
        if (db) return db.get();
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        std::string error;
        Database opened = ec ? nullptr : OpenStore(file, true, error);
        if (ec) error = "cannot create the folder: " + ec.message();
        if (!opened) {
            Log::Write("game services: cannot open " + file.string() + ": " + error);
            return nullptr;
        }
        // Names follow the catalog; progress and scores stay as they were.
        const bool written = InTransaction(opened.get(), [&] {
            Statement achievement = Prepare(opened.get(),
                                            "INSERT INTO achievements (id, name) VALUES (?1, ?2) "
                                            "ON CONFLICT (id) DO UPDATE SET name = excluded.name");
            Statement board = Prepare(opened.get(),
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
        if (!written) {
            Log::Write("game services: cannot write the catalog into " + file.string() + ": " +
                       sqlite3_errmsg(opened.get()));
            return nullptr;
        }
        db = std::move(opened);
        return db.get();
    }

    // Finds or creates the account; false on a database error.
    bool SignIn() {
        sqlite3* store = Db();
        if (store == nullptr) return false;
        const std::string name = settings.playerName.empty() ? "Player" : settings.playerName;
        std::string id;
        const bool done = InTransaction(store, [&] {
            Statement select = Prepare(store, "SELECT user_id FROM player WHERE id = 1");
            if (!select) return false;
            const int rc = sqlite3_step(select.get());
            if (rc == SQLITE_ROW) {
                id = Column(select.get(), 0);
                Statement rename = Prepare(store, "UPDATE player SET name = ?1 WHERE id = 1");
                if (!rename) return false;
                BindText(rename.get(), 1, name);
                return sqlite3_step(rename.get()) == SQLITE_DONE;
            }
            if (rc != SQLITE_DONE) return false;
            id = NewUserId();
            Statement insert =
                Prepare(store, "INSERT INTO player (id, user_id, name, created_at) VALUES (1, ?1, ?2, ?3)");
            if (!insert) return false;
            BindText(insert.get(), 1, id);
            BindText(insert.get(), 2, name);
            BindText(insert.get(), 3, IsoUtc(Now()));
            if (sqlite3_step(insert.get()) != SQLITE_DONE) return false;
            Log::Write("game services: created the local account " + id);
            return true;
        });
        if (!done) {
            Fail("sign-in failed");
            return false;
        }
        authenticated = true;
        userId = id;
        Log::Write("game services: signed in as " + name + " (" + id + ")");
        return true;
    }

    bool StoreProgress(const std::string& id, double percent) {
        if (!authenticated) {
            Log::Write("game services: not signed in; progress of " + id + " not reported");
            return false;
        }
        if (achievementIds.find(id) == achievementIds.end()) {
            Log::Write("game services: no achievement " + id + "; progress not reported");
            return false;
        }
        if (!std::isfinite(percent)) {
            Log::Write("game services: progress of " + id + " is not a number; not reported");
            return false;
        }
        sqlite3* store = Db();
        if (store == nullptr) return false;
        // Progress never goes back and the first completion keeps its date.
        Statement update = Prepare(store,
                                   "UPDATE achievements SET percent = max(percent, ?2), "
                                   "completed_at = CASE WHEN completed = 0 AND ?2 >= 100 THEN ?3 "
                                   "ELSE completed_at END, "
                                   "completed = CASE WHEN completed = 1 OR ?2 >= 100 THEN 1 ELSE 0 END "
                                   "WHERE id = ?1");
        if (!update) {
            Fail("progress of " + id + " not stored");
            return false;
        }
        BindText(update.get(), 1, id);
        sqlite3_bind_double(update.get(), 2, std::clamp(percent, 0.0, 100.0));
        BindText(update.get(), 3, IsoUtc(Now()));
        if (sqlite3_step(update.get()) != SQLITE_DONE || sqlite3_changes(store) != 1) {
            Fail("progress of " + id + " not stored");
            return false;
        }
        return true;
    }

    bool StoreScore(std::int64_t score, const std::string& board) {
        if (!authenticated) {
            Log::Write("game services: not signed in; score for " + board + " not reported");
            return false;
        }
        if (leaderboardIds.find(board) == leaderboardIds.end()) {
            Log::Write("game services: no leaderboard " + board + "; score not reported");
            return false;
        }
        sqlite3* store = Db();
        if (store == nullptr) return false;
        Statement insert =
            Prepare(store, "INSERT INTO scores (leaderboard_id, value, reported_at) VALUES (?1, ?2, ?3)");
        if (!insert) {
            Fail("score for " + board + " not stored");
            return false;
        }
        BindText(insert.get(), 1, board);
        sqlite3_bind_int64(insert.get(), 2, score);
        BindText(insert.get(), 3, IsoUtc(Now()));
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            Fail("score for " + board + " not stored");
            return false;
        }
        return true;
    }

    // Every catalog achievement with its state, in catalog order; nullopt on a database error.
    std::optional<std::vector<AchievementStatus>> Achievements() {
        sqlite3* store = Db();
        if (store == nullptr) return std::nullopt;
        Statement select = Prepare(store, "SELECT percent, completed FROM achievements WHERE id = ?1");
        if (!select) {
            Fail("achievements not read");
            return std::nullopt;
        }
        std::vector<AchievementStatus> statuses;
        for (const auto& entry : catalog.achievements) {
            sqlite3_reset(select.get());
            BindText(select.get(), 1, entry.id);
            const int rc = sqlite3_step(select.get());
            if (rc != SQLITE_ROW) {
                Fail("achievement " + entry.id + " not read");
                return std::nullopt;
            }
            statuses.push_back(
                {entry.id, sqlite3_column_int(select.get(), 1) != 0, sqlite3_column_double(select.get(), 0)});
        }
        return statuses;
    }

    // The local player's best on `board` in `scope`; nullopt inside when there is none. The outer
    // nullopt: not loaded.
    std::optional<std::optional<LeaderboardScore>> Best(const std::string& board,
                                                        LeaderboardTimeScope scope) {
        if (!authenticated) {
            Log::Write("game services: not signed in; leaderboard " + board + " not loaded");
            return std::nullopt;
        }
        if (leaderboardIds.find(board) == leaderboardIds.end()) {
            Log::Write("game services: no leaderboard " + board + "; not loaded");
            return std::nullopt;
        }
        sqlite3* store = Db();
        if (store == nullptr) return std::nullopt;
        std::string since;
        if (scope != LeaderboardTimeScope::AllTime) {
            const auto today = std::chrono::floor<std::chrono::days>(Now());
            since = IsoUtc(scope == LeaderboardTimeScope::Today ? today
                                                                : today - std::chrono::days(kWeekDays - 1));
        }
        auto scores = BestScores(store, board, since, 1);
        if (!scores) {
            Fail("leaderboard " + board + " not loaded");
            return std::nullopt;
        }
        if (scores->empty()) return std::optional<LeaderboardScore>();
        return std::optional<LeaderboardScore>(scores->front());
    }

    ServicesView AchievementsView() {
        ServicesView view{"Achievements", {}, {}};
        if (!authenticated) {
            view.emptyText = "Sign in to see your achievements";
            return view;
        }
        sqlite3* store = Db();
        Statement select =
            store ? Prepare(store, "SELECT percent, completed, completed_at FROM achievements WHERE id = ?1")
                  : nullptr;
        if (!select) {
            view.emptyText = "The achievements cannot be shown right now";
            return view;
        }
        for (const auto& entry : catalog.achievements) {
            sqlite3_reset(select.get());
            BindText(select.get(), 1, entry.id);
            if (sqlite3_step(select.get()) != SQLITE_ROW) {
                view.rows.clear();
                view.emptyText = "The achievements cannot be shown right now";
                return view;
            }
            ServicesViewRow row{entry.name.empty() ? entry.id : entry.name, "Locked", false};
            const double percent = sqlite3_column_double(select.get(), 0);
            if (sqlite3_column_int(select.get(), 1) != 0) {
                row.achieved = true;
                // The day is enough in a list of 21; the store keeps the time too.
                row.detail = "Unlocked " + Column(select.get(), 2).substr(0, 10);
            } else if (percent > 0.0) {
                row.detail = "Locked (" + std::to_string(static_cast<int>(percent)) + "%)";
            }
            view.rows.push_back(std::move(row));
        }
        if (view.rows.empty()) view.emptyText = "No achievements";
        return view;
    }

    ServicesView LeaderboardView(const std::string& board) {
        const auto entry = std::find_if(catalog.leaderboards.begin(), catalog.leaderboards.end(),
                                        [&](const LeaderboardDefinition& each) { return each.id == board; });
        if (entry == catalog.leaderboards.end()) {
            return {"Leaderboard", {}, "This leaderboard is not available"};
        }
        ServicesView view{entry->name.empty() ? entry->id : entry->name, {}, {}};
        if (!authenticated) {
            view.emptyText = "Sign in to see the best scores";
            return view;
        }
        sqlite3* store = Db();
        auto scores = store ? BestScores(store, board, {}, kViewScores) : std::nullopt;
        if (!scores) {
            view.emptyText = "The scores cannot be shown right now";
            return view;
        }
        for (std::size_t i = 0; i < scores->size(); ++i) {
            const LeaderboardScore& score = (*scores)[i];
            view.rows.push_back({std::to_string(i + 1) + ". " + std::to_string(score.value),
                                 ReadableDate(score.date), false});
        }
        if (view.rows.empty()) view.emptyText = "No scores yet";
        return view;
    }

    void Present(ServicesView view) {
        if (presenter) {
            presenter(std::move(view));
            return;
        }
        Log::Write("game services: view \"" + view.title + "\"" +
                   (view.rows.empty() ? ": " + view.emptyText : ""));
        for (const auto& row : view.rows) {
            Log::Write("game services:   " + row.title + " - " + row.detail);
        }
    }
};

namespace {

class LocalLeaderboardQuery final : public LeaderboardQuery {
  public:
    explicit LocalLeaderboardQuery(std::weak_ptr<LocalGameServices::State> state)
        : state_(std::move(state)) {}

    // Once the services are gone, a load is never answered.
    void LoadScores(std::function<void(bool)> done) override {
        const auto state = state_.lock();
        if (!state) return;
        auto best = state->Best(id, timeScope);
        // Holds the result, not the query: the game may drop the query before this runs.
        state->Later([result = result_, best = std::move(best), done = std::move(done)] {
            *result = best ? *best : std::nullopt;
            if (done) done(best.has_value());
        });
    }

    std::optional<LeaderboardScore> LocalUserScore() const override { return *result_; }

  private:
    std::weak_ptr<LocalGameServices::State> state_;
    std::shared_ptr<std::optional<LeaderboardScore>> result_ =
        std::make_shared<std::optional<LeaderboardScore>>();
};

// Keeps the first of each id; an entry without an id could never be reported.
template <typename Definition>
std::vector<Definition> Distinct(std::vector<Definition> entries, std::set<std::string, std::less<>>& ids,
                                 const char* kind) {
    std::vector<Definition> kept;
    for (auto& entry : entries) {
        if (entry.id.empty() || !ids.insert(entry.id).second) {
            Log::Write(std::string("game services: skipped ") + kind + " \"" + entry.id + "\" (" +
                       (entry.id.empty() ? "no id" : "listed twice") + ")");
            continue;
        }
        kept.push_back(std::move(entry));
    }
    return kept;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LocalGameServices::LocalGameServices(std::filesystem::path databaseFile, GameServicesCatalog catalog,
                                     LocalGameServicesSettings settings, std::function<double()> clock)
    : state_(std::make_shared<State>()) {
    state_->file = std::move(databaseFile);
    state_->catalog.achievements =
        Distinct(std::move(catalog.achievements), state_->achievementIds, "achievement");
    state_->catalog.leaderboards =
        Distinct(std::move(catalog.leaderboards), state_->leaderboardIds, "leaderboard");
    state_->settings = std::move(settings);
    state_->clock = clock ? std::move(clock) : std::function<double()>(SteadySeconds);
}

LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::SetViewPresenter(std::function<void(ServicesView)> presenter) {
    state_->presenter = std::move(presenter);
}

void LocalGameServices::SetWallClock(std::function<std::chrono::system_clock::time_point()> now) {
    state_->wallClock = std::move(now);
}

bool LocalGameServices::IsAuthenticated() const {
    return state_->authenticated;
}

std::string LocalGameServices::UserId() const {
    return state_->authenticated ? state_->userId : std::string();
}

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
    std::optional<double> readyAt;
    const auto mode = state_->settings.signIn;
    if (mode == LocalGameServicesSettings::SignIn::Slow) {
        const double wait = state_->settings.slowSignInSeconds;
        readyAt = state_->clock() + (std::isfinite(wait) && wait > 0.0 ? wait : 0.0);
    }
    std::weak_ptr<State> weak = state_;
    state_->Later(
        [weak, mode, done = std::move(done)] {
            bool signedIn = false;
            if (auto state = weak.lock()) {
                if (mode == LocalGameServicesSettings::SignIn::Fail) {
                    Log::Write("game services: sign-in refused (game_services.sign_in is \"fail\")");
                } else {
                    signedIn = state->SignIn();
                }
            }
            if (done) done(signedIn);
        },
        readyAt);
}

void LocalGameServices::LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) {
    std::vector<AchievementStatus> statuses;
    if (!state_->authenticated) {
        Log::Write("game services: not signed in; no achievements to load");
    } else if (auto loaded = state_->Achievements()) {
        statuses = std::move(*loaded);
    }
    state_->Later([statuses = std::move(statuses), done = std::move(done)] {
        if (done) done(statuses);
    });
}

void LocalGameServices::ReportProgress(std::string id, double percent, std::function<void(bool)> done) {
    const bool reported = state_->StoreProgress(id, percent);
    state_->Later([reported, done = std::move(done)] {
        if (done) done(reported);
    });
}

void LocalGameServices::ReportScore(std::int64_t score, std::string leaderboardId,
                                    std::function<void(bool)> done) {
    const bool reported = state_->StoreScore(score, leaderboardId);
    state_->Later([reported, done = std::move(done)] {
        if (done) done(reported);
    });
}

std::unique_ptr<LeaderboardQuery> LocalGameServices::CreateLeaderboard() {
    return std::make_unique<LocalLeaderboardQuery>(state_);
}

void LocalGameServices::ShowAchievementsView() {
    std::weak_ptr<State> weak = state_;
    state_->Later([weak, view = state_->AchievementsView()]() mutable {
        if (auto state = weak.lock()) state->Present(std::move(view));
    });
}

void LocalGameServices::ShowLeaderboardView(std::string id) {
    std::weak_ptr<State> weak = state_;
    state_->Later([weak, view = state_->LeaderboardView(id)]() mutable {
        if (auto state = weak.lock()) state->Present(std::move(view));
    });
}

void LocalGameServices::Pump() {
    const std::shared_ptr<State> state = state_;  // a completion may let go of the services
    if (state->pending.empty()) return;
    std::vector<State::Pending> taken;
    taken.swap(state->pending);
    const double now = state->clock();
    std::vector<std::function<void()>> due;
    for (auto& pending : taken) {
        if (!pending.readyAt || *pending.readyAt <= now) {
            due.push_back(std::move(pending.run));
        } else {
            state->pending.push_back(std::move(pending));
        }
    }
    // What these start waits for the next Pump, behind the ones still waiting.
    for (auto& run : due) run();
}

std::optional<LocalGameServicesRecord> ReadLocalGameServicesStore(const std::filesystem::path& databaseFile,
                                                                  std::size_t bestScores,
                                                                  std::string& error) {
    std::error_code ec;
    if (!fs::exists(databaseFile, ec)) {
        error = "no game services store at " + databaseFile.string();
        return std::nullopt;
    }
    Database db = OpenStore(databaseFile, false, error);
    if (!db) {
        error = databaseFile.string() + ": " + error;
        return std::nullopt;
    }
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
        auto best = BestScores(db.get(), board.id, {}, bestScores);
        if (!best) return failed();
        board.best = std::move(*best);
        record.leaderboards.push_back(std::move(board));
    }
    if (rc != SQLITE_DONE) return failed();
    Exec(db.get(), "COMMIT");
    return record;
}

}  // namespace platform
