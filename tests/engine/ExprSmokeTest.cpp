/*
 * Checks that an engine without hooks multiplies before adding: 1+2*3 gives 7.
 */
#include <gtest/gtest.h>

#include "engine/ExprEngine.h"

namespace kv {
namespace {
TEST(ExprSmoke, Basic) {
    TExprEngine e;
    std::string t = "1+2*3";
    TVec3 v;
    EXPECT_EQ(e.Evaluate(t, v), 0);
    EXPECT_EQ(v.x, 7);
}
} // namespace
} // namespace kv
