// The view's number fields (zoom factor, pan step, view box) take a decimal comma,
// as a Brazilian user types it.
#include <gtest/gtest.h>

#include "view/ViewState.h"

using namespace kv;

namespace {

TEST(PlainNumberComma, TheViewsNumberFieldsTakeADecimalComma) {
    struct TCase {
        const char* text;
        Real value;
    } cases[] = {{"2,5", 2.5L}, {"-0,125", -0.125L}, {"1,5e2", 150}, {"0.5", 0.5L}};
    for (const TCase& c : cases) {
        Real value = 7;
        EXPECT_EQ(EvalPlainNumber(c.text, &value), 0) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
