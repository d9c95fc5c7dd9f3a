#pragma once
// The shared, seedable generator for the game's draws. xoshiro128** so that a seed gives the
// same sequence on every platform and standard library.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);

    // Uniform in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform in [min, max] (both ends reachable, as designers expect of a float range).
    float Range(float min, float max);
    // Uniform in [0, 1].
    float Value();
    uint32_t NextUInt();

private:
    uint32_t _s[4];
};

}  // namespace engine
