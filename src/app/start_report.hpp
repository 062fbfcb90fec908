#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace app {

// Lines for a benchmark that times the game's start from outside: when the environment names a
// file descriptor in TOLVANE_START_REPORT_FD, the game writes "main" there as main() begins and
// then "frame MS SCENE" as each frame of its first seconds is presented (MS since main). Off
// otherwise. A reader that goes away, or stops reading, never holds the game up: lines that do
// not fit are dropped, and a closed reader ends the report.
class StartReport {
  public:
    static constexpr const char* kVariable = "TOLVANE_START_REPORT_FD";
    // Frames reported at most, so a forgotten reader costs nothing for the rest of the run.
    static constexpr int kMaxFrames = 3600;

    // `lookup` reads the environment (getenv in the game).
    static StartReport FromEnvironment(const std::function<const char*(const char*)>& lookup);
    // Reports to `fd`, which it then owns; -1 reports nothing.
    explicit StartReport(int fd);
    ~StartReport();
    StartReport(StartReport&& other) noexcept;
    StartReport& operator=(StartReport&&) = delete;
    StartReport(const StartReport&) = delete;
    StartReport& operator=(const StartReport&) = delete;

    bool Active() const { return fd_ >= 0; }
    void FramePresented(std::string_view scene);

  private:
    void WriteLine(std::string_view line);
    void Close();

    int fd_;
    int frames_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace app
