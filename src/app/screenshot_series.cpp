#include "app/screenshot_series.hpp"

#include <cstdio>
#include <system_error>

namespace app {

ScreenshotSeries::ScreenshotSeries(double everySeconds, std::filesystem::path folder)
    : every_(everySeconds), folder_(std::move(folder)) {}

std::optional<std::string> ScreenshotSeries::Prepare() const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_))
        return "cannot make the screenshot folder " + folder_.string() + ": " + error.message();
    return std::nullopt;
}

std::optional<std::string> ScreenshotSeries::Due(double now) {
    // Counted from the start, not from the last picture, so a slow frame does not shift the rest.
    if (now + 1e-9 < every_ * (taken_ + 1)) return std::nullopt;
    ++taken_;
    char name[32];
    std::snprintf(name, sizeof name, "shot-%04d.png", taken_);
    return (folder_ / name).string();
}

}  // namespace app
