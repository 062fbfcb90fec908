/*
 * Answers the game's HTTP calls: accounts and sessions, transfer codes, leaderboards, achievements
 * and scores backed by a replay. Handle borrows a database connection and passes the request to
 * Route, which counts it against the rate limits, authenticates where needed and picks the method
 * for the call. Lasting state lives in the database, so several copies can serve the same players.
 * A score takes two calls: NewTicket stores a seed and signs its id, and Report replays the sent
 * log with that seed before anything is posted. Changes that must stand or fall together run
 * inside db.Transaction.
 */
#include "service.hpp"

#include <algorithm>
#include <iostream>
#include <utility>

#include "content/match_replay.hpp"
#include "crypto.hpp"
#include "requests.hpp"

namespace services {
namespace {

using nlohmann::json;
using Params = std::vector<std::optional<std::string>>;

// The game time a match may take beyond the time since its ticket: the client's clock and the
// request's own travel.
constexpr double kTimeSlackSeconds = 2.0;
// Must stay equal to kCodeLength in requests.cpp, which refuses any other length.
constexpr int kTransferCodeLength = 12;
constexpr int kTopDefault = 10;
// This maximum and kAroundMax are also spelled out in the refusal text in Board, so they change
// together.
constexpr int kTopMax = 100;
constexpr int kAroundDefault = 2;
constexpr int kAroundMax = 25;

// Query parameters travel as text, so numbers pass through here on their way to the database.
std::string N(long long v) {
    return std::to_string(v);
}

// The mutex is shared by all callers in the process, so lines from different threads don't mix.
void LogLine(const std::string& line) {
    static std::mutex writing;
    std::lock_guard lock(writing);
    std::cerr << line << '\n';
}

// A query's whole number in [low, high], the default when absent; nullopt when malformed.
std::optional<int> QueryNumber(const Request& request, const std::string& name, int fallback, int low,
                               int high) {
    const auto it = request.query.find(name);
    if (it == request.query.end()) return fallback;
    const std::string& text = it->second;
    // Six digits at most keep std::stoi within int, so it can't throw. An empty value counts as
    // malformed and does not fall back to the default.
    if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return std::nullopt;
    const int value = std::stoi(text);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Relies on the column order account id, name, score, which each query feeding it follows. The
// rank is passed in because not every query can supply it; the account id is left out of the
// entry.
json Entry(const Rows& rows, int row, long long rank) {
    return json{{"rank", rank}, {"name", rows.Text(row, 1)}, {"score", rows.Number(row, 2)}};
}

}  // namespace

// Handle logs the "error" field of refused replies and needs the body to be a JSON object for
// that.
Reply Refuse(int status, const std::string& reason) {
    Reply reply;
    reply.status = status;
    reply.body = json{{"error", reason}};
    return reply;
}

Service::Service(Settings settings, Pool& pool) : settings_(std::move(settings)), pool_(pool) {}

// Turns every standard exception and DatabaseError into a reply, so a failed call still gets an
// answer. Only an error marked unreachable leads to the second attempt; if that fails too, the 503
// from the last pass is what goes out.
Reply Service::Handle(const Request& request) {
    Reply reply;
    // A connection the database dropped (it restarted) is noticed at its first use: the call runs
    // once more on a new one. Whatever failed was rolled back, so running again is safe.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // The lease lives inside the try block, so it is gone before the error is handled, and
            // the second attempt borrows afresh.
            Pool::Lease db = pool_.Borrow();
            reply = Route(*db, request);
            break;
        } catch (const DatabaseError& error) {
            // Nothing was acknowledged: the caller tries again later.
            LogLine("database: " + error.message + " (" + error.sqlState + ")");
            reply = Refuse(503, "the service's database is unavailable; try again later");
            if (!error.unreachable) break;
        } catch (const std::exception& error) {
            LogLine(std::string("internal error: ") + error.what());
            reply = Refuse(500, "internal error");
            break;
        }
    }
    // Only the method, path, address, status and reason are written. The body and the
    // authorization header can hold device secrets and tokens, so they stay out of the log.
    if (reply.status >= 400)
        LogLine("refused " + request.method + " " + request.path + " from " + request.address + ": " +
                N(reply.status) + " " + reply.body.value("error", std::string()));
    return reply;
}

// Counts calls in fixed windows: with 60 seconds, a call at epoch second 125 falls in the window
// starting at 120. Adding and reading happen in one statement, so parallel calls each get their
// own number. This call is included, so a limit of 5 admits the fifth and refuses the sixth, and
// refused calls go on counting. Callers put a prefix such as "ip:" on the key to keep their
// counters apart.
bool Service::WithinRate(Connection& db, const std::string& key, int limit, int windowSeconds) {
    const Rows rows = db.Run(
        "INSERT INTO rate_counts (key, window_start, n) "
        "VALUES ($1, to_timestamp(floor(extract(epoch FROM now()) / $2) * $2), 1) "
        "ON CONFLICT (key, window_start) DO UPDATE SET n = rate_counts.n + 1 RETURNING n",
        {key, N(windowSeconds)});
    return rows.Number(0, 0) <= limit;
}

// The order decides who may do what. The address limit covers every call; sign-in and redeeming
// come next because their callers have no token yet; then boards, which are public unless "/me" is
// asked for; the rest needs a session and also passes the account limit.
Reply Service::Route(Connection& db, const Request& request) {
    if (!WithinRate(db, "ip:" + request.address, settings_.requestsPerMinuteAddress, 60))
        return Refuse(429, "too many requests from this address; slow down");
    // Now and then, old windows go (any copy may do it).
    if (RandomBytes(1)[0] == '\0')
        db.Run("DELETE FROM rate_counts WHERE window_start < now() - interval '1 hour'");

    const std::string& m = request.method;
    const std::string& p = request.path;
    if (m == "POST" && p == "/v1/sign-in") return SignIn(db, request);
    if (m == "POST" && p == "/v1/transfer-code/redeem") return RedeemTransferCode(db, request);

    const std::string kBoards = "/v1/boards/";
    // A match at position 0 makes this a prefix test. For "/v1/boards/b1/me" the rest is "b1/me",
    // which is cut to "b1" and marked as the caller's own view. These requests return before the
    // account limit below, so the address limit alone applies to them.
    if (m == "GET" && p.rfind(kBoards, 0) == 0) {
        std::string rest = p.substr(kBoards.size());
        const bool mine = rest.size() > 3 && rest.compare(rest.size() - 3, 3, "/me") == 0;
        if (mine) rest.resize(rest.size() - 3);
        // Checked against the settings before any board query, so Board only sees configured
        // codes.
        if (settings_.boards.find(rest) == settings_.boards.end()) return Refuse(404, "no such board");
        if (!mine) return Board(db, request, rest, nullptr);
        Reply refusal;
        const auto caller = Authenticate(db, request, refusal);
        if (!caller) return refusal;
        return Board(db, request, rest, &*caller);
    }

    Reply refusal;
    const auto caller = Authenticate(db, request, refusal);
    if (!caller) return refusal;
    if (!WithinRate(db, "account:" + N(caller->account), settings_.requestsPerMinuteAccount, 60))
        return Refuse(429, "too many requests for this account; slow down");
    if (m == "POST" && p == "/v1/session/renew") return Renew(db, *caller);
    if (m == "POST" && p == "/v1/transfer-code") return NewTransferCode(db, *caller);
    if (m == "GET" && p == "/v1/me/scores") return MyScores(db, *caller);
    if (m == "GET" && p == "/v1/achievements") return Achievements(db, *caller);
    if (m == "POST" && p == "/v1/achievements") return Progress(db, request, *caller);
    if (m == "POST" && p == "/v1/tickets") return NewTicket(db, request, *caller);
    if (m == "POST" && p == "/v1/scores") return Report(db, request, *caller);
    // Reached only with a valid session: without one, an unknown path gets 401 instead of 404.
    return Refuse(404, "no such call");
}

// Returns the caller, or fills refusal and returns nothing; refusal is left alone on success. The
// mac is checked first, so a forged token costs no session lookup. After that the row in sessions
// has the last word: its expiry is compared by the database's clock, and deleting the row ends the
// session even though the token's mac still fits.
std::optional<Service::Caller> Service::Authenticate(Connection& db, const Request& request, Reply& refusal) {
    const auto token = ParseBearer(request.authorization);
    if (const auto* why = std::get_if<std::string>(&token)) {
        refusal = Refuse(401, *why);
        return std::nullopt;
    }
    const SessionToken& t = std::get<SessionToken>(token);
    if (!SameSecret(HmacHex(settings_.signingKey, SessionTokenText(t.session, t.expires)), t.mac)) {
        refusal = Refuse(401, "the session token is not valid");
        return std::nullopt;
    }
    const Rows rows =
        db.Run("SELECT account_id FROM sessions WHERE id = $1 AND expires_at > now()", {N(t.session)});
    if (rows.Count() == 0) {
        refusal = Refuse(401, "the session has expired; sign in again");
        return std::nullopt;
    }
    return Caller{rows.Number(0, 0), t.session};
}

// The expiry is read back from the new row in whole seconds, because the token carries it as an
// integer and the mac covers that exact text. The insert runs on the connection it is given, so
// within a caller's transaction the session vanishes if that rolls back.
std::string Service::NewSession(Connection& db, long long account, long long& expiresIn) {
    const Rows rows = db.Run(
        "INSERT INTO sessions (account_id, expires_at) VALUES ($1, now() + $2 * interval '1 second') "
        "RETURNING id, floor(extract(epoch FROM expires_at))::bigint",
        {N(account), N(settings_.sessionSeconds)});
    expiresIn = settings_.sessionSeconds;
    const std::string text = SessionTokenText(rows.Number(0, 0), rows.Number(0, 1));
    return text + "." + HmacHex(settings_.signingKey, text);
}

// Knows a device by the hash of its secret, which is the only form stored. A known device gets a
// new session on its account, and a non-empty name renames that account; an unknown one gets an
// account and a device row first.
Reply Service::SignIn(Connection& db, const Request& request) {
    const auto parsed = ParseSignIn(request.body);
    if (const auto* why = std::get_if<std::string>(&parsed)) return Refuse(400, *why);
    // Inside the class the plain name SignIn means this method, so the parsed struct needs its
    // namespace.
    const services::SignIn& in = std::get<services::SignIn>(parsed);
    const std::string hash = Sha256Hex(in.deviceSecret);
    return db.Transaction([&] {
        Rows found = db.Run("SELECT account_id FROM devices WHERE secret_hash = $1", {hash});
        long long account = 0;
        bool created = false;
        if (found.Count() == 0) {
            const std::string name = in.name.empty() ? "Jogador " + RandomCode(4) : in.name;
            account = db.Run("INSERT INTO accounts (name) VALUES ($1) RETURNING id", {name}).Number(0, 0);
            const Rows inserted = db.Run(
                "INSERT INTO devices (secret_hash, account_id) VALUES ($1, $2) ON CONFLICT DO NOTHING "
                "RETURNING 1",
                {hash, N(account)});
            // No row comes back when another request stored the same secret after the lookup
            // above. Throwing rolls back the account just made, and the true flag makes Handle run
            // the call again, which then finds the device and signs in to the other request's
            // account.
            if (inserted.Count() == 0)
                throw DatabaseError{"the device signed in twice at once", "40001", true};
            created = true;
        } else {
            account = found.Number(0, 0);
            if (!in.name.empty())
                db.Run("UPDATE accounts SET name = $2 WHERE id = $1", {N(account), in.name});
        }
        long long expiresIn = 0;
        const std::string token = NewSession(db, account, expiresIn);
        // Read back so that both branches report the stored name, whether it was just sent, made
        // up or set earlier.
        const Rows name = db.Run("SELECT name FROM accounts WHERE id = $1", {N(account)});
        Reply reply;
        reply.body = json{{"token", token},
                          {"expires_in", expiresIn},
                          {"account", json{{"id", N(account)}, {"name", name.Text(0, 0)}}},
                          {"created", created}};
        return reply;
    });
}

// Adds a session beside the current one, which stays valid until its own expiry.
Reply Service::Renew(Connection& db, const Caller& caller) {
    long long expiresIn = 0;
    const std::string token = NewSession(db, caller.account, expiresIn);
    Reply reply;
    reply.body = json{{"token", token}, {"expires_in", expiresIn}};
    return reply;
}

// Only the hash is stored, so this reply is the one place where the code can be read.
Reply Service::NewTransferCode(Connection& db, const Caller& caller) {
    const std::string code = RandomCode(kTransferCodeLength);
    // An empty code means none could be made; storing its hash would leave a row that no redeem
    // request can match.
    if (code.empty()) return Refuse(500, "internal error");
    db.Run(
        "INSERT INTO transfer_codes (code_hash, account_id, expires_at) VALUES ($1, $2, now() + $3 * "
        "interval '1 second')",
        {Sha256Hex(code), N(caller.account), N(settings_.transferSeconds)});
    Reply reply;
    reply.body = json{{"code", code}, {"expires_in", settings_.transferSeconds}};
    return reply;
}

// Joins the device that sends a code to the account that issued it. Tries are counted before the
// body is read, so malformed ones use up the allowance as well.
Reply Service::RedeemTransferCode(Connection& db, const Request& request) {
    // Guessing is hopeless: 12 characters of 31 (about 2^59) and a few tries per address.
    if (!WithinRate(db, "redeem:" + request.address, settings_.transferTriesPerAddress,
                    settings_.transferSeconds))
        return Refuse(429, "too many transfer codes tried from this address; wait a few minutes");
    const auto parsed = ParseRedeem(request.body);
    if (const auto* why = std::get_if<std::string>(&parsed)) return Refuse(400, *why);
    const Redeem& in = std::get<Redeem>(parsed);
    const std::string deviceHash = Sha256Hex(in.deviceSecret);
    return db.Transaction([&] {
        // Checking and spending the code are one UPDATE, so of two requests with the same code
        // only one gets a row. If a later step throws, the rollback makes the code usable again.
        const Rows code = db.Run(
            "UPDATE transfer_codes SET used_at = now() WHERE code_hash = $1 AND used_at IS NULL AND "
            "expires_at > now() "
            "RETURNING account_id",
            {Sha256Hex(in.code)});
        if (code.Count() == 0) return Refuse(404, "the transfer code is unknown, used or expired");
        const long long into = code.Number(0, 0);
        // The row lock keeps another redemption from moving this device to a different account
        // before the decision below is carried out.
        const Rows device =
            db.Run("SELECT account_id FROM devices WHERE secret_hash = $1 FOR UPDATE", {deviceHash});
        // Three cases: an unknown device is attached; a device on another account brings that
        // account along, so with the device on 5 and the code from 9, account 5 is merged into 9;
        // a device already on the account just gets a new session.
        if (device.Count() == 0) {
            db.Run("INSERT INTO devices (secret_hash, account_id) VALUES ($1, $2)", {deviceHash, N(into)});
        } else if (device.Number(0, 0) != into) {
            MergeAccounts(db, device.Number(0, 0), into);
        }
        long long expiresIn = 0;
        const std::string token = NewSession(db, into, expiresIn);
        const Rows name = db.Run("SELECT name FROM accounts WHERE id = $1", {N(into)});
        Reply reply;
        reply.body = json{{"token", token},
                          {"expires_in", expiresIn},
                          {"account", json{{"id", N(into)}, {"name", name.Text(0, 0)}}}};
        return reply;
    });
}

// Needs the caller's transaction, since a half-done merge would lose scores. The two accounts must
// differ, which the caller checks: with equal ids the deletes below would remove the account's own
// achievements and sessions. The old row in accounts stays, because tickets and transfer codes may
// still refer to it.
void Service::MergeAccounts(Connection& db, long long from, long long into) {
    // The best of each board and the higher progress of each achievement; then every device and
    // the posted scores move, and the old account's sessions end.
    const Rows bests =
        db.Run("SELECT board, score, achieved_at FROM best_scores WHERE account_id = $1", {N(from)});
    for (int i = 0; i < bests.Count(); ++i) {
        const std::string board = bests.Text(i, 0);
        const long long score = bests.Number(i, 1);
        // The table's trigger lowers the counts on this delete and raises them again if RaiseBest
        // writes the score. When the other account's best is as high or higher, this row is simply
        // gone and the board has one player fewer.
        db.Run("DELETE FROM best_scores WHERE board = $1 AND account_id = $2", {board, N(from)});
        // The original time goes along, so a moved score keeps its place among ties.
        RaiseBest(db, board, into, score, bests.Text(i, 2));
    }
    // Has to run before the delete below, which removes its source rows. LEAST skips nulls in
    // PostgreSQL, so 40 percent without a completion time merged with 100 percent completed gives
    // 100 and the known time; if both are completed, the earlier time wins.
    db.Run(
        "INSERT INTO achievements (account_id, id, percent, completed_at) "
        "SELECT $2, id, percent, completed_at FROM achievements WHERE account_id = $1 "
        "ON CONFLICT (account_id, id) DO UPDATE SET percent = GREATEST(achievements.percent, "
        "EXCLUDED.percent), "
        "completed_at = LEAST(achievements.completed_at, EXCLUDED.completed_at)",
        {N(from), N(into)});
    db.Run("DELETE FROM achievements WHERE account_id = $1", {N(from)});
    db.Run("UPDATE posted_scores SET account_id = $2 WHERE account_id = $1", {N(from), N(into)});
    // Every device of the old account moves, so the player's other devices sign in to the merged
    // account from now on.
    db.Run("UPDATE devices SET account_id = $2 WHERE account_id = $1", {N(from), N(into)});
    db.Run("DELETE FROM sessions WHERE account_id = $1", {N(from)});
}

// Writes a first best, or replaces a lower one. An equal score changes nothing, which keeps the
// earlier time and with it the better place among ties. Callers must hold a transaction, because
// the row lock below protects the comparison only until the transaction ends: with reports of 700
// and 600 arriving together, the later one compares against the other's result and 700 remains.
void Service::RaiseBest(Connection& db, const std::string& board, long long account, long long score,
                        const std::string& achievedAt) {
    const Rows inserted = db.Run(
        "INSERT INTO best_scores (board, account_id, score, achieved_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT DO NOTHING RETURNING 1",
        {board, N(account), N(score), achievedAt});
    if (inserted.Count() == 0) {
        const Rows old =
            db.Run("SELECT score FROM best_scores WHERE board = $1 AND account_id = $2 FOR UPDATE",
                   {board, N(account)});
        const long long before = old.Number(0, 0);
        if (score <= before) return;
        db.Run("UPDATE best_scores SET score = $3, achieved_at = $4 WHERE board = $1 AND account_id = $2",
               {board, N(account), N(score), achievedAt});
    }
    // The counts beside the board follow by the table's trigger.
}

// Boards without a best are absent from the list, and an account with none gets an empty array.
Reply Service::MyScores(Connection& db, const Caller& caller) {
    const Rows rows = db.Run("SELECT board, score FROM best_scores WHERE account_id = $1 ORDER BY board",
                             {N(caller.account)});
    json scores = json::array();
    for (int i = 0; i < rows.Count(); ++i)
        scores.push_back(json{{"board", rows.Text(i, 0)}, {"score", rows.Number(i, 1)}});
    Reply reply;
    reply.body = json{{"scores", scores}};
    return reply;
}

// Serves two views of a board. Without a caller it is the top of the list; with one it is the
// caller's place and the neighbours on either side. The "all" scope reads best_scores and its
// counters, while the day and week scopes work from posted_scores.
Reply Service::Board(Connection& db, const Request& request, const std::string& board, const Caller* me) {
    const auto limit = QueryNumber(request, "limit", kTopDefault, 1, kTopMax);
    const auto around = QueryNumber(request, "around", kAroundDefault, 0, kAroundMax);
    // Both values are checked in either view, though each view uses just one of them.
    if (!limit || !around) return Refuse(400, "limit must be 1 to 100 and around 0 to 25");
    const auto scopeIt = request.query.find("scope");
    const std::string scope = scopeIt == request.query.end() ? "all" : scopeIt->second;
    if (scope != "all" && scope != "week" && scope != "today")
        return Refuse(400, "scope must be all, week or today");

    Reply reply;
    reply.body = json{{"board", board}, {"scope", scope}};
    if (scope == "all") {
        if (me == nullptr) {
            const Rows top = db.Run(
                "SELECT b.account_id, a.name, b.score FROM best_scores b JOIN accounts a ON a.id = "
                "b.account_id "
                "WHERE b.board = $1 ORDER BY b.score DESC, b.achieved_at, b.account_id LIMIT $2",
                {board, N(*limit)});
            json entries = json::array();
            // The position can serve as the rank because the order is complete: equal scores are
            // split by time, then by account id, so no two rows share a place.
            for (int i = 0; i < top.Count(); ++i) entries.push_back(Entry(top, i, i + 1));
            reply.body["entries"] = entries;
            // Adds up one counter per distinct score, which avoids counting every player's row.
            const Rows total =
                db.Run("SELECT COALESCE(SUM(n), 0) FROM board_score_counts WHERE board = $1", {board});
            reply.body["players"] = total.Number(0, 0);
            return reply;
        }
        const Rows mine =
            db.Run("SELECT score, achieved_at FROM best_scores WHERE board = $1 AND account_id = $2",
                   {board, N(me->account)});
        if (mine.Count() == 0) {
            reply.body["me"] = nullptr;
            reply.body["entries"] = json::array();
            return reply;
        }
        // Score and time stay in the text form they were read in and go back as parameters, so the
        // comparisons below use the same values.
        const std::string score = mine.Text(0, 0);
        const std::string at = mine.Text(0, 1);
        // A rank without reading the rows above: the counts of every higher score, the counts of
        // this score's ties on earlier days, then the earlier ties of the player's own day.
        const Rows ahead = db.Run(
            "SELECT (SELECT COALESCE(SUM(n), 0) FROM board_score_counts WHERE board = $1 AND score > $2) + "
            "(SELECT COALESCE(SUM(n), 0) FROM board_score_day_counts WHERE board = $1 AND score = $2 "
            "AND day < ($3::timestamptz AT TIME ZONE 'UTC')::date) + "
            "(SELECT count(*) FROM best_scores WHERE board = $1 AND score = $2 "
            "AND achieved_at >= date_trunc('day', $3::timestamptz AT TIME ZONE 'UTC') AT TIME ZONE 'UTC' "
            "AND (achieved_at, account_id) < ($3::timestamptz, $4::bigint))",
            {board, score, at, N(me->account)});
        // With 3 players on higher scores, 2 ties from earlier days and 1 earlier tie on the same
        // day, 6 are ahead and the rank is 7.
        const long long rank = ahead.Number(0, 0) + 1;
        // The neighbours: those just above (ties first, then higher scores) and just below.
        const std::string n = N(*around);
        // Each of the four queries asks for the full number of neighbours, since any one group may
        // have to fill its side alone. Rows come nearest first, so the two above the player sort
        // in reverse of the board's order.
        const Rows aboveTies = db.Run(
            "SELECT b.account_id, a.name, b.score FROM best_scores b JOIN accounts a ON a.id = b.account_id "
            "WHERE b.board = $1 AND b.score = $2 AND (b.achieved_at, b.account_id) < ($3, $4) "
            "ORDER BY b.achieved_at DESC, b.account_id DESC LIMIT $5",
            {board, score, at, N(me->account), n});
        const Rows aboveHigher = db.Run(
            "SELECT b.account_id, a.name, b.score FROM best_scores b JOIN accounts a ON a.id = b.account_id "
            "WHERE b.board = $1 AND b.score > $2 ORDER BY b.score, b.achieved_at DESC, b.account_id DESC "
            "LIMIT $3",
            {board, score, n});
        const Rows belowTies = db.Run(
            "SELECT b.account_id, a.name, b.score FROM best_scores b JOIN accounts a ON a.id = b.account_id "
            "WHERE b.board = $1 AND b.score = $2 AND (b.achieved_at, b.account_id) > ($3, $4) "
            "ORDER BY b.achieved_at, b.account_id LIMIT $5",
            {board, score, at, N(me->account), n});
        const Rows belowLower = db.Run(
            "SELECT b.account_id, a.name, b.score FROM best_scores b JOIN accounts a ON a.id = b.account_id "
            "WHERE b.board = $1 AND b.score < $2 ORDER BY b.score DESC, b.achieved_at, b.account_id LIMIT $3",
            {board, score, n});
        std::vector<json> above;
        for (int i = 0; i < aboveTies.Count() && static_cast<int>(above.size()) < *around; ++i)
            above.push_back(Entry(aboveTies, i, 0));
        for (int i = 0; i < aboveHigher.Count() && static_cast<int>(above.size()) < *around; ++i)
            above.push_back(Entry(aboveHigher, i, 0));
        json entries = json::array();
        // The list above runs nearest first but the reply runs from the top down, so it is walked
        // backwards. At rank 7 with two above, index 1 gets 7 - 1 - 1 = 5 and goes out first, then
        // index 0 gets 6.
        for (std::size_t i = above.size(); i-- > 0;) {
            above[i]["rank"] = rank - static_cast<long long>(i) - 1;
            entries.push_back(above[i]);
        }
        const Rows self = db.Run("SELECT name FROM accounts WHERE id = $1", {N(me->account)});
        const json selfEntry{
            {"rank", rank}, {"name", self.Text(0, 0)}, {"score", std::stoll(score)}, {"me", true}};
        entries.push_back(selfEntry);
        // The rank runs on across both loops, and so does the count, so ties use up places before
        // lower scores are taken.
        long long next = rank + 1;
        int below = 0;
        for (int i = 0; i < belowTies.Count() && below < *around; ++i, ++below)
            entries.push_back(Entry(belowTies, i, next++));
        for (int i = 0; i < belowLower.Count() && below < *around; ++i, ++below)
            entries.push_back(Entry(belowLower, i, next++));
        reply.body["me"] = selfEntry;
        reply.body["entries"] = entries;
        return reply;
    }

    // Today and this week (UTC): each account's best posted since the period began; few enough
    // rows that they are ranked as they are read.
    const std::string since = scope == "today"
                                  ? "date_trunc('day', now() AT TIME ZONE 'UTC') AT TIME ZONE 'UTC'"
                                  : "date_trunc('week', now() AT TIME ZONE 'UTC') AT TIME ZONE 'UTC'";
    // The period is one of the two fixed expressions chosen above, never text from the request,
    // while the board goes in as a parameter. DISTINCT ON keeps the first row per account in the
    // given order: of posts 300, 500 and 500 that is the earlier 500. In PostgreSQL a week begins
    // on Monday.
    const std::string ranked =
        "WITH best AS (SELECT DISTINCT ON (account_id) account_id, score, achieved_at FROM posted_scores "
        "WHERE board = $1 AND achieved_at >= " +
        since +
        " ORDER BY account_id, score DESC, achieved_at), "
        "ranked AS (SELECT account_id, score, row_number() OVER (ORDER BY score DESC, achieved_at, "
        "account_id) AS rank "
        "FROM best) "
        "SELECT r.account_id, a.name, r.score, r.rank FROM ranked r JOIN accounts a ON a.id = r.account_id ";
    // Around a caller at rank 7 with 2 neighbours this keeps ranks 5 to 9. A caller without a post
    // in the period makes the inner SELECT null, so no row passes the test and the list is empty.
    Rows rows = me == nullptr ? db.Run(ranked + "WHERE r.rank <= $2 ORDER BY r.rank", {board, N(*limit)})
                              : db.Run(ranked +
                                           "WHERE abs(r.rank - (SELECT rank FROM ranked WHERE account_id = "
                                           "$2)) <= $3 ORDER BY r.rank",
                                       {board, N(me->account), N(*around)});
    json entries = json::array();
    for (int i = 0; i < rows.Count(); ++i) {
        json entry = Entry(rows, i, rows.Number(i, 3));
        if (me != nullptr && rows.Number(i, 0) == me->account) {
            entry["me"] = true;
            reply.body["me"] = entry;
        }
        entries.push_back(entry);
    }
    // The loop sets "me" only when the caller's own row is met, so the field is filled here to be
    // present in each reply to a signed-in caller.
    if (me != nullptr && !reply.body.contains("me")) reply.body["me"] = nullptr;
    reply.body["entries"] = entries;
    return reply;
}

Reply Service::Achievements(Connection& db, const Caller& caller) {
    const Rows rows = db.Run(
        "SELECT id, percent, to_char(completed_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') FROM "
        "achievements "
        "WHERE account_id = $1 ORDER BY id",
        {N(caller.account)});
    json list = json::array();
    for (int i = 0; i < rows.Count(); ++i) {
        json a{{"id", rows.Text(i, 0)}, {"percent", std::stod(rows.Text(i, 1))}};
        // The completion time doubles as the flag: a null column means not completed, and then
        // both fields say so.
        a["completed"] = rows.Get(i, 2).has_value();
        a["completed_at"] = rows.Get(i, 2) ? json(*rows.Get(i, 2)) : json(nullptr);
        list.push_back(a);
    }
    Reply reply;
    reply.body = json{{"achievements", list}};
    return reply;
}

// Stores progress that can only rise. The reply carries what is stored, not what was sent: a
// report of 40 after one of 70 answers 70.
Reply Service::Progress(Connection& db, const Request& request, const Caller& caller) {
    const auto parsed = ParseProgress(request.body);
    if (const auto* why = std::get_if<std::string>(&parsed)) return Refuse(400, *why);
    const services::Progress& in = std::get<services::Progress>(parsed);
    // An empty list in the settings turns this check off, and then any id of valid length is
    // accepted.
    if (!settings_.achievements.empty() &&
        std::find(settings_.achievements.begin(), settings_.achievements.end(), in.id) ==
            settings_.achievements.end())
        return Refuse(404, "no such achievement");
    // Never lowered; completed once, at the first report of 100.
    const Rows rows = db.Run(
        "INSERT INTO achievements (account_id, id, percent, completed_at) "
        "VALUES ($1, $2, $3::double precision, CASE WHEN $3::double precision >= 100 THEN now() END) "
        "ON CONFLICT (account_id, id) DO UPDATE SET percent = GREATEST(achievements.percent, "
        "EXCLUDED.percent), "
        "completed_at = COALESCE(achievements.completed_at, EXCLUDED.completed_at) RETURNING percent",
        {N(caller.account), in.id, std::to_string(in.percent)});
    Reply reply;
    reply.body = json{{"id", in.id}, {"percent", std::stod(rows.Text(0, 0))}};
    return reply;
}

// The signed text holds only the ticket's id. Account, board and seed stay in the row, where
// Report reads them, so the client has no say in them when it reports.
Reply Service::NewTicket(Connection& db, const Request& request, const Caller& caller) {
    const auto parsed = ParseTicketRequest(request.body);
    if (const auto* why = std::get_if<std::string>(&parsed)) return Refuse(400, *why);
    const std::string& board = std::get<TicketRequest>(parsed).board;
    const auto level = settings_.boards.find(board);
    if (level == settings_.boards.end()) return Refuse(404, "no such board");
    const std::uint64_t seed = RandomSeed();
    // PostgreSQL's BIGINT is signed: the seed's bits are kept as such.
    const Rows rows = db.Run(
        "INSERT INTO tickets (account_id, board, seed, expires_at) VALUES ($1, $2, $3, now() + $4 * interval "
        "'1 second') "
        "RETURNING id",
        {N(caller.account), board, std::to_string(static_cast<long long>(seed)), N(settings_.ticketSeconds)});
    // A seed with its top bit set is negative in the table: 18446744073709551615 is kept as -1.
    // The reply gives the unsigned value as a string, because many JSON readers lose digits in
    // numbers beyond 2^53.
    const std::string text = TicketTokenText(rows.Number(0, 0));
    Reply reply;
    reply.body = json{{"ticket", text + "." + HmacHex(settings_.signingKey, text)},
                      {"seed", std::to_string(seed)},
                      {"board", board},
                      {"level", level->second},
                      {"expires_in", settings_.ticketSeconds}};
    return reply;
}

// Takes a score only if replaying the log on the ticket's board and seed gives exactly that score.
// The cheap checks come first: body, mac, owner, use, expiry and elapsed time. A refusal at that
// stage leaves the ticket unspent; once the replay has run, the ticket is used up even when the
// score is turned down.
Reply Service::Report(Connection& db, const Request& request, const Caller& caller) {
    const auto parsed = ParseScoreReport(request.body, settings_.maxLogFrames);
    if (const auto* why = std::get_if<std::string>(&parsed)) return Refuse(400, *why);
    const ScoreReport& in = std::get<ScoreReport>(parsed);
    const auto token = ParseTicketToken(in.ticket);
    if (const auto* why = std::get_if<std::string>(&token)) return Refuse(403, *why);
    const TicketToken& t = std::get<TicketToken>(token);
    if (!SameSecret(HmacHex(settings_.signingKey, TicketTokenText(t.ticket)), t.mac))
        return Refuse(403, "the ticket is forged");

    const Rows ticket = db.Run(
        "SELECT account_id, board, seed, extract(epoch FROM now() - issued_at), expires_at > now(), used_at "
        "IS NOT NULL "
        "FROM tickets WHERE id = $1",
        {N(t.ticket)});
    // A fitting mac without a row gets the same answer as a wrong mac.
    if (ticket.Count() == 0) return Refuse(403, "the ticket is forged");
    if (ticket.Number(0, 0) != caller.account) return Refuse(403, "the ticket belongs to another account");
    // "t" is PostgreSQL's text for true. Use is checked before expiry, so a repeated report is
    // told 409 even when the ticket has also run out. This is only an early answer, as two reports
    // can both pass it; the UPDATE further down decides.
    if (ticket.Text(0, 5) == "t") return Refuse(409, "the ticket was already used");
    if (ticket.Text(0, 4) != "t") return Refuse(410, "the ticket expired");
    const std::string board = ticket.Text(0, 1);
    // Undoes the signed storage: -1 becomes 18446744073709551615 again, the seed the client played
    // with.
    const auto seed = static_cast<std::uint64_t>(std::stoll(ticket.Text(0, 2)));
    const double elapsed = std::stod(ticket.Text(0, 3));
    // For a ticket issued 60 seconds ago, a log of 61 seconds of game time passes and one of 63 is
    // refused, since 63 > 62.
    if (in.log.GameTime() > elapsed + kTimeSlackSeconds)
        return Refuse(422, "the match took more game time than has passed since its ticket was issued");
    const auto level = settings_.boards.find(board);
    if (level == settings_.boards.end()) return Refuse(404, "no such board");

    content::ReplayOutcome outcome;
    {
        // Replays in this Service run one at a time. The replay comes before the transaction
        // opens, so a long one holds no row locks.
        std::lock_guard lock(replay_);
        outcome = content::ReplayMatch(level->second, seed, in.log, settings_.assets);
    }
    const bool reached = outcome.proven && outcome.score == in.score;

    // The ticket is spent whatever the replay found, in the same transaction as the posting: a
    // report is either wholly taken or not at all, and the same ticket never posts twice.
    return db.Transaction([&] {
        // The condition on used_at makes this the real claim on the ticket: of two reports that
        // got this far, one gets a row and the other gets 409. The time comes back with an
        // explicit +00, so it reads the same in any session time zone, and it dates both the
        // posting and the best.
        const Rows spent = db.Run(
            "UPDATE tickets SET used_at = now() WHERE id = $1 AND used_at IS NULL RETURNING "
            "to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.US') || '+00'",
            {N(t.ticket)});
        if (spent.Count() == 0) return Refuse(409, "the ticket was already used");
        // These two refusals return instead of throwing, because an exception would roll back and
        // leave the ticket open for another try.
        if (!outcome.proven) return Refuse(422, "the log does not make a whole match: " + outcome.refusal);
        if (!reached)
            return Refuse(422, "the replay reaches " + N(outcome.score) + ", not the reported score");
        const std::string now = spent.Text(0, 0);
        db.Run("INSERT INTO posted_scores (board, account_id, score, achieved_at) VALUES ($1, $2, $3, $4)",
               {board, N(caller.account), N(in.score), now});
        // A score of 0 is posted, so it can appear in the day and week scopes, but it creates no
        // best and leaves the player off the "all" board.
        if (in.score > 0) RaiseBest(db, board, caller.account, in.score, now);
        // Read after the raise, so it can exceed the score just posted: 700 against an earlier 900
        // answers with a best of 900. An account without a row gets 0.
        const Rows best = db.Run("SELECT score FROM best_scores WHERE board = $1 AND account_id = $2",
                                 {board, N(caller.account)});
        Reply reply;
        reply.body =
            json{{"posted", true}, {"score", in.score}, {"best", best.Count() ? best.Number(0, 0) : 0}};
        return reply;
    });
}

}  // namespace services
