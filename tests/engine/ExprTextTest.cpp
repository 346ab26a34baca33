// Text functions of the formula language, and renaming labels inside formulas.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/ExprText.h"
#include "kernel/LabelCode.h"

namespace kv {
namespace {

// One call removes one pair at most, and only if the first parenthesis is closed by the last:
// "((2))" becomes "(2)", while "(1)+(2)" stays because its outer characters belong to different
// pairs. Unbalanced text is left as it was.
TEST(ExprText, StripOuterParens) {
    struct {
        const char* text;
        bool stripped;
        const char* after;
    } cases[] = {
        {"(1)", true, "1"}, {"((2))", true, "(2)"},  {"(1)+(2)", false, "(1)+(2)"}, {"()", true, ""},
        {"(", false, "("},  {"(1))", false, "(1))"}, {"1+(2)", false, "1+(2)"},     {"((1)", false, "((1)"},
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        EXPECT_EQ(StripOuterParens(buffer), c.stripped) << c.text;
        EXPECT_STREQ(buffer, c.after) << c.text;
    }
}

// A measurement function's bracketed name becomes one byte placed inside the parenthesis, so
// "[X](A)" turns into "(", 0xC3, "A)". SECTOR and PIE share the byte 0xBE. "->" and "<<" also
// shrink to one byte each, but a single "<" and names such as [SIN] stay as typed.
TEST(ExprText, PreTokenizeRewritesMeasurementFunctions) {
    struct {
        const char* text;
        const char* after;
    } cases[] = {
        {"[X](A)", "(\xc3"
                   "A)"},
        {"[SVOL](A)+[VOL](B)", "(\xbc"
                               "A)+(\xc0"
                               "B)"},
        {"[SECTOR](ABC)*[PIE](AB)", "(\xbe"
                                    "ABC)*(\xbe"
                                    "AB)"},
        {"[PER](A->K)", "(\xe4"
                        "A\xf9K)"},
        {"A<<B<C", "A\xfa"
                   "B<C"},
        {"[SIN](30)", "[SIN](30)"},
    };
    for (const auto& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.text);
        PreTokenize(buffer);
        EXPECT_STREQ(buffer, c.after) << c.text;
    }
}

// Gives the code of the first label in the text, or -1 when the parser refuses it.
int LabelTokenCode(const char* label) {
    int16_t codes[4];
    return ParseLabelToken(label, codes, 4) == 0 ? codes[0] : -1;
}

// A, A_1, A' and A" are four different labels, so renaming A leaves the other three. Spellings of
// one label are matched together: A_1, A1 and a1 all become C_2, and A'' equals A". Letters inside
// square brackets belong to function names, which is why the S of [SIN] survives.
TEST(ExprRename, OnlyWholeLabelsOutsideBrackets) {
    struct {
        const char* formula;
        const char* from;
        const char* to;
        const char* after; // nullptr: unchanged
    } cases[] = {
        {"AB+[PER](ABC)", "A", "A'", "A'B+[PER](A'BC)"},
        {"[SIN](S)+[SVOL](S)", "S", "T", "[SIN](T)+[SVOL](T)"},
        {"A_1+A'+A\"+A1+A", "A", "B", "A_1+A'+A\"+A1+B"},
        {"A_1+A1+a1", "A_1", "C_2", "C_2+C_2+C_2"},
        {"A'B+A''", "A'", "D", "DB+A''"},
        {"A''+A\"", "A\"", "E", "E+E"},
        {"ab+2", "B", "Z_99", "aZ_99+2"},
        {"[X](A)+[Y](A)", "A", "P", "[X](P)+[Y](P)"},
        {"A_123+A", "A", "B", "A_123+B"}, // a run that is no label list is left alone
        {"<ABC", "B", "Q", "<AQC"},
        {"2A+3", "A", "B", "2B+3"},
        {"BC", "A", "D", nullptr},
    };
    for (const auto& c : cases) {
        std::string formula = c.formula;
        TRenameResult r = RenameLabelInFormula(formula, LabelTokenCode(c.from), LabelTokenCode(c.to));
        EXPECT_EQ(r, c.after ? TRenameResult::Renamed : TRenameResult::Unchanged) << c.formula;
        EXPECT_EQ(formula, c.after ? c.after : c.formula) << c.formula;
    }
}

// The limit is 60 characters. Thirty labels that each gain one would make 59 + 30 = 89, so the
// rename is refused as a whole and no label is replaced.
TEST(ExprRename, AResultThatWouldNotFitLeavesTheTextAlone) {
    std::string formula = "A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A+A"; // 59 characters
    ASSERT_EQ(formula.size(), 59u);
    const std::string before = formula;
    EXPECT_EQ(RenameLabelInFormula(formula, LabelTokenCode("A"), LabelTokenCode("B'")),
              TRenameResult::TooLong);
    EXPECT_EQ(formula, before);
    std::string one = "A+" + std::string(57, '1'); // 59 + 1 = 60 fits exactly
    EXPECT_EQ(RenameLabelInFormula(one, LabelTokenCode("A"), LabelTokenCode("B'")), TRenameResult::Renamed);
    EXPECT_EQ(one.size(), 60u);
}

// Two renames in a row could not do this: A to B turns "AB" into "BB", and B to A then gives "AA".
// A_1 is a label of its own and keeps its place.
TEST(ExprRename, SwapExchangesBothLabelsInOnePass) {
    std::string formula = "AB+[PER](BCA)+A_1";
    EXPECT_EQ(SwapLabelsInFormula(formula, LabelTokenCode("A"), LabelTokenCode("B")), TRenameResult::Renamed);
    EXPECT_EQ(formula, "BA+[PER](ACB)+A_1");
}

} // namespace
} // namespace kv

// Each pair is checked in both directions, so these texts survive a round trip. The symbol bytes
// take precedence over Windows-1252: 0xE3 is shown as pi, not as an a with a tilde.
TEST(ExprText, FormulaSymbolsToAndFromTheirCharacters) {
    struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"2*\xE3", "2*\u03C0"},
        {"\xE8+1", "\u03C6+1"},
        {"\xFB(2)", "\u221A(2)"},
        {"X\xFD", "X\u00B2"},
        {"", ""},
        {"A\xE9", "A\u00E9"}, // other bytes are Windows-1252
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::FormulaToUtf8(c.stored), c.shown) << c.stored;
        EXPECT_EQ(kv::Utf8ToFormula(c.shown), c.stored) << c.shown;
    }
}
