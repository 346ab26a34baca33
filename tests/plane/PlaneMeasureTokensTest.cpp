// Measurements of the plane figure inside formulas, evaluated through the window's
// own evaluator as measurement texts are: values and kinds in Euclidean windows,
// label ranges and their limits, the angle options, error codes, and in both
// hyperbolic models distances, angles of parallelism and areas against closed forms
// and an independent quadrature (tools/ref_plane_area.py).

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernel/LabelCode.h"
#include "kernel/RefTable.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Resources.h"
#include "view/Hyperbolic.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

struct TResult {
    int16_t code;
    TVec3 value;
};

TResult Eval(TPlaneTestWin& w, std::string formula) {
    TVec3 v;
    const int16_t code = w.Evaluate(formula, v);
    return {code, v};
}

void SetAngleOptions(TPlaneTestWin& w, bool negativesHidden, bool counterClockwise) {
    w.CommandState().positiveAngles = negativesHidden;
    w.CommandState().counterClockwise = counterClockwise;
}

// Formula, expected result code (0 or minus the kind, else the error) and value.
struct TFormulaCase {
    const char* formula;
    int16_t code;
    Real x = 0, y = 0;
};

void Check(TPlaneTestWin& w, const std::vector<TFormulaCase>& cases, Real tol = 1e-15L) {
    for (const TFormulaCase& c : cases) {
        const TResult r = Eval(w, c.formula);
        EXPECT_EQ(r.code, c.code) << c.formula;
        EXPECT_NEAR(r.value.x, c.x, tol * std::fmax(1, std::fabs(c.x))) << c.formula;
        EXPECT_NEAR(r.value.y, c.y, tol * std::fmax(1, std::fabs(c.y))) << c.formula;
    }
}

// A = (1, 0), B = (0, 0), C = (0, 1): the quarter turn at B; D E F the right
// triangle with legs 4 and 3 (DE = 5, right angle at F); G = (0, 2) and H = (2, 0)
// two units from B.
class EuclideanMeasures : public ::testing::Test {
protected:
    void SetUp() override {
        for (TVec2 p : {TVec2(1, 0), TVec2(0, 0), TVec2(0, 1), TVec2(2, -3), TVec2(5, 1), TVec2(2, 1),
                        TVec2(0, 2), TVec2(2, 0)})
            w.Point(p.x, p.y);
    }
    TPlaneTestWin w;
};

TEST_F(EuclideanMeasures, ValuesAndKindsOfEveryForm) {
    Check(w, {
                 {"[X](D)", 0, 2},
                 {"[Y](D)", 0, -3},
                 {"D", -kind::Point, 2, -3},
                 {"DE", -kind::Length, 5, 5},
                 {"DEF", -kind::Area, 6},
                 {"FED", -kind::Area, 6}, // either orientation
                 {"[PER](DEF)", -kind::Length, 12},
                 {"<ABC", -kind::Angle, 90},
                 {"<DFE", -kind::Angle, 90},
                 {"[CIR](HB)", -kind::Length, 4 * Pi80},
                 {"[PIE](HB)", -kind::Area, 4 * Pi80},
                 {"[PIE](HBC)", -kind::Area, Pi80},
                 {"[SECTOR](HBC)", -kind::Area, Pi80},
                 {"[ARC](HBC)", -kind::Length, Pi80},
                 {"[CIR](2)", -kind::Length, 4 * Pi80},
                 {"[PIE](2)", -kind::Area, 4 * Pi80},
                 {"[PIE](0)", -kind::Area, 0},
                 {"[CIR](1.5)", -kind::Length, 3 * Pi80},
             });
}

TEST_F(EuclideanMeasures, MeasurementsJoinTheRestOfTheFormula) {
    Check(w, {
                 {"-DE", -kind::Length, -5, -5},
                 {"DE/2", -kind::Length, 2.5L}, // a quotient keeps only the first component
                 {"2*DE", -kind::Length, 10},
                 {"[X](D)*[Y](E)+[Y](D)", 0, -1},
                 {"(DE)+(DF)", -kind::Length, 9, 9},
                 {"[SIN](<ABC)", 0, 1},
                 {"[PER](DEF)/DE", 0, 2.4L},
                 {"[CIR](HB)-[CIR](2)", -kind::Length, 0},
                 {"D+E", -kind::Point, 7, -2},
                 {"2[X](E)", 0, 10},
             });
}

// The signed angle and the two options: shown, counter-clockwise, or its size.
TEST_F(EuclideanMeasures, NegativeAnglesFollowTheAngleOptions) {
    struct {
        bool hidden, ccw;
        Real angle, arc, sector;
    } options[] = {
        {false, true, -90, Pi80, Pi80},        // negative angles shown; arcs and sectors use the size
        {false, false, -90, Pi80, Pi80},       // the same, counter-clockwise off
        {true, true, 270, 3 * Pi80, 3 * Pi80}, // hidden, counted counter-clockwise the long way
        {true, false, 90, Pi80, Pi80},         // hidden, counted as the size
    };
    for (const auto& o : options) {
        SCOPED_TRACE(std::string(o.hidden ? "hidden" : "shown") + (o.ccw ? ", ccw" : ""));
        SetAngleOptions(w, o.hidden, o.ccw);
        Check(w, {
                     {"<CBA", -kind::Angle, o.angle},
                     {"<ABC", -kind::Angle, 90}, // a positive angle stays
                     {"[ARC](GBA)", -kind::Length, o.arc},
                     {"[SECTOR](GBA)", -kind::Area, o.sector},
                     {"[ARC](HBC)", -kind::Length, Pi80},
                 });
    }
}

TEST_F(EuclideanMeasures, WrongFormsGiveTheirCodes) {
    // wrong numbers of points, a negative radius
    Check(w, {{"[X](DE)", 1},
              {"[Y](A->C)", 1},
              {"<AB", 1},
              {"<ABCD", 1},
              {"[CIR](ABC)", 1},
              {"[CIR](A)", 1},
              {"[PER](AB)", 1},
              {"[ARC](AB)", 1},
              {"[ARC](ABCD)", 1},
              {"[PIE](A)", 1},
              {"[PIE](ABCD)", 1},
              {"[PIE](-1)", 1},
              {"[CIR](-2)", 1},
              {"[X](2)", 1}});
    // no such point; the undefined point, not the count; after a measurement that
    // succeeded; the scan goes on and the last code found is the result
    Check(
        w,
        {{"[Y](Z)", 54}, {"[X](DZ)", 54}, {"DE+[X](Z)", 54}, {"[X](Z)+[X](DE)", 1}, {"[X](DE)+[X](Z)", 54}});
    // no angle of parallelism in the Euclidean plane; measurements of the solid windows
    Check(w, {{"[ANGP](DE)", 1}, {"[Z](D)", 1}, {"[VOL](DEFA)", 1}, {"D<<E", 1}});
}

TEST_F(EuclideanMeasures, AnUndefinedPointFailsEveryFormThatNamesIt) {
    w.Figure().defined[3] = 0; // D
    Check(w, {{"D", 54}, {"DE", 54}, {"[PER](DEF)", 54}, {"<EDF", 54}, {"[X](D)", 54}, {"EF", -1, 3, 3}});
}

// What a measurement text shows, and the message of the undefined point.
TEST_F(EuclideanMeasures, MeasurementTextsShowTheMeasuredValue) {
    std::string text;
    EXPECT_EQ(w.FormatMeasurement("DE", text), -kind::Length);
    EXPECT_NE(text.find("5.00000"), std::string::npos) << text;
    EXPECT_EQ(w.FormatMeasurement("<CBA", text), -kind::Angle);
    EXPECT_NE(text.find("90.00000"), std::string::npos) << text;
    EXPECT_EQ(w.FormatMeasurement("[X](Z)", text), 54);
    EXPECT_EQ(LoadString(400 + 54), "ponto indefinido");
}

// A pentagon A..E; its perimeter and area by hand.
class LabelRanges : public ::testing::Test {
protected:
    void SetUp() override {
        for (TVec2 p : corners)
            w.Point(p.x, p.y);
    }
    static Real Side(TVec2 a, TVec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }
    Real Perimeter() const {
        Real sum = 0;
        for (int i = 0; i < 5; ++i)
            sum += Side(corners[i], corners[(i + 1) % 5]);
        return sum;
    }
    Real Area() const {
        Real twice = 0;
        for (int i = 0; i < 5; ++i)
            twice += corners[i].x * corners[(i + 1) % 5].y - corners[(i + 1) % 5].x * corners[i].y;
        return std::fabs(twice) / 2;
    }
    // Angle at B from BA to BC in degrees: BA = (-4, 0), BC = (1, 3).
    static Real AngleABC() { return std::atan2(-12.0L, -4.0L) * 180 / Pi80; }

    const TVec2 corners[5] = {{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}};
    TPlaneTestWin w;
};

TEST_F(LabelRanges, ARangeNamesEveryLabelBetweenItsEndsInOrder) {
    SetAngleOptions(w, false, true); // show signed angles: the order becomes visible
    const Real ab = Side(corners[0], corners[1]);
    Check(w,
          {
              {"[PER](A->E)", -kind::Length, Perimeter()},
              {"[PER](E->A)", -kind::Length, Perimeter()}, // downwards: E D C B A
              {"A->E", -kind::Area, Area()},
              {"E->A", -kind::Area, Area()},
              {"<A->C", -kind::Angle, AngleABC()},
              {"<C->A", -kind::Angle, -AngleABC()}, // C B A
              {"A->B", -kind::Length, ab, ab},
              {"B->A", -kind::Length, ab, ab},
              {"A->A", -kind::Length, 0, 0},
              {"[ARC](A->C)", -kind::Length, ab * std::fabs(AngleABC()) * Pi80 / 180},
              {"[PER](A->CD->E)", -kind::Length,
               Perimeter()}, // D names the end of one range and the start of the next
              {"[PER](AB->DE)", -kind::Length, Perimeter()},
          },
          1e-14L);
}

TEST_F(LabelRanges, ARangeNeedsALabelAtBothEnds) {
    Check(w, {
                 {"[PER](->C)", 6},
                 {"[PER](A->)", 6},
                 {"[PER](A->->C)", 6},
                 {"A->", 6},
                 {"->A", 6}, // a range in front of a plain list
                 {"2->3", 6},
             });
}

TEST_F(LabelRanges, EveryLabelInsideARangeMustBeADefinedPoint) {
    w.Figure().defined[2] = 0; // C
    Check(w, {{"[PER](A->E)", 54}, {"[PER](E->A)", 54}, {"B->D", 54}, {"A->B", -1, 4, 4}});
    Check(w, {{"[PER](A->Z)", 54}}); // the labels after E have no points
}

// 101 points on the unit circle, labelled by codes 0..100.
class HundredPoints : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 0; k <= 100; ++k)
            w.Point(std::cos(2 * Pi80 * k / 101), std::sin(2 * Pi80 * k / 101));
    }
    static std::string Label(int code) { return LabelText(code); }
    static std::string Listed(int first, int last) {
        std::string s;
        for (int k = first; k <= last; ++k)
            s += Label(k);
        return s;
    }
    // Perimeter of the polygon of the first n points.
    static Real Perimeter(int n) {
        const Real chord = 2 * std::sin(Pi80 / 101);
        return (n - 1) * chord + 2 * std::sin(Pi80 * (n - 1) / 101);
    }
    // Area of the polygon of the first 100 points: 99 sectors' triangles of one
    // step and the closing one of two steps.
    static Real Area100() { return (99 * std::sin(2 * Pi80 / 101) + std::sin(4 * Pi80 / 101)) / 2; }
    TPlaneTestWin w;
};

TEST_F(HundredPoints, AMeasurementTakesAtMostAHundredPoints) {
    const std::string last = Label(99), beyond = Label(100);
    Check(w,
          {
              {("[PER](A->" + last + ")").c_str(), -kind::Length, Perimeter(100)},
              {("[PER](" + Listed(0, 99) + ")").c_str(), -kind::Length, Perimeter(100)},
              {("[PER](A->" + beyond + ")").c_str(), 17},
              {("[PER](" + last + "->A)").c_str(), -kind::Length, Perimeter(100)},
              {("[PER](" + beyond + "->A)").c_str(), 17},
              // one by one the list is not cut short either
              {("[PER](" + Listed(0, 100) + ")").c_str(), 17},
              {("[PER](A->" + last + beyond + ")").c_str(), 17},
              {("[PER](" + beyond + "A->" + last + ")").c_str(), 17},
              // the range is already too long when its (undefined) end label comes
              {("[PER](A->" + Label(LabelCodeCount - 1) + ")").c_str(), 17},
              {("A->" + last).c_str(), -kind::Area, Area100()},
          },
          1e-14L);
}

TEST_F(HundredPoints, ARangeOverAllLabelsIsRefusedAtOnce) {
    // thousands of labels between two defined ends
    ASSERT_GE(w.Figure().AddPoint(3, 3, 0, static_cast<int16_t>(LabelCodeCount - 1)), 0);
    std::string text = "[PER](A->" + Label(LabelCodeCount - 1) + ")";
    EXPECT_EQ(Eval(w, text).code, 17);
    text = "[PER](" + Label(LabelCodeCount - 1) + "->A)";
    EXPECT_EQ(Eval(w, text).code, 17);
}

// --- hyperbolic windows ---------------------------------------------------------------

struct TModelCase {
    bool halfPlane;
    const char* name;
};
const TModelCase TokenModels[] = {{false, "disk"}, {true, "half-plane"}};

// The model's own distance formula.
Real ClosedFormDistance(bool halfPlane, TVec2 p, TVec2 q) {
    const Real e2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    if (halfPlane) return std::acosh(1 + e2 / (2 * p.y * q.y));
    return std::acosh(1 + 2 * e2 / ((1 - p.x * p.x - p.y * p.y) * (1 - q.x * q.x - q.y * q.y)));
}

// Points of the model: in the disk within radius 0.85, in the half-plane with
// x in [-2, 2] and y in [0.1, 3].
TVec2 RandomPoint(bool halfPlane, std::mt19937_64& gen) {
    std::uniform_real_distribution<long double> u(-1, 1);
    for (;;) {
        if (halfPlane) return {2 * u(gen), 1.55L + 1.45L * u(gen)};
        TVec2 p(0.85L * u(gen), 0.85L * u(gen));
        if (p.x * p.x + p.y * p.y < 0.85L * 0.85L) return p;
    }
}

TEST(HyperbolicMeasures, DistancesParallelismAndAnglesMatchTheClosedForms) {
    for (const TModelCase& m : TokenModels) {
        SCOPED_TRACE(m.name);
        TPlaneTestWin w(true, m.halfPlane);
        ASSERT_EQ(w.Figure().hypModel, m.halfPlane ? THypModel::HalfPlane : THypModel::Disk);
        std::mt19937_64 gen(30);
        for (int round = 0; round < 40; ++round) {
            const TVec2 a = RandomPoint(m.halfPlane, gen), b = RandomPoint(m.halfPlane, gen),
                        c = RandomPoint(m.halfPlane, gen);
            w.Figure().ResetObjectTables();
            w.Point(a.x, a.y);
            w.Point(b.x, b.y);
            w.Point(c.x, c.y);
            const Real ab = ClosedFormDistance(m.halfPlane, a, b);
            const Real bc = ClosedFormDistance(m.halfPlane, b, c);
            const Real ca = ClosedFormDistance(m.halfPlane, c, a);
            // law of cosines at B
            const Real angleB =
                std::acos((std::cosh(ab) * std::cosh(bc) - std::cosh(ca)) / (std::sinh(ab) * std::sinh(bc))) *
                180 / Pi80;
            const Real parallelism = 2 * std::atan(std::exp(-ab)) * 180 / Pi80;
            Check(w,
                  {
                      {"AB", -kind::Length, ab, ab},
                      {"[ANGP](AB)", -kind::Angle, parallelism},
                      {"[CIR](AB)", -kind::Length, 2 * Pi80 * std::sinh(ab)},
                      {"[CIR](1)", -kind::Length, 2 * Pi80 * std::sinh(1.0L)},
                      {"[PIE](AB)", -kind::Area, 2 * Pi80 * (std::cosh(ab) - 1)},
                      {"[PIE](1)", -kind::Area, 2 * Pi80 * (std::cosh(1.0L) - 1)},
                      {"[PER](ABC)", -kind::Length, ab + bc + ca},
                      {"<ABC", -kind::Angle, angleB}, // the size: negative angles hidden
                      {"[ARC](ABC)", -kind::Length, std::sinh(ab) * angleB * Pi80 / 180},
                      {"[X](A)", 0, a.x},
                      {"A", -kind::Point, a.x, a.y},
                  },
                  1e-13L);
        }
    }
}

TEST(HyperbolicMeasures, AngleOfParallelismAtAPointItselfIsARightAngle) {
    for (const TModelCase& m : TokenModels) {
        TPlaneTestWin w(true, m.halfPlane);
        w.Point(0.3L, 0.6L);
        w.Point(0.3L, 0.6L);
        Check(w, {{"[ANGP](AB)", -kind::Angle, 90}, {"AB", -kind::Length, 0, 0}});
    }
}

// The angle of parallelism is that of a point over a line's distance: two points.
TEST(HyperbolicMeasures, TheAngleOfParallelismTakesTwoPoints) {
    TPlaneTestWin w(true, false);
    w.Point(0.1L, 0.2L);
    w.Point(0.3L, 0.6L);
    w.Point(-0.4L, 0.1L);
    Check(w, {{"[ANGP](A)", 1}, {"[ANGP](ABC)", 1}, {"[ANGP]()", 1}});
}

// The areas of tools/ref_plane_area.py: quadratures of the model's area element.
TEST(HyperbolicMeasures, TriangleAreasAgreeWithTheQuadratureOfTheAreaElement) {
    for (const TModelCase& m : TokenModels) {
        SCOPED_TRACE(m.name);
        for (const kvtest::RefRow& row :
             kvtest::LoadRefTable("plane_area.tsv", m.halfPlane ? "half" : "disk", "plane")) {
            SCOPED_TRACE(row.name);
            TPlaneTestWin w(true, m.halfPlane);
            for (size_t i = 0; i < 3; ++i)
                w.Point(row.in.at(2 * i), row.in.at(2 * i + 1));
            const TResult r = Eval(w, "ABC");
            EXPECT_EQ(r.code, -kind::Area);
            EXPECT_NEAR_XL(r.value.x, row.out.at(0), 1e-13L);
            EXPECT_NEAR_XL(Eval(w, "CBA").value.x, row.out.at(0), 1e-13L);
            EXPECT_NEAR_XL(Eval(w, "A->C").value.x, row.out.at(0), 1e-13L);
            // the angles of the same triangle: the area is their defect
            SetAngleOptions(w, true, false);
            const Real sum = Eval(w, "<CAB").value.x + Eval(w, "<ABC").value.x + Eval(w, "<BCA").value.x;
            EXPECT_NEAR_XL((180 - sum) * Pi80 / 180, row.out.at(0), 1e-13L);
        }
    }
}

} // namespace
