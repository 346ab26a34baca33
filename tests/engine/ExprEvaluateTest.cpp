// Edge cases of parsing and evaluation, and the fixtures of the faults the evaluator
// guards against (growth past the formula limit, long number runs, stray bytes,
// infinite results, deep nesting).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "ExprStubHook.h"
#include "engine/ExprArith.h"

namespace kv {
namespace {

struct TCase {
    std::string formula;
    int result;
    Real x = 0, y = 0, z = 0;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

class ExprEvaluate : public ::testing::Test {
protected:
    test::TStubMeasureHook hook;
    TExprEngine engine{2, &hook};

    void Check(const std::vector<TCase>& cases, Real tolerance = 0) {
        for (const TCase& c : cases) {
            std::string text = c.formula;
            TVec3 v(9, 9, 9);
            int16_t r = engine.Evaluate(text, v);
            const std::string shown = c.formula.substr(0, 60);
            EXPECT_EQ(r, c.result) << shown;
            Real want[3] = {c.x, c.y, c.z}, got[3] = {v.x, v.y, v.z};
            for (int i = 0; i < 3; ++i)
                EXPECT_LE(fabsl(got[i] - want[i]), tolerance * fabsl(want[i]))
                    << shown << " component " << i << ": " << static_cast<double>(got[i]);
        }
    }
};

TEST_F(ExprEvaluate, ParsingEdgeCases) {
    const Real sin30 = sinl(30 * DegToRad);
    Check({
        {"", CodeEmptyField},
        {"   ", CodeEmptyField}, // blanks pass the first test, then nothing is left
        {"()", CodeEmptyField},
        {"((2))", 0, 2},
        {"(1)+(2)", 0, 3},
        {"2[PI]", 0, 2 * PiDouble},
        {"[PI]", 0, PiDouble},
        {"[RAD]", 0, DegToRad},
        {"[PHI]", 0, GoldenRatio},
        {"\xe3", 0, PiDouble}, // the stored pi symbol
        {"[SIN]30", 0, sin30},
        {"[SIN](30)", 0, sin30},
        {"[sin] (30)", 0, sin30},
        {"2^-1", exprerr::Syntax}, // '-' after '^' stays binary
        {"(-2)^2", exprerr::Impossible},
        {"[SQ](-2)", -kind::Mixed, 4},
        {"6/2*3", 0, 9},
        {"2A", -kind::Point, 2, 4},
        {"A2", exprerr::UndefinedPoint}, // A_2
        {"(1)(2)", 0, 2},
        {"[FOO](1)", CodeCannotUnderstand},
        {"[SIN", CodeCannotUnderstand},
        {"1,2", CodeCannotUnderstand},
        {"[SLOPE]((A),B)", CodeCannotUnderstand}, // the latest '(' is not the call's
        {"2+", exprerr::Syntax},
        {"2<3", exprerr::Syntax},
        {"2_3", exprerr::Syntax},
        {"A_123", CodeNothingToDo}, // no label list: dropped, nothing left
        {"2+A_123", exprerr::Syntax},
        // Beside a number or a bracket it was a factor: dropped, the value would change.
        {"2A_123", CodeCannotUnderstand},
        {"A_123(2)", CodeCannotUnderstand},
        {"1e99999", CodeCannotUnderstand}, // E_99999 is no label: not 1
        {"(1", exprerr::Parentheses},
        {")(", exprerr::Parentheses},
        {"2|3", CodeCannotUnderstand},
        {"1.2.3", 0, 1.2L},
        {"A->C", 6},
        {"#", 0, 2.0L / 3},
        {"$", 0, 1.0L / 3},
        {"@+&+%+?", 0, 2},
        {"[TIME]", 0, 0},
    });
    // Every blank of the caller's text is removed.
    std::string text = " 1 + 2 ";
    TVec3 v;
    EXPECT_EQ(engine.Evaluate(text, v), 0);
    EXPECT_EQ(text, "1+2");
}

TEST_F(ExprEvaluate, PowerAndSignsAgreeWithClosedForms) {
    Check({{"-2^2", 0, -4}, {"2^3^2", 0, 512}, {"--2", 0, 2}, {"2--3", 0, 5}, {"4\xfd", 0, 16}}, 1e-17L);
}

TEST_F(ExprEvaluate, GuardedArithmetic) {
    Check({
        {"[COT](0)", exprerr::Impossible},
        {"[CSCR](0)", exprerr::Impossible},
        // |cos| of the converted argument against 1e-16: 2.7e-17 at 90, 8e-17 at 270,
        // but 1.3e-16 at 450, which passes.
        {"[TAN](90)", exprerr::Impossible},
        {"[TAN](270)", exprerr::Impossible},
        {"[SEC](90)", exprerr::Impossible},
        {"[TANR](1.5707963267948966)", exprerr::Impossible},
        {"[LN](0)", exprerr::Impossible},
        {"[LOG](-1)", exprerr::Impossible},
        {"[SQRT](-1)", exprerr::Impossible},
        {"[SQRT](0)", -kind::Mixed, 0},
        {"[ARCSIN](1.0000001)", exprerr::Impossible},
        {"0^0", 0, 1},
        {"0^2", 0, 0},
        {"0^-2", exprerr::Syntax},
        {"0^(0-2)", exprerr::Impossible},
        {"(0-8)^(1/3)", exprerr::Impossible},
        {"10^5000", exprerr::Impossible},
        {"[EXP](5000)", exprerr::Impossible},
        {"[EXP](0-5000)", 0, 0},
        {"1/0", exprerr::Impossible},
        {"A^2", exprerr::Impossible},
        {"A*B", exprerr::Impossible},
        {"2/A", exprerr::Impossible},
        {"AB+2", -kind::Mixed, 7, 5}, // the stub's lengths fill two components
        {"AB/2", -kind::Length, 2.5L},
        {"AB/AB", 0, 1},
    });
    TVec3 v;
    std::string text = "[TAN](450)";
    EXPECT_EQ(engine.Evaluate(text, v), 0);
    text = "[ARCSIN](1)";
    EXPECT_EQ(engine.Evaluate(text, v), -kind::Angle);
    EXPECT_NEAR(static_cast<double>(v.x), 90.0, 1e-12);
    text = "2^5000";
    EXPECT_EQ(engine.Evaluate(text, v), 0);
    EXPECT_NEAR(static_cast<double>(v.x / ldexpl(1, 5000)), 1.0, 1e-12);
}

TEST_F(ExprEvaluate, SlopeAndEquationOfSpecialLines) {
    hook.points[5] = {1, 2};  // F
    hook.points[6] = {1, 5};  // G: F G vertical
    hook.points[7] = {0, -3}; // H
    hook.points[8] = {4, -3}; // I: H I horizontal at -3
    Check({
        {"[SLOPE](F,G)", -kind::VerticalSlope, 1},
        {"[EQN](F,G)", -kind::VerticalLine, 1},
        {"[SLOPE](H,I)", 0, 0, -3},
        {"[EQN](H,I)", -kind::Line, 0, -3},
        {"[EQN](H,B)", -kind::Line, 2.25L, -3},
    });
}

TEST_F(ExprEvaluate, LineSlopeInterceptCases) {
    Real m = 9, b = 9;
    EXPECT_EQ(LineSlopeIntercept(1, 2, 1, 7, m, b), 0);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(LineSlopeIntercept(0, 1, 2, 5, m, b), 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(LineSlopeIntercept(3, 0, 3 + 1e-17L, 1, m, b), 0); // closer than 1e-16 is vertical
}

// --- faults ---------------------------------------------------------------------------

TEST_F(ExprEvaluate, EveryGrowthStaysWithinTheFormulaLimit) {
    const std::string longest = Repeat("1+", 1999) + "10"; // 4000 characters
    ASSERT_EQ(longest.size(), 4000u);
    Check({
        {longest, 0, 2009},
        {longest + "0", CodeOutOfRange},
        // A1 is A_1: subscript marks make 3000 characters 4500
        {Repeat("A1", 1500), CodeOutOfRange},
        // each square sign becomes "^2"
        {Repeat("1\xfd+", 1000) + "1", CodeOutOfRange},
        {Repeat("1\xfd+", 999) + "1\xfd", 0, 1000},
    });
}

TEST_F(ExprEvaluate, NumberRunsLongerThan49CharactersAreRefused) {
    Check({
        {std::string(49, '1'), 0, strtold(std::string(49, '1').c_str(), nullptr)},
        {std::string(50, '1'), CodeCannotUnderstand},
        {"2+" + std::string(60, '0') + "1", CodeCannotUnderstand},
        {std::string(400, '.'), CodeCannotUnderstand},
    });
}

TEST_F(ExprEvaluate, OnlyTheStoredSymbolsAreTakenAbove127) {
    Check(
        {
            {"\x8e"
             "30",
             CodeCannotUnderstand}, // 142 is SIN's code: not a function when typed
            {"\x80"
             "1",
             CodeCannotUnderstand},
            {"\xe1", CodeCannotUnderstand}, // an accented letter
            {"\xf8", CodeCannotUnderstand}, // the degree character
            {"\xff", CodeCannotUnderstand}, // 255 is RAD's code
            {"\xb4", CodeCannotUnderstand}, // 180, the SLOPE operator
            {"\xfb"
             "4",
             -kind::Mixed, 2},
            {"\xe8", 0, GoldenRatio},
            {"3\xfd", 0, 9},
        },
        1e-18L);
}

TEST_F(ExprEvaluate, NonFiniteResultsFail) {
    hook.points[5] = {100, 1e4930L};                 // F
    hook.points[6] = {101, -1e4930L};                // G
    hook.points[7] = {0, 1e4932L};                   // H
    const std::string huge = "([SQ]([SQ](2^4000)))"; // 2^16000, still finite
    Check({
        {"[SQ]([SQ](2^5000))", exprerr::Impossible},      // squares unguarded
        {"(" + huge + "A)*" + huge, exprerr::Impossible}, // scaled points
        {"H+H", exprerr::Impossible},                     // sums
        {"[EQN](F,G)", exprerr::Impossible},              // intercept of the line
        {"[SLOPE](F,G)", exprerr::Impossible},
    });
    Check({{huge + "A", -kind::Point, ldexpl(1, 16000), ldexpl(1, 16001)}}, 1e-12L);
}

TEST_F(ExprEvaluate, NestingDeeperThan2000LevelsIsRefused) {
    Check({
        {std::string(2000, '-') + "1", 0, 1},
        {std::string(2001, '-') + "1", CodeOutOfRange},
        {std::string(3999, '-') + "1", CodeOutOfRange},
        {Repeat("1^", 1999) + "2", 0, 1},
        {Repeat("(", 1999) + "1" + Repeat(")", 1999), 0, 1}, // parentheses alone add no level
        {Repeat("(1+", 999) + "1" + Repeat(")", 999), 0, 1000},
    });
}

TEST_F(ExprEvaluate, FailureClearsTheValue) {
    std::string text = "A+1/0";
    TVec3 v(1, 2, 3);
    EXPECT_EQ(engine.Evaluate(text, v), exprerr::Impossible);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 0);
    Real n = 5;
    text = "AB";
    EXPECT_EQ(engine.EvalNumber(text, n), 0); // any kind counts as success
    EXPECT_EQ(n, 5);
    text = "1/0";
    EXPECT_EQ(engine.EvalNumber(text, n), exprerr::Impossible);
}

TEST(ExprEngineSettings, DimensionDecidesWhetherTheBarIsAllowed) {
    TExprEngine plane(2), space(3);
    std::string a = "2|3", b = "2|3";
    TVec3 v;
    EXPECT_EQ(plane.Evaluate(a, v), CodeCannotUnderstand);
    EXPECT_EQ(space.Evaluate(b, v), exprerr::Syntax); // read, but only a hook can use it
}

TEST(ExprEngineSettings, WithoutAWindowNumbersAndSignsStillWork) {
    TExprEngine engine;
    std::string text = "-(2+3)*-2";
    TVec3 v;
    EXPECT_EQ(engine.Evaluate(text, v), 0);
    EXPECT_EQ(v.x, 10);
    text = "A";
    EXPECT_EQ(engine.Evaluate(text, v), exprerr::Syntax); // no hook measures labels
}

// The token-array helpers the measurement hooks use.
class TTokenProbe : public TExprHooks {
public:
    std::vector<int> seen;
    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        engine.MarkUnaryMinus();
        seen.clear();
        for (int i = 0; i <= engine.LastToken(); ++i)
            seen.push_back(engine.Tokens()[i].code);
        return 0;
    }
};

TEST(ExprTokens, HooksSeeCodesAfterTheNumberStage) {
    struct {
        std::string formula;
        std::vector<int> codes;
    } cases[] = {
        {"-2^-1", {146, 35, 94, 45, 35}},
        {"2*-3", {35, 42, 146, 35}},
        {"(-1)--1", {40, 146, 35, 41, 45, 146, 35}},
        {"2,-1", {35, 44, 45, 35}},
        {"[X](A1)", {195, 1052}}, // outer parentheses stripped; A1 is A_1
        {"[SECTOR](ABC)", {40, 190, 1000, 1001, 1002, 41, 43, 35}},
        {"A''<<B'", {1000 + 5252, 250, 1001 + 2626}},
        {"[SVOL](A)", {188, 1000}},
        {"#[TIME]", {35, 35}},
    };
    cases[5].formula += "+1";
    for (auto& c : cases) {
        TTokenProbe probe;
        TExprEngine engine(3, &probe);
        TVec3 v;
        engine.Evaluate(c.formula, v);
        EXPECT_EQ(probe.seen, c.codes) << c.formula;
    }
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// A window's hooks: user functions expand before anything is read, the section hook
// runs before the measurement hook, and the first code that is not 0 ends the evaluation.
class TRecordingHooks : public TExprHooks {
public:
    std::string order, expanded;
    int16_t sectionResult = 0;
    int16_t EvalSectionTokens(TExprEngine&) override {
        order += "S";
        return sectionResult;
    }
    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        order += "M";
        return TExprHooks::EvalMeasureTokens(engine);
    }
    int16_t ExpandUserFunctions(char* text, int limit) override {
        order += "E";
        expanded = text;
        std::string s = text;
        // [DOUBLE](x) stands for 2*(x), [BAD](x) for a body holding a stray byte
        for (auto [name, body] : {std::pair<std::string, std::string>{"[DOUBLE](", "2*"},
                                  std::pair<std::string, std::string>{"[BAD](", "\x8e"}}) {
            size_t at = s.find(name);
            if (at == std::string::npos) continue;
            s.replace(at, name.size(), body + "(");
        }
        if (static_cast<int>(s.size()) > limit) return 17;
        std::strcpy(text, s.c_str());
        return 0;
    }
};

TEST(ExprHooks, OrderAndResultsOfTheWindowsHooks) {
    TRecordingHooks hooks;
    TExprEngine engine(2, &hooks);
    TVec3 v;
    std::string text = "[double](a1)+1";
    EXPECT_EQ(engine.Evaluate(text, v), exprerr::Syntax); // labels are for the window
    EXPECT_EQ(hooks.expanded, "[DOUBLE](A_1)+1");         // upper case, subscript marks
    EXPECT_EQ(hooks.order, "ESM");

    hooks.order.clear();
    text = "[DOUBLE](3)+1";
    EXPECT_EQ(engine.Evaluate(text, v), 0);
    EXPECT_EQ(v.x, 7);

    text = "[BAD](30)"; // what a body brings in is held to the same bytes
    EXPECT_EQ(engine.Evaluate(text, v), CodeCannotUnderstand);

    hooks.order.clear();
    hooks.sectionResult = 17;
    text = "1";
    EXPECT_EQ(engine.Evaluate(text, v), 17);
    EXPECT_EQ(hooks.order, "ES");
}

} // namespace
} // namespace kv
