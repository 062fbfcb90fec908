#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/game_services.hpp"

namespace platform {

struct GameServicesCatalog;

// Where the local game services keep the account, the achievements and the scores: an SQLite file
// on the desktop, the browser's storage in the browser. The rules (who may report, what progress
// may do, which scores count) live in LocalGameServices; a store only keeps and finds. Dates are
// UTC ISO 8601 texts, which sort by time. Main thread only.
class GameServicesStore {
  public:
    struct Account {
        std::string userId;
        bool created = false;  // made by this sign-in
    };
    struct AchievementState {
        double percent = 0.0;
        bool completed = false;
        std::string completedAt;  // empty while locked
    };

    virtual ~GameServicesStore() = default;

    // Opens (creating when missing) and writes the catalog's names in, keeping progress and
    // scores. False when it cannot (logged, unless the store was only held); the next use tries
    // again.
    virtual bool Open(const GameServicesCatalog& catalog) = 0;
    // The account, renamed to `name`; made with `newUserId` and `now` when there is none yet.
    virtual std::optional<Account> SignIn(const std::string& name, const std::string& newUserId,
                                          const std::string& now) = 0;
    // Raises the achievement's progress to `percent` (0..100, never lowered); at 100 it becomes
    // completed, dated `now` the first time only. False when the id is not in the store.
    virtual bool RaiseProgress(const std::string& id, double percent, const std::string& now) = 0;
    // Keeps one more score of the board; every report stays.
    virtual bool AddScore(const std::string& board, std::int64_t value, const std::string& now) = 0;
    virtual std::optional<AchievementState> Achievement(const std::string& id) = 0;
    // The board's best scores dated at or after `since` ("" for all time), best first and, among
    // equal ones, the earliest first. nullopt when they cannot be read.
    virtual std::optional<std::vector<LeaderboardScore>> BestScores(const std::string& board,
                                                                    const std::string& since,
                                                                    std::size_t count) = 0;
    // Why the last operation failed, for log lines.
    virtual std::string LastError() const = 0;
    // The last operation failed only because another program held the store: worth trying again
    // shortly, and not worth a log line each time.
    virtual bool Held() const { return false; }
};

}  // namespace platform
