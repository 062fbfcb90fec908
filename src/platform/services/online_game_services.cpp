/*
 * Speaks to a game server in JSON for one player, who is known to it by a secret kept on the
 * device. The session, the transport and the unsent reports sit in one shared State, which the
 * completions hold weakly so that an answer can arrive after the services are gone. Calls in the
 * player's name go through Authorized, which signs in again once when the token is refused.
 * Progress and match scores join a list kept in the preferences and are sent one at a time, oldest
 * first. Pump has to be called regularly: it runs put-off answers, drives the transport, renews
 * the session and retries reports.
 */
#include "platform/services/online_game_services.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/services/services_view.hpp"
#include "platform/services/url_escape.hpp"
#include "platform/services/url_for_log.hpp"

namespace platform {
namespace {

using nlohmann::json;

// Counted in bytes but written as hex, two digits to a byte, so the stored secret is 64 characters
// long.
constexpr std::size_t kSecretBytes = 32;
// The number of top rows asked of the server. A view can show one more, since Entries appends the
// player's own row when it is not among them.
constexpr std::size_t kViewRows = 10;
// A session is renewed once this share of its life has passed.
constexpr double kRenewAtShare = 0.5;
// After a renewal that could not reach the server.
constexpr double kRenewRetrySeconds = 30.0;

// The clock used when the constructor is given none. It is steady, so changing the system time
// neither hurries nor delays a renewal or a retry.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Each draw from 0 to 15 picks one hex digit, 64 draws in all.
std::string NewDeviceSecret() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string secret;
    for (std::size_t i = 0; i < kSecretBytes * 2; ++i) secret += "0123456789abcdef"[digit(device)];
    return secret;
}

// Parsing is told not to throw, and whatever is not an object (broken text, an empty body, an
// array) becomes an empty object. Callers can therefore look fields up directly and treat a bad
// body as one with its fields missing.
json Parse(const ApiAnswer& answer) {
    json body = json::parse(answer.body, nullptr, false);
    return body.is_object() ? body : json::object();
}

// Why a call did not work, in the server's words when it gave them.
std::string Reason(const ApiAnswer& answer) {
    // With no HTTP status to show, the transport's own error text is used, or "no answer" when
    // that is empty too.
    if (!answer.Reached()) return answer.error.empty() ? std::string("no answer") : answer.error;
    const json body = Parse(answer);
    const auto error = body.find("error");
    std::string reason = "HTTP " + std::to_string(answer.status);
    if (error != body.end() && error->is_string()) reason += " " + error->get<std::string>();
    return reason;
}

// The words the server expects in the `scope` parameter. AllTime leaves the switch and shares the
// final return with any value outside the enum.
std::string ScopeName(LeaderboardTimeScope scope) {
    switch (scope) {
        case LeaderboardTimeScope::Today:
            return "today";
        case LeaderboardTimeScope::Week:
            return "week";
        case LeaderboardTimeScope::AllTime:
            break;
    }
    return "all";
}

// Rank and score are required and must be whole numbers, otherwise there is no entry. A missing
// name is tolerated and leaves the entry's name as it was built.
std::optional<LeaderboardEntry> EntryOf(const json& row) {
    if (!row.is_object()) return std::nullopt;
    const auto rank = row.find("rank");
    const auto score = row.find("score");
    const auto name = row.find("name");
    if (rank == row.end() || !rank->is_number_integer() || score == row.end() || !score->is_number_integer())
        return std::nullopt;
    LeaderboardEntry entry;
    entry.rank = rank->get<std::int64_t>();
    entry.value = score->get<std::int64_t>();
    if (name != row.end() && name->is_string()) entry.name = name->get<std::string>();
    entry.me = row.value("me", false);
    return entry;
}

// The answer of a board's page: its rows, each well formed, in the order given.
std::vector<LeaderboardEntry> EntriesOf(const json& body) {
    std::vector<LeaderboardEntry> entries;
    const auto rows = body.find("entries");
    if (rows == body.end() || !rows->is_array()) return entries;
    for (const json& row : *rows) {
        // A malformed row is left out without spoiling the rest: three rows of which the second
        // lacks a score give two entries.
        if (auto entry = EntryOf(row)) entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace

// Everything that must last as long as a call is in flight. It can hand out weak pointers to
// itself, so it has to be owned by a shared_ptr before any call is made.
struct OnlineGameServices::State : std::enable_shared_from_this<State> {
    struct Waiting {
        json report;  // as kept in the preference store
        // Empty for a report read back from the preferences, for one whose caller has been
        // answered already, and for a match reported while signed out.
        std::function<void(bool)> done;
    };

    std::unique_ptr<ApiTransport> transport;
    std::shared_ptr<PreferenceStore> prefs;
    GameServicesCatalog catalog;
    OnlineGameServicesSettings settings;
    std::function<double()> clock;
    std::function<void(ServicesView)> presenter;

    // Set by TakeSession and not cleared afterwards. It therefore stays true through a failed
    // renewal, and calls made then find out from a 401 that the token has run out.
    bool authenticated = false;
    std::string userId;
    std::string token;  // never logged
    // In seconds of `clock`, like nextTry, so the two can be compared with clock() directly.
    double renewAt = 0.0;
    bool renewing = false;
    bool signingIn = false;
    // Everyone waiting for the sign-in in flight; a single answer serves them all.
    std::vector<std::function<void(bool)>> signInWaiters;

    bool waitingLoaded = false;
    std::vector<Waiting> waiting;
    // True from the moment a report is sent until its answer comes, which keeps the reports from
    // overtaking one another.
    bool sending = false;
    // No report is sent before this time; 0 means as soon as possible.
    double nextTry = 0.0;
    // The length of the last wait after a failure, 0 when the last report got a final answer.
    double retryWait = 0.0;

    std::string Url(const std::string& path) const {
        // The paths begin with a slash, so those at the end of the configured address are cut off
        // first; otherwise the two would join with a double slash.
        std::string base = settings.url;
        while (!base.empty() && base.back() == '/') base.pop_back();
        return base + path;
    }

    // The body is turned into text before this returns, so callers may point at a local json. A
    // null body leaves the call's body unset.
    void Send(std::string method, const std::string& path, const json* body, bool authorized,
              std::function<void(ApiAnswer)> done) {
        ApiCall call;
        call.method = std::move(method);
        call.url = Url(path);
        if (body != nullptr) call.body = body->dump();
        // The token is read at the time of sending, which is how a repeated call picks up the one
        // a fresh sign-in has just brought.
        if (authorized) call.bearer = token;
        transport->Send(std::move(call), std::move(done));
    }

    // A call in the signed-in player's name. A token the server no longer takes (it expired while
    // the game slept, the server's key changed) is replaced by signing in again, once, and the call
    // is made again with the new one.
    void Authorized(std::string method, std::string path, std::optional<json> body,
                    std::function<void(ApiAnswer)> done, bool again = true) {
        // The transport belongs to this State and holds the completion until the answer comes. A
        // strong pointer here would let the two keep each other alive.
        std::weak_ptr<State> weak = weak_from_this();
        const json* sent = body ? &*body : nullptr;
        // The lambda copies method, path and body instead of moving them: Send takes the path by
        // reference and `sent` points into body, and the order in which arguments are evaluated is
        // not fixed.
        Send(method, path, sent, true,
             [weak, method, path, body, again, done = std::move(done)](ApiAnswer answer) mutable {
                 auto state = weak.lock();
                 if (!state) return;
                 // On the second round `again` is false, so another 401 goes to the caller instead
                 // of starting an endless run of sign-ins.
                 if (answer.status != 401 || !again) {
                     done(std::move(answer));
                     return;
                 }
                 Log::Write("game services: the session is no longer taken; signing in again");
                 // If a sign-in is under way already, this joins it, so several calls refused at
                 // the same time lead to one request.
                 state->SignIn([weak, method = std::move(method), path = std::move(path),
                                body = std::move(body), done = std::move(done),
                                answer = std::move(answer)](bool signedIn) mutable {
                     auto state = weak.lock();
                     if (!state) return;
                     if (!signedIn) {
                         // The caller gets the first 401 back, not the failure of the sign-in.
                         // Answered counts on this status to keep a report for later.
                         done(std::move(answer));
                         return;
                     }
                     state->Authorized(std::move(method), std::move(path), std::move(body), std::move(done),
                                       false);
                 });
             });
    }

    // The device's secret, made and kept on first use.
    std::string DeviceSecret() {
        std::string secret = prefs->GetString(kDeviceSecretKey);
        // A stored value that is absent or shorter than 64 characters is replaced by a new secret.
        if (secret.size() < kSecretBytes * 2) {
            secret = NewDeviceSecret();
            prefs->SetString(kDeviceSecretKey, secret);
            // Written out before the secret is first sent. If it were lost after the server had
            // tied an account to it, the next start would make another secret and come up as
            // another player.
            prefs->Flush();
        }
        return secret;
    }

    // Takes a session from a sign-in's or a transfer's answer; false when it holds none.
    bool TakeSession(const ApiAnswer& answer) {
        // Every required field is checked before the first one is stored, so an answer that fails
        // leaves the current session, token and user id untouched.
        if (!answer.Ok()) return false;
        const json body = Parse(answer);
        const auto token_ = body.find("token");
        const auto expires = body.find("expires_in");
        const auto account = body.find("account");
        if (token_ == body.end() || !token_->is_string() || expires == body.end() || !expires->is_number() ||
            account == body.end() || !account->is_object() || !account->contains("id") ||
            !(*account)["id"].is_string())
            return false;
        token = token_->get<std::string>();
        // With expires_in at 3600 the renewal falls due 1800 seconds from now. The floor of one
        // second keeps a zero or negative lifetime from asking for a renewal on each Pump.
        renewAt = clock() + std::max(1.0, expires->get<double>() * kRenewAtShare);
        userId = (*account)["id"].get<std::string>();
        authenticated = true;
        const std::string name = account->value("name", std::string());
        Log::Write("game services: signed in to " + UrlForLog(settings.url) + " as " + name + " (" + userId +
                   ")");
        // The reports that waited for a sign-in go now.
        nextTry = 0.0;
        return true;
    }

    void SignIn(std::function<void(bool)> done) {
        signInWaiters.push_back(std::move(done));
        // The caller has been added to the waiters above, so returning here still gets it an
        // answer.
        if (signingIn) return;
        signingIn = true;
        json body{{"device_secret", DeviceSecret()}};
        if (!settings.playerName.empty()) body["name"] = settings.playerName;
        std::weak_ptr<State> weak = weak_from_this();
        Send("POST", "/v1/sign-in", &body, false, [weak](ApiAnswer answer) {
            auto state = weak.lock();
            if (!state) return;
            // Cleared before the waiters run, so that one of them may start a new sign-in from its
            // callback.
            state->signingIn = false;
            const bool signedIn = state->TakeSession(answer);
            if (!signedIn) Log::Write("game services: sign-in failed: " + Reason(answer));
            std::vector<std::function<void(bool)>> waiters;
            // The waiters are taken out first. A callback that calls SignIn then adds to the
            // member list and not to the one being walked here.
            waiters.swap(state->signInWaiters);
            for (auto& waiter : waiters) {
                if (waiter) waiter(signedIn);
            }
        });
    }

    void Renew() {
        // Stops Pump from sending a second renewal while renewAt still lies in the past.
        renewing = true;
        std::weak_ptr<State> weak = weak_from_this();
        Send("POST", "/v1/session/renew", nullptr, true, [weak](ApiAnswer answer) {
            auto state = weak.lock();
            if (!state) return;
            state->renewing = false;
            const json body = Parse(answer);
            // Only the token and its lifetime are needed here. TakeSession would also demand an
            // account and would announce a new sign-in in the log.
            if (answer.Ok() && body.contains("token") && body["token"].is_string() &&
                body.contains("expires_in") && body["expires_in"].is_number()) {
                state->token = body["token"].get<std::string>();
                state->renewAt =
                    state->clock() + std::max(1.0, body["expires_in"].get<double>() * kRenewAtShare);
                return;
            }
            // The old token can no longer be renewed, but the device's secret can still open a new
            // session. Nobody waits for this one, hence the empty callback; signingIn holds back
            // further renewals meanwhile.
            if (answer.status == 401) {
                state->SignIn([](bool) {});
                return;
            }
            Log::Write("game services: the session could not be renewed: " + Reason(answer));
            // The old token stays in use. As the first try comes at half its life, there is time
            // left: with a 3600 second session, tries from 1800 on can repeat about every 30
            // seconds before it ends.
            state->renewAt = state->clock() + kRenewRetrySeconds;
        });
    }

    // --- The reports that wait

    void LoadWaiting() {
        if (waitingLoaded) return;
        // Set before the reading, so text that cannot be parsed is reported once and not tried
        // again on every Pump.
        waitingLoaded = true;
        const json kept = json::parse(prefs->GetString(kWaitingReportsKey, "[]"), nullptr, false);
        if (!kept.is_array()) {
            Log::Write("game services: the waiting reports could not be read; they are dropped");
            return;
        }
        for (const json& report : kept) {
            // These come from an earlier run, so there is no caller to answer and the callback is
            // empty.
            if (report.is_object() && report.contains("kind")) waiting.push_back({report, {}});
        }
    }

    // Rewrites the whole list, so it has to follow each change to `waiting`. The callbacks cannot
    // be stored and are lost when the game ends.
    void KeepWaiting() {
        json kept = json::array();
        for (const Waiting& each : waiting) kept.push_back(each.report);
        if (waiting.empty()) {
            prefs->DeleteKey(kWaitingReportsKey);
        } else {
            prefs->SetString(kWaitingReportsKey, kept.dump());
        }
        prefs->Flush();
    }

    void Wait(json report, std::function<void(bool)> done) {
        // Must come before the new report is added: it puts the reports of an earlier run in
        // front, and without it KeepWaiting would overwrite them.
        LoadWaiting();
        waiting.push_back({std::move(report), std::move(done)});
        while (waiting.size() > kMaxWaitingReports) {
            Log::Write("game services: too many reports waiting; the oldest is dropped");
            if (waiting.front().done) waiting.front().done(false);
            waiting.erase(waiting.begin());
        }
        // Saved before the first try, so the report survives if the game ends before the server
        // answers.
        KeepWaiting();
        // A new report cuts a running wait short. retryWait is left alone, so if this try fails
        // too, the waits go on growing from where they were.
        nextTry = 0.0;
        SendWaiting();
    }

    // The oldest waiting report, when the player is signed in and the last failure's wait is over.
    void SendWaiting() {
        LoadWaiting();
        if (sending || waiting.empty() || !authenticated || clock() < nextTry) return;
        const json report = waiting.front().report;
        const bool score = report.value("kind", std::string()) == "score";
        json body;
        // The body carries just the fields the server is sent. The kind chooses the path and the
        // board serves the log line; neither goes out with a score.
        if (score) {
            body = json{{"ticket", report.value("ticket", std::string())},
                        {"score", report.value("score", std::int64_t{0})},
                        {"log", report.value("log", std::string())}};
        } else {
            body = json{{"id", report.value("id", std::string())}, {"percent", report.value("percent", 0.0)}};
        }
        const std::string what = score ? "score " + std::to_string(report.value("score", std::int64_t{0})) +
                                             " on " + report.value("board", std::string())
                                       : "progress of " + report.value("id", std::string());
        sending = true;
        std::weak_ptr<State> weak = weak_from_this();
        Authorized("POST", score ? "/v1/scores" : "/v1/achievements", body, [weak, what](ApiAnswer answer) {
            auto state = weak.lock();
            if (!state) return;
            state->sending = false;
            state->Answered(what, answer);
        });
    }

    void Answered(const std::string& what, const ApiAnswer& answer) {
        // These answers say nothing final about the report: no connection, a fault on the server
        // such as 503, too many requests, or a session that even a new sign-in did not restore.
        // Any other status settles it.
        const bool later =
            !answer.Reached() || answer.status >= 500 || answer.status == 429 || answer.status == 401;
        if (later) {
            // Kept for the next try; the server took nothing it acknowledged.
            retryWait = retryWait <= 0.0 ? settings.firstRetrySeconds
                                         : std::min(retryWait * 2.0, settings.lastRetrySeconds);
            // The wait doubles with each failure up to the upper limit. With a first wait of 5 and
            // a last of 60 seconds the waits run 5, 10, 20, 40, 60, 60.
            nextTry = clock() + retryWait;
            Log::Write("game services: the " + what + " waits to be sent again: " + Reason(answer));
            // The caller hears false at the first failure. The exchange empties the callback
            // before running it, so later tries of the same report, even a successful one, do not
            // answer a second time.
            if (!waiting.empty() && waiting.front().done) std::exchange(waiting.front().done, {})(false);
            return;
        }
        // Any final answer, even a refusal, shows that the server can be reached, so the next
        // failure starts again from the shortest wait.
        retryWait = 0.0;
        bool posted = answer.Ok();
        if (answer.Ok()) {
            Log::Write("game services: the " + what + " was taken");
        } else if (answer.status == 409) {
            // Spent by an earlier try whose answer was lost on the way: it was posted then.
            Log::Write("game services: the " + what + " had been taken already");
            posted = true;
        } else if (answer.status == 410) {
            // Its ticket ran out while the game was offline: such a match is not posted.
            Log::Write("game services: the " + what + " is not posted: its ticket expired");
        } else {
            Log::Write("game services: the " + what + " was refused: " + Reason(answer));
        }
        if (waiting.empty()) return;
        // The callback is taken out and the shortened list saved before it runs, because it may
        // report something new and change the list itself.
        std::function<void(bool)> done = std::move(waiting.front().done);
        waiting.erase(waiting.begin());
        KeepWaiting();
        if (done) done(posted);
        // The next report follows at once, so a backlog drains one answer after another.
        SendWaiting();
    }

    // The pointer leads into the catalog held by this State, so it must not be kept beyond it.
    // Null when the id is unknown.
    const LeaderboardDefinition* Board(const std::string& id) const {
        const auto found = std::find_if(catalog.leaderboards.begin(), catalog.leaderboards.end(),
                                        [&](const LeaderboardDefinition& each) { return each.id == id; });
        return found == catalog.leaderboards.end() ? nullptr : &*found;
    }
};

namespace {

// One look at a board: its top rows and the player's own, or the player's own alone.
class OnlineLeaderboardQuery final : public LeaderboardQuery {
  public:
    explicit OnlineLeaderboardQuery(std::weak_ptr<OnlineGameServices::State> state)
        : state_(std::move(state)), results_(std::make_shared<Results>()) {}

    // Up to two calls run in turn: the top rows, then the player's own row. When only the player
    // is asked for, the first is skipped. If the services are gone by the time of the call, `done`
    // is not run.
    void LoadScores(std::function<void(bool)> done) override {
        auto state = state_.lock();
        if (!state) return;
        const std::string board = "/v1/boards/" + EscapeUrl(id);
        const std::string scope = "scope=" + ScopeName(timeScope);
        const bool mineOnly = userIds.size() == 1 && state->authenticated && userIds.front() == state->userId;
        // Noted when the load starts; a sign-in that finishes while the top rows are on their way
        // does not add the second call.
        const bool signedIn = state->authenticated;
        // The completions write here and not through `this`, since the query may be destroyed
        // before the answer arrives.
        auto results = results_;
        auto loadMine = [state_ = state_, results, board, scope, done](bool topLoaded) mutable {
            auto state = state_.lock();
            if (!state) return;
            state->Authorized(
                "GET", board + "/me?around=0&" + scope, std::nullopt,
                [results, topLoaded, done](ApiAnswer answer) {
                    const json body = Parse(answer);
                    // A `me` that is null or malformed gives no entry. A player without a score on
                    // the board is thus still a successful load.
                    if (answer.Ok() && body.contains("me")) results->mine = EntryOf(body["me"]);
                    const bool loaded = answer.Ok() && topLoaded;
                    if (!loaded) Log::Write("game services: a board could not be read: " + Reason(answer));
                    results->loaded = loaded;
                    if (done) done(loaded);
                });
        };
        if (mineOnly) {
            loadMine(true);
            return;
        }
        // The top rows are asked for without a token, so a signed-out player can see them too.
        state->Send("GET", board + "?limit=" + std::to_string(kViewRows) + "&" + scope, nullptr, false,
                    [results, signedIn, loadMine, done](ApiAnswer answer) mutable {
                        if (answer.Ok()) results->top = EntriesOf(Parse(answer));
                        if (!answer.Ok())
                            Log::Write("game services: a board could not be read: " + Reason(answer));
                        if (signedIn) {
                            // The player's own row is fetched even when the top rows failed, but
                            // the load as a whole then counts as failed.
                            loadMine(answer.Ok());
                            return;
                        }
                        results->loaded = answer.Ok();
                        if (done) done(answer.Ok());
                    });
    }

    std::optional<LeaderboardScore> LocalUserScore() const override {
        // Needs both a load that succeeded and a row of the player's own. The date is left empty
        // because the entry brings none.
        if (!results_->loaded || !results_->mine) return std::nullopt;
        return LeaderboardScore{results_->mine->value, {}};
    }

    // Works on a copy, so the loaded rows stay as the server gave them. The player's row is
    // matched by rank: with ten rows loaded, rank 4 marks the fourth as theirs, while rank 57 is
    // added as an eleventh.
    std::vector<LeaderboardEntry> Entries() const override {
        std::vector<LeaderboardEntry> entries = results_->top;
        if (results_->mine) {
            bool among = false;
            for (LeaderboardEntry& entry : entries) {
                if (entry.rank == results_->mine->rank) {
                    entry.me = true;
                    among = true;
                }
            }
            if (!among) entries.push_back(*results_->mine);
        }
        return entries;
    }

  private:
    // Starts as not loaded and empty, so a query asked before its load has finished gives no score
    // and no rows.
    struct Results {
        bool loaded = false;
        std::vector<LeaderboardEntry> top;
        std::optional<LeaderboardEntry> mine;
    };

    std::weak_ptr<OnlineGameServices::State> state_;
    std::shared_ptr<Results> results_;  // kept by the load's completions too
};

}  // namespace

// Sends nothing: the first request comes with a later call, and the saved reports are read when
// first needed.
OnlineGameServices::OnlineGameServices(std::unique_ptr<ApiTransport> transport,
                                       std::shared_ptr<PreferenceStore> prefs, GameServicesCatalog catalog,
                                       OnlineGameServicesSettings settings, std::function<double()> clock)
    : state_(std::make_shared<State>()) {
    state_->transport = std::move(transport);
    state_->prefs = std::move(prefs);
    state_->catalog = std::move(catalog);
    state_->settings = std::move(settings);
    state_->clock = clock ? std::move(clock) : std::function<double()>(SteadySeconds);
    Log::Write("game services: online at " + UrlForLog(state_->settings.url));
}

OnlineGameServices::~OnlineGameServices() = default;

void OnlineGameServices::SetViewPresenter(std::function<void(ServicesView)> presenter) {
    state_->presenter = std::move(presenter);
}

bool OnlineGameServices::IsAuthenticated() const {
    return state_->authenticated;
}

std::string OnlineGameServices::UserId() const {
    return state_->authenticated ? state_->userId : std::string();
}

void OnlineGameServices::Authenticate(std::function<void(bool)> done) {
    state_->SignIn(std::move(done));
}

void OnlineGameServices::LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) {
    if (!state_->authenticated) {
        Log::Write("game services: not signed in; no achievements to load");
        // Put off with Later so that the caller is answered after this function returns, as it
        // would be by a real request.
        Later([done = std::move(done)] {
            if (done) done({});
        });
        return;
    }
    // A failed read is logged and answers with an empty list, so the caller cannot tell it from an
    // account with no achievements.
    state_->Authorized("GET", "/v1/achievements", std::nullopt, [done = std::move(done)](ApiAnswer answer) {
        std::vector<AchievementStatus> statuses;
        const json body = Parse(answer);
        if (!answer.Ok()) Log::Write("game services: the achievements could not be read: " + Reason(answer));
        const auto list = body.find("achievements");
        if (answer.Ok() && list != body.end() && list->is_array()) {
            for (const json& each : *list) {
                if (!each.is_object() || !each.contains("id") || !each["id"].is_string()) continue;
                AchievementStatus status;
                status.id = each["id"].get<std::string>();
                status.completed = each.value("completed", false);
                // Kept within 0 to 100: 130 becomes 100, and a missing or non-numeric percent
                // becomes 0.
                status.percent = each.contains("percent") && each["percent"].is_number()
                                     ? std::clamp(each["percent"].get<double>(), 0.0, 100.0)
                                     : 0.0;
                statuses.push_back(std::move(status));
            }
        }
        if (done) done(std::move(statuses));
    });
}

void OnlineGameServices::ReportProgress(std::string id, double percent, std::function<void(bool)> done) {
    // JSON has no way to write NaN or infinity, so such a percent is turned away here. Progress
    // made while signed out is not put on the waiting list, unlike a match.
    if (!state_->authenticated || !std::isfinite(percent)) {
        Log::Write("game services: not signed in; progress of " + id + " not reported");
        Later([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    state_->Wait(json{{"kind", "progress"}, {"id", id}, {"percent", std::clamp(percent, 0.0, 100.0)}},
                 std::move(done));
}

// Answers false whatever the session. The server is sent a score together with a ticket and a log,
// which this call does not carry; ReportMatch does.
void OnlineGameServices::ReportScore(std::int64_t score, std::string leaderboardId,
                                     std::function<void(bool)> done) {
    Log::Write("game services: the score " + std::to_string(score) + " on " + leaderboardId +
               " is not posted: scores go with their match");
    Later([done = std::move(done)] {
        if (done) done(false);
    });
}

std::unique_ptr<LeaderboardQuery> OnlineGameServices::CreateLeaderboard() {
    return std::make_unique<OnlineLeaderboardQuery>(state_);
}

void OnlineGameServices::ShowAchievementsView() {
    std::weak_ptr<State> weak = state_;
    LoadAchievements([weak](std::vector<AchievementStatus> statuses) {
        auto state = weak.lock();
        if (!state) return;
        ServicesView view{"Achievements", {}, {}};
        // Checked again because LoadAchievements also gives an empty list when signed out, and the
        // view needs a different text for that.
        if (!state->authenticated) {
            view.emptyText = "Sign in to see your achievements";
        } else {
            // The catalog decides which rows appear and in what order. An achievement the server
            // did not mention shows as not completed at 0 percent, and an id unknown to the
            // catalog is not shown.
            for (const AchievementDefinition& definition : state->catalog.achievements) {
                const auto found =
                    std::find_if(statuses.begin(), statuses.end(),
                                 [&](const AchievementStatus& s) { return s.id == definition.id; });
                const bool completed = found != statuses.end() && found->completed;
                view.rows.push_back(AchievementRow(definition, completed,
                                                   found != statuses.end() ? found->percent : 0.0, {}));
            }
            if (view.rows.empty()) view.emptyText = "No achievements";
        }
        PresentView(state->presenter, std::move(view));
    });
}

void OnlineGameServices::ShowLeaderboardView(std::string id) {
    const LeaderboardDefinition* board = state_->Board(id);
    // An unknown id is answered locally and never reaches the server.
    if (board == nullptr) {
        std::weak_ptr<State> weak = state_;
        Later([weak] {
            if (auto state = weak.lock())
                PresentView(state->presenter, {"Leaderboard", {}, "This leaderboard is not available"});
        });
        return;
    }
    // Shared so that the callback below can hold it: the query has to live until its answer comes,
    // and a std::function needs captures that can be copied.
    std::shared_ptr<LeaderboardQuery> query = CreateLeaderboard();
    query->id = id;
    const std::string title = board->name.empty() ? board->id : board->name;
    std::weak_ptr<State> weak = state_;
    query->LoadScores([weak, query, title](bool loaded) {
        auto state = weak.lock();
        if (!state) return;
        ServicesView view{title, {}, {}};
        if (!loaded) {
            view.emptyText = "The scores cannot be shown right now";
        } else {
            for (const LeaderboardEntry& entry : query->Entries()) {
                // A row reads like "#4  Name  (you)", with the score as its detail. The last field
                // marks the player's own row through the flag achievements use for being achieved.
                view.rows.push_back(
                    {"#" + std::to_string(entry.rank) + "  " + entry.name + (entry.me ? "  (you)" : ""),
                     std::to_string(entry.value), entry.me});
            }
            if (view.rows.empty()) view.emptyText = "No scores yet";
        }
        PresentView(state->presenter, std::move(view));
    });
}

void OnlineGameServices::RequestMatchTicket(std::string leaderboardId,
                                            std::function<void(std::optional<MatchTicket>)> done) {
    if (!state_->authenticated) {
        Later([done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    state_->Authorized(
        "POST", "/v1/tickets", json{{"board", leaderboardId}}, [done = std::move(done)](ApiAnswer answer) {
            const json body = Parse(answer);
            std::optional<MatchTicket> ticket;
            // The seed travels as text. The conversion must use every character and fit the field:
            // "123" is taken, while "123x", an empty text or too large a number gives no ticket.
            if (answer.Ok() && body.contains("ticket") && body["ticket"].is_string() &&
                body.contains("seed") && body["seed"].is_string()) {
                const std::string seed = body["seed"].get<std::string>();
                MatchTicket got;
                got.ticket = body["ticket"].get<std::string>();
                const auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), got.seed);
                if (ec == std::errc{} && end == seed.data() + seed.size()) ticket = std::move(got);
            }
            if (!ticket) Log::Write("game services: no match ticket: " + Reason(answer));
            if (done) done(std::move(ticket));
        });
}

void OnlineGameServices::ReportMatch(MatchReport report, std::function<void(bool)> done) {
    // Built in the form the waiting list stores, with the field names SendWaiting reads back,
    // perhaps in a later run. Renaming one would break reports already saved.
    json kept{{"kind", "score"},
              {"board", report.leaderboardId},
              {"score", report.score},
              {"ticket", report.ticket},
              {"log", report.log}};
    if (state_->authenticated) {
        state_->Wait(std::move(kept), std::move(done));
        return;
    }
    // It waits for the next sign-in; the caller hears now that it was not posted.
    state_->Wait(std::move(kept), {});
    Later([done = std::move(done)] {
        if (done) done(false);
    });
}

void OnlineGameServices::RequestTransferCode(std::function<void(std::optional<std::string>)> done) {
    if (!state_->authenticated) {
        Later([done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    // Sends an empty JSON object, where std::nullopt would send no body at all.
    state_->Authorized("POST", "/v1/transfer-code", json::object(),
                       [done = std::move(done)](ApiAnswer answer) {
                           const json body = Parse(answer);
                           std::optional<std::string> code;
                           if (answer.Ok() && body.contains("code") && body["code"].is_string())
                               code = body["code"].get<std::string>();
                           if (!code) Log::Write("game services: no transfer code: " + Reason(answer));
                           if (done) done(std::move(code));
                       });
}

// Goes out without a token, so it works while signed out. An accepted code replaces the current
// session with that of the account in the answer; a refused one leaves it as it was.
void OnlineGameServices::RedeemTransferCode(std::string code, std::function<void(bool)> done) {
    const json body{{"code", code}, {"device_secret", state_->DeviceSecret()}};
    std::weak_ptr<State> weak = state_;
    state_->Send("POST", "/v1/transfer-code/redeem", &body, false,
                 [weak, done = std::move(done)](ApiAnswer answer) {
                     auto state = weak.lock();
                     bool signedIn = false;
                     if (state) {
                         signedIn = state->TakeSession(answer);
                         if (!signedIn)
                             Log::Write("game services: the transfer code was not taken: " + Reason(answer));
                     }
                     // Runs even when the services are gone, and then answers false.
                     if (done) done(signedIn);
                 });
}

void OnlineGameServices::Pump() {
    const std::shared_ptr<State> state = state_;  // a completion may let go of the services
    RunLater();
    // Answers come in before the checks below, so a sign-in that completes here lets a waiting
    // report go in the same Pump, and a fresh token is not renewed needlessly.
    state->transport->Pump();
    if (state->authenticated && !state->renewing && !state->signingIn && state->clock() >= state->renewAt)
        state->Renew();
    state->SendWaiting();
}

std::size_t OnlineGameServices::WaitingReports() const {
    // Makes the count include reports left by an earlier run even before the first Pump. A report
    // in flight counts too, as it stays listed until its answer.
    state_->LoadWaiting();
    return state_->waiting.size();
}

}  // namespace platform
