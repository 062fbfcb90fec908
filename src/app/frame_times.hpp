#pragma once

#include <cstddef>
#include <vector>

namespace app {

// Work times of the frames since the last reset (the browser test probe's "frames" query).
class FrameTimes {
  public:
    void Reset();
    void Add(double milliseconds);
    bool Measuring() const { return measuring_; }
    std::size_t Count() const { return times_.size(); }
    // The share `fraction` (0..1) of the frames took at most this long; 0 without frames.
    double Percentile(double fraction) const;
    double Max() const;

  private:
    static constexpr std::size_t kMaxFrames = 100000;
    std::vector<double> times_;
    bool measuring_ = false;
};

}  // namespace app
