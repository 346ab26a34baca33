// Evaluation runs inside every replay, drag step and animation frame: once its
// buffers have grown to a formula, evaluating again allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "ExprStubHook.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace kv {
namespace {

TEST(ExprAllocation, RepeatedEvaluationAllocatesNothing) {
    test::TStubMeasureHook hook;
    TExprEngine engine(2, &hook);
    const char* formulas[] = {
        "2[SIN](#*30)+$^2-[SQRT](3)",
        "[EQN](A,B)",
        "AB*2+[ARCTAN](1)-(-(1.5))",
        "1/0",      // failing evaluations too
        "[FOO](1)", // and failing parses
        "A_1A_2A_3A_4",
    };
    char buffers[std::size(formulas)][64];
    auto run = [&] {
        for (size_t i = 0; i < std::size(formulas); ++i) {
            std::strcpy(buffers[i], formulas[i]);
            TVec3 v;
            engine.Evaluate(buffers[i], v);
        }
    };
    run(); // warm-up: buffers grow here
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i)
        run();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);

    // A check that the counter sees allocations at all.
    counting = true;
    std::string grows(100, 'x');
    counting = false;
    EXPECT_GT(allocations.load(), 0);
}

} // namespace
} // namespace kv
