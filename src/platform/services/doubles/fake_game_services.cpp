#include "platform/services/doubles/fake_game_services.hpp"

#include <utility>

namespace platform {

struct FakeGameServices::State {
    struct Pending {
        std::string call;
        std::function<void()> deliver;
        int pumpsLeft = 0;   // 0: waits for the test
        std::string target;  // the board of a score load
    };

    void Add(std::string call, std::function<void()> deliver, std::string target = {}) {
        pending.push_back({std::move(call), std::move(deliver), completeAfterPumps, std::move(target)});
    }

    // Taken out of the list before it runs, so a completion may start or release others.
    bool Release(std::size_t index) {
        if (index >= pending.size()) return false;
        Pending taken = std::move(pending[index]);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
        taken.deliver();
        return true;
    }

    bool authenticateSucceeds = true;
    std::string scriptedUserId = "test-player";
    std::vector<AchievementStatus> achievements;
    bool reportProgressSucceeds = true;
    bool reportScoreSucceeds = true;
    bool loadScoresSucceeds = true;
    std::map<std::string, bool, std::less<>> loadScoresSucceedsFor;
    std::map<std::string, LeaderboardScore, std::less<>> localScores;
    int completeAfterPumps = 0;
    bool provesScores = false;
    std::optional<MatchTicket> ticket;
    std::vector<MatchReport> matches;
    std::vector<std::string> ticketRequests;
    std::optional<std::string> transferCode;
    std::vector<std::string> redeemed;

    bool authenticated = false;
    std::string userId;
    std::vector<Pending> pending;

    std::vector<ReportedProgress> progresses;
    std::vector<ReportedScore> scores;
    std::vector<ScoreLoad> scoreLoads;
    int achievementsViews = 0;
    int queriesDroppedBeforeAnswer = 0;
    std::vector<std::string> leaderboardViews;
};

namespace {

class FakeLeaderboardQuery final : public LeaderboardQuery {
  public:
    explicit FakeLeaderboardQuery(std::shared_ptr<FakeGameServices::State> state)
        : state_(std::move(state)) {}

    ~FakeLeaderboardQuery() override {
        if (auto state = state_.lock(); state && *waiting_ > 0) ++state->queriesDroppedBeforeAnswer;
    }

    // Once the services are gone, a load is never answered.
    void LoadScores(std::function<void(bool)> done) override {
        const auto state = state_.lock();
        if (!state) return;
        state->scoreLoads.push_back({id, timeScope, userIds});
        bool loaded = state->loadScoresSucceeds;
        if (auto found = state->loadScoresSucceedsFor.find(id); found != state->loadScoresSucceedsFor.end())
            loaded = found->second;
        std::optional<LeaderboardScore> score;
        if (auto found = state->localScores.find(id); found != state->localScores.end())
            score = found->second;
        ++*waiting_;
        // Holds the result, not the query: the game may drop the query before this runs.
        state->Add(
            "LoadScores",
            [result = result_, waiting = waiting_, loaded, score, done = std::move(done)] {
                *result = loaded ? score : std::nullopt;
                --*waiting;
                if (done) done(loaded);
            },
            id);
    }

    std::optional<LeaderboardScore> LocalUserScore() const override { return *result_; }

  private:
    // Weak: a pending answer may hold the game's hold on this query, and the services hold the
    // pending answers.
    std::weak_ptr<FakeGameServices::State> state_;
    std::shared_ptr<std::optional<LeaderboardScore>> result_ =
        std::make_shared<std::optional<LeaderboardScore>>();
    std::shared_ptr<int> waiting_ = std::make_shared<int>(0);  // loads not answered yet
};

template <typename Callback, typename... Args>
void Call(const Callback& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

FakeGameServices::FakeGameServices() : state_(std::make_shared<State>()) {}

FakeGameServices::~FakeGameServices() = default;

bool FakeGameServices::IsAuthenticated() const {
    return state_->authenticated;
}

std::string FakeGameServices::UserId() const {
    return state_->authenticated ? state_->userId : std::string();
}

void FakeGameServices::Authenticate(std::function<void(bool)> done) {
    const bool signsIn = state_->authenticateSucceeds;
    std::string userId = state_->scriptedUserId;
    std::weak_ptr<State> weak = state_;
    state_->Add("Authenticate", [weak, signsIn, userId = std::move(userId), done = std::move(done)] {
        if (auto state = weak.lock()) {
            state->authenticated = signsIn;
            state->userId = signsIn ? userId : std::string();
        }
        Call(done, signsIn);
    });
}

void FakeGameServices::LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) {
    state_->Add("LoadAchievements",
                [achievements = state_->achievements, done = std::move(done)] { Call(done, achievements); });
}

void FakeGameServices::ReportProgress(std::string id, double percent, std::function<void(bool)> done) {
    state_->progresses.push_back({std::move(id), percent});
    state_->Add("ReportProgress", [reported = state_->reportProgressSucceeds, done = std::move(done)] {
        Call(done, reported);
    });
}

void FakeGameServices::ReportScore(std::int64_t score, std::string leaderboardId,
                                   std::function<void(bool)> done) {
    state_->scores.push_back({score, std::move(leaderboardId)});
    state_->Add("ReportScore",
                [reported = state_->reportScoreSucceeds, done = std::move(done)] { Call(done, reported); });
}

bool FakeGameServices::ProvesScores() const {
    return state_->provesScores;
}

void FakeGameServices::RequestMatchTicket(std::string leaderboardId,
                                          std::function<void(std::optional<MatchTicket>)> done) {
    state_->ticketRequests.push_back(std::move(leaderboardId));
    state_->Add("RequestMatchTicket", [ticket = state_->ticket, done = std::move(done)] {
        if (done) done(ticket);
    });
}

void FakeGameServices::ReportMatch(MatchReport report, std::function<void(bool)> done) {
    state_->matches.push_back(std::move(report));
    state_->Add("ReportMatch",
                [reported = state_->reportScoreSucceeds, done = std::move(done)] { Call(done, reported); });
}

bool FakeGameServices::HasTransferCodes() const {
    return state_->transferCode.has_value();
}

void FakeGameServices::RequestTransferCode(std::function<void(std::optional<std::string>)> done) {
    std::optional<std::string> code = state_->authenticated ? state_->transferCode : std::nullopt;
    state_->Add("RequestTransferCode", [code, done = std::move(done)] {
        if (done) done(code);
    });
}

void FakeGameServices::RedeemTransferCode(std::string code, std::function<void(bool)> done) {
    state_->redeemed.push_back(code);
    std::weak_ptr<State> weak = state_;
    state_->Add("RedeemTransferCode", [weak, code = std::move(code), done = std::move(done)] {
        auto state = weak.lock();
        const bool taken = state && state->transferCode && *state->transferCode == code;
        if (taken) {
            state->authenticated = true;
            state->userId = state->scriptedUserId;
        }
        Call(done, taken);
    });
}

void FakeGameServices::SetTransferCode(std::optional<std::string> code) {
    state_->transferCode = std::move(code);
}

const std::vector<std::string>& FakeGameServices::RedeemedCodes() const {
    return state_->redeemed;
}

void FakeGameServices::SetProvesScores(bool proves) {
    state_->provesScores = proves;
}

void FakeGameServices::SetMatchTicket(std::optional<MatchTicket> ticket) {
    state_->ticket = std::move(ticket);
}

const std::vector<MatchReport>& FakeGameServices::ReportedMatches() const {
    return state_->matches;
}

const std::vector<std::string>& FakeGameServices::TicketRequests() const {
    return state_->ticketRequests;
}

std::unique_ptr<LeaderboardQuery> FakeGameServices::CreateLeaderboard() {
    return std::make_unique<FakeLeaderboardQuery>(state_);
}

void FakeGameServices::ShowAchievementsView() {
    ++state_->achievementsViews;
}

void FakeGameServices::ShowLeaderboardView(std::string id) {
    state_->leaderboardViews.push_back(std::move(id));
}

void FakeGameServices::Pump() {
    RunLater();
    std::vector<State::Pending> due;
    std::vector<State::Pending> waiting;
    for (auto& pending : state_->pending) {
        if (pending.pumpsLeft > 0 && --pending.pumpsLeft == 0) {
            due.push_back(std::move(pending));
        } else {
            waiting.push_back(std::move(pending));
        }
    }
    state_->pending = std::move(waiting);
    for (auto& pending : due) pending.deliver();
}

void FakeGameServices::SetAuthenticateResult(bool signsIn, std::string userId) {
    state_->authenticateSucceeds = signsIn;
    state_->scriptedUserId = std::move(userId);
}

void FakeGameServices::SetAchievements(std::vector<AchievementStatus> achievements) {
    state_->achievements = std::move(achievements);
}

void FakeGameServices::SetReportProgressResult(bool reported) {
    state_->reportProgressSucceeds = reported;
}

void FakeGameServices::SetReportScoreResult(bool reported) {
    state_->reportScoreSucceeds = reported;
}

void FakeGameServices::SetLoadScoresResult(bool loaded) {
    state_->loadScoresSucceeds = loaded;
}

void FakeGameServices::SetLoadScoresResult(std::string leaderboardId, bool loaded) {
    state_->loadScoresSucceedsFor.insert_or_assign(std::move(leaderboardId), loaded);
}

void FakeGameServices::SetLocalUserScore(std::string leaderboardId, LeaderboardScore score) {
    state_->localScores.insert_or_assign(std::move(leaderboardId), std::move(score));
}

void FakeGameServices::SetCompleteAfterPumps(int pumps) {
    state_->completeAfterPumps = pumps > 0 ? pumps : 0;
}

bool FakeGameServices::CompleteNext() {
    return state_->Release(0);
}

bool FakeGameServices::CompleteAt(std::size_t index) {
    return state_->Release(index);
}

std::size_t FakeGameServices::CompleteAll() {
    std::vector<State::Pending> due = std::move(state_->pending);
    state_->pending.clear();
    for (auto& pending : due) pending.deliver();
    return due.size();
}

bool FakeGameServices::CompleteLoadScores(std::string_view leaderboardId) {
    for (std::size_t index = 0; index < state_->pending.size(); ++index) {
        const State::Pending& pending = state_->pending[index];
        if (pending.call == "LoadScores" && pending.target == leaderboardId) return state_->Release(index);
    }
    return false;
}

std::size_t FakeGameServices::PendingCount() const {
    return state_->pending.size();
}

std::vector<std::string> FakeGameServices::PendingCalls() const {
    std::vector<std::string> calls;
    calls.reserve(state_->pending.size());
    for (const auto& pending : state_->pending) calls.push_back(pending.call);
    return calls;
}

const std::vector<FakeGameServices::ReportedProgress>& FakeGameServices::ReportedProgresses() const {
    return state_->progresses;
}

const std::vector<FakeGameServices::ReportedScore>& FakeGameServices::ReportedScores() const {
    return state_->scores;
}

const std::vector<FakeGameServices::ScoreLoad>& FakeGameServices::ScoreLoads() const {
    return state_->scoreLoads;
}

int FakeGameServices::AchievementsViewsShown() const {
    return state_->achievementsViews;
}

int FakeGameServices::QueriesDroppedBeforeAnswer() const {
    return state_->queriesDroppedBeforeAnswer;
}

const std::vector<std::string>& FakeGameServices::LeaderboardViewsShown() const {
    return state_->leaderboardViews;
}

}  // namespace platform
