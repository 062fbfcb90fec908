#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/services/sqlite_preference_store.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using test_support::LogCapture;
using test_support::TempFolder;

// The system's own SQLite file layer with its file deletions watched: made the default while it
// lives, so the store under test goes through it without knowing.
class DeletionWatch {
  public:
    struct Deletion {
        std::string file;
        bool syncFolder;
    };

    DeletionWatch() : base_(sqlite3_vfs_find(nullptr)) {
        if (base_ == nullptr) return;
        watching_ = this;
        watched_ = *base_;
        watched_.zName = "tolvane-deletion-watch";
        watched_.pNext = nullptr;
        watched_.xDelete = [](sqlite3_vfs*, const char* file, int syncFolder) {
            watching_->deletions_.push_back({file, syncFolder != 0});
            return watching_->base_->xDelete(watching_->base_, file, syncFolder);
        };
        registered_ = sqlite3_vfs_register(&watched_, 1) == SQLITE_OK;
    }
    ~DeletionWatch() {
        if (registered_) {
            sqlite3_vfs_unregister(&watched_);
            sqlite3_vfs_register(base_, 1);
        }
        watching_ = nullptr;
    }
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;

    bool Registered() const { return registered_; }
    const std::vector<Deletion>& Deletions() const { return deletions_; }

  private:
    static inline DeletionWatch* watching_ = nullptr;
    sqlite3_vfs* base_;
    sqlite3_vfs watched_{};
    bool registered_ = false;
    std::vector<Deletion> deletions_;
};

// A save is complete once its journal is gone. Removing the journal changes the folder, not the
// file: until the folder is on disk too, a power cut brings the journal back and the next start
// plays it back, undoing a save the game had been told was done. Every save, the first one that
// makes the table included, must sync the folder after removing its journal.
TEST(StoreDurability, EverySaveSyncsTheFolderAfterRemovingItsJournal) {
    TempFolder folder;
    const std::filesystem::path file = folder / "preferences.sqlite";
    const std::string journal = file.string() + "-journal";
    LogCapture log;
    DeletionWatch watch;
    ASSERT_TRUE(watch.Registered());

    auto store = SqlitePreferenceStore::Open(file);
    for (int save = 1; save <= 3; ++save) {
        store->SetInt("Moedas", save);
        store->SetString("Save", std::string(static_cast<std::size_t>(save) * 3000, 'x'));
        ASSERT_TRUE(store->Flush());
    }
    store.reset();

    int journalsRemoved = 0;
    for (const DeletionWatch::Deletion& deletion : watch.Deletions()) {
        if (deletion.file != journal) continue;
        ++journalsRemoved;
        EXPECT_TRUE(deletion.syncFolder)
            << "journal removal " << journalsRemoved << " left the folder unsynced";
    }
    // The table's creation and the three saves.
    EXPECT_EQ(journalsRemoved, 4);
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("Moedas"), 3);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace platform
