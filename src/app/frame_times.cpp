#include "app/frame_times.hpp"

#include <algorithm>
#include <cmath>

namespace app {

void FrameTimes::Reset() {
    times_.clear();
    times_.reserve(4096);
    measuring_ = true;
}

void FrameTimes::Add(double milliseconds) {
    if (measuring_ && times_.size() < kMaxFrames) times_.push_back(milliseconds);
}

double FrameTimes::Percentile(double fraction) const {
    if (times_.empty()) return 0.0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameTimes::Max() const {
    return times_.empty() ? 0.0 : *std::max_element(times_.begin(), times_.end());
}

}  // namespace app
