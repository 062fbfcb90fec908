#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/preference_store.hpp"
#include "platform/services/store_file.hpp"

struct sqlite3;

namespace platform {

// Preferences in an SQLite file. Everything is loaded at open; Flush writes the changes since the
// last flush in one transaction, so the file always holds either the old or the new set.
class SqlitePreferenceStore final : public PreferenceStore {
    struct OpenKey {
        explicit OpenKey() = default;
    };

  public:
    // How long to wait for another connection (a `prefs get`, a backup) to let go of the file.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout = kStoreBusyWait;

    // Never fails: a missing folder is created. Only a file that is not a database or is malformed
    // is damaged: it is moved aside (kept for recovery) and the store starts empty. A file that is
    // there but cannot be read (busy, refused, an I/O error), or a path the game cannot look along
    // (a folder on it closed to the game), stays as it is and the store is not loaded
    // (Status().notLoaded says why): nothing is saved until LoadLate has read it, so nothing the
    // game never saw is overwritten. A file that cannot be created works in memory and each Flush
    // tries again.
    static std::unique_ptr<SqlitePreferenceStore> Open(
        const std::filesystem::path& file, std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    // For looking only: creates no folder or file, moves nothing aside and never writes. An
    // absent file reads as an empty store; Loaded() is false when the file could not be read.
    static std::unique_ptr<SqlitePreferenceStore> OpenForReading(const std::filesystem::path& file);
    // A save cut off mid-way (a crash, a kill) leaves a journal that only a writer can roll back;
    // this does, and nothing else. Empty when the file is whole again; otherwise why not. Only for
    // a holder of the data folder: a game running on it may be writing.
    static std::string RollBackUnfinishedSave(const std::filesystem::path& file);

    SqlitePreferenceStore(OpenKey, std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;
    std::optional<Changes> LoadLate() override;
    void Poll() override;
    void Settle() override;

    // In a running game a save must never stop the frame: a store another program holds is not
    // waited for in Flush but tried again at each Poll, until the usual wait has passed; then the
    // save counts as failed (and its changes stay for the next one).
    void WaitAcrossFrames() { acrossFrames_ = true; }

    // Asked before the store reads or writes its file after the start: whether this game still
    // holds the data folder (taking it again where the folder was made anew). Empty when it does,
    // otherwise why not; then nothing is read or written.
    void SetFolderGuard(std::function<std::string()> guard) { folderGuard_ = std::move(guard); }

    const std::filesystem::path& File() const { return file_; }
    // The file's values were read (or there was no file to read).
    bool Loaded() const { return loaded_; }
    // Opened for reading, the file could not be read only because a save was cut off mid-way:
    // RollBackUnfinishedSave makes it readable.
    bool SaveLeftUnfinished() const { return saveLeftUnfinished_; }

  protected:
    void Store(std::string_view key, PreferenceValue value) override;

  private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };

    enum class Written { Saved, Busy, Failed };
    // Writes the changes, waiting up to `wait` for another program; Busy (not noted as a failure)
    // when it still holds the file and `busyIsFailure` is false.
    Written Write(std::chrono::milliseconds wait, bool busyIsFailure);

    // Opens the file (moving a damaged one aside first) and, when asked, loads its values.
    bool Connect(bool load);
    bool ConnectForReading();
    bool MoveAside(const std::string& reason);
    // The file at the path is still the one the connection has open (not removed or replaced).
    bool StillTheFile() const;
    // The next flush writes every value the game holds, as to a new file.
    void WriteEverythingNext();

    std::filesystem::path file_;
    std::chrono::milliseconds busyTimeout_ = kDefaultBusyTimeout;
    bool readOnly_ = false;
    bool loaded_ = false;
    bool saveLeftUnfinished_ = false;
    // Why the last Connect failed, for the status of the save that needed it.
    std::string openProblem_;
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    // The open file's identity, to notice it removed or replaced under the game.
    unsigned long long fileDevice_ = 0;
    unsigned long long fileInode_ = 0;
    std::function<std::string()> folderGuard_;
    bool acrossFrames_ = false;
    // Since when a save waits for another program to let go, and how often it was tried.
    std::optional<std::chrono::steady_clock::time_point> pendingSince_;
    int pendingTries_ = 0;
    // Changes not yet written.
    Changes changes_;
    // DeleteAll since the last flush: the next one empties the table before writing changes_.
    bool clearStored_ = false;
};

}  // namespace platform
