#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/data_folder_lock.hpp"

namespace platform {

// The desktop's data folder lock: an advisory lock on the folder itself, through a descriptor of
// it held for the run. A lock on a file in the folder would let go as soon as that file were
// removed or replaced; the folder's descriptor names the folder, and Keep checks that it is still
// the one at the path. The system lets go when the process ends however it ends, so a crash leaves
// no stale lock. The holder's process id is written to a file in the folder for a second game's
// message; that file plays no part in the lock.
class FileDataFolderLock final : public DataFolderLock {
    struct TakeKey {
        explicit TakeKey() = default;
    };

  public:
    static constexpr const char* kFileName = "tolvane.lock";

    // Creates the folder if needed. Never blocks.
    static std::unique_ptr<FileDataFolderLock> Take(const std::filesystem::path& folder);

    FileDataFolderLock(TakeKey, std::filesystem::path folder);
    ~FileDataFolderLock() override;
    FileDataFolderLock(const FileDataFolderLock&) = delete;
    FileDataFolderLock& operator=(const FileDataFolderLock&) = delete;

    bool Held() const override { return descriptor_ >= 0; }
    bool HeldElsewhere() const override { return heldElsewhere_; }
    bool Refused() const override { return refused_; }
    std::string Problem() const override { return problem_; }
    std::string Keep() override;

  private:
    // Makes the folder if needed and locks it; fills in the state.
    void TakeNow();
    // The descriptor still names the folder at the path.
    bool StillTheFolder() const;

    std::filesystem::path folder_;
    int descriptor_ = -1;
    bool heldElsewhere_ = false;
    bool refused_ = false;
    std::string problem_;
};

}  // namespace platform
