#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/game_services.hpp"

namespace platform {

// Game services for tests. Each call's answer is scripted beforehand and its completion waits
// until the test releases it (CompleteNext, CompleteAt in any order, CompleteAll), or, when told,
// until a number of Pumps have passed, as a slow network would. Calls are recorded.
class FakeGameServices final : public GameServices {
  public:
    struct ReportedProgress {
        std::string id;
        double percent = 0.0;
    };
    struct ReportedScore {
        std::int64_t score = 0;
        std::string leaderboardId;
    };
    struct ScoreLoad {
        std::string leaderboardId;
        LeaderboardTimeScope timeScope = LeaderboardTimeScope::AllTime;
        std::vector<std::string> userIds;
    };

    FakeGameServices();
    ~FakeGameServices() override;

    bool IsAuthenticated() const override;
    std::string UserId() const override;
    void Authenticate(std::function<void(bool)> done) override;
    void LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) override;
    void ReportProgress(std::string id, double percent, std::function<void(bool)> done) override;
    void ReportScore(std::int64_t score, std::string leaderboardId, std::function<void(bool)> done) override;
    std::unique_ptr<LeaderboardQuery> CreateLeaderboard() override;
    void ShowAchievementsView() override;
    void ShowLeaderboardView(std::string id) override;
    // A network that proves scores (SetProvesScores): its tickets as scripted, its match reports
    // recorded like score reports and answered by the same result.
    bool ProvesScores() const override;
    void RequestMatchTicket(std::string leaderboardId,
                            std::function<void(std::optional<MatchTicket>)> done) override;
    void ReportMatch(MatchReport report, std::function<void(bool)> done) override;
    // A network with accounts of its own (SetTransferCode): it hands out the scripted code and, as
    // the real one, takes only a code it handed out; a taken code signs this device in.
    bool HasTransferCodes() const override;
    void RequestTransferCode(std::function<void(std::optional<std::string>)> done) override;
    void RedeemTransferCode(std::string code, std::function<void(bool)> done) override;
    // Counts towards SetCompleteAfterPumps; completions it releases run in call order.
    void Pump() override;

    // Answers for calls made from now on.
    void SetAuthenticateResult(bool signsIn, std::string userId = "test-player");
    void SetAchievements(std::vector<AchievementStatus> achievements);
    void SetReportProgressResult(bool reported);
    void SetReportScoreResult(bool reported);
    void SetLoadScoresResult(bool loaded);
    // For loads of that one board only; wins over the general answer above.
    void SetLoadScoresResult(std::string leaderboardId, bool loaded);
    void SetLocalUserScore(std::string leaderboardId, LeaderboardScore score);
    // 0 (the default): completions wait for the test. N: each completes during the N-th Pump after
    // its call, unless released earlier.
    void SetCompleteAfterPumps(int pumps);
    void SetProvesScores(bool proves);
    // The ticket every RequestMatchTicket answers with from now on (nullopt: none to be had).
    void SetMatchTicket(std::optional<MatchTicket> ticket);
    // The code of the account's transfer; nullopt (the default): a network without codes.
    void SetTransferCode(std::optional<std::string> code);

    // Each returns false (or 0) when there was nothing to complete. Completions started by a
    // completion wait for the next release, so CompleteAll always ends.
    bool CompleteNext();
    bool CompleteAt(std::size_t index);
    std::size_t CompleteAll();
    // Releases the oldest pending score load of that board; false when there is none.
    bool CompleteLoadScores(std::string_view leaderboardId);
    std::size_t PendingCount() const;
    // The pending calls by name ("Authenticate", "LoadScores"...), oldest first.
    std::vector<std::string> PendingCalls() const;

    const std::vector<ReportedProgress>& ReportedProgresses() const;
    const std::vector<ReportedScore>& ReportedScores() const;
    const std::vector<MatchReport>& ReportedMatches() const;
    // The boards tickets were asked for, in order.
    const std::vector<std::string>& TicketRequests() const;
    const std::vector<std::string>& RedeemedCodes() const;
    const std::vector<ScoreLoad>& ScoreLoads() const;
    int AchievementsViewsShown() const;
    // Queries the game let go of while their load was still waiting for its answer.
    int QueriesDroppedBeforeAnswer() const;
    const std::vector<std::string>& LeaderboardViewsShown() const;

    struct State;  // shared with the queries this creates

  private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
