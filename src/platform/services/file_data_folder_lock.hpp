#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/data_folder_lock.hpp"

namespace platform {

// The desktop's data folder lock: an advisory lock on a file in the folder, held for the run. The
// system lets go of it when the process ends however it ends, so a crash leaves no stale lock.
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
    std::string Problem() const override { return problem_; }

  private:
    std::filesystem::path folder_;
    int descriptor_ = -1;
    bool heldElsewhere_ = false;
    std::string problem_;
};

}  // namespace platform
