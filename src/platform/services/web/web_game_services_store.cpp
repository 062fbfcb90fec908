#include "platform/services/web/web_game_services_store.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/services/local_game_services.hpp"

namespace platform {
namespace {

constexpr std::string_view kDamagedPrefix = "tolvane-damaged.services.";

const std::string kPlayer = "player";
const std::string kAchievements = "achievements";
const std::string kLeaderboards = "leaderboards";
const std::string kScores = "scores.";

// The entry of `list` whose "id" is `id`, or null.
Json* Entry(Json& list, const std::string& id) {
    for (Json& entry : list) {
        const auto found = entry.find("id");
        if (found != entry.end() && found->is_string() && found->get_ref<const std::string&>() == id)
            return &entry;
    }
    return nullptr;
}

// Every list entry must be an object with a string id: the text was written by this store.
bool IsListOfIds(const Json& list) {
    if (!list.is_array()) return false;
    return std::all_of(list.begin(), list.end(), [](const Json& entry) {
        return entry.is_object() && entry.contains("id") && entry["id"].is_string();
    });
}

bool IsScoreList(const Json& list) {
    if (!list.is_array()) return false;
    return std::all_of(list.begin(), list.end(), [](const Json& entry) {
        return entry.is_object() && entry.contains("value") && entry["value"].is_number_integer() &&
               entry.contains("date") && entry["date"].is_string();
    });
}

template <typename T>
T Field(const Json& object, const char* name, T fallback) {
    const auto found = object.find(name);
    if (found == object.end()) return fallback;
    try {
        return found->get<T>();
    } catch (const Json::exception&) {
        return fallback;
    }
}

}  // namespace

WebGameServicesStore::WebGameServicesStore(std::shared_ptr<StorageArea> area) : area_(std::move(area)) {}

std::optional<Json> WebGameServicesStore::Read(const std::string& name, const Json& fallback) {
    const std::string key = std::string(kPrefix) + name;
    const std::optional<StorageArea::Stored> stored = area_->Get(key);
    if (!stored) return fallback;
    std::optional<Json> parsed = stored->readable ? ParseJson(stored->text) : std::nullopt;
    const bool fits = parsed && (name == kPlayer             ? parsed->is_object()
                                 : name.starts_with(kScores) ? IsScoreList(*parsed)
                                                             : IsListOfIds(*parsed));
    if (fits) return parsed;
    std::string target;
    std::string error;
    if (!MoveAside(*area_, key, std::string(kDamagedPrefix) + name, target, error)) {
        error_ = "\"" + key + "\" is damaged and could not be moved aside: " + error;
        return std::nullopt;
    }
    Log::Write("game services: \"" + key + "\" was damaged; moved it aside to \"" + target +
               "\" and started it afresh");
    return fallback;
}

bool WebGameServicesStore::Write(const std::string& name, const Json& value) {
    std::string error;
    if (area_->Set(std::string(kPrefix) + name, ToCompactJson(value), error)) return true;
    error_ = error;
    return false;
}

bool WebGameServicesStore::Open(const GameServicesCatalog& catalog) {
    if (open_) return true;
    if (!area_ || !area_->Available()) {
        Log::Write("game services: cannot open the browser's storage: it is not available");
        return false;
    }
    std::optional<Json> achievements = Read(kAchievements, Json::array());
    std::optional<Json> boards = Read(kLeaderboards, Json::array());
    if (!achievements || !boards) {
        Log::Write("game services: cannot open the browser's storage: " + error_);
        return false;
    }
    // Names follow the catalog; progress and scores stay as they were.
    for (const auto& entry : catalog.achievements) {
        if (Json* kept = Entry(*achievements, entry.id)) {
            (*kept)["name"] = entry.name;
        } else {
            achievements->push_back(Json{{"id", entry.id},
                                         {"name", entry.name},
                                         {"percent", 0.0},
                                         {"completed", false},
                                         {"completedAt", ""}});
        }
    }
    for (const auto& entry : catalog.leaderboards) {
        if (Json* kept = Entry(*boards, entry.id)) {
            (*kept)["name"] = entry.name;
        } else {
            boards->push_back(Json{{"id", entry.id}, {"name", entry.name}});
        }
    }
    if (!Write(kAchievements, *achievements) || !Write(kLeaderboards, *boards)) {
        Log::Write("game services: cannot write the catalog into the browser's storage: " + error_);
        return false;
    }
    achievements_ = std::move(*achievements);
    open_ = true;
    error_.clear();
    return true;
}

std::optional<GameServicesStore::Account> WebGameServicesStore::SignIn(const std::string& name,
                                                                       const std::string& newUserId,
                                                                       const std::string& now) {
    if (!open_) return std::nullopt;
    std::optional<Json> player = Read(kPlayer, Json());
    if (!player) return std::nullopt;
    Account account;
    const std::string kept = player->is_object() ? Field<std::string>(*player, "userId", "") : "";
    if (kept.empty()) {
        account = {newUserId, true};
        player = Json{{"userId", newUserId}, {"name", name}, {"created", now}};
    } else {
        account = {kept, false};
        (*player)["name"] = name;
    }
    if (!Write(kPlayer, *player)) return std::nullopt;
    return account;
}

bool WebGameServicesStore::RaiseProgress(const std::string& id, double percent, const std::string& now) {
    if (!open_) return false;
    Json* entry = Entry(achievements_, id);
    if (entry == nullptr) {
        error_ = "no achievement " + id + " in the store";
        return false;
    }
    const Json before = *entry;
    const bool completed = Field<bool>(*entry, "completed", false);
    (*entry)["percent"] = std::max(Field<double>(*entry, "percent", 0.0), percent);
    if (!completed && percent >= 100.0) {
        (*entry)["completed"] = true;
        (*entry)["completedAt"] = now;
    }
    if (Write(kAchievements, achievements_)) return true;
    *entry = before;  // as a rolled-back transaction leaves it
    return false;
}

Json* WebGameServicesStore::Scores(const std::string& board) {
    if (auto found = scores_.find(board); found != scores_.end()) return &found->second;
    std::optional<Json> read = Read(kScores + board, Json::array());
    if (!read) return nullptr;
    return &scores_.insert_or_assign(board, std::move(*read)).first->second;
}

bool WebGameServicesStore::AddScore(const std::string& board, std::int64_t value, const std::string& now) {
    if (!open_) return false;
    Json* scores = Scores(board);
    if (scores == nullptr) return false;
    scores->push_back(Json{{"value", value}, {"date", now}});
    if (Write(kScores + board, *scores)) return true;
    scores->erase(scores->end() - 1);
    return false;
}

std::optional<GameServicesStore::AchievementState> WebGameServicesStore::Achievement(const std::string& id) {
    if (!open_) return std::nullopt;
    const Json* entry = Entry(achievements_, id);
    if (entry == nullptr) {
        error_ = "no achievement " + id + " in the store";
        return std::nullopt;
    }
    return AchievementState{Field<double>(*entry, "percent", 0.0), Field<bool>(*entry, "completed", false),
                            Field<std::string>(*entry, "completedAt", "")};
}

std::optional<std::vector<LeaderboardScore>> WebGameServicesStore::BestScores(const std::string& board,
                                                                              const std::string& since,
                                                                              std::size_t count) {
    if (!open_) return std::nullopt;
    const Json* scores = Scores(board);
    if (scores == nullptr) return std::nullopt;
    std::vector<LeaderboardScore> best;
    for (const Json& entry : *scores) {
        LeaderboardScore score{entry["value"].get<std::int64_t>(), entry["date"].get<std::string>()};
        if (score.date >= since) best.push_back(std::move(score));
    }
    std::stable_sort(best.begin(), best.end(), [](const LeaderboardScore& a, const LeaderboardScore& b) {
        return a.value != b.value ? a.value > b.value : a.date < b.date;
    });
    if (best.size() > count) best.resize(count);
    return best;
}

}  // namespace platform
