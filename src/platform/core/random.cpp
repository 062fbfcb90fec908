#include "platform/core/random.hpp"

#include <random>
#include <utility>

namespace platform {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The 128-bit product is a compiler extension that g++ and clang both offer.
__extension__ typedef unsigned __int128 Wide;

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

std::uint64_t Random::EntropySeed() {
    std::random_device device;
    // random_device yields 32 bits at a time.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

void Random::Seed(std::uint64_t seed) {
    for (auto& word : state_) word = SplitMix(seed);
}

std::uint64_t Random::NextBits() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int low, int high) {
    if (high <= low) return low;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    // Lemire's multiply-and-reject: unbiased for every span.
    Wide product = static_cast<Wide>(NextBits()) * span;
    auto leftover = static_cast<std::uint64_t>(product);
    if (leftover < span) {
        const std::uint64_t threshold = (0 - span) % span;
        while (leftover < threshold) {
            product = static_cast<Wide>(NextBits()) * span;
            leftover = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(low + static_cast<std::int64_t>(product >> 64));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1u);
}

Random Random::Derive(std::uint64_t stream) const {
    std::uint64_t mix = stream;
    for (const std::uint64_t word : state_) mix = SplitMix(mix) ^ word;
    return Random(mix);
}

float Random::Range(float low, float high) {
    if (high < low) std::swap(low, high);
    const float value = low + (high - low) * Value();
    return value > high ? high : value;
}

}  // namespace platform
