#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/services/game_services.hpp"

namespace platform {

// A machine with no game network: sign-in and every report answer "no", one frame later, as a
// network that cannot be reached would. The views say so in the log.
class OfflineGameServices final : public GameServices {
  public:
    bool IsAuthenticated() const override { return false; }
    std::string UserId() const override { return {}; }
    void Authenticate(std::function<void(bool signedIn)> done) override;
    void LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) override;
    void ReportProgress(std::string id, double percent, std::function<void(bool reported)> done) override;
    void ReportScore(std::int64_t score, std::string leaderboardId,
                     std::function<void(bool reported)> done) override;
    std::unique_ptr<LeaderboardQuery> CreateLeaderboard() override;
    void ShowAchievementsView() override;
    void ShowLeaderboardView(std::string id) override;
    void Pump() override;

  private:
    using Answers = std::vector<std::function<void()>>;

    // Shared with the queries, which may outlive the services: a late query then answers nothing.
    std::shared_ptr<Answers> pending_ = std::make_shared<Answers>();
};

}  // namespace platform
