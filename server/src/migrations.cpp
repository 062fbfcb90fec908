/*
 * Builds and upgrades the PostgreSQL schema that the rest of the service queries. The schema is an
 * ordered list of SQL scripts, and the table schema_steps remembers how many of them a database
 * has had. Migrate takes a lock, reads the highest recorded number, then runs the remaining
 * scripts and records each one. All of that happens in a single transaction, so a failure in a
 * later script also undoes the earlier ones of the same run.
 */
#include "migrations.hpp"

#include <string>
#include <vector>

#include "database.hpp"

namespace services {
namespace {

// A script's place in the list is its identity: index 0 is step 1, and nothing else ties a
// recorded number to its SQL. If a script were inserted second, a database already at step 5 would
// take it for done and later run the old fifth script again as step 6, failing on tables that
// exist.
const std::vector<std::string>& Steps() {
    // Built once, at the first call, and shared by reference afterwards. In the last script the
    // trigger treats an UPDATE as a removal followed by an addition: a best raised from 500 to 700
    // takes one from the counts at 500, deletes those that reach zero, and adds one at 700. The
    // day counts are filled from the existing rows because the trigger only sees later changes.
    static const std::vector<std::string> steps = {
        // 1: accounts, devices, sessions, transfer codes, rate counts
        R"(CREATE TABLE accounts (
               id BIGSERIAL PRIMARY KEY,
               name TEXT NOT NULL,
               created_at TIMESTAMPTZ NOT NULL DEFAULT now());
           CREATE TABLE devices (
               secret_hash TEXT PRIMARY KEY,
               account_id BIGINT NOT NULL REFERENCES accounts(id),
               created_at TIMESTAMPTZ NOT NULL DEFAULT now());
           CREATE INDEX devices_account ON devices(account_id);
           CREATE TABLE sessions (
               id BIGSERIAL PRIMARY KEY,
               account_id BIGINT NOT NULL REFERENCES accounts(id),
               expires_at TIMESTAMPTZ NOT NULL);
           CREATE INDEX sessions_expiry ON sessions(expires_at);
           CREATE TABLE transfer_codes (
               code_hash TEXT PRIMARY KEY,
               account_id BIGINT NOT NULL REFERENCES accounts(id),
               expires_at TIMESTAMPTZ NOT NULL,
               used_at TIMESTAMPTZ);
           CREATE TABLE rate_counts (
               key TEXT NOT NULL,
               window_start TIMESTAMPTZ NOT NULL,
               n INTEGER NOT NULL,
               PRIMARY KEY (key, window_start));)",
        // 2: boards: each account's best, the counts per score value beside them, and every posted
        // score for the day and week scopes
        R"(CREATE TABLE best_scores (
               board TEXT NOT NULL,
               account_id BIGINT NOT NULL REFERENCES accounts(id),
               score BIGINT NOT NULL,
               achieved_at TIMESTAMPTZ NOT NULL,
               PRIMARY KEY (board, account_id));
           CREATE INDEX best_scores_rank ON best_scores(board, score DESC, achieved_at, account_id);
           CREATE TABLE board_score_counts (
               board TEXT NOT NULL,
               score BIGINT NOT NULL,
               n BIGINT NOT NULL,
               PRIMARY KEY (board, score));
           CREATE TABLE posted_scores (
               board TEXT NOT NULL,
               account_id BIGINT NOT NULL REFERENCES accounts(id),
               score BIGINT NOT NULL,
               achieved_at TIMESTAMPTZ NOT NULL);
           CREATE INDEX posted_scores_time ON posted_scores(board, achieved_at);)",
        // 3: achievements and match tickets
        R"(CREATE TABLE achievements (
               account_id BIGINT NOT NULL REFERENCES accounts(id),
               id TEXT NOT NULL,
               percent DOUBLE PRECISION NOT NULL,
               completed_at TIMESTAMPTZ,
               PRIMARY KEY (account_id, id));
           CREATE TABLE tickets (
               id BIGSERIAL PRIMARY KEY,
               account_id BIGINT NOT NULL REFERENCES accounts(id),
               board TEXT NOT NULL,
               seed BIGINT NOT NULL,
               issued_at TIMESTAMPTZ NOT NULL DEFAULT now(),
               expires_at TIMESTAMPTZ NOT NULL,
               used_at TIMESTAMPTZ);
           CREATE INDEX tickets_expiry ON tickets(expires_at);)",
        // 4: rate counts need no durability (a crash forgets at most a minute's counts), and a
        // logged write would make every call, reads too, wait for the disk
        R"(ALTER TABLE rate_counts SET UNLOGGED;)",
        // 5: the ties at a score counted per (UTC) day, so a rank reads a few hundred counters and
        // one day's ties instead of every earlier tie; both counts are kept by the database itself,
        // so no writer of best_scores can let them drift
        R"(CREATE TABLE board_score_day_counts (
               board TEXT NOT NULL,
               score BIGINT NOT NULL,
               day DATE NOT NULL,
               n BIGINT NOT NULL,
               PRIMARY KEY (board, score, day));
           INSERT INTO board_score_day_counts
               SELECT board, score, (achieved_at AT TIME ZONE 'UTC')::date, count(*)
               FROM best_scores GROUP BY 1, 2, 3;
           CREATE FUNCTION count_best_scores() RETURNS trigger LANGUAGE plpgsql AS $$
           BEGIN
               IF TG_OP IN ('UPDATE', 'DELETE') THEN
                   UPDATE board_score_counts SET n = n - 1 WHERE board = OLD.board AND score = OLD.score;
                   DELETE FROM board_score_counts WHERE board = OLD.board AND score = OLD.score AND n <= 0;
                   UPDATE board_score_day_counts SET n = n - 1
                       WHERE board = OLD.board AND score = OLD.score
                         AND day = (OLD.achieved_at AT TIME ZONE 'UTC')::date;
                   DELETE FROM board_score_day_counts
                       WHERE board = OLD.board AND score = OLD.score
                         AND day = (OLD.achieved_at AT TIME ZONE 'UTC')::date AND n <= 0;
               END IF;
               IF TG_OP IN ('INSERT', 'UPDATE') THEN
                   INSERT INTO board_score_counts (board, score, n) VALUES (NEW.board, NEW.score, 1)
                       ON CONFLICT (board, score) DO UPDATE SET n = board_score_counts.n + 1;
                   INSERT INTO board_score_day_counts (board, score, day, n)
                       VALUES (NEW.board, NEW.score, (NEW.achieved_at AT TIME ZONE 'UTC')::date, 1)
                       ON CONFLICT (board, score, day) DO UPDATE SET n = board_score_day_counts.n + 1;
               END IF;
               RETURN NULL;
           END $$;
           CREATE TRIGGER best_scores_counted AFTER INSERT OR UPDATE OR DELETE ON best_scores
               FOR EACH ROW EXECUTE FUNCTION count_best_scores();)",
    };
    return steps;
}

}  // namespace

void Migrate(Connection& db) {
    db.Transaction([&] {
        // The lock belongs to the transaction, so PostgreSQL frees it at commit or rollback and no
        // unlock call is needed. It has to come before the table is created and the step number
        // read: otherwise two copies could both read 3 and both run step 4.
        db.Run("SELECT pg_advisory_xact_lock(7007001)");
        db.Run(
            "CREATE TABLE IF NOT EXISTS schema_steps (step INTEGER PRIMARY KEY, applied_at TIMESTAMPTZ NOT "
            "NULL DEFAULT now())");
        // On a new database the table is empty and MAX gives null, which COALESCE turns into 0, so
        // the loop starts at the first script.
        const Rows done = db.Run("SELECT COALESCE(MAX(step), 0) FROM schema_steps");
        const auto applied = static_cast<std::size_t>(done.Number(0, 0));
        // With 3 steps recorded the loop starts at index 3, the fourth script. A database that is
        // ahead of this list leaves the loop without a pass, and nothing is changed.
        for (std::size_t i = applied; i < Steps().size(); ++i) {
            db.RunScript(Steps()[i]);
            // The recorded number is the index plus one, matching the count read above. As step is
            // the primary key, recording a number twice fails and rolls the run back.
            db.Run("INSERT INTO schema_steps (step) VALUES ($1)", {std::to_string(i + 1)});
        }
    });
}

}  // namespace services
