#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// A numbered picture of the window every so many seconds of the run: shot-0001.png, shot-0002.png,
// ... The first is taken once the first interval has passed.
class ScreenshotSeries {
  public:
    ScreenshotSeries(double everySeconds, std::filesystem::path folder);

    // Makes the folder; a message naming it when that fails.
    std::optional<std::string> Prepare() const;
    // The file to write for the frame that starts at `now` seconds, if one is due.
    std::optional<std::string> Due(double now);

  private:
    double every_;
    std::filesystem::path folder_;
    int taken_ = 0;
};

}  // namespace app
