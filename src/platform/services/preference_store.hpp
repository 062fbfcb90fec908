#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

enum class PreferenceType { Int, String };

using PreferenceValue = std::variant<int, std::string>;

// How saving stands, for the game to tell the player. A store never stops the game: it reports.
// What kind of failure the last failed save was, so the game can tell the player in words of its
// own rather than the storage's: no room left, or no storage allowed at all.
enum class SaveProblem { Other, StorageFull, StorageRefused };

struct PreferenceStoreStatus {
    // Empty while saves can reach the disk. Otherwise why nothing is saved for the rest of this run
    // (the file could not be read, so writing could overwrite a record the game never saw).
    std::string savingOff;
    // Why the last flush failed; empty once one works again.
    std::string lastSaveFailure;
    // Flushes that failed so far; a watcher sees each new failure by this changing.
    int failedSaves = 0;
    SaveProblem lastSaveProblem = SaveProblem::Other;
};

// The player's saved settings and progress as small key-value pairs. A key holds either an int or a
// string; setting one kind replaces the other. Changes are visible at once but reach the disk only
// through Flush. Main thread only.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    // An absent key, or one that holds the other kind, reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, std::string fallback = "") const;
    // What a key holds, for listings; nullopt when absent.
    std::optional<PreferenceType> TypeOf(std::string_view key) const;

    void SetInt(std::string_view key, int value) { Store(key, value); }
    void SetString(std::string_view key, std::string value) { Store(key, std::move(value)); }

    virtual void DeleteKey(std::string_view key);
    virtual void DeleteAll();
    // Writes every change since the last successful flush. False (and one log line) when it could
    // not; the changes stay in memory and the next Flush tries again.
    virtual bool Flush() = 0;
    // All keys, sorted.
    std::vector<std::string> Keys() const;

    const PreferenceStoreStatus& Status() const { return status_; }

  protected:
    using Values = std::map<std::string, PreferenceValue, std::less<>>;

    const PreferenceValue* Find(std::string_view key) const;
    // Stores write through here; one that persists also records the change for its next flush.
    virtual void Store(std::string_view key, PreferenceValue value);

    // Flush implementations report each outcome here.
    void NoteSaved() { status_.lastSaveFailure.clear(); }
    void NoteSaveFailed(std::string reason, SaveProblem problem = SaveProblem::Other);
    void TurnSavingOff(std::string reason) { status_.savingOff = std::move(reason); }

    // What the game sees now, flushed or not.
    Values values_;

  private:
    PreferenceStoreStatus status_;
};

}  // namespace platform
