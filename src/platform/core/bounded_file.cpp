#include "platform/core/bounded_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

namespace platform {
namespace {

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

BoundedFile BoundedFile::Read(const std::string& path, std::size_t maxBytes) {
    BoundedFile file;
    // Non-blocking, so that opening a named pipe with no writer does not wait forever; the flag
    // changes nothing for a regular file.
    const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (fd.Get() < 0 || fstat(fd.Get(), &info) != 0) {
        file.error = "cannot be read";
        return file;
    }
    if (S_ISDIR(info.st_mode)) {
        file.error = "is a folder, not a file";
        return file;
    }
    if (!S_ISREG(info.st_mode)) {
        file.error = "is not a regular file";
        return file;
    }
    const std::string tooLarge = "is larger than " + SizeText(maxBytes);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        file.error = tooLarge;
        return file;
    }
    // The size may change while reading: one byte past the limit is enough to know.
    file.text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == file.text.size()) {
            if (got > maxBytes) break;
            file.text.resize(std::min(file.text.size() * 2, maxBytes + 1));
        }
        const ssize_t n = read(fd.Get(), file.text.data() + got, file.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.text.clear();
            file.error = "cannot be read";
            return file;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        file.text.clear();
        file.error = tooLarge;
        return file;
    }
    file.text.resize(got);
    return file;
}

}  // namespace platform
