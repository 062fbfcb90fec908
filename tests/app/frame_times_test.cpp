#include "app/frame_times.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(FrameTimes, CountsOnlyFromAResetAndReadsNearestRankPercentiles) {
    FrameTimes times;
    times.Add(5.0);
    EXPECT_EQ(times.Count(), 0u) << "nothing is kept before the first reset";
    EXPECT_EQ(times.Percentile(0.5), 0.0);
    EXPECT_EQ(times.Max(), 0.0);

    times.Reset();
    for (int ms = 100; ms >= 1; --ms) times.Add(ms);  // out of order on purpose
    EXPECT_EQ(times.Count(), 100u);
    EXPECT_EQ(times.Percentile(0.5), 50.0);
    EXPECT_EQ(times.Percentile(0.99), 99.0);
    EXPECT_EQ(times.Percentile(1.0), 100.0);
    EXPECT_EQ(times.Percentile(0.0), 1.0);
    EXPECT_EQ(times.Max(), 100.0);

    times.Reset();
    times.Add(7.0);
    EXPECT_EQ(times.Count(), 1u);
    EXPECT_EQ(times.Percentile(0.99), 7.0);
}

}  // namespace
}  // namespace app
