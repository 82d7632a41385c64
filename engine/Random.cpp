/*
 * Spreads one seed over four words of state, which nextU64 advances and the other draws consume.
 * Results therefore depend on the number and order of earlier calls: a float takes one draw, an
 * integer range one or more, an empty integer range none.
 */
#include "engine/Random.h"

namespace engine {
namespace {
// Advances x through the reference, so the four calls in setSeed give four different words. The
// state is thus never all zero, from which the generator could not leave.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : state_) s = splitmix(x);
}

// xoshiro256**: small, fast, and identical everywhere (std distributions are not).
uint64_t Random::nextU64() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because the distance between two ints can exceed what an int
    // holds.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do {
        r = nextU64();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come up.
    const auto bits = static_cast<uint32_t>(nextU64() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * value();
    // Rounding can land just above the top. Reversed bounds are left alone, as this clamp would
    // then flatten the results to one value.
    if (v > maxInclusive && maxInclusive >= minInclusive) v = maxInclusive;
    return v;
}

}  // namespace engine
