#pragma once
// What executors run with outside a window: an evaluator, a seeded generator and
// hooks that are both the geometry and the placements (the plane kinds', the
// sphere's, or the defaults, which place nothing). Each test builds its own, so
// that no run draws from another's generator.

#include <cstdint>

#include "engine/ExprEngine.h"
#include "engine/exec/ExecContext.h"
#include "kernel/Random.h"

namespace kvtest {

// The defaults of both: nothing placed, the unit view box, no fill regions.
struct TDefaultHooks : kv::TGeometryHooks, kv::TPlacementHooks {};

template <class Hooks> struct TEnvironmentOf {
    TEnvironmentOf() = default;
    explicit TEnvironmentOf(uint64_t seed) : random(seed) {}
    TEnvironmentOf(const TEnvironmentOf&) = delete;
    TEnvironmentOf& operator=(const TEnvironmentOf&) = delete;

    kv::TExprEngine evaluator{2};
    kv::TRandom random;
    Hooks hooks;
    kv::TExecEnvironment env{evaluator, random, hooks, hooks};
};

using TBareEnvironment = TEnvironmentOf<TDefaultHooks>;

} // namespace kvtest
