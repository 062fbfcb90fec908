#pragma once

#include <cstdint>

namespace platform {

// A seedable generator (xoshiro256**): the engine holds the shared one and the scenery's. The
// mapping from bits to ranges is our own, so a seed gives the same sequence on every standard
// library.
class Random {
  public:
    // Where a generator starts when nobody seeds it (tests): a run seeds the shared one itself.
    static constexpr std::uint64_t kDefaultSeed = 0x70C0FFEEull;
    explicit Random(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

    // A seed from the system's entropy (the browser's crypto source there), different at every call.
    static std::uint64_t EntropySeed();

    void Seed(std::uint64_t seed);
    std::uint64_t NextBits();

    // Uniform in [low, high); high <= low yields low.
    int Range(int low, int high);
    // Uniform in [low, high], both ends included; reversed bounds are swapped.
    float Range(float low, float high);
    // Uniform in [0, 1].
    float Value();

    // A generator of its own for `stream`, seeded from this one's present state without drawing
    // from it: what the new one is used for never shifts this one's sequence.
    Random Derive(std::uint64_t stream) const;

  private:
    std::uint64_t state_[4]{};
};

}  // namespace platform
