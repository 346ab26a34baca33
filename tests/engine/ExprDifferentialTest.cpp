// Every formula of tests/engine/data/expr_cases.tsv (written by tools/ref_expr.py, an
// independent evaluator in mpmath) must give the same result code and, on success,
// the same value to 1e-15 relative.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ExprStubHook.h"
#include "ReferenceTable.h"

namespace kv {
namespace {

using test::CloseTo;
using test::SplitTabs;
using test::Unescape;

// The table is read row by row, and a wrong value in one row does not stop the rows after it.
TEST(ExprDifferential, AgreesWithTheReferenceEvaluator) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/expr_cases.tsv");
    ASSERT_TRUE(in) << "missing expr_cases.tsv";
    test::TStubMeasureHook hook;
    TExprEngine engine(2, &hook);
    engine.AnimVar(TExprEngine::TimeVar).value = 1.25L;
    engine.AnimVar(2).value = -0.75L; // @
    std::string line;
    int cases = 0, successes = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = SplitTabs(line);
        // A row is formula, result code and three components. The assertion ends the test on a
        // malformed row because f[1] to f[4] are read unchecked below.
        ASSERT_EQ(f.size(), 5u) << line;
        std::string formula = Unescape(f[0]);
        const std::string shown = f[0].substr(0, 80);
        int expected = std::stoi(f[1]);
        Real want[3];
        for (int i = 0; i < 3; ++i)
            want[i] = strtold(f[2 + i].c_str(), nullptr);
        // Starting at 7 exposes a component the engine leaves unwritten. Rows that expect a
        // failure have their values compared too.
        TVec3 v(7, 7, 7);
        int16_t r = engine.Evaluate(formula, v);
        ++cases;
        EXPECT_EQ(r, expected) << shown;
        if (r != expected) continue;
        // Codes up to 0 are successes: 0 for a plain number, a negated kind otherwise, such as -4
        // for a point.
        successes += r <= 0;
        EXPECT_TRUE(CloseTo(v.x, want[0]) && CloseTo(v.y, want[1]) && CloseTo(v.z, want[2]))
            << shown << ": got (" << static_cast<double>(v.x) << ", " << static_cast<double>(v.y) << ", "
            << static_cast<double>(v.z) << ")";
    }
    // Without these floors an empty or truncated table would pass with nothing compared.
    EXPECT_GT(cases, 300);
    EXPECT_GT(successes, 150);
}

} // namespace
} // namespace kv
