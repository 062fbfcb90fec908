#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/api_transport.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/preference_store.hpp"

namespace platform {

struct OnlineGameServicesSettings {
    std::string url;         // setting "game_services.url": the server's address, http or https
    std::string playerName;  // setting "game_services.player_name"; empty: the server makes one up
    // Waits between tries of the reports that wait, doubling from the first to the last.
    double firstRetrySeconds = 2.0;
    double lastRetrySeconds = 60.0;
};

// The game network of server/ (tolvane-services) over its JSON API. The device signs in with a
// secret of its own, made at its first sign-in and kept in the preference store (never logged);
// the session token it gets is kept for the run and renewed before it expires, and a token the
// server no longer takes is replaced by signing in again. Scores are proven: each match that may
// be reported is played from a ticket's seed, and its log goes with its score.
//
// Reports (scores and achievement progress) wait in the preference store until the server takes
// or refuses them, so a report made with the server down, or by a game that ended before it could
// send it, is sent once the server answers again and the player is signed in; a ticket that
// expired meanwhile is dropped without a word. Every completion runs from Pump, on the main thread.
class OnlineGameServices final : public GameServices {
  public:
    // Keys of the preference store.
    static constexpr const char* kDeviceSecretKey = "GameServicesDevice";
    static constexpr const char* kWaitingReportsKey = "GameServicesWaiting";
    // Reports kept waiting at most; past it the oldest go.
    static constexpr std::size_t kMaxWaitingReports = 32;

    // `clock` gives seconds on a steady clock (tests pass their own).
    OnlineGameServices(std::unique_ptr<ApiTransport> transport, std::shared_ptr<PreferenceStore> prefs,
                       GameServicesCatalog catalog, OnlineGameServicesSettings settings,
                       std::function<double()> clock = {});
    ~OnlineGameServices() override;
    OnlineGameServices(const OnlineGameServices&) = delete;
    OnlineGameServices& operator=(const OnlineGameServices&) = delete;

    // Where ShowAchievementsView / ShowLeaderboardView send their view; without one they log it.
    void SetViewPresenter(std::function<void(ServicesView)> presenter);

    bool IsAuthenticated() const override;
    std::string UserId() const override;
    void Authenticate(std::function<void(bool signedIn)> done) override;
    void LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) override;
    void ReportProgress(std::string id, double percent, std::function<void(bool reported)> done) override;
    // Posts nothing: a score goes to the board only with its match (ReportMatch).
    void ReportScore(std::int64_t score, std::string leaderboardId,
                     std::function<void(bool reported)> done) override;
    // A query whose user filter holds only the signed-in player reads that player's row; any
    // other reads the board's top ten and, when signed in, the player's own row.
    std::unique_ptr<LeaderboardQuery> CreateLeaderboard() override;
    void ShowAchievementsView() override;
    void ShowLeaderboardView(std::string id) override;

    bool ProvesScores() const override { return true; }
    void RequestMatchTicket(std::string leaderboardId,
                            std::function<void(std::optional<MatchTicket>)> done) override;
    // Kept with the waiting reports first, then sent; `done` hears true once the server posted it,
    // false when it was refused or could not be sent yet (it still waits then).
    void ReportMatch(MatchReport report, std::function<void(bool reported)> done) override;
    bool HasTransferCodes() const override { return true; }
    void RequestTransferCode(std::function<void(std::optional<std::string>)> done) override;
    void RedeemTransferCode(std::string code, std::function<void(bool signedIn)> done) override;

    void Pump() override;

    // Reports waiting to be sent.
    std::size_t WaitingReports() const;

    struct State;  // shared with the queries and the transport's completions

  private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
