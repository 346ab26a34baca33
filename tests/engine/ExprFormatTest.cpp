// The value texts shown after measurement formulas, for every result kind.
#include <gtest/gtest.h>

#include "ExprStubHook.h"
#include "platform/Resources.h"

namespace kv {
namespace {

// Label letter n gives the value (2.5, -1.25, 0.5) of kind n: A a number, B a length,
// C an area, D an angle, E a point, F a dihedral angle, J mixed, L a solid angle.
class TKindHook : public TExprHooks {
public:
    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        TExprToken* t = engine.Tokens();
        for (int i = 0; i <= engine.LastToken(); ++i) {
            if (!tok::IsLabel(t[i].code)) continue;
            int letter = (t[i].code - tok::LabelBase) % 26;
            t[i].code = tok::Number;
            t[i].kind = static_cast<int16_t>(letter);
            t[i].value[0] = 2.5L;
            t[i].value[1] = -1.25L;
            t[i].value[2] = 0.5L;
        }
        engine.MarkUnaryMinus();
        return 0;
    }
};

TEST(ExprFormat, EveryKindWithAndWithoutUnits) {
    struct {
        const char* formula;
        int dimension;
        const char* plain;
        const char* withUnits;
        int result;
    } cases[] = {
        {"2", 2, " = 2.00000", " = 2.00000", 0},
        {"A", 2, " = 2.50000", " = 2.50000", 0},
        {"B", 2, " = 2.50000", " = 2.50000 [comprimento]", -1},
        {"C", 2, " = 2.50000", " = 2.50000 [\xe1rea]", -2},
        {"D", 2, " = 2.50000\xf8", " = 2.50000\xf8", -3},
        {"E", 2, " = (2.50000,-1.25000)", " = (2.50000,-1.25000)", -4},
        {"E", 3, " = (2.50000,-1.25000,0.50000)", " = (2.50000,-1.25000,0.50000)", -4},
        {"F", 3, " = 2.50000\xf8", " = 2.50000\xf8 [diedral]", -5},
        {"J", 2, " = 2.50000", " = 2.50000", -9},
        {"L", 3, " = 2.50000", " = 2.50000 sr", -11},
        {"B+2", 2, " = 4.50000", " = 4.50000", -9}, // mixed: no unit word
        {"B/2", 2, " = 1.25000", " = 1.25000 [comprimento]", -1},
        {"1/0", 2, " = indefinido", " = indefinido", 36},
        {"[FOO](1)", 2, " = indefinido", " = indefinido", 1},
    };
    TKindHook hook;
    for (const auto& c : cases) {
        for (bool units : {false, true}) {
            TExprEngine engine(c.dimension, &hook);
            engine.SetShowUnits(units);
            std::string out;
            EXPECT_EQ(engine.FormatMeasurement(c.formula, out), c.result) << c.formula;
            EXPECT_EQ(out, units ? c.withUnits : c.plain) << c.formula << (units ? " with units" : "");
        }
    }
}

TEST(ExprFormat, LinesAndSlopes) {
    test::TStubMeasureHook hook;
    hook.points[5] = {1, 2};    // F
    hook.points[6] = {1, 5};    // G: vertical through x = 1
    hook.points[7] = {0, -3};   // H
    hook.points[8] = {4, -3};   // I: horizontal at -3
    hook.points[9] = {1, -1};   // J: H J is y = 2x - 3
    hook.points[10] = {1, 3};   // K: K with L is y = 2x + 1
    hook.points[11] = {2, 5};   // L
    hook.points[12] = {-1, -2}; // M: M with N is y = 2x
    hook.points[13] = {1, 2};   // N
    struct {
        const char* formula;
        const char* text;
    } cases[] = {
        {"[SLOPE](F,G)", " = indefinido"},          {"[EQN](F,G)", " : x = 1.00000"},
        {"[EQN](H,I)", " : y = -3.00000"},          {"[SLOPE](H,I)", " = 0.00000"},
        {"[EQN](H,J)", " : y = 2.00000x- 3.00000"}, {"[EQN](K,L)", " : y = 2.00000x+ 1.00000"},
        {"[EQN](M,N)", " : y = 2.00000x"},          {"[SLOPE](H,J)", " = 2.00000"},
    };
    for (bool units : {false, true}) {
        TExprEngine engine(2, &hook);
        engine.SetShowUnits(units);
        for (const auto& c : cases) {
            std::string out;
            engine.FormatMeasurement(c.formula, out);
            EXPECT_EQ(out, c.text) << c.formula;
        }
    }
}

TEST(ExprFormat, TheWindowsNumberFormatAndDegreeCharacter) {
    class TShortNumbers : public TKindHook {
    public:
        std::string FormatNumber(Real value) const override {
            return std::to_string(static_cast<int>(value));
        }
    } hook;
    TExprEngine engine(2, &hook);
    engine.SetDisplayCharCode(TExprEngine::DegreeChar, 176);
    std::string out;
    engine.FormatMeasurement("D*4", out);
    EXPECT_EQ(out, " = 10\xb0");
    // The caller's formula keeps its blanks.
    std::string formula = "1 + 1";
    engine.FormatMeasurement(formula, out);
    EXPECT_EQ(formula, "1 + 1");
    EXPECT_EQ(out, " = 2");
}

TEST(ExprFormat, TheImpossibleCalculationHasAMessage) {
    EXPECT_EQ(LoadString(400 + exprerr::Impossible), "cálculo impossível");
}

} // namespace
} // namespace kv
