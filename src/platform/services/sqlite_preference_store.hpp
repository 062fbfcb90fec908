#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/preference_store.hpp"

struct sqlite3;

namespace platform {

// Preferences in an SQLite file. Everything is loaded at open; Flush writes the changes since the
// last flush in one transaction, so the file always holds either the old or the new set.
class SqlitePreferenceStore final : public PreferenceStore {
    struct OpenKey {
        explicit OpenKey() = default;
    };

  public:
    // Never fails: a missing folder is created, a damaged file is moved aside (kept for recovery)
    // and the store starts empty. If the file cannot be opened at all the store works in memory
    // and each Flush tries to open it again.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);

    SqlitePreferenceStore(OpenKey, std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;

    const std::filesystem::path& File() const { return file_; }

  protected:
    void Store(std::string_view key, PreferenceValue value) override;

  private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };

    // Opens the file (moving a damaged one aside first) and, when asked, loads its values.
    bool Connect(bool load);
    void MoveAside(const std::string& reason);

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    // Changes not yet written: a value to store, or nullopt for a deleted key.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> changes_;
    // DeleteAll since the last flush: the next one empties the table before writing changes_.
    bool clearStored_ = false;
};

}  // namespace platform
