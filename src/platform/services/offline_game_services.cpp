#include "platform/services/offline_game_services.hpp"

#include "platform/core/log.hpp"

namespace platform {
namespace {

using Answers = std::vector<std::function<void()>>;

void Later(Answers& answers, std::function<void()> answer) {
    answers.push_back(std::move(answer));
}

class OfflineQuery final : public LeaderboardQuery {
  public:
    explicit OfflineQuery(std::weak_ptr<Answers> answers) : answers_(std::move(answers)) {}
    void LoadScores(std::function<void(bool loaded)> done) override {
        const auto answers = answers_.lock();
        if (answers && done) Later(*answers, [done = std::move(done)] { done(false); });
    }
    std::optional<LeaderboardScore> LocalUserScore() const override { return std::nullopt; }

  private:
    std::weak_ptr<Answers> answers_;
};

}  // namespace

void OfflineGameServices::Authenticate(std::function<void(bool)> done) {
    if (done) Later(*pending_, [done = std::move(done)] { done(false); });
}

void OfflineGameServices::LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) {
    if (done) Later(*pending_, [done = std::move(done)] { done({}); });
}

void OfflineGameServices::ReportProgress(std::string, double, std::function<void(bool)> done) {
    if (done) Later(*pending_, [done = std::move(done)] { done(false); });
}

void OfflineGameServices::ReportScore(std::int64_t, std::string, std::function<void(bool)> done) {
    if (done) Later(*pending_, [done = std::move(done)] { done(false); });
}

std::unique_ptr<LeaderboardQuery> OfflineGameServices::CreateLeaderboard() {
    return std::make_unique<OfflineQuery>(pending_);
}

void OfflineGameServices::ShowAchievementsView() {
    Log::Write("Game services are not available on this machine");
}

void OfflineGameServices::ShowLeaderboardView(std::string) {
    Log::Write("Game services are not available on this machine");
}

void OfflineGameServices::Pump() {
    if (pending_->empty()) return;
    Answers answers;
    answers.swap(*pending_);
    for (auto& answer : answers) answer();
}

}  // namespace platform
