#pragma once
// The game's seeded random source. Integer ranges exclude the top; float ranges include
// both ends. The same seed gives the same sequence on every machine.

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed) { setSeed(seed); }
    void setSeed(uint64_t seed);
    [[nodiscard]] uint64_t seed() const { return seed_; }

    // A whole number in [minInclusive, maxExclusive); returns minInclusive when the range
    // is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float value();
    uint64_t nextU64();

  private:
    uint64_t seed_ = 0;
    uint64_t state_[4] = {};
};

}  // namespace engine
