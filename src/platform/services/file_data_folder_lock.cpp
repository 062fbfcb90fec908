#include "platform/services/file_data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

std::unique_ptr<FileDataFolderLock> FileDataFolderLock::Take(const std::filesystem::path& folder) {
    return std::make_unique<FileDataFolderLock>(TakeKey{}, folder);
}

FileDataFolderLock::FileDataFolderLock(TakeKey, std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        problem_ = "cannot create the data folder " + folder_.string() + ": " + ec.message();
        return;
    }
    const std::filesystem::path file = folder_ / kFileName;
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem_ = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        heldElsewhere_ = error == EWOULDBLOCK;
        if (heldElsewhere_) {
            // The holder wrote its process id there; it helps the player find the other game.
            std::array<char, 32> text{};
            const ssize_t got = pread(fd, text.data(), text.size() - 1, 0);
            const std::string holder = got > 0 ? std::string(text.data(), static_cast<std::size_t>(got)) : "";
            problem_ = "another game is running on the data folder " + folder_.string() +
                       (holder.empty() ? std::string() : " (process " + holder + ")");
        } else {
            problem_ = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        close(fd);
        return;
    }
    descriptor_ = fd;
    const std::string pid = std::to_string(getpid());
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Only the message of a second game loses its process id; the lock holds all the same.
    }
}

FileDataFolderLock::~FileDataFolderLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace platform
