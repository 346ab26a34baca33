#pragma once
// Pseudo-random numbers. Routines that draw take the generator they draw from:
// a window owns a seeded one, so that replay and the kernel stay reproducible.
// The program-wide generator serves only the user interface (where new windows
// and dialogs appear); it is seeded from the clock at start-up.

#include <cstdint>

#include "kernel/Vec2.h"

namespace kv {

// A generator of 31-bit integers; also usable with the standard distributions.
class TRandom {
public:
    using result_type = uint32_t;
    TRandom() = default;
    explicit TRandom(uint64_t seed) { Seed(seed); }
    void Seed(uint64_t seed);
    int32_t Next31();
    // a + (r mod 1000000) * ((b - a) * 1e-6): a value in [a, a + 0.999999 (b - a)].
    Real Uniform(Real a, Real b);

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0x7FFFFFFF; }
    result_type operator()() { return static_cast<result_type>(Next31()); }

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
};

// The program-wide generator and its shorthands.
TRandom& ProgramRandom();
void SeedRandom(uint64_t seed);
void SeedRandomFromClock();
int32_t Random31();
Real RandomReal(Real a, Real b);

} // namespace kv
