/*
 * Pins down number formatting and parsing, rounding, string and path helpers and the random
 * generator. The formatting tests run under the BrazilianLocale fixture, whose decimal comma must
 * not leak into the results. Many of the others are tables of edge cases: overflow, empty text,
 * trailing characters and exact halves. Output variables are often filled beforehand, so that a
 * function which writes nothing is noticed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "kernel/NumberText.h"
#include "kernel/Paths.h"
#include "kernel/Random.h"
#include "kernel/Text.h"
#include "support/BrazilianLocale.h"

using namespace kv;

using kvtest::BrazilianLocale;

TEST_F(BrazilianLocale, FormatRealUsesDecimalPoint) {
    // If active_ is false only this proof that the C library prints a comma is skipped; the checks
    // below run either way.
    if (active_) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        EXPECT_STREQ(buf, "1,5") << "the locale should be in force for this test";
    }
    // The width is a minimum: 8 puts three blanks before the five characters of 3.142, and 0 adds
    // none.
    EXPECT_EQ(FormatReal(3.14159L, 8, 3), "   3.142");
    EXPECT_EQ(FormatReal(-2.5L, 0, 2), "-2.50");
    EXPECT_EQ(ParseReal("2.75"), 2.75L);
}

TEST_F(BrazilianLocale, FormatScientific) {
    // The flag chooses between "*10^" and "E" before the exponent, which has a sign and two digits
    // in both forms.
    EXPECT_EQ(FormatScientific(1500, 2, true), "1.50*10^+03");
    EXPECT_EQ(FormatScientific(1500, 2, false), "1.50E+03");
    EXPECT_EQ(FormatScientific(-0.000123L, 1, true), "-1.2*10^-04");
}

TEST(Utilities, HugeValuesFormatWithoutOverflow) {
    // 10^4000 has more than 4000 digits before the point.
    std::string s = FormatReal(1e4000L, 1, 2);
    EXPECT_GT(s.size(), 4000u);
    // The nearest extended value lies just below 10^4000: 4000 digits, the point, two decimals.
    EXPECT_EQ(s.size(), 4000u + 3u);
    // Extended values of this size are whole numbers, so the decimals must be zeros.
    EXPECT_EQ(s.substr(s.size() - 3), ".00");
}

// Results saturate symmetrically, so -1e12 gives -2147483647 and not INT32_MIN. The last case lies
// 1e-19 above one half: extended precision still tells it from 0.5 and rounds it up, whereas a
// detour through double would make it 0.5 and give 0.
TEST(Utilities, RoundToInt) {
    struct Case {
        long double in;
        int32_t out;
    } cases[] = {{2.5L, 2},
                 {2.51L, 3},
                 {-2.51L, -3},
                 {-2.5L, -2},
                 {1e12L, 2147483647},
                 {-1e12L, -2147483647},
                 {0.49L, 0},
                 {0, 0},
                 {2147483646.7L, 2147483647},
                 // halves go towards zero whatever the parity
                 {0.5L, 0},
                 {1.5L, 1},
                 {3.5L, 3},
                 {-3.5L, -3},
                 {-0.5L, 0},
                 {2147483646.5L, 2147483646},
                 {2147483647.0L, 2147483647},
                 {0.5000000000000000001L, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundToInt(c.in), c.out) << static_cast<double>(c.in);
}

// The longest leading decimal number counts and the rest is ignored: "1e" has no exponent digits
// and gives 1, while "0x10" stops at the x and gives 0.
TEST(Utilities, ParseRealTakesLeadingDecimalNumberOnly) {
    struct Case {
        const char* text;
        long double value;
    } cases[] = {{"  12.5abc", 12.5L}, {"-3e2", -300}, {"1e", 1},   {".5", 0.5L}, {"abc", 0},
                 {"inf", 0},           {"nan", 0},     {"0x10", 0}, {"", 0},      {"+7", 7},
                 // beyond the extended range: no number, like "inf"; within it a value
                 {"1e99999", 0},       {"-1e5000", 0}, {"1e4000", 1e4000L}, {"1e-99999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseReal(c.text), c.value) << c.text;
    // Prompts tell an overflowing number from a missing one.
    for (const char* text : {"1e99999", "-1e5000", " 9e4999x"})
        EXPECT_TRUE(NumberTextOverflows(text)) << text;
    // Underflow does not count as overflow, and neither does text without a number, although
    // ParseReal returns 0 for these as well as for numbers that are too large.
    for (const char* text : {"1e4000", "abc", "inf", "1e-99999", ""})
        EXPECT_FALSE(NumberTextOverflows(text)) << text;
}

// Out-of-range text saturates at the ends of the type. The lower end is INT32_MIN, one below the
// limit that RoundToInt uses.
TEST(Utilities, ParseInt32SaturatesLikeWindows) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"  7x", 7},
                 {"9999999999", 2147483647},
                 {"-9999999999", INT32_MIN},
                 {"2147483648", 2147483647},
                 {"-2147483648", INT32_MIN},
                 {"abc", 0},
                 {"60", 60},
                 {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt32(c.text), c.value) << c.text;
}

TEST(Utilities, SplitCommaList) {
    std::string out[6] = {"x", "x", "x", "x", "x", "x"};
    // A field counts only when a comma ends it, which is why this list has a trailing one.
    SplitCommaList("a,b,c,", 3, out);
    EXPECT_EQ(out[0], "a");
    EXPECT_EQ(out[1], "b");
    EXPECT_EQ(out[2], "c");
    SplitCommaList("a,b,c", 3, out);
    // Without the trailing comma the third field is unfinished and becomes empty, replacing the
    // "c" of the call before.
    EXPECT_EQ(out[2], "");
    // Asking for more fields than the text has never reads past its end.
    SplitCommaList("a", 6, out);
    // "a" has no comma behind it, so even the first field is empty.
    EXPECT_EQ(out[0], "");
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(out[i], "");
    SplitCommaList("", 6, out);
    EXPECT_EQ(out[5], "");
}

TEST(Utilities, TextHelpers) {
    std::string s = "7";
    PadLeft(2, s, '0');
    EXPECT_EQ(s, "07");
    s = "123";
    // Text longer than the width is cut on the right, not kept whole.
    PadLeft(2, s, '0');
    EXPECT_EQ(s, "12");
    s = " a b  c ";
    RemoveBlanks(s);
    EXPECT_EQ(s, "abc");
    char buf[] = "x - y -1";
    RemoveBlanks(buf);
    // The blanks are already gone, so the buffer holds "x-y-1" and both minus signs are replaced.
    ReplaceMinusSign(buf, '~');
    EXPECT_STREQ(buf, "x~y~1");
    s.clear();
    AppendStrings(s, "a", "", "bc");
    AppendChar(s, '!');
    EXPECT_EQ(s, "abc!");
    const char* argv[] = {"prog", "a", "b"};
    // Element 0, the program name, is left out; with a count of 1 nothing remains.
    EXPECT_EQ(JoinArguments(3, argv), "a b");
    EXPECT_EQ(JoinArguments(1, argv), "");
    // The dot in the directory name must not be mistaken for the start of an extension.
    EXPECT_EQ(FileNameWithoutDir("/home/u/v1.2/fig.kv2"), "fig.kv2");
    EXPECT_EQ(FileNameWithoutDir("fig.kv2"), "fig.kv2");
    std::string dir = "/tmp/x";
    EnsureTrailingBackslash(dir);
    EXPECT_EQ(dir, "/tmp/x/");
    // A second call adds nothing, because the separator is already there.
    EnsureTrailingBackslash(dir);
    EXPECT_EQ(dir, "/tmp/x/");
    std::string empty;
    // An empty path stays empty; a separator added to it would turn it into the root directory.
    EnsureTrailingBackslash(empty);
    EXPECT_EQ(empty, "");
}

TEST(Utilities, RandomRealRangeAndSeeding) {
    SeedRandom(42);
    long double first = RandomReal(0, 1);
    for (int i = 0; i < 10000; ++i) {
        long double r = RandomReal(-2, 3);
        ASSERT_GE(r, -2);
        // The upper end is not reached: the largest value expected is -2 + 0.999999 * 5 =
        // 2.999995, with 1e-15 allowed for rounding.
        ASSERT_LE(r, -2 + 0.999999L * 5 + 1e-15L);
        ASSERT_GE(Random31(), 0);
    }
    // Seeding again must discard the state left by the loop and restart the same sequence.
    SeedRandom(42);
    EXPECT_EQ(RandomReal(0, 1), first);
}
