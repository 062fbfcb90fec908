#include "platform/services/file_data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/log.hpp"

namespace platform {
namespace {

// The process id a holder wrote, or empty. Never follows a link or opens anything but a file.
std::string HolderOf(const std::filesystem::path& folder) {
    const int fd = open((folder / FileDataFolderLock::kFileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    std::array<char, 32> text{};
    const ssize_t got = pread(fd, text.data(), text.size() - 1, 0);
    close(fd);
    std::string holder = got > 0 ? std::string(text.data(), static_cast<std::size_t>(got)) : "";
    for (char c : holder) {
        if (c < '0' || c > '9') return {};
    }
    return holder;
}

// Only helps a second game's message: a folder or a link at that name just leaves it out.
void WriteHolder(const std::filesystem::path& folder) {
    const int fd = open((folder / FileDataFolderLock::kFileName).c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string pid = std::to_string(getpid());
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds all the same.
    }
    close(fd);
}

}  // namespace

std::unique_ptr<FileDataFolderLock> FileDataFolderLock::Take(const std::filesystem::path& folder) {
    return std::make_unique<FileDataFolderLock>(TakeKey{}, folder);
}

FileDataFolderLock::FileDataFolderLock(TakeKey, std::filesystem::path folder) : folder_(std::move(folder)) {
    TakeNow();
}

FileDataFolderLock::~FileDataFolderLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

void FileDataFolderLock::TakeNow() {
    heldElsewhere_ = false;
    refused_ = false;
    problem_.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        problem_ = "cannot create the data folder " + folder_.string() + ": " + ec.message();
        return;
    }
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = "cannot open the data folder " + folder_.string() + ": " + std::strerror(errno);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        heldElsewhere_ = error == EWOULDBLOCK;
        if (heldElsewhere_) {
            const std::string holder = HolderOf(folder_);
            problem_ = "another game is running on the data folder " + folder_.string() +
                       (holder.empty() ? std::string() : " (process " + holder + ")");
        } else {
            refused_ = true;
            problem_ = "cannot lock the data folder " + folder_.string() + ": " + std::strerror(error);
        }
        return;
    }
    descriptor_ = fd;
    WriteHolder(folder_);
}

bool FileDataFolderLock::StillTheFolder() const {
    struct stat held {};
    struct stat atPath {};
    if (fstat(descriptor_, &held) != 0 || stat(folder_.c_str(), &atPath) != 0) return false;
    return held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino;
}

std::string FileDataFolderLock::Keep() {
    if (Held()) {
        if (StillTheFolder()) return {};
        // The folder was removed (or replaced): the lock holds a folder nobody sees any more.
        close(descriptor_);
        descriptor_ = -1;
        Log::Write("data folder: " + folder_.string() +
                   " is no longer the folder this game locked; taking it again");
    }
    TakeNow();
    return problem_;
}

}  // namespace platform
