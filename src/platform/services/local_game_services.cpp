#include "platform/services/local_game_services.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <random>
#include <set>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/services/services_view.hpp"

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

    void Later(std::function<void()> run, std::optional<double> readyAt = std::nullopt) {
        pending.push_back({readyAt, std::move(run)});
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

    // Finds or creates the account; false on a store error.
    bool SignIn() {
        GameServicesStore* kept = Store();
        if (kept == nullptr) return false;
        const std::string name = settings.playerName.empty() ? "Player" : settings.playerName;
        const auto account = kept->SignIn(name, NewUserId(), IsoUtc(Now()));
        if (!account) {
            Fail("sign-in failed");
            return false;
        }
        if (account->created) Log::Write("game services: created the local account " + account->userId);
        authenticated = true;
        userId = account->userId;
        Log::Write("game services: signed in as " + name + " (" + userId + ")");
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
        GameServicesStore* kept = Store();
        if (kept == nullptr) return false;
        if (!kept->RaiseProgress(id, std::clamp(percent, 0.0, 100.0), IsoUtc(Now()))) {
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
        GameServicesStore* kept = Store();
        if (kept == nullptr) return false;
        if (!kept->AddScore(board, score, IsoUtc(Now()))) {
            Fail("score for " + board + " not stored");
            return false;
        }
        return true;
    }

    // Every catalog achievement with its state, in catalog order; nullopt on a store error.
    std::optional<std::vector<AchievementStatus>> Achievements() {
        GameServicesStore* kept = Store();
        if (kept == nullptr) return std::nullopt;
        std::vector<AchievementStatus> statuses;
        for (const auto& entry : catalog.achievements) {
            const auto state = kept->Achievement(entry.id);
            if (!state) {
                Fail("achievement " + entry.id + " not read");
                return std::nullopt;
            }
            statuses.push_back({entry.id, state->completed, state->percent});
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
        GameServicesStore* kept = Store();
        if (kept == nullptr) return std::nullopt;
        std::string since;
        if (scope != LeaderboardTimeScope::AllTime) {
            const auto today = std::chrono::floor<std::chrono::days>(Now());
            since = IsoUtc(scope == LeaderboardTimeScope::Today ? today
                                                                : today - std::chrono::days(kWeekDays - 1));
        }
        auto scores = kept->BestScores(board, since, 1);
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
        GameServicesStore* kept = Store();
        if (kept == nullptr) {
            view.emptyText = "The achievements cannot be shown right now";
            return view;
        }
        for (const auto& entry : catalog.achievements) {
            const auto state = kept->Achievement(entry.id);
            if (!state) {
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
        GameServicesStore* kept = Store();
        auto scores = kept != nullptr ? kept->BestScores(board, {}, kViewScores) : std::nullopt;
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
    RunLater();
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

void LocalGameServices::SetDatabaseFile(std::filesystem::path file) {
    state_->file = std::move(file);
}

const std::filesystem::path& LocalGameServices::DatabaseFile() const {
    return state_->file;
}

}  // namespace platform
