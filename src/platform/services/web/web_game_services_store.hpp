#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/game_services_store.hpp"
#include "platform/services/json.hpp"
#include "platform/services/web/storage_area.hpp"

namespace platform {

// The local game services' store in a StorageArea (the browser's localStorage), as JSON texts:
//   "tolvane-services.player"           {"userId", "name", "created"}
//   "tolvane-services.achievements"     [{"id", "name", "percent", "completed", "completedAt"}, ...]
//   "tolvane-services.leaderboards"     [{"id", "name"}, ...]
//   "tolvane-services.scores." + board  [{"value", "date"}, ...], every report in report order
// Each change is written at once, as the desktop's store commits each one. A text that cannot be
// read is moved aside to "tolvane-damaged.services." + the rest of its key + "." + UTC stamp and
// that part starts empty, so nothing is ever written over it.
class WebGameServicesStore final : public GameServicesStore {
  public:
    static constexpr std::string_view kPrefix = "tolvane-services.";

    explicit WebGameServicesStore(std::shared_ptr<StorageArea> area);

    bool Open(const GameServicesCatalog& catalog) override;
    std::optional<Account> SignIn(const std::string& name, const std::string& newUserId,
                                  const std::string& now) override;
    bool RaiseProgress(const std::string& id, double percent, const std::string& now) override;
    bool AddScore(const std::string& board, std::int64_t value, const std::string& now) override;
    std::optional<AchievementState> Achievement(const std::string& id) override;
    std::optional<std::vector<LeaderboardScore>> BestScores(const std::string& board,
                                                            const std::string& since,
                                                            std::size_t count) override;
    std::string LastError() const override { return error_; }

  private:
    // The JSON under kPrefix + `name`: `fallback` when absent, and when damaged (moved aside).
    // nullopt when the area cannot be read or a damaged text could not be moved aside.
    std::optional<Json> Read(const std::string& name, const Json& fallback);
    bool Write(const std::string& name, const Json& value);
    Json* Scores(const std::string& board);

    std::shared_ptr<StorageArea> area_;
    bool open_ = false;
    std::string error_ = "no store";
    Json achievements_ = Json::array();
    std::map<std::string, Json, std::less<>> scores_;  // boards read so far
};

}  // namespace platform
