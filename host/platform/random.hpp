#pragma once
#include <cstdint>

#include "host/core/engine.hpp"

namespace Host {

// The one seedable source of random numbers of a run, seeded from EngineConfig::seed
// (--seed). Its own generator (xoshiro128**) and mappings, so that a seed gives the same
// numbers on every platform and standard library.
class Random final : public Subsystem {
public:
    explicit Random(Engine& engine) : Random(engine.Config().seed) {}
    explicit Random(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t SeedValue() const { return seed_; }

    uint32_t NextUInt();
    // A real in [0, 1], both ends included.
    float Value();
    // A real in [min, max], both ends included; a bound that is not finite gives `min`
    // (or 0 when `min` is the one that is not).
    float Range(float min, float max);
    // An integer in [min, max); `min` when max <= min.
    int Range(int min, int max);

private:
    uint64_t seed_ = 0;
    uint32_t s_[4] = {};
};

} // namespace Host
