#pragma once

#include <filesystem>
#include <memory>

#include "platform/services/game_services_store.hpp"

struct sqlite3;

namespace platform {

// The local game services' store in an SQLite file: player (one row), achievements (one row per
// catalog entry), leaderboards (one row per catalog board) and scores (every report). A file that
// is not a database, is damaged, or holds another schema is never written into: Open moves it
// aside (kept byte for byte) and makes the store anew. A call never waits for another program
// holding the file: it fails at once with Held() true, and the caller tries again.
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
    bool Held() const override { return held_; }

    const std::filesystem::path& File() const { return file_; }

  private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };

    // Notes how the last operation ended (SQLITE_OK, or the code it failed with) and says whether
    // it went through.
    bool Ended(int rc, const std::string& error = {});

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    bool held_ = false;
    std::string lastError_;
};

}  // namespace platform
