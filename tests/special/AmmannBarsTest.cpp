// The incremental gap rule of a bar family against a walk over the whole list.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/Random.h"
#include "special/penrose/AmmannBars.h"

namespace kv {
namespace {

// The rule walked over the list from scratch.
bool WalkedRule(const std::vector<Real>& x) {
    // No gap class is -1, so the first gap can't count as a second short one. A list of fewer than
    // two bars has no gap and passes.
    int prev = -1;
    for (size_t i = 1; i < x.size(); ++i) {
        const int c = AmmannGapClass(x[i] - x[i - 1]);
        // Class 0 is a gap of neither length. Class 1 is the short gap, which may not follow
        // another short one.
        if (c == 0 || (c == 1 && prev == 1)) return false;
        prev = c;
    }
    return true;
}

// About 1.809 and 2.927, in the golden ratio.
TEST(AmmannBars, GapsAreTheClosedForms) {
    EXPECT_NEAR(static_cast<double>(AmmannShort), (5 + std::sqrt(5.0)) / 4, 1e-15);
    EXPECT_NEAR(static_cast<double>(AmmannLong), (5 + 3 * std::sqrt(5.0)) / 4, 1e-15);
}

struct TFamilyCase {
    const char* name;
    std::vector<Real> inserts;
    bool compatible;
};

class FamilyCaseTest : public testing::TestWithParam<TFamilyCase> {};

// Insertion order matters to the kept state but not to the verdict, which is checked once after
// the last bar, against the table and then the walk.
TEST_P(FamilyCaseTest, RuleOverTheWholeList) {
    TAmmannFamily f(100);
    for (Real p : GetParam().inserts)
        EXPECT_TRUE(f.Insert(p));
    EXPECT_EQ(f.Compatible(), GetParam().compatible);
    EXPECT_EQ(f.Compatible(), WalkedRule(f.Positions()));
}

const Real S = (5 + std::sqrt(5.0L)) / 4, L = (5 + 3 * std::sqrt(5.0L)) / 4;

// In the split case 0 and S + L leave one gap of about 4.736, neither length, until S divides it
// into S and L: the verdict has to recover, not only fail.
INSTANTIATE_TEST_SUITE_P(
    Lists, FamilyCaseTest,
    testing::Values(TFamilyCase{"one_bar", {0}, true},
                    TFamilyCase{"long_short_long", {0, L, L + S, 2 * L + S}, true},
                    TFamilyCase{"two_short_in_a_row", {0, S, 2 * S}, false},
                    TFamilyCase{"inserted_out_of_order", {2 * L + S, 0, L + S, L}, true},
                    TFamilyCase{"odd_gap", {0, 1}, false},
                    TFamilyCase{"odd_gap_split_into_short_and_long", {0, S + L, S}, true},
                    TFamilyCase{"near_duplicate_is_ignored", {0, L, L + 0.00005L}, true}),
    [](const testing::TestParamInfo<TFamilyCase>& info) { return std::string(info.param.name); });

// Random insertions of bars on and off a Fibonacci-like lattice: after each one the
// kept count agrees with the walk.
TEST(AmmannBars, IncrementalRuleAgreesWithTheWalk) {
    TRandom rng(5);
    for (int round = 0; round < 40; ++round) {
        std::vector<Real> lattice{0};
        // Steps are drawn independently, so short ones can be neighbours and break the rule even
        // on the lattice.
        for (int i = 0; i < 30; ++i)
            lattice.push_back(lattice.back() + (rng.Next31() % 3 == 0 ? S : L));
        TAmmannFamily f(200);
        for (int i = 0; i < 40; ++i) {
            // Forty draws from 31 places must repeat some, so duplicates are covered too.
            Real p = lattice[static_cast<size_t>(rng.Next31()) % lattice.size()];
            if (rng.Next31() % 10 == 0) p += 0.3L;
            f.Insert(p);
            ASSERT_EQ(f.Compatible(), WalkedRule(f.Positions())) << round << " " << i;
        }
    }
}

TEST(AmmannBars, AFullFamilyRefuses) {
    TAmmannFamily f(2);
    EXPECT_TRUE(f.Insert(0));
    EXPECT_TRUE(f.Insert(L));
    // A bar already in place is accepted even at capacity, since it adds nothing; only a new
    // position is refused.
    EXPECT_TRUE(f.Insert(L)); // already there
    EXPECT_FALSE(f.Insert(2 * L));
    EXPECT_EQ(f.Positions().size(), 2u);
}

} // namespace
} // namespace kv
