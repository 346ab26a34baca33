// The spherical window's measurements in formulas against the mpmath reference
// (tools/ref_sphere.py): Girard's theorem on five triangles with each angle by its own
// formula, areas that add up over a diagonal, signed angles under the angle options,
// caps, sectors and the chord-based circle and arc lengths; the closed forms of the
// octant, the hemisphere and antipodes; the refusals (wrong forms, undefined points,
// more points than a measurement takes); and the window's circles in the lists.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/commands/OptionIds.h"
#include "engine/dialogs/ConstructionDlgHost.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "kernel/RefTable.h"
#include "sphere/model/SphereMeasureTokens.h"
#include "sphere/support/SphereStepsFixture.h"

using namespace kv;

namespace {

TVec3 MeasSphIn(const kvtest::RefRow& r, size_t i) {
    return {r.in.at(i), r.in.at(i + 1), r.in.at(i + 2)};
}

// A window with points and the formula text of their labels.
struct TMeasSphFigure : kvtest::TSphStepsFigure {
    std::string Labels(std::initializer_list<int16_t> points) {
        std::string out;
        for (int16_t p : points)
            m.AppendLabel(out, p);
        return out;
    }
    // The result code (0 or minus the kind) and the value.
    int16_t Eval(std::string formula, TVec3& v) { return w.Evaluate(formula, v); }
    Real Value(const std::string& formula, int16_t wantCode) {
        TVec3 v;
        EXPECT_EQ(Eval(formula, v), wantCode) << formula;
        return v.x;
    }
    void SetAngleOptions(bool fold, bool counterClockwise) {
        w.CommandState().positiveAngles = fold;
        w.CommandState().counterClockwise = counterClockwise;
    }
};

::testing::AssertionResult MeasSphClose(Real got, Real want, Real tol) {
    if (fabsl(got - want) <= tol * std::max<Real>(1, fabsl(want))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << static_cast<double>(got) << " vs " << static_cast<double>(want)
                                         << " (off by " << static_cast<double>(got - want) << ")";
}

TEST(SphereMeasure, TrianglesAgreeWithTheReference) {
    const auto rows = kvtest::LoadRefTable("sphere_steps.tsv", "sphmeasure", "sphere");
    ASSERT_EQ(rows.size(), 5u);
    for (const kvtest::RefRow& r : rows) {
        SCOPED_TRACE(r.name);
        TMeasSphFigure f;
        const int16_t a = f.P(MeasSphIn(r, 0)), b = f.P(MeasSphIn(r, 3)), c = f.P(MeasSphIn(r, 6));
        const std::string abc = f.Labels({a, b, c});
        TVec3 v;
        ASSERT_EQ(f.Eval(abc, v), -kind::Area);
        // Girard: the area is the angle sum less pi, each angle from the law of cosines.
        EXPECT_TRUE(MeasSphClose(v.x, r.out[0], 2e-15L));
        EXPECT_TRUE(MeasSphClose(v.y, r.out[1], 2e-15L)) << "perimeter";
        EXPECT_EQ(v.z, 0);
        // The same area from the three angles the window measures.
        f.SetAngleOptions(true, false);
        const Real angles = f.Value("<" + f.Labels({c, a, b}), -kind::Angle) +
                            f.Value("<" + f.Labels({a, b, c}), -kind::Angle) +
                            f.Value("<" + f.Labels({b, c, a}), -kind::Angle);
        EXPECT_TRUE(MeasSphClose((angles - 180) * kv::Pi80 / 180, r.out[0], 1e-14L));
        EXPECT_TRUE(MeasSphClose(f.Value("<" + abc, -kind::Angle), fabsl(r.out[2]), 1e-14L));
        f.SetAngleOptions(false, false);
        EXPECT_TRUE(MeasSphClose(f.Value("<" + abc, -kind::Angle), r.out[2], 1e-14L)) << "signed";
        f.SetAngleOptions(true, true);
        const Real ccl = r.out[2] < 0 ? r.out[2] + 360 : r.out[2];
        EXPECT_TRUE(MeasSphClose(f.Value("<" + abc, -kind::Angle), ccl, 1e-14L)) << "counter-clockwise";
        f.SetAngleOptions(true, false);
        EXPECT_TRUE(MeasSphClose(f.Value("[PIE](" + f.Labels({a, b}) + ")", -kind::Area), r.out[6], 1e-14L));
        EXPECT_TRUE(MeasSphClose(f.Value("[PIE](" + abc + ")", -kind::Area), r.out[7], 1e-14L));
        EXPECT_TRUE(
            MeasSphClose(f.Value("[CIR](" + f.Labels({a, b}) + ")", -kind::Length), r.out[8], 1e-15L));
        EXPECT_TRUE(MeasSphClose(f.Value("[ARC](" + abc + ")", -kind::Length), r.out[9], 1e-14L));
    }
}

TEST(SphereMeasure, AQuadrilateralIsTheSumOfItsTwoTriangles) {
    for (const kvtest::RefRow& r : kvtest::LoadRefTable("sphere_steps.tsv", "sphquad", "sphere")) {
        SCOPED_TRACE(r.name);
        TMeasSphFigure f;
        const int16_t a = f.P(MeasSphIn(r, 0)), b = f.P(MeasSphIn(r, 3)), c = f.P(MeasSphIn(r, 6)),
                      d = f.P(MeasSphIn(r, 9));
        const Real abcd = f.Value(f.Labels({a, b, c, d}), -kind::Area);
        const Real abc = f.Value(f.Labels({a, b, c}), -kind::Area);
        const Real acd = f.Value(f.Labels({a, c, d}), -kind::Area);
        EXPECT_TRUE(MeasSphClose(abcd, r.out[0], 2e-15L));
        EXPECT_TRUE(MeasSphClose(abc, r.out[1], 2e-15L));
        EXPECT_TRUE(MeasSphClose(acd, r.out[2], 2e-15L));
        EXPECT_TRUE(MeasSphClose(abcd, abc + acd, 4e-15L));
    }
}

// Closed forms: the octant, the hemisphere over a quarter circle, antipodes, a point.
TEST(SphereMeasure, ClosedForms) {
    TMeasSphFigure f;
    f.P(1, 0, 0);
    f.P(0, 1, 0);
    f.P(0, 0, 1);
    f.P(-1, 0, 0);
    TVec3 v;
    ASSERT_EQ(f.Eval("ABC", v), -kind::Area);
    EXPECT_TRUE(MeasSphClose(v.x, kv::Pi80 / 2, 1e-15L));
    EXPECT_TRUE(MeasSphClose(v.y, 3 * kv::Pi80 / 2, 1e-15L));
    EXPECT_TRUE(MeasSphClose(f.Value("<ABC", -kind::Angle), 90, 1e-15L));
    f.SetAngleOptions(false, false);
    EXPECT_TRUE(MeasSphClose(f.Value("<ABC", -kind::Angle), -90, 1e-15L));
    f.SetAngleOptions(true, true);
    EXPECT_TRUE(MeasSphClose(f.Value("<ABC", -kind::Angle), 270, 1e-15L));
    f.SetAngleOptions(true, false);
    EXPECT_TRUE(MeasSphClose(f.Value("[PIE](AB)", -kind::Area), 2 * kv::Pi80, 1e-15L));
    // The circle about A through B measured by its chord in space, not on the sphere.
    EXPECT_TRUE(MeasSphClose(f.Value("[CIR](AB)", -kind::Length), 2 * kv::Pi80 * sqrtl(2), 1e-15L));
    EXPECT_TRUE(MeasSphClose(f.Value("[ARC](ABC)", -kind::Length), sqrtl(2) * kv::Pi80 / 3, 1e-15L));
    EXPECT_TRUE(MeasSphClose(f.Value("[PIE](ABC)", -kind::Area), kv::Pi80 / 2, 1e-15L));
    ASSERT_EQ(f.Eval("AB", v), -kind::Length);
    EXPECT_TRUE(MeasSphClose(v.x, kv::Pi80 / 2, 1e-15L));
    EXPECT_EQ(v.x, v.y);
    EXPECT_TRUE(MeasSphClose(f.Value("AD", -kind::Length), kv::Pi80, 1e-15L)) << "antipodes";
    ASSERT_EQ(f.Eval("C", v), -kind::Point);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 1);
    EXPECT_TRUE(MeasSphClose(f.Value("[PIE](2)", -kind::Area), 4 * kv::Pi80, 1e-15L));
    EXPECT_TRUE(MeasSphClose(f.Value("[CIR](2)", -kind::Length), 4 * kv::Pi80, 1e-15L));
    // Measurements inside a formula keep the arithmetic around them.
    EXPECT_TRUE(MeasSphClose(f.Value("2*AB-(ABC)", -kind::Mixed), kv::Pi80 / 2, 1e-15L));
    // The evaluator's own constants.
    EXPECT_TRUE(MeasSphClose(f.Value("[PI]", 0), kv::Pi80, 1e-15L));
    EXPECT_TRUE(MeasSphClose(f.Value("AB/[PI]", -kind::Length), 0.5L, 1e-15L));
}

TEST(SphereMeasure, RefusedForms) {
    TMeasSphFigure f;
    f.P(1, 0, 0);
    f.P(0, 1, 0);
    f.P(0, 0, 1);
    const int16_t gone = f.P(0, -1, 0); // D
    f.m.defined[gone] = 0;
    struct TCase {
        const char* formula;
        int16_t code;
    };
    const TCase cases[] = {
        {"[PIE]()", 1},   {"<AB", 1},        {"<ABCA", 1},  {"[CIR](ABC)", 1}, {"[ARC](AB)", 1},
        {"[PIE](-1)", 1}, {"AD", 54},        {"<ABD", 54},  {"[X](A)", 1},     {"[PER](ABC)", 1},
        {"[Z](A)", 1},    {"[SVOL](AB)", 1}, {"<<ABCA", 1}, {"->A", 6},        {"AB+<AB", 1},
    };
    for (const TCase& c : cases) {
        TVec3 v;
        EXPECT_EQ(f.Eval(c.formula, v), c.code) << c.formula;
    }
}

// The point list holds 59 points and the two closing copies of the polygon area: a run
// of 60 is refused with 17, never written past the list.
TEST(SphereMeasure, FiftyNinePointsAreTheMostAMeasurementTakes) {
    TMeasSphFigure f;
    std::vector<int16_t> points;
    for (int k = 0; k < 61; ++k) {
        const Real t = 2 * kv::Pi80 * k / 59;
        points.push_back(f.P(cosl(t), sinl(t), 0));
    }
    std::string run;
    for (int k = 0; k < 59; ++k)
        f.m.AppendLabel(run, points[static_cast<size_t>(k)]);
    TVec3 v;
    // 59 points of the equator bound a hemisphere.
    ASSERT_EQ(f.Eval(run, v), -kind::Area);
    EXPECT_TRUE(MeasSphClose(v.x, 2 * kv::Pi80, 1e-14L));
    EXPECT_TRUE(MeasSphClose(v.y, 2 * kv::Pi80, 1e-14L));
    std::string longer = run;
    f.m.AppendLabel(longer, points[59]);
    EXPECT_EQ(f.Eval(longer, v), 17);
    f.m.AppendLabel(longer, points[60]);
    EXPECT_EQ(f.Eval(longer + "+AB", v), 17);
    // A label range counts the points it names.
    std::string range;
    f.m.AppendLabel(range, points[0]);
    range += "->";
    f.m.AppendLabel(range, points[60]);
    EXPECT_EQ(f.Eval(range, v), 17);
}

// The window-free core answers the same as the window.
TEST(SphereMeasure, TheCoreMeasuresWithoutAWindow) {
    TMeasSphFigure f;
    f.P(1, 0, 0);
    f.P(0, 1, 0);
    f.P(0, 0, 1);
    struct THooks : TExprHooks {
        const TFigureModel* figure = nullptr;
        int16_t EvalMeasureTokens(TExprEngine& engine) override {
            return EvalSphereMeasureTokens(engine, *figure, {false, false});
        }
    } hooks;
    hooks.figure = &f.m;
    TExprEngine engine(3, &hooks);
    std::string text = "<ABC";
    TVec3 v;
    ASSERT_EQ(engine.Evaluate(text, v), -kind::Angle);
    EXPECT_TRUE(MeasSphClose(v.x, -90, 1e-15L));
}

TEST(SphereMeasure, CirclesInTheLists) {
    TMeasSphFigure f;
    const int16_t c = f.P(0, 0, 1), p = f.P(1, 0, 0);
    const int16_t full = f.Circle(c, p);
    std::string text;
    EXPECT_TRUE(f.w.DescribeCircle(full, text, false, false, false));
    EXPECT_EQ(text, "centro A; através de B");
    text.clear();
    EXPECT_TRUE(f.w.DescribeCircle(full, text, false, true, false));
    // The radius in space: the chord from the centre to the circle.
    EXPECT_NE(text.find("raio " + f.w.FormatNumber(sqrtl(2))), std::string::npos) << text;
    f.m.circles[full].full = 0;
    f.m.circles[full].arcAngle = 90;
    text.clear();
    f.w.DescribeCircle(full, text, true, false, false);
    EXPECT_NE(text.find("; arco " + f.w.FormatNumber(90) + " graus"), std::string::npos) << text;
    f.m.circles[full].shown = 0;
    text.clear();
    EXPECT_FALSE(f.w.DescribeCircle(full, text, true, false, false));
    EXPECT_FALSE(f.w.DescribeCircle(full + 1, text, true, false, false));
}

TEST(SphereMeasure, EveryCircleTextSaysThroughInItsOwnEncoding) {
    TMeasSphFigure f;
    const int16_t c = f.P(0, 0, 1), p = f.P(1, 0, 0);
    const int16_t circle = f.Circle(c, p);
    // The construction dialogs' lists are UTF-8 ("atravÃ©s de" was the word converted
    // a second time).
    std::string text;
    EXPECT_TRUE(f.w.ConstructionDlgHost().DescribeCircle(circle, text, false, false, false));
    EXPECT_EQ(text, "centro A; através de B");
    // The circle list window holds Windows-1252 text like the other lists.
    ASSERT_TRUE(f.w.Command(CmCircleListId));
    const TTextWin* list = f.w.ListWindow(TListWindow::Circles);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Buffer().find(Utf8ToCp1252("centro A; através de B")), 0u) << list->Buffer();
}

} // namespace
