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

// One row of a board as the network ranks it.
struct LeaderboardEntry {
    std::int64_t rank = 0;  // 1 for the best
    std::string name;       // the player's display name
    std::int64_t value = 0;
    bool me = false;  // the signed-in player's own row
};

// A server's permission to report one match: the seed the match is played from, and the signed
// ticket that goes back with the match's log.
struct MatchTicket {
    std::string ticket;
    std::uint64_t seed = 0;
};

// A match's score with what proves it: its ticket and its log (the compact form, in base64).
struct MatchReport {
    std::string leaderboardId;
    std::int64_t score = 0;
    std::string ticket;
    std::string log;
};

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
    // After a successful load, where the network names its players: the board's best rows in rank
    // order (ten at most), then the signed-in player's own row when it is not among them.
    virtual std::vector<LeaderboardEntry> Entries() const { return {}; }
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

    // A network that proves scores by replaying the match takes them only as ReportMatch, each with
    // a ticket asked for before its match; ReportScore then posts nothing. Networks that do not
    // prove scores are never asked for tickets.
    virtual bool ProvesScores() const { return false; }
    // nullopt when no ticket could be had (signed out, the network unreachable).
    virtual void RequestMatchTicket(std::string leaderboardId,
                                    std::function<void(std::optional<MatchTicket>)> done);
    virtual void ReportMatch(MatchReport report, std::function<void(bool reported)> done);

    // Moving an account to another device: a one-time code shown on this one, entered on the other,
    // which then signs in to that account. Networks without accounts of their own have no codes.
    virtual bool HasTransferCodes() const { return false; }
    // The code, or nullopt when none could be had.
    virtual void RequestTransferCode(std::function<void(std::optional<std::string> code)> done);
    // Signs this device in to the code's account; false when the code was refused or unreachable.
    virtual void RedeemTransferCode(std::string code, std::function<void(bool signedIn)> done);

    virtual void Pump() = 0;
    // As the game ends: work still waiting (for a busy store, say) gets the rest of its wait.
    // False when a report of what the player earned was lost that way in this run.
    virtual bool Settle() { return true; }

  protected:
    // The base's own answers wait here; an implementation's Pump calls RunLater.
    void Later(std::function<void()> work) { later_.push_back(std::move(work)); }
    void RunLater();

  private:
    std::vector<std::function<void()>> later_;
};

}  // namespace platform
