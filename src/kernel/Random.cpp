/*
 * Steps a 64-bit linear congruential state and draws integers and reals from it; the free
 * functions use one shared generator.
 */
#include "kernel/Random.h"

#include <chrono>

namespace kv {

void TRandom::Seed(uint64_t seed) {
    state_ = seed * 6364136223846793005ULL + 1442695040888963407ULL;
}

int32_t TRandom::Next31() {
    // 64-bit LCG with the high bits taken: plenty for figure construction.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Dropping 33 bits leaves 31, so the result is never negative and Uniform's remainder stays
    // within 0 to 999999.
    return static_cast<int32_t>(state_ >> 33);
}

Real TRandom::Uniform(Real a, Real b) {
    return a + static_cast<Real>(Next31() % 1000000) * ((b - a) * 1e-6L);
}

TRandom& ProgramRandom() {
    static TRandom generator;
    return generator;
}

void SeedRandom(uint64_t seed) {
    ProgramRandom().Seed(seed);
}

void SeedRandomFromClock() {
    SeedRandom(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int32_t Random31() {
    return ProgramRandom().Next31();
}

Real RandomReal(Real a, Real b) {
    return ProgramRandom().Uniform(a, b);
}

} // namespace kv
