#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/game_services.hpp"
#include "platform/services/game_services_store.hpp"

namespace platform {

struct LocalGameServicesSettings {
    enum class SignIn { Succeed, Fail, Slow };
    SignIn signIn = SignIn::Succeed;    // setting "game_services.sign_in": "succeed" | "fail" | "slow"
    double slowSignInSeconds = 5.0;     // setting "game_services.slow_sign_in_seconds"
    std::string playerName = "Player";  // setting "game_services.player_name"
};

struct AchievementDefinition {
    std::string id;  // the platform code
    std::string name;
};
struct LeaderboardDefinition {
    std::string id;
    std::string name;  // the level's name
};
struct GameServicesCatalog {
    std::vector<AchievementDefinition> achievements;
    std::vector<LeaderboardDefinition> leaderboards;
};

// What the in-game views show (drawn over the current scene by the game's overlay).
struct ServicesViewRow {
    std::string title;
    std::string detail;
    bool achieved = false;
};
struct ServicesView {
    std::string title;
    std::vector<ServicesViewRow> rows;
    std::string emptyText;  // shown instead of rows when there are none
};

// A local player account: the player, the catalog's achievements (progress, completed, date) and
// every reported score with its date (UTC, ISO 8601), kept in a GameServicesStore (an SQLite file
// on the desktop). Sign-in creates the account on first use. Reports while signed out, unknown
// achievement or leaderboard ids and store errors answer false (logged). Every completion runs
// from Pump, later than its call. A store another program holds is waited for across frames, as
// long as the preference store waits, and the work on it is done in the order it came.
class LocalGameServices final : public GameServices {
  public:
    // `clock` gives seconds on a steady clock (tests pass their own). Opens nothing until first use.
    // In an SQLite file (SqliteGameServicesStore).
    LocalGameServices(std::filesystem::path databaseFile, GameServicesCatalog catalog,
                      LocalGameServicesSettings settings, std::function<double()> clock = {});
    LocalGameServices(std::unique_ptr<GameServicesStore> store, GameServicesCatalog catalog,
                      LocalGameServicesSettings settings, std::function<double()> clock = {});
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    // Where ShowAchievementsView / ShowLeaderboardView send their view; without one they log it.
    void SetViewPresenter(std::function<void(ServicesView)> presenter);
    // The wall clock that dates scores and achievements and bounds the Week / Today scopes
    // (tests pass their own). Empty: the system clock.
    void SetWallClock(std::function<std::chrono::system_clock::time_point()> now);

    bool IsAuthenticated() const override;
    std::string UserId() const override;
    void Authenticate(std::function<void(bool signedIn)> done) override;
    void LoadAchievements(std::function<void(std::vector<AchievementStatus>)> done) override;
    void ReportProgress(std::string id, double percent, std::function<void(bool reported)> done) override;
    void ReportScore(std::int64_t score, std::string leaderboardId,
                     std::function<void(bool reported)> done) override;
    // Queries give the local player's best on the board in the query's time scope. Only one player
    // lives here, so the user filter changes nothing.
    std::unique_ptr<LeaderboardQuery> CreateLeaderboard() override;
    // The views are handed to the presenter from the next Pump, like every answer.
    void ShowAchievementsView() override;
    void ShowLeaderboardView(std::string id) override;
    void Pump() override;
    bool Settle() override;

    // The SQLite file; empty for another store.
    const std::filesystem::path& DatabaseFile() const;

    struct State;  // shared with the queries, which may outlive the services

  private:
    void SetDatabaseFile(std::filesystem::path file);

    std::shared_ptr<State> state_;
};

// What a store holds, for tools that show it.
struct LocalGameServicesRecord {
    struct Player {
        std::string userId;
        std::string name;
        std::string created;  // UTC, ISO 8601
    };
    struct Achievement {
        std::string id;
        std::string name;
        double percent = 0.0;
        bool completed = false;
        std::string completedAt;  // empty while locked
    };
    struct Leaderboard {
        std::string id;
        std::string name;
        std::vector<LeaderboardScore> best;  // best first
    };
    std::optional<Player> player;  // none until the first sign-in
    std::vector<Achievement> achievements;
    std::vector<Leaderboard> leaderboards;
};

// Reads the store without changing it (a missing file is not created). `bestScores`: how many of
// each board's best scores to give. nullopt, with `error` set, when it is missing or unreadable.
std::optional<LocalGameServicesRecord> ReadLocalGameServicesStore(const std::filesystem::path& databaseFile,
                                                                  std::size_t bestScores, std::string& error);

// File name inside the data folder.
inline constexpr const char* kGameServicesFileName = "game-services.sqlite";

}  // namespace platform
