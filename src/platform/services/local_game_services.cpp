#include "platform/services/local_game_services.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <deque>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/services/services_view.hpp"
#include "platform/services/store_file.hpp"

namespace platform {
namespace {

using WallClock = std::chrono::system_clock;

constexpr std::size_t kViewScores = 10;
constexpr int kWeekDays = 7;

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

}  // namespace

struct LocalGameServices::State {
    struct Pending {
        std::optional<double> readyAt;  // none: the next Pump
        std::function<void()> run;
    };

    std::filesystem::path file;  // empty when the store is not a file
    std::unique_ptr<GameServicesStore> store;
    bool opened = false;
    GameServicesCatalog catalog;
    std::set<std::string, std::less<>> achievementIds;
    std::set<std::string, std::less<>> leaderboardIds;
    LocalGameServicesSettings settings;
    std::function<double()> clock;
    std::function<WallClock::time_point()> wallClock;
    std::function<void(ServicesView)> presenter;

    bool authenticated = false;
    std::string userId;
    std::vector<Pending> pending;

    // Work on the store, first come first done. A store another program holds is never waited
    // for inside a call or a frame: the work is tried again at each Pump until the store has been
    // held for kStoreBusyWait, then fails, like a save of the preference store.
    using Answer = std::function<void()>;
    // The answer to give, or nothing when the store was held and this is not the last try.
    using Try = std::function<std::optional<Answer>(bool lastTry)>;
    struct Job {
        std::string what;  // for the log: "the sign-in", "the score for BOARD"
        Try tryOnce;
        bool keeps = false;  // keeps what the player earned (progress, a score)
    };
    std::deque<Job> jobs;
    std::optional<double> heldSince;  // since when the work in front has found the store held
    int heldTries = 0;
    // While the game ends: the real time by which the work still waiting gives up.
    std::optional<std::chrono::steady_clock::time_point> settleBy;
    int lost = 0;  // reports of what the player earned that failed because the store stayed held

    void Later(std::function<void()> run, std::optional<double> readyAt = std::nullopt) {
        pending.push_back({readyAt, std::move(run)});
    }

    std::string StoreName() const { return file.empty() ? std::string("the store") : file.string(); }

    bool WaitOver() const {
        if (settleBy) return std::chrono::steady_clock::now() >= *settleBy;
        return heldSince && clock() - *heldSince >= std::chrono::duration<double>(kStoreBusyWait).count();
    }

    // Whether a failed store call should be tried again later instead of answering.
    bool TryAgain(bool lastTry) const { return !lastTry && store->Held(); }

    // Runs `work` at once, unless earlier work waits for the store; its answer then comes from a
    // later Pump. With `answerNow` (from inside Pump), an answer found at once is given at once;
    // otherwise it comes from the next Pump, never inside the call. `keeps`: the work keeps what
    // the player earned, which is lost if it fails.
    void Submit(std::string what, Try work, bool answerNow = false, bool keeps = false) {
        if (jobs.empty()) {
            if (std::optional<Answer> answer = work(false)) {
                if (answerNow) {
                    (*answer)();
                } else {
                    Later(std::move(*answer));
                }
                return;
            }
        }
        jobs.push_back({std::move(what), std::move(work), keeps});
        if (jobs.size() == 1) NoteHeld();
    }

    void NoteHeld() {
        ++heldTries;
        if (heldSince) return;
        heldSince = clock();
        Log::Write("game services: another program holds " + StoreName() + "; trying " + jobs.front().what +
                   " again at each frame for up to " + std::to_string(kStoreBusyWait.count()) + " ms");
    }

    // Tries the waiting work in order, from Pump: what goes through is answered now.
    void RunJobs() {
        while (!jobs.empty()) {
            const bool lastTry = WaitOver();
            std::optional<Answer> answer = jobs.front().tryOnce(lastTry);
            if (!answer) {
                NoteHeld();
                return;
            }
            const std::string what = std::move(jobs.front().what);
            const bool keeps = jobs.front().keeps;
            const bool held = store->Held();
            jobs.pop_front();
            if (held) {
                lost += keeps ? 1 : 0;
                Log::Write("game services: another program held " + StoreName() + " past the wait; " + what +
                           " failed");
            } else if (heldSince) {
                Log::Write("game services: " + what + " went through after " + std::to_string(heldTries + 1) +
                           " tries, one a frame, while another program held " + StoreName());
                heldSince.reset();
                heldTries = 0;
            }
            (*answer)();
        }
        heldSince.reset();
        heldTries = 0;
    }

    WallClock::time_point Now() const { return wallClock ? wallClock() : WallClock::now(); }

    void Fail(const std::string& what) {
        Log::Write("game services: " + what + ": " + (opened ? store->LastError() : "no store"));
    }

    // The store, opened (and the catalog written into it) on first use. A failed open is tried
    // again at the next use.
    GameServicesStore* Store() {
        if (!opened) opened = store->Open(catalog);
        return opened ? store.get() : nullptr;
    }

    // Each store call below gives nothing while the store is held and it is not the last try.

    // Finds or creates the account; false on a store error.
    std::optional<bool> SignIn(bool lastTry) {
        GameServicesStore* kept = Store();
        if (kept == nullptr) {
            if (TryAgain(lastTry)) return std::nullopt;
            return false;
        }
        const std::string name = settings.playerName.empty() ? "Player" : settings.playerName;
        const auto account = kept->SignIn(name, NewUserId(), IsoUtc(Now()));
        if (!account) {
            if (TryAgain(lastTry)) return std::nullopt;
            Fail("sign-in failed");
            return false;
        }
        if (account->created) Log::Write("game services: created the local account " + account->userId);
        authenticated = true;
        userId = account->userId;
        Log::Write("game services: signed in as " + name + " (" + userId + ")");
        return true;
    }

    // Whether progress may be reported at all; logs why not.
    bool MayReport(const std::string& id, double percent) const {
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
        return true;
    }

    std::optional<bool> StoreProgress(const std::string& id, double percent, const std::string& when,
                                      bool lastTry) {
        GameServicesStore* kept = Store();
        if (kept == nullptr || !kept->RaiseProgress(id, std::clamp(percent, 0.0, 100.0), when)) {
            if (TryAgain(lastTry)) return std::nullopt;
            if (kept != nullptr) Fail("progress of " + id + " not stored");
            return false;
        }
        return true;
    }

    bool MayReportScore(const std::string& board) const {
        if (!authenticated) {
            Log::Write("game services: not signed in; score for " + board + " not reported");
            return false;
        }
        if (leaderboardIds.find(board) == leaderboardIds.end()) {
            Log::Write("game services: no leaderboard " + board + "; score not reported");
            return false;
        }
        return true;
    }

    std::optional<bool> StoreScore(std::int64_t score, const std::string& board, const std::string& when,
                                   bool lastTry) {
        GameServicesStore* kept = Store();
        if (kept == nullptr || !kept->AddScore(board, score, when)) {
            if (TryAgain(lastTry)) return std::nullopt;
            if (kept != nullptr) Fail("score for " + board + " not stored");
            return false;
        }
        return true;
    }

    // Every catalog achievement with its state, in catalog order; none on a store error.
    std::optional<std::vector<AchievementStatus>> Achievements(bool lastTry) {
        GameServicesStore* kept = Store();
        if (kept == nullptr) {
            if (TryAgain(lastTry)) return std::nullopt;
            return std::vector<AchievementStatus>();
        }
        std::vector<AchievementStatus> statuses;
        for (const auto& entry : catalog.achievements) {
            const auto state = kept->Achievement(entry.id);
            if (!state) {
                if (TryAgain(lastTry)) return std::nullopt;
                Fail("achievement " + entry.id + " not read");
                return std::vector<AchievementStatus>();
            }
            statuses.push_back({entry.id, state->completed, state->percent});
        }
        return statuses;
    }

    // Whether a query may look at `board` at all; logs why not.
    bool MayQuery(const std::string& board) const {
        if (!authenticated) {
            Log::Write("game services: not signed in; leaderboard " + board + " not loaded");
            return false;
        }
        if (leaderboardIds.find(board) == leaderboardIds.end()) {
            Log::Write("game services: no leaderboard " + board + "; not loaded");
            return false;
        }
        return true;
    }

    struct BestOnBoard {
        bool loaded = false;
        std::optional<LeaderboardScore> best;  // none when there is no score in the scope
    };
    // The local player's best on `board` in `scope`.
    std::optional<BestOnBoard> Best(const std::string& board, LeaderboardTimeScope scope, bool lastTry) {
        GameServicesStore* kept = Store();
        if (kept == nullptr) {
            if (TryAgain(lastTry)) return std::nullopt;
            return BestOnBoard{};
        }
        std::string since;
        if (scope != LeaderboardTimeScope::AllTime) {
            const auto today = std::chrono::floor<std::chrono::days>(Now());
            since = IsoUtc(scope == LeaderboardTimeScope::Today ? today
                                                                : today - std::chrono::days(kWeekDays - 1));
        }
        auto scores = kept->BestScores(board, since, 1);
        if (!scores) {
            if (TryAgain(lastTry)) return std::nullopt;
            Fail("leaderboard " + board + " not loaded");
            return BestOnBoard{};
        }
        if (scores->empty()) return BestOnBoard{true, std::nullopt};
        return BestOnBoard{true, scores->front()};
    }

    std::optional<ServicesView> AchievementsView(bool lastTry) {
        ServicesView view{"Achievements", {}, {}};
        if (!authenticated) {
            view.emptyText = "Sign in to see your achievements";
            return view;
        }
        GameServicesStore* kept = Store();
        if (kept == nullptr) {
            if (TryAgain(lastTry)) return std::nullopt;
            view.emptyText = "The achievements cannot be shown right now";
            return view;
        }
        for (const auto& entry : catalog.achievements) {
            const auto state = kept->Achievement(entry.id);
            if (!state) {
                if (TryAgain(lastTry)) return std::nullopt;
                view.rows.clear();
                view.emptyText = "The achievements cannot be shown right now";
                return view;
            }
            ServicesViewRow row = AchievementRow(entry, state->completed, state->percent, state->completedAt);
            view.rows.push_back(std::move(row));
        }
        if (view.rows.empty()) view.emptyText = "No achievements";
        return view;
    }

    std::optional<ServicesView> LeaderboardView(const std::string& board, bool lastTry) {
        const auto entry = std::find_if(catalog.leaderboards.begin(), catalog.leaderboards.end(),
                                        [&](const LeaderboardDefinition& each) { return each.id == board; });
        if (entry == catalog.leaderboards.end()) {
            return ServicesView{"Leaderboard", {}, "This leaderboard is not available"};
        }
        ServicesView view{entry->name.empty() ? entry->id : entry->name, {}, {}};
        if (!authenticated) {
            view.emptyText = "Sign in to see the best scores";
            return view;
        }
        GameServicesStore* kept = Store();
        auto scores = kept != nullptr ? kept->BestScores(board, {}, kViewScores) : std::nullopt;
        if (!scores) {
            if (TryAgain(lastTry)) return std::nullopt;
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

    void Present(ServicesView view) { PresentView(presenter, std::move(view)); }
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
        // Holds the result, not the query: the game may drop the query before this runs.
        auto answer = [result = result_, done = std::move(done)](LocalGameServices::State::BestOnBoard best) {
            return [result, done, best = std::move(best)] {
                *result = best.best;
                if (done) done(best.loaded);
            };
        };
        if (!state->MayQuery(id)) {
            state->Later(answer({}));
            return;
        }
        LocalGameServices::State* services = state.get();  // the work lives and dies with it
        state->Submit("the leaderboard " + id,
                      [services, board = id, scope = timeScope,
                       answer = std::move(answer)](bool lastTry) -> std::optional<std::function<void()>> {
                          auto best = services->Best(board, scope, lastTry);
                          if (!best) return std::nullopt;
                          return answer(std::move(*best));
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

LocalGameServices::LocalGameServices(std::unique_ptr<GameServicesStore> store, GameServicesCatalog catalog,
                                     LocalGameServicesSettings settings, std::function<double()> clock)
    : state_(std::make_shared<State>()) {
    state_->store = std::move(store);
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
            auto state = weak.lock();
            if (!state || mode == LocalGameServicesSettings::SignIn::Fail) {
                if (state) Log::Write("game services: sign-in refused (game_services.sign_in is \"fail\")");
                if (done) done(false);
                return;
            }
            State* services = state.get();
            // Already inside Pump: a sign-in that goes through at once is answered at once.
            state->Submit(
                "the sign-in",
                [services, done](bool lastTry) -> std::optional<State::Answer> {
                    const std::optional<bool> signedIn = services->SignIn(lastTry);
                    if (!signedIn) return std::nullopt;
                    return [done, ok = *signedIn] {
                        if (done) done(ok);
                    };
                },
                true);
        },
        readyAt);
}

void LocalGameServices::LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) {
    auto answer = [done = std::move(done)](std::vector<AchievementStatus> statuses) {
        return [done, statuses = std::move(statuses)] {
            if (done) done(statuses);
        };
    };
    if (!state_->authenticated) {
        Log::Write("game services: not signed in; no achievements to load");
        state_->Later(answer({}));
        return;
    }
    State* services = state_.get();
    state_->Submit("loading the achievements",
                   [services, answer = std::move(answer)](bool lastTry) -> std::optional<State::Answer> {
                       auto statuses = services->Achievements(lastTry);
                       if (!statuses) return std::nullopt;
                       return answer(std::move(*statuses));
                   });
}

namespace {

// A report of what the player earned: `store(lastTry)` keeps it (nothing while the store is held),
// answered with whether it was kept. Refused reports (`allowed` false) are answered no.
void SubmitReport(LocalGameServices::State& state, bool allowed, std::string what,
                  std::function<std::optional<bool>(bool lastTry)> store, std::function<void(bool)> done) {
    auto answering = [done = std::move(done)](bool reported) -> std::function<void()> {
        return [done, reported] {
            if (done) done(reported);
        };
    };
    if (!allowed) {
        state.Later(answering(false));
        return;
    }
    state.Submit(
        std::move(what),
        [store = std::move(store),
         answering = std::move(answering)](bool lastTry) -> std::optional<LocalGameServices::State::Answer> {
            const std::optional<bool> stored = store(lastTry);
            if (!stored) return std::nullopt;
            return answering(*stored);
        },
        false, true);
}

}  // namespace

// Both dated when the game reported them, however long the store kept them waiting.
void LocalGameServices::ReportProgress(std::string id, double percent, std::function<void(bool)> done) {
    State* services = state_.get();
    const bool allowed = services->MayReport(id, percent);
    std::string what = "the progress of " + id;
    SubmitReport(
        *services, allowed, std::move(what),
        [services, id = std::move(id), percent, when = IsoUtc(services->Now())](bool lastTry) {
            return services->StoreProgress(id, percent, when, lastTry);
        },
        std::move(done));
}

void LocalGameServices::ReportScore(std::int64_t score, std::string leaderboardId,
                                    std::function<void(bool)> done) {
    State* services = state_.get();
    const bool allowed = services->MayReportScore(leaderboardId);
    std::string what = "the score for " + leaderboardId;
    SubmitReport(
        *services, allowed, std::move(what),
        [services, score, board = std::move(leaderboardId), when = IsoUtc(services->Now())](bool lastTry) {
            return services->StoreScore(score, board, when, lastTry);
        },
        std::move(done));
}

std::unique_ptr<LeaderboardQuery> LocalGameServices::CreateLeaderboard() {
    return std::make_unique<LocalLeaderboardQuery>(state_);
}

void LocalGameServices::ShowAchievementsView() {
    State* services = state_.get();
    state_->Submit("the achievements view", [services](bool lastTry) -> std::optional<State::Answer> {
        auto view = services->AchievementsView(lastTry);
        if (!view) return std::nullopt;
        return [services, view = std::move(*view)]() mutable { services->Present(std::move(view)); };
    });
}

void LocalGameServices::ShowLeaderboardView(std::string id) {
    State* services = state_.get();
    state_->Submit("the leaderboard view",
                   [services, board = std::move(id)](bool lastTry) -> std::optional<State::Answer> {
                       auto view = services->LeaderboardView(board, lastTry);
                       if (!view) return std::nullopt;
                       return [services, view = std::move(*view)]() mutable {
                           services->Present(std::move(view));
                       };
                   });
}

void LocalGameServices::Pump() {
    RunLater();
    const std::shared_ptr<State> state = state_;  // a completion may let go of the services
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
    // Work the store kept waiting is answered as soon as it goes through.
    state->RunJobs();
}

bool LocalGameServices::Settle() {
    const std::shared_ptr<State> state = state_;
    if (state->jobs.empty()) return state->lost == 0;
    // The rest of the wait, in real time: the game's frames have stopped.
    const double waited = state->heldSince ? state->clock() - *state->heldSince : 0.0;
    const auto rest =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
            std::max(0.0, std::chrono::duration<double>(kStoreBusyWait).count() - waited)));
    state->settleBy = std::chrono::steady_clock::now() + rest;
    while (!state->jobs.empty()) {
        state->RunJobs();
        if (!state->jobs.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    state->settleBy.reset();
    return state->lost == 0;
}

void LocalGameServices::SetDatabaseFile(std::filesystem::path file) {
    state_->file = std::move(file);
}

const std::filesystem::path& LocalGameServices::DatabaseFile() const {
    return state_->file;
}

}  // namespace platform
