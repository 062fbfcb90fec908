#pragma once

#include <filesystem>
#include <memory>

#include "platform/services/game_services_store.hpp"

struct sqlite3;

namespace platform {

// The local game services' store in an SQLite file: player (one row), achievements (one row per
// catalog entry), leaderboards (one row per catalog board) and scores (every report). A file of
// another schema is never written into.
class SqliteGameServicesStore final : public GameServicesStore {
  public:
    explicit SqliteGameServicesStore(std::filesystem::path file);
    ~SqliteGameServicesStore() override;
    SqliteGameServicesStore(const SqliteGameServicesStore&) = delete;
    SqliteGameServicesStore& operator=(const SqliteGameServicesStore&) = delete;

    bool Open(const GameServicesCatalog& catalog) override;
    std::optional<Account> SignIn(const std::string& name, const std::string& newUserId,
                                  const std::string& now) override;
    bool RaiseProgress(const std::string& id, double percent, const std::string& now) override;
    bool AddScore(const std::string& board, std::int64_t value, const std::string& now) override;
    std::optional<AchievementState> Achievement(const std::string& id) override;
    std::optional<std::vector<LeaderboardScore>> BestScores(const std::string& board,
                                                            const std::string& since,
                                                            std::size_t count) override;
    std::string LastError() const override;

    const std::filesystem::path& File() const { return file_; }

  private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, CloseDatabase> db_;
};

}  // namespace platform
