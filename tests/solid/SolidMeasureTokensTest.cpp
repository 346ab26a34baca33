// Measurements of the solid figure inside formulas: every form with its value and
// kind against closed forms, label ranges and their limits, the error codes, the
// solid and dihedral angles of the five regular solids against
// tools/ref_solid_measures.py (mpmath), the solid window answering them through its
// own evaluator, and no allocation once the evaluator's buffers have grown.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "engine/ExprEngine.h"
#include "kernel/LabelCode.h"
#include "kernel/RefTable.h"
#include "solid/model/MeasureTokens.h"
#include "support/SolidRig.h"
#include "support/SolidTestWin.h"

using namespace kv;

namespace {

// The rig's evaluator measuring its figure as the solid window does.
class TSolidMeasureHooks : public TExprHooks {
public:
    explicit TSolidMeasureHooks(const TFigureModel& figure) : figure_(figure) {}
    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        return EvalSolidMeasureTokens(engine, figure_);
    }

private:
    const TFigureModel& figure_;
};

struct TMeasureRig {
    TMeasureRig() { rig.evaluator.SetHooks(&hooks); }
    int16_t Eval(std::string formula, TVec3& v) { return rig.evaluator.Evaluate(formula, v); }
    kvtest::TSolidRig rig;
    TSolidMeasureHooks hooks{rig.Fig()};
};

// Formula, expected result (0 or minus the kind, else the error code) and value.
struct TMeasureCase {
    const char* formula;
    int16_t code;
    Real x = 0, y = 0, z = 0;
};

// onlyX: the other reals of a value computed from several measurements are no one's
// business.
void CheckMeasures(TMeasureRig& r, const std::vector<TMeasureCase>& cases, Real rel = 1e-15L,
                   bool onlyX = false) {
    for (const TMeasureCase& c : cases) {
        TVec3 v;
        EXPECT_EQ(r.Eval(c.formula, v), c.code) << c.formula;
        if (c.code > 0) continue;
        EXPECT_NEAR_XL(v.x, c.x, rel) << c.formula;
        if (onlyX) continue;
        EXPECT_NEAR_XL(v.y, c.y, rel) << c.formula;
        EXPECT_NEAR_XL(v.z, c.z, rel) << c.formula;
    }
}

// A B C D the unit square in z = 0, E above A at height 1, F above A at height 3,
// G = (2, -3, 5), H = (2, 0, 0) on the line AB.
class SolidMeasures : public ::testing::Test {
protected:
    void SetUp() override {
        for (TVec3 p : {TVec3(0, 0, 0), TVec3(1, 0, 0), TVec3(1, 1, 0), TVec3(0, 1, 0), TVec3(0, 0, 1),
                        TVec3(0, 0, 3), TVec3(2, -3, 5), TVec3(2, 0, 0)})
            r.rig.Point(p.x, p.y, p.z);
    }
    TMeasureRig r;
};

TEST_F(SolidMeasures, ValuesAndKindsOfEveryForm) {
    const Real pi = PiDouble; // the program's pi: the double value
    CheckMeasures(r, {
                         {"G", -kind::Point, 2, -3, 5},
                         {"AB", -kind::Length, 1, 1},
                         {"AG", -kind::Length, std::sqrt(38.0L), std::sqrt(38.0L)},
                         {"ABCD", -kind::Area, 1},
                         {"DCBA", -kind::Area, 1},
                         {"ABE", -kind::Area, 0.5L},
                         {"[PER](ABCD)", -kind::Length, 4},
                         {"<ABC", -kind::Angle, 90},
                         {"<BAC", -kind::Angle, 45},
                         {"<ABH", -kind::Angle, 180},
                         {"ABC|ABE", -kind::Dihedral, 90},
                         {"ABC|ABD", -kind::Dihedral, 0},
                         {"<<ABDE", -kind::SolidAngle, kv::Pi80 / 2},
                         {"[SVOL](AB)", -VolumeKind, 4 * pi / 3},
                         {"[CVOL](ABF)", -VolumeKind, pi},
                         {"[PIE](AB)", -kind::Area, pi},
                         {"[PIE](ABC)", -kind::Area, pi},
                         {"[PIE](ABG)", -kind::Area, pi},
                         {"[SECTOR](AF)", -kind::Area, 9 * pi},
                         {"[CIR](AF)", -kind::Length, 6 * pi},
                         {"[ARC](BAD)", -kind::Length, pi / 2},
                         {"[ARC](FAB)", -kind::Length, 3 * pi / 2},
                         {"[X](G)", 0, 2, -3, 5},
                         {"[Y](G)", 0, -3, -3, 5},
                         {"[Z](G)", 0, 5, -3, 5},
                     });
}

// Measurements inside larger formulas keep their places; a formula that is one
// bracketed measurement ends as one number; a minus before one is unary.
TEST_F(SolidMeasures, InsideFormulas) {
    CheckMeasures(r,
                  {
                      {"AB+[PER](ABCD)", -kind::Length, 5},
                      {"2*[Z](G)", 0, 10},
                      {"-[Z](G)", 0, -5},
                      {"-AF", -kind::Length, -3},
                      {"([Z](G))", 0, 5},
                      {"[X](G)+[Y](G)+[Z](G)", 0, 4},
                      {"AF*AF*AF", -kind::Mixed, 27},
                  },
                  1e-15L, true);
}

TEST_F(SolidMeasures, ErrorCodes) {
    r.rig.Fig().ReserveObjects(1, 0, 0, 0, 0); // I: a label without a defined point
    CheckMeasures(r, {
                         // Wrong numbers of points.
                         {"[CIR](ABC)", 1},
                         {"[CIR](A)", 1},
                         {"<AB", 1},
                         {"<ABCD", 1},
                         {"[X](AB)", 1},
                         {"[Z](AB)", 1},
                         {"[PER](AB)", 1},
                         {"<<ABC", 1},
                         {"[SVOL](A)", 1},
                         {"[SVOL](ABC)", 1},
                         {"[CVOL](AB)", 1},
                         {"[ARC](AB)", 1},
                         {"[PIE](ABCD)", 1},
                         {"ABC|ABDE", 1},
                         // A dihedral angle of a collinear triple; a bar after a function.
                         {"ABC|ABH", 1},
                         {"ABH|ABC", 1},
                         {"<ABC|ABD", 1},
                         // Measurements the 3-D windows have not.
                         {"[VOL](ABCD)", 1},
                         {"[ANGP](AB)", 1},
                         // Misplaced bars and ranges.
                         {"AB|CD", 6},
                         {"ABCD|ABE", 6},
                         {"AB+2->C", 6},
                         {"A->", 6},
                         {"A->2", 6},
                         // Undefined points.
                         {"AI", 54},
                         {"[Z](I)", 54},
                         {"A->J", 54},
                         {"<<AZBC", 54},
                     });
}

// A later error replaces an earlier one; after the first the rest are only removed.
TEST_F(SolidMeasures, TheLastErrorIsAnswered) {
    TVec3 v;
    EXPECT_EQ(r.Eval("[CIR](ABC)+AZ", v), 54);
    EXPECT_EQ(r.Eval("AZ+[CIR](ABC)", v), 1);
    EXPECT_EQ(v.x, 0);
}

// A range runs through the labels between its ends in label-code order (downwards
// when the second end is the lower code); a label in it without a point gives 54.
TEST(SolidMeasureRanges, RunThroughLabelCodes) {
    TMeasureRig r;
    // 105 points on the unit circle, point k (label code k) at angle 2 pi k / 105.
    constexpr int n = 105;
    for (int k = 0; k < n; ++k)
        r.rig.Point(cosl(2 * kv::Pi80 * k / n), sinl(2 * kv::Pi80 * k / n), 0);
    // A_1 (code 52) -> A_3 (code 104): the 53 points 52..104 as one polygon.
    const Real chord = 2 * sinl(kv::Pi80 / n);
    const Real perimeter = 52 * chord + 2 * sinl(52 * kv::Pi80 / n);
    CheckMeasures(r,
                  {
                      {"[PER](A_1->A_3)", -kind::Length, perimeter},
                      {"[PER](A_3->A_1)", -kind::Length, perimeter},
                      {"A->B", -kind::Length, chord, chord},
                  },
                  1e-14L);
    // The same polygons as their labels written out.
    for (auto [range, list] : {std::pair{"A->D", "ABCD"}, {"D->A", "DCBA"}, {"A->C->E", "ABCDE"}}) {
        TVec3 v, w;
        ASSERT_EQ(r.Eval(range, v), -kind::Area) << range;
        ASSERT_EQ(r.Eval(list, w), -kind::Area) << list;
        EXPECT_EQ(v.x, w.x) << range;
        EXPECT_GT(v.x, 0) << range;
    }
}

TEST(SolidMeasureRanges, AHundredPointsAtMost) {
    TMeasureRig r;
    for (int k = 0; k < 130; ++k)
        r.rig.Point(cosl(2 * kv::Pi80 * k / 130), sinl(2 * kv::Pi80 * k / 130), 0);
    auto list = [](int count) {
        std::string text;
        for (int k = 0; k < count; ++k)
            text += LabelText(k);
        return "[PER](" + text + ")";
    };
    TVec3 v;
    EXPECT_EQ(r.Eval(list(100), v), -kind::Length);
    EXPECT_EQ(r.Eval(list(101), v), 17);
    // A range whose labels between would pass the hundredth point.
    EXPECT_EQ(r.Eval("A->A_3", v), 17);
    EXPECT_EQ(r.Eval("[PER](A->V_2)", v), -kind::Length); // codes 0..99: 100 points
    EXPECT_EQ(r.Eval("[PER](A->W_2)", v), 17);            // codes 0..100
}

TEST(SolidMeasureRegular, SolidAndDihedralAnglesOfTheFiveRegularSolids) {
    for (const auto& row : kvtest::LoadRefTable("solid_measures.tsv", "corner", "solid")) {
        SCOPED_TRACE(row.name);
        TMeasureRig r;
        const int n = static_cast<int>(row.in.size() / 3);
        std::string formula = "<<";
        for (int k = 0; k < n; ++k) {
            r.rig.Point(row.in[3 * k], row.in[3 * k + 1], row.in[3 * k + 2]);
            formula += LabelText(k);
        }
        TVec3 v;
        ASSERT_EQ(r.Eval(formula, v), -kind::SolidAngle);
        EXPECT_NEAR_XL(v.x, row.out[0], 1e-15L);
    }
    for (const auto& row : kvtest::LoadRefTable("solid_measures.tsv", "dihedral", "solid")) {
        SCOPED_TRACE(row.name);
        TMeasureRig r;
        for (int k = 0; k < 4; ++k)
            r.rig.Point(row.in[3 * k], row.in[3 * k + 1], row.in[3 * k + 2]);
        TVec3 v, w;
        ASSERT_EQ(r.Eval("ABC|ABD", v), -kind::Dihedral);
        EXPECT_NEAR_XL(v.x, row.out[0], 1e-15L);
        // The same planes named from the other end of the edge.
        ASSERT_EQ(r.Eval("BAD|BAC", w), -kind::Dihedral);
        EXPECT_NEAR_XL(w.x, row.out[0], 1e-15L);
    }
}

// The window's evaluator measures its figure in space (the bar is a formula
// character there) and shows the kinds.
TEST(SolidMeasureWindow, TheSolidWindowMeasuresItsFigure) {
    kvtest::TSolidTestWin w;
    ASSERT_EQ(w.PointStep(0, 0, 0), 0);
    ASSERT_EQ(w.PointStep(1, 0, 0), 0);
    ASSERT_EQ(w.PointStep(0, 1, 0), 0);
    ASSERT_EQ(w.PointStep(0, 0, 2), 0);
    TVec3 v;
    std::string f = "[Z](D)";
    EXPECT_EQ(w.Evaluate(f, v), 0);
    EXPECT_EQ(v.x, 2);
    f = "ABC|ABD";
    EXPECT_EQ(w.Evaluate(f, v), -kind::Dihedral);
    EXPECT_NEAR(v.x, 90, 1e-13);
    f = "[CVOL](ABD)";
    EXPECT_EQ(w.Evaluate(f, v), -VolumeKind);
    EXPECT_NEAR(v.x, 2 * PiDouble / 3, 1e-15);
    std::string text;
    EXPECT_EQ(w.FormatMeasurement("<<ABCD", text), -kind::SolidAngle);
    EXPECT_NE(text.find("1.5708"), std::string::npos) << text;
}

// Measuring in formulas during replays and drags allocates nothing once the
// evaluator's buffers have grown to the formula.
TEST(SolidMeasureAllocation, EvaluatingAllocatesNothing) {
    TMeasureRig r;
    for (int k = 0; k < 8; ++k)
        r.rig.Point(k & 1, (k >> 1) & 1, (k >> 2) & 1);
    char formula[] = "<<ABCE+ABD|ABE+[PER](A->H)+[SVOL](AB)+[CVOL](ABC)+[Z](H)+<ABC+[ARC](ABC)";
    char copy[sizeof formula];
    TVec3 v;
    std::memcpy(copy, formula, sizeof formula);
    ASSERT_LE(r.rig.evaluator.Evaluate(copy, v), 0);
    kvtest::StartCountingAllocations();
    for (int pass = 0; pass < 10; ++pass) {
        std::memcpy(copy, formula, sizeof formula);
        r.rig.evaluator.Evaluate(copy, v);
    }
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
}

} // namespace
