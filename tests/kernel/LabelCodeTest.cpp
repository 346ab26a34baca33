/*
 * Checks that labels and their codes convert both ways, and that typed text is parsed within the
 * caller's buffer. Two helpers turn raw parser output into vectors: one takes a single token, the
 * other a whole list that is split into sublists first. The round trip visits the full code range.
 * Tables of typed input then cover ranges, faults and capacity, and the last tests take the text
 * rewriting steps one at a time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/LabelCode.h"

using namespace kv;

namespace {

// Parses one token; the codes written, or {bad} / {empty} as a single marker value.
std::vector<int> Token(const std::string& token, int capacity = 64) {
    // One extra element behind the capacity holds 12345, which is above the highest code 7877, so
    // a write past the end cannot pass for a label.
    std::vector<int16_t> out(static_cast<size_t>(capacity) + 1, 12345);
    int16_t last = ParseLabelToken(token, out.data(), capacity);
    EXPECT_EQ(out[static_cast<size_t>(capacity)], 12345) << "wrote past the capacity: " << token;
    // The parser returns the index of the last entry, so -1 means nothing was written and falls
    // through to an empty vector. Lower values are the fault codes and come back as a single
    // element.
    if (last < 0 && last != -1) return {last};
    return std::vector<int>(out.begin(), out.begin() + (last + 1));
}

// A typed list through the same path as the construction window: separators
// rewritten, then parsed.
std::vector<int> List(std::string text, int capacity = 64) {
    // The split edits its argument in place, which is why text is taken by value.
    SplitLabelSublists(text);
    std::vector<int16_t> out(static_cast<size_t>(capacity) + 1, 12345);
    int16_t last = ParseLabelCodes(text, out.data(), capacity);
    EXPECT_EQ(out[static_cast<size_t>(capacity)], 12345) << "wrote past the capacity: " << text;
    return std::vector<int>(out.begin(), out.begin() + (last + 1));
}

constexpr int M = LabelListMark;
constexpr int Bad = LabelTokenBadSyntax;

} // namespace

// Every label: the code built from letter, subscript and primes by the definition,
// its display text, and each typed form the user may use, parse back to it.
TEST(LabelCode, AllLabelsRoundTripThroughEveryTypedForm) {
    int checked = 0;
    for (int primes = 0; primes <= 2; ++primes) {
        for (int sub = -1; sub <= 99; ++sub) {
            for (int letter = 0; letter < 26; ++letter) {
                // A block of one prime count has 26 letters times 101 subscripts (none, then 0 to
                // 99), which makes 2626 codes. B'_12 is 1 + 26 * 13 + 2626 = 2965.
                int code = letter + 26 * (sub + 1) + 2626 * primes;
                std::string l(1, static_cast<char>('A' + letter));
                std::string p = primes == 0 ? "" : primes == 1 ? "'" : "\"";
                std::string s = sub < 0 ? "" : "_" + std::to_string(sub);
                std::string display = l + p + s;
                ASSERT_EQ(LabelText(code), display) << code;
                char buffer[LabelTextBytes];
                ASSERT_EQ(LabelText(code, buffer), 1);

                ASSERT_EQ(Token(display), std::vector<int>{code}) << display;
                std::string twoApostrophes = l + (primes == 2 ? "''" : p) + s;
                ASSERT_EQ(Token(twoApostrophes), std::vector<int>{code}) << twoApostrophes;
                ASSERT_EQ(Token(l + s + p), std::vector<int>{code}) << l + s + p;
                if (sub >= 0) {
                    // A bare digit after a letter is a fault in a single token, so these forms go
                    // through the list path, where the code is followed by the sublist mark.
                    std::string bare = l + p + std::to_string(sub); // A'7 = A'_7
                    ASSERT_EQ(List(bare), (std::vector<int>{code, M})) << bare;
                    std::string after = l + std::to_string(sub) + p; // A7' = A'_7
                    ASSERT_EQ(List(after), (std::vector<int>{code, M})) << after;
                }
                ++checked;
            }
        }
    }
    // 3 prime counts * 101 subscripts * 26 letters = 7878.
    EXPECT_EQ(checked, LabelCodeCount);
}

TEST(LabelCode, DisplayTeXAndParts) {
    EXPECT_EQ(LabelText(0), "A");
    EXPECT_EQ(LabelText(25), "Z");
    EXPECT_EQ(LabelText(26), "A_0");
    EXPECT_EQ(LabelText(27), "B_0");
    EXPECT_EQ(LabelText(2625), "Z_99");
    EXPECT_EQ(LabelText(2626), "A'");
    EXPECT_EQ(LabelText(5252), "A\"");
    EXPECT_EQ(LabelText(7877), "Z\"_99");
    // 2678 = 2626 + 26 * 2 + 0, so one prime, subscript 1 and letter A. TeX needs the braces to
    // keep both digits of a subscript such as 99 lowered.
    EXPECT_EQ(LabelTeXText(2678), "A'_{1}");
    EXPECT_EQ(LabelTeXText(7877), "Z\"_{99}");
    EXPECT_EQ(LabelTeXText(5252), "A\"");

    // The old content shows that a refused code still clears the buffer.
    char buffer[LabelTextBytes] = "junk";
    EXPECT_EQ(LabelText(-1, buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LabelText(7878, buffer), 0);
    EXPECT_EQ(LabelTeXText(7878), "");

    // Smallest sizes that fit, terminator included: a double prime is the single character ", so
    // letter and primes take at most two, and a subscript at most two digits.
    char letter[2], withPrimes[3], sub[3];
    ASSERT_TRUE(LabelParts(2626 + 26 * 13 + 1, letter, withPrimes, sub)); // B'_12
    EXPECT_STREQ(letter, "B");
    EXPECT_STREQ(withPrimes, "B'");
    EXPECT_STREQ(sub, "12");
    ASSERT_TRUE(LabelParts(3, letter, withPrimes, sub));
    EXPECT_STREQ(sub, "");
    EXPECT_FALSE(LabelParts(7878, letter, withPrimes, sub));
    EXPECT_STREQ(withPrimes, "");
}

// A_3' is 26 * 4 + 2626 = 2730. Ranges run through code order, so Y-B_0 passes from Z (25)
// straight to A_0 (26). In A-C-B the C ends one range and starts the next, but is written once.
// Primes on both sides of a subscript add up, and more than two are a fault.
TEST(LabelCode, TypedTokens) {
    struct Case {
        const char* token;
        std::vector<int> codes;
    } cases[] = {
        {"A_7", {208}},
        {"A''", {5252}},
        {"A\"", {5252}},
        {"A_3'", {2730}},
        {"A'_3", {2730}},
        {"A'_3'", {5252 + 104}}, // one prime on each side: two primes
        {"A_12\"", {5252 + 26 * 13}},
        {"A_3''", {5252 + 104}},
        {"A-D", {0, 1, 2, 3}},
        {"D-A", {3, 2, 1, 0}},
        {"ABC", {0, 1, 2}},
        {"Y-B_0", {24, 25, 26, 27}},
        {"A_1B", {26 * 2, 1}},
        {"A-A", {0}},
        {"A-C-B", {0, 1, 2, 1}},
        {"Z_99-A'", {2625, 2626}},
        {"A'B\"C", {2626, 5253, 2}},
        // syntax faults
        {"-A", {Bad}},
        {"A-", {Bad}},
        {"A_", {Bad}},
        {"A__1", {Bad}},
        {"_1", {Bad}},
        {"A_123", {Bad}},
        {"A7", {Bad}}, // a single token gets no subscript marks
        {"a", {Bad}},
        {"A--B", {Bad}},
        {"A_-B", {Bad}},
        {"A-_1", {Bad}},
        {"'A", {Bad}},
        {"A'''", {Bad}},
        {"A\"'", {Bad}},
        {"A'\"", {Bad}},
        {"A\"_3'", {Bad}},
        {"A_3'\"", {Bad}},
        {"A_'", {Bad}},
        {"A-'B", {Bad}},
        {"A B", {Bad}},
        {"A_1_2", {Bad}},
        {"", {LabelTokenEmpty}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Token(c.token), c.codes) << c.token;
}

// M closes the codes of each accepted sublist. A refused one leaves neither codes nor a mark, as A
// -B C shows.
TEST(LabelCode, TypedLists) {
    struct Case {
        const char* text;
        std::vector<int> codes;
    } cases[] = {
        {"A B/C", {0, M, 1, M, 2, M}},
        {"ABC", {0, 1, 2, M}},
        {"P_1-R_1", {15 + 52, 16 + 52, 17 + 52, M}},
        {"P1-R1", {15 + 52, 16 + 52, 17 + 52, M}},
        {"B_1-Y_0", {53, 52, 51, 50, M}}, // descending across a subscript group
        {"A'_3/B_12", {2730, M, 1 + 26 * 13, M}},
        {"A1B2", {26 * 2, 1 + 26 * 3, M}},
        {"A3'", {2730, M}},
        {"A -B C", {0, M, 2, M}}, // a failing token adds nothing, the others still count
        {"A__1 B", {1, M}},
        {"a7, b", {}}, // the caller upper-cases first
        {"", {}},
        {" ,; ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List(c.text), c.codes) << c.text;
    // A range takes every code between its ends, in code order.
    std::vector<int> p = List("P1-P4", 200);
    // P_1 is 15 + 52 = 67 and P_4 is 15 + 130 = 145. That gives 79 codes and one mark, 80 entries,
    // more than the default capacity of 64.
    ASSERT_EQ(p.size(), 145u - 67u + 2u);
    EXPECT_EQ(p.front(), 67);
    EXPECT_EQ(p[p.size() - 2], 145);

    // The result is the index of the last entry, markers included.
    std::string text = "A B/C";
    // Becomes A/B/C/, which parses to three codes and three marks, so the last index is 5.
    SplitLabelSublists(text);
    int16_t out[8];
    EXPECT_EQ(ParseLabelCodes(text, out, 8), 5);
    EXPECT_EQ(ParseLabelCodes("", out, 8), -1);
    // Only tokens that end with '/' count.
    EXPECT_EQ(ParseLabelCodes("A/B", out, 8), 1);
}

// Output that does not fit is cut, not refused, and the mark counts as an entry: A B C with room
// for 3 keeps the second code but loses its mark.
TEST(LabelCode, CapacityCutsListsAndRanges) {
    EXPECT_EQ(List("ABCDEF", 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(List("A B C", 4), (std::vector<int>{0, M, 1, M}));
    EXPECT_EQ(List("A B C", 3), (std::vector<int>{0, M, 1}));
    EXPECT_EQ(List("A-Z", 5), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(List("A-Z\"_99", 100).size(), 100u);
    EXPECT_EQ(Token("D-A", 2), (std::vector<int>{3, 2}));
    EXPECT_EQ(Token("ABC", 0), std::vector<int>{});
    // The widest range fills the buffer exactly, one entry per existing label.
    EXPECT_EQ(Token("A-Z\"_99", 7878).size(), 7878u);
    // A token too long for the parser's buffer is refused, not overrun.
    EXPECT_EQ(Token(std::string(MaxLabelTokenLength + 1, 'A')), std::vector<int>{Bad});
}

// An underscore goes in front of a digit run that follows a letter or a prime. Digits without a
// letter before them stay, and so does text in square brackets, so SIN1 is not taken for a label.
TEST(LabelCode, SubscriptMarksAndSublists) {
    struct Case {
        const char* in;
        const char* out;
    } marks[] = {
        {"A1", "A_1"},
        {"A'1", "A'_1"},
        {"A12", "A_12"},
        {"B_1", "B_1"},
        {"12", "12"},
        {"[SIN1](A1)", "[SIN1](A_1)"},
        {"(A1)[X2]B3", "(A_1)[X2]B_3"},
        {"a1\"2", "a_1\"_2"},
        {"", ""},
    };
    for (const Case& c : marks) {
        std::string s = c.in;
        InsertSubscriptMarks(s);
        EXPECT_EQ(s, c.out) << c.in;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s", c.in);
        EXPECT_TRUE(InsertSubscriptMarks(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.out);
    }
    // A_12 has four characters plus the terminator. The refusal must come before the first edit,
    // since the text has to stay whole.
    char tight[4] = "A12"; // needs 5 bytes
    EXPECT_FALSE(InsertSubscriptMarks(tight, sizeof tight));
    EXPECT_STREQ(tight, "A12");

    // Runs of separators count as one, and a slash follows each piece that is not empty, including
    // the last.
    Case lists[] = {
        {"A B,C", "A/B/C/"}, {"", ""}, {"  A  ", "A/"}, {"A-B;C_1", "A-B/C_1/"}, {"[A]", "A/"}, {";;", ""},
    };
    for (const Case& c : lists) {
        std::string s = c.in;
        SplitLabelSublists(s);
        EXPECT_EQ(s, c.out) << c.in;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%s", c.in);
        EXPECT_TRUE(SplitLabelSublists(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.out);
    }
    char full[4] = "ABC"; // "ABC/" needs 5 bytes
    EXPECT_FALSE(SplitLabelSublists(full, sizeof full));
    EXPECT_STREQ(full, "ABC");
}

// Lower case and the hyphen may stand in a typed list but are not part of a label. The slash is in
// neither class because it ends a sublist.
TEST(LabelCode, CharacterClasses) {
    for (char c : std::string("AZaz09'\"-_"))
        EXPECT_TRUE(IsLabelListChar(c)) << c;
    for (char c : std::string(" ,;/[]()."))
        EXPECT_FALSE(IsLabelListChar(c)) << c;
    for (char c : std::string("AZ09'\"_"))
        EXPECT_TRUE(IsLabelChar(c)) << c;
    for (char c : std::string("az-[ "))
        EXPECT_FALSE(IsLabelChar(c)) << c;
}

TEST(LabelCode, NormaliseAndSyntaxSeparately) {
    // The two apostrophes become one double prime and move ahead of the subscript, so the result
    // is shorter and fits in place.
    char token[16] = "A_12''B'";
    ASSERT_TRUE(NormaliseLabelToken(token));
    EXPECT_STREQ(token, "A\"_12B'");
    EXPECT_TRUE(CheckLabelSyntax(token));
    char bad[8] = "A-'";
    EXPECT_FALSE(NormaliseLabelToken(bad));
    EXPECT_FALSE(CheckLabelSyntax("A_1_2"));
    EXPECT_FALSE(CheckLabelSyntax("A b"));
}
