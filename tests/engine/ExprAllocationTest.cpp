// Evaluation runs inside every replay, drag step and animation frame: once its
// buffers have grown to a formula, evaluating again allocates nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "AllocationCounter.h"
#include "ExprStubHook.h"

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
    kvtest::StartCountingAllocations();
    for (int i = 0; i < 100; ++i)
        run();
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);

    // A check that the counter sees allocations at all.
    kvtest::StartCountingAllocations();
    std::string grows(100, 'x');
    EXPECT_GT(kvtest::StopCountingAllocations(), 0);
}

} // namespace
} // namespace kv
