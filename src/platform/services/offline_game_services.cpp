#include "platform/services/offline_game_services.hpp"

#include "platform/core/log.hpp"

namespace platform {
namespace {

class OfflineQuery final : public LeaderboardQuery {
  public:
    explicit OfflineQuery(std::function<void(std::function<void()>)> later) : later_(std::move(later)) {}
    void LoadScores(std::function<void(bool loaded)> done) override {
        if (done) later_([done = std::move(done)] { done(false); });
    }
    std::optional<LeaderboardScore> LocalUserScore() const override { return std::nullopt; }

  private:
    std::function<void(std::function<void()>)> later_;
};

}  // namespace

void OfflineGameServices::Later(std::function<void()> answer) {
    pending_.push_back(std::move(answer));
}

void OfflineGameServices::Authenticate(std::function<void(bool)> done) {
    if (done) Later([done = std::move(done)] { done(false); });
}

void OfflineGameServices::LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) {
    if (done) Later([done = std::move(done)] { done({}); });
}

void OfflineGameServices::ReportProgress(std::string, double, std::function<void(bool)> done) {
    if (done) Later([done = std::move(done)] { done(false); });
}

void OfflineGameServices::ReportScore(std::int64_t, std::string, std::function<void(bool)> done) {
    if (done) Later([done = std::move(done)] { done(false); });
}

std::unique_ptr<LeaderboardQuery> OfflineGameServices::CreateLeaderboard() {
    return std::make_unique<OfflineQuery>([this](std::function<void()> answer) { Later(std::move(answer)); });
}

void OfflineGameServices::ShowAchievementsView() {
    Log::Write("Game services are not available on this machine");
}

void OfflineGameServices::ShowLeaderboardView(std::string) {
    Log::Write("Game services are not available on this machine");
}

void OfflineGameServices::Pump() {
    if (pending_.empty()) return;
    std::vector<std::function<void()>> answers;
    answers.swap(pending_);
    for (auto& answer : answers) answer();
}

}  // namespace platform
