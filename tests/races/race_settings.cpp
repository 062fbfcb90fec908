/*
 * Turns environment variables into the message count and random seed of the race tests, falling
 * back when a text is missing or not wholly a number, and prints the seed and counts.
 */
#include "races/race_settings.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

namespace platform::races {
namespace {

constexpr int kDefaultMessages = 2000;
// Past this a storm takes minutes under the thread checker; the long form repeats instead.
constexpr int kMostMessages = 1'000'000;

template <typename Number>
bool FromEnvironment(const char* name, Number& value) {
    const char* text = std::getenv(name);
    if (text == nullptr) return false;
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole text must be a number: "500x" returns false but has already put 500 in value, so
    // callers must set it again on failure.
    return error == std::errc{} && end == view.data() + view.size();
}

}  // namespace

int RaceMessages() {
    int messages = kDefaultMessages;
    if (!FromEnvironment("TOLVANE_RACES_MESSAGES", messages) || messages < 1) messages = kDefaultMessages;
    // A count of 5000000 is cut to 1000000, while 0 or a number too big for an int gives the
    // default.
    return messages < kMostMessages ? messages : kMostMessages;
}

std::uint32_t RaceSeed() {
    std::uint32_t seed = 0;
    if (!FromEnvironment("TOLVANE_RACES_SEED", seed)) seed = std::random_device{}();
    std::printf("races: seed %u (TOLVANE_RACES_SEED=%u replays it)\n", seed, seed);
    return seed;
}

void ReportCount(const std::string& what, long long count) {
    std::printf("races: %s %lld\n", what.c_str(), count);
    ::testing::Test::RecordProperty(what, std::to_string(count));
}

}  // namespace platform::races
