#include "app/start_report.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>

namespace app {

StartReport StartReport::FromEnvironment(const std::function<const char*(const char*)>& lookup) {
    const char* value = lookup(kVariable);
    if (value == nullptr || *value == '\0') return StartReport(-1);
    const std::string_view text(value);
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    // Only a descriptor beyond the standard streams, and one that is open.
    if (error != std::errc{} || end != text.data() + text.size() || fd <= STDERR_FILENO ||
        fcntl(fd, F_GETFD) == -1)
        return StartReport(-1);
    return StartReport(fd);
}

StartReport::StartReport(int fd) : fd_(fd), started_(std::chrono::steady_clock::now()) {
    if (fd_ < 0) return;
    fcntl(fd_, F_SETFD, FD_CLOEXEC);
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    WriteLine("main\n");
}

StartReport::StartReport(StartReport&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), frames_(other.frames_), started_(other.started_) {}

StartReport::~StartReport() {
    Close();
}

void StartReport::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void StartReport::FramePresented(std::string_view scene) {
    if (fd_ < 0) return;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    char line[160];
    const int length =
        std::snprintf(line, sizeof line, "frame %.3f %.*s\n", ms,
                      static_cast<int>(std::min<std::size_t>(scene.size(), 100)), scene.data());
    if (length > 0) WriteLine(std::string_view(line, static_cast<std::size_t>(length)));
    if (++frames_ >= kMaxFrames) Close();
}

void StartReport::WriteLine(std::string_view line) {
    const ssize_t written = write(fd_, line.data(), line.size());
    // A full pipe drops the line; a reader gone (or any other fault) ends the report.
    if (written < 0 && errno != EAGAIN && errno != EINTR) Close();
}

}  // namespace app
