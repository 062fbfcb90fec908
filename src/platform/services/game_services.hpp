#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct AchievementStatus {
    std::string id;
    bool completed = false;
    double percent = 0.0;  // 0 to 100
};

struct LeaderboardScore {
    std::int64_t value = 0;
    std::string date;  // when it was set, ISO 8601
};

enum class LeaderboardTimeScope { AllTime, Week, Today };

// One look at a leaderboard. Fill in the fields, then LoadScores. Dropping the query before its
// callback ran is allowed: the callback still runs, and the query's results are kept alive for it.
class LeaderboardQuery {
  public:
    virtual ~LeaderboardQuery() = default;

    std::string id;
    LeaderboardTimeScope timeScope = LeaderboardTimeScope::AllTime;
    std::vector<std::string> userIds;  // empty: every player

    virtual void LoadScores(std::function<void(bool loaded)> done) = 0;
    // After a successful load: the signed-in player's score on this board, if there is one.
    virtual std::optional<LeaderboardScore> LocalUserScore() const = 0;
};

// Sign-in, achievements and leaderboards of the platform's game network.
// Every completion runs on the main thread and always later than the call that started it: from
// Pump, which the engine calls once per frame (a real implementation hands over the answers it
// received on other threads there).
class GameServices {
  public:
    virtual ~GameServices() = default;

    virtual bool IsAuthenticated() const = 0;
    virtual std::string UserId() const = 0;
    virtual void Authenticate(std::function<void(bool signedIn)> done) = 0;
    virtual void LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) = 0;
    virtual void ReportProgress(std::string id, double percent, std::function<void(bool reported)> done) = 0;
    virtual void ReportScore(std::int64_t score, std::string leaderboardId,
                             std::function<void(bool reported)> done) = 0;
    virtual std::unique_ptr<LeaderboardQuery> CreateLeaderboard() = 0;
    virtual void ShowAchievementsView() = 0;
    virtual void ShowLeaderboardView(std::string id) = 0;

    virtual void Pump() = 0;
    // As the game ends: work still waiting (for a busy store, say) gets the rest of its wait.
    // False when a report of what the player earned was lost that way in this run.
    virtual bool Settle() { return true; }
};

}  // namespace platform
