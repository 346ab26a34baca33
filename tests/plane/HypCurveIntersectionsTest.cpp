#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "kernel/Capacities.h"
#include "plane/support/HypReference.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"

using namespace kv;
using kvtest::Dist;
using kvtest::TPlaneTestWin;

namespace {

using kvtest::Cx;
using kvtest::DiskFromOrigin;
using kvtest::DiskToOrigin;
using kvtest::FromCx;
using kvtest::ToCx;

constexpr Real Tol = 1e-9L;

// Distance of the disk point x from the geodesic through the disk points p and q:
// with p moved to the centre and q onto the real axis the geodesic is that diameter,
// and sinh d = 2 |Im x| / (1 - |x|^2).
Real DiskDistanceToGeodesic(TVec2 p, TVec2 q, TVec2 x) {
    const Cx Q = ToCx(DiskToOrigin(p, q));
    const Cx X = ToCx(DiskToOrigin(p, x)) * std::conj(Q) / std::abs(Q);
    return std::asinh(2 * std::fabs(X.imag()) / (1 - std::norm(X)));
}

// Busemann function of the ideal point xi at the disk point x: constant exactly on
// the horocycles about xi.
Real Busemann(Cx xi, TVec2 x) {
    const Cx X = ToCx(x);
    return std::log(std::norm(xi - X) / (1 - std::norm(X)));
}

// Each figure is given in disk coordinates and put into the window's model by the
// reference Cayley map, so both models hold the same hyperbolic figure.
class THypCurvesWin : public TPlaneTestWin {
public:
    explicit THypCurvesWin(bool halfPlane) : TPlaneTestWin(true, halfPlane), halfPlane_(halfPlane) {}

    int16_t P(Real x, Real y) { return Point(FromDisk({x, y})); }
    int16_t Point(TVec2 p) { return TPlaneTestWin::Point(p.x, p.y); }
    TVec2 FromDisk(TVec2 p) const { return kvtest::FromDisk(halfPlane_, p); }
    TVec2 Disk(int16_t i) const { return kvtest::ToDisk(halfPlane_, Figure().points[i]); }

    // The hypercycle over line ab through o, built by the engine's step.
    int16_t Hypercycle(int16_t a, int16_t b, int16_t o) {
        const int16_t line = Line(a, b);
        EXPECT_EQ(RunStep(StepTypeHypercycle, {line, o}), 0);
        hyper_.push_back({a, b, o});
        return Figure().LastHypercycle();
    }
    // The horocycle through the disk point c about the ideal point xi: the step takes
    // a line through c whose left normal at c runs to xi.
    int16_t Horocycle(TVec2 c, Cx xi) {
        const Cx towards = ToCx(DiskToOrigin(c, FromCx(xi)));
        const Cx d = Cx(0, -1) * towards * static_cast<Real>(0.5);
        const int16_t a = Point(FromDisk(c)), b = Point(FromDisk(DiskFromOrigin(c, FromCx(d))));
        const int16_t line = Line(a, b);
        EXPECT_EQ(RunStep(StepTypeHorocycle, {a, b, line, a}), 0);
        horo_.push_back({xi, a});
        return Figure().LastHorocycle();
    }

    Real HypercycleOffset(int h, TVec2 x) const {
        const auto& r = hyper_[h];
        return DiskDistanceToGeodesic(Disk(r.a), Disk(r.b), x) -
               DiskDistanceToGeodesic(Disk(r.a), Disk(r.b), Disk(r.own));
    }
    Real HorocycleOffset(int h, TVec2 x) const {
        return Busemann(horo_[h].xi, x) - Busemann(horo_[h].xi, Disk(horo_[h].own));
    }
    Real LineOffset(int line, TVec2 x) const {
        const TSegmentRec& s = Figure().segments[line];
        return DiskDistanceToGeodesic(Disk(s.points[0]), Disk(s.LastPoint()), x);
    }
    Real CircleOffset(int circle, TVec2 x) const {
        const TCircleRec& c = Figure().circles[circle];
        const TVec2 centre = Disk(c.centre);
        return kvtest::DiskDistance(centre, x) - kvtest::DiskDistance(centre, Disk(c.points[0]));
    }

    // Runs the step as the commands do, with a description; the two new slots.
    int16_t Intersect(int16_t type, int16_t a, int16_t b, int16_t shared = -1) {
        before = Figure().LastPoint();
        TStep& step = History().BeginStep(type, {a, b, shared});
        description.clear();
        const int16_t code = ExecuteStepOf(step, &description);
        texts = std::string(History().Pending().FieldText(1)) + std::string(History().Pending().FieldText(2));
        if (code > 0)
            History().DropPending();
        else
            EXPECT_EQ(CommitStep(), 0);
        return code;
    }
    std::vector<int16_t> Created() const {
        std::vector<int16_t> out;
        for (int i = before + 1; i <= Figure().LastPoint(); ++i)
            if (Figure().IsPointDefined(i)) out.push_back(static_cast<int16_t>(i));
        return out;
    }

    int before = -1;
    std::string description, texts;

private:
    struct THyper {
        int16_t a, b, own;
    };
    struct THoro {
        Cx xi;
        int16_t own;
    };
    bool halfPlane_;
    std::vector<THyper> hyper_;
    std::vector<THoro> horo_;
};

class HypCurveIntersections : public ::testing::TestWithParam<bool> {
protected:
    THypCurvesWin w{GetParam()};
};

// Both models hold the same figure: every step makes exactly two point slots, the
// created points lie on both curves and their count is the model-free one.
struct TCurveCase {
    const char* name;
    int expected; // created points
    std::function<void(THypCurvesWin&)> run;
};

// A hypercycle over the real diameter through (0, -0.4) and one over the imaginary
// diameter through (0.4, 0); a horocycle about -i through 0 (centre -i/2, radius
// 1/2). The disk point i is avoided: the half-plane has it at infinity.
struct TCurveFigure {
    int16_t hyperX = -1, hyperY = -1, horo = -1;
    explicit TCurveFigure(THypCurvesWin& w) {
        hyperX = w.Hypercycle(w.P(-0.3L, 0), w.P(0.3L, 0), w.P(0, -0.4L));
        hyperY = w.Hypercycle(w.P(0, -0.3L), w.P(0, 0.3L), w.P(0.4L, 0));
        horo = w.Horocycle({0.4L, -0.2L}, Cx(0, -1));
    }
};

TEST_P(HypCurveIntersections, CreatedPointsLieOnBothCurves) {
    const std::vector<TCurveCase> cases = {
        {"line crossing a hypercycle", 1,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             const int16_t line = w.Line(w.P(0.2L, 0.5L), w.P(0.2L, -0.6L));
             ASSERT_LE(w.Intersect(StepTypeIntersectLineHypercycle, line, f.hyperX), 0);
             for (const int16_t p : w.Created()) {
                 EXPECT_NEAR(w.LineOffset(line, w.Disk(p)), 0, Tol);
                 EXPECT_NEAR(w.HypercycleOffset(0, w.Disk(p)), 0, Tol);
                 EXPECT_GE(w.Figure().segments[line].IndexOf(p), 0);
                 EXPECT_GE(w.Figure().hypercycles[f.hyperX].IndexOf(p), 0);
             }
         }},
        {"line extended beyond its end reaches the hypercycle", 1,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             const int16_t line = w.Line(w.P(0.2L, 0.5L), w.P(0.2L, -0.1L), false, true);
             ASSERT_LE(w.Intersect(StepTypeIntersectLineHypercycle, line, f.hyperX), 0);
             for (const int16_t p : w.Created())
                 EXPECT_NEAR(w.HypercycleOffset(0, w.Disk(p)), 0, Tol);
         }},
        {"circle crossing a hypercycle", 2,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             const int16_t c = w.Circle(w.P(0.1L, -0.3L), w.P(0.1L, -0.6L));
             ASSERT_LE(w.Intersect(StepTypeIntersectCircleHypercycle, c, f.hyperX), 0);
             for (const int16_t p : w.Created()) {
                 EXPECT_NEAR(w.CircleOffset(c, w.Disk(p)), 0, Tol);
                 EXPECT_NEAR(w.HypercycleOffset(0, w.Disk(p)), 0, Tol);
                 EXPECT_GT(w.Figure().circles[c].IndexOf(p), 0);
             }
         }},
        {"two hypercycles meet once, on the diagonal", 1,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             ASSERT_LE(w.Intersect(StepTypeIntersectHypercycles, f.hyperX, f.hyperY), 0);
             // The model circles x^2 + (y - 1.05)^2 = 1.45^2 and (x + 1.05)^2 + y^2 =
             // 1.45^2 meet inside the disk at x = -y = (-2.1 + sqrt(12.41)) / 4.
             const Real x = (-2.1L + std::sqrt(12.41L)) / 4;
             for (const int16_t p : w.Created()) {
                 EXPECT_NEAR(w.Disk(p).x, x, Tol);
                 EXPECT_NEAR(w.Disk(p).y, -x, Tol);
                 EXPECT_NEAR(w.HypercycleOffset(0, w.Disk(p)), 0, Tol);
                 EXPECT_NEAR(w.HypercycleOffset(1, w.Disk(p)), 0, Tol);
                 EXPECT_GE(w.Figure().hypercycles[f.hyperY].IndexOf(p), 0);
             }
         }},
        {"horocycle and hypercycle", 2,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             ASSERT_LE(w.Intersect(StepTypeIntersectHorocycleHypercycle, f.horo, f.hyperX), 0);
             // x^2 + (y + 1/2)^2 = 1/4 against x^2 + (y - 1.05)^2 = 1.45^2: y = -1/3.1.
             const Real y = -1 / 3.1L;
             for (const int16_t p : w.Created()) {
                 EXPECT_NEAR(w.Disk(p).y, y, Tol);
                 EXPECT_NEAR(std::fabs(w.Disk(p).x), std::sqrt(0.25L - (y + 0.5L) * (y + 0.5L)), Tol);
                 EXPECT_NEAR(w.HorocycleOffset(0, w.Disk(p)), 0, Tol);
                 EXPECT_GE(w.Figure().horocycles[f.horo].IndexOf(p), 0);
                 EXPECT_GE(w.Figure().hypercycles[f.hyperX].IndexOf(p), 0);
             }
         }},
        {"a horocycle about an end of the base line: the rim point is dropped", 1,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             const int16_t h = w.Horocycle({0.5L, 0}, Cx(1, 0));
             ASSERT_LE(w.Intersect(StepTypeIntersectHorocycleHypercycle, h, f.hyperX), 0);
             // (x - 3/4)^2 + y^2 = 1/16 against the hypercycle's circle: besides 1,
             // x = 1.98 / 2.96, y = -0.7 / 2.96.
             for (const int16_t p : w.Created()) {
                 EXPECT_NEAR(w.Disk(p).x, 1.98L / 2.96L, Tol);
                 EXPECT_NEAR(w.Disk(p).y, -0.7L / 2.96L, Tol);
             }
         }},
        {"two horocycles about -i and 1", 2,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             const int16_t h = w.Horocycle({0.3L, 0.1L}, Cx(1, 0));
             ASSERT_LE(w.Intersect(StepTypeIntersectHorocycles, f.horo, h), 0);
             for (const int16_t p : w.Created()) {
                 EXPECT_NEAR(w.HorocycleOffset(0, w.Disk(p)), 0, Tol);
                 EXPECT_NEAR(w.HorocycleOffset(1, w.Disk(p)), 0, Tol);
             }
         }},
        {"segment cut short by its end meets the horocycle once", 1,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             const int16_t line = w.Line(w.P(0.2L, 0.5L), w.P(0.2L, -0.6L));
             ASSERT_LE(w.Intersect(StepTypeIntersectLineHorocycle, line, f.horo), 0);
             for (const int16_t p : w.Created()) {
                 EXPECT_NEAR(w.LineOffset(line, w.Disk(p)), 0, Tol);
                 EXPECT_NEAR(w.HorocycleOffset(0, w.Disk(p)), 0, Tol);
             }
         }},
        {"the whole line meets the horocycle twice", 2,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             const int16_t line = w.Line(w.P(0.2L, 0.5L), w.P(0.2L, -0.6L), true, true);
             ASSERT_LE(w.Intersect(StepTypeIntersectLineHorocycle, line, f.horo), 0);
             for (const int16_t p : w.Created())
                 EXPECT_NEAR(w.HorocycleOffset(0, w.Disk(p)), 0, Tol);
         }},
        {"circle and horocycle", 2,
         [](THypCurvesWin& w) {
             TCurveFigure f(w);
             const int16_t c = w.Circle(w.P(0, 0), w.P(0, -0.3L));
             ASSERT_LE(w.Intersect(StepTypeIntersectCircleHorocycle, c, f.horo), 0);
             // x^2 + y^2 = 0.09 against x^2 + (y + 1/2)^2 = 1/4: y = -0.09.
             for (const int16_t p : w.Created()) {
                 EXPECT_NEAR(w.Disk(p).y, -0.09L, Tol);
                 EXPECT_NEAR(std::fabs(w.Disk(p).x), std::sqrt(0.09L - 0.0081L), Tol);
                 EXPECT_NEAR(w.CircleOffset(c, w.Disk(p)), 0, Tol);
                 EXPECT_NEAR(w.HorocycleOffset(0, w.Disk(p)), 0, Tol);
             }
         }},
        {"horocycles about 1 and -1 touch at the centre: one point", 1,
         [](THypCurvesWin& w) {
             const int16_t h1 = w.Horocycle({0.5L, 0.5L}, Cx(1, 0));
             const int16_t h2 = w.Horocycle({-0.5L, 0.5L}, Cx(-1, 0));
             ASSERT_LE(w.Intersect(StepTypeIntersectHorocycles, h1, h2), 0);
             for (const int16_t p : w.Created()) {
                 EXPECT_NEAR(w.Disk(p).x, 0, 1e-6L);
                 EXPECT_NEAR(w.Disk(p).y, 0, 1e-6L);
             }
         }},
    };
    for (const TCurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        THypCurvesWin win(GetParam());
        c.run(win);
        EXPECT_EQ(win.Figure().LastPoint(), win.before + 2) << "every execution makes two point slots";
        EXPECT_EQ(static_cast<int>(win.Created().size()), c.expected);
        for (const int16_t p : win.Created())
            EXPECT_FALSE(win.IsOutsideDomain(win.Figure().points[p]));
    }
}

// The half-plane keeps meeting points outside the unit circle: the upper half of the
// disk lies there.
TEST_P(HypCurveIntersections, HalfPlanePointsOutsideTheUnitCircleAreKept) {
    const int16_t h = w.Hypercycle(w.P(-0.3L, 0), w.P(0.3L, 0), w.P(0, 0.4L));
    const int16_t line = w.Line(w.P(0.2L, -0.5L), w.P(0.2L, 0.6L));
    ASSERT_EQ(w.Intersect(StepTypeIntersectLineHypercycle, line, h), 0);
    ASSERT_EQ(w.Created().size(), 1u);
    const TVec2 p = w.Figure().points[w.Created()[0]];
    EXPECT_NEAR(w.HypercycleOffset(0, w.Disk(w.Created()[0])), 0, Tol);
    if (GetParam()) {
        EXPECT_GT(std::hypot(p.x, p.y), 1);
    }
}

// A point the two curves already share (ref 2) is not made again: only the other
// meeting point is added, the shared one's slot stays an undefined placeholder.
TEST_P(HypCurveIntersections, SharedPointIsNotMadeAgain) {
    TCurveFigure f(w);
    // (0.3, -0.1) lies on the horocycle about -i through 0; the horocycle about 1
    // through it meets that one there and once more.
    const int16_t h = w.Horocycle({0.3L, -0.1L}, Cx(1, 0));
    const int16_t shared = w.Figure().horocycles[h].points[0];
    ASSERT_TRUE(AddPointToHorocycle(w.Figure(), shared, f.horo));
    ASSERT_EQ(w.Intersect(StepTypeIntersectHorocycles, f.horo, h, shared), 0);
    const std::vector<int16_t> made = w.Created();
    ASSERT_EQ(made.size(), 1u);
    const TVec2 p = w.Disk(made[0]);
    EXPECT_GT(Dist(p, w.Disk(shared)), 0.01L);
    EXPECT_NEAR(w.HorocycleOffset(0, p), 0, Tol);
    EXPECT_NEAR(w.HorocycleOffset(1, p), 0, Tol);
    EXPECT_EQ(w.Figure().LastPoint(), w.before + 2);
}

// Failures reserve exactly two undefined point slots and give 2.
TEST_P(HypCurveIntersections, FailuresReserveTwoPointSlots) {
    struct TFail {
        const char* name;
        std::function<int16_t(THypCurvesWin&, TCurveFigure&)> run;
    };
    const std::vector<TFail> fails = {
        {"segment ending before the hypercycle",
         [](THypCurvesWin& w, TCurveFigure& f) {
             return w.Intersect(StepTypeIntersectLineHypercycle, w.Line(w.P(0.2L, 0.5L), w.P(0.2L, -0.1L)),
                                f.hyperX);
         }},
        {"curves apart",
         [](THypCurvesWin& w, TCurveFigure& f) {
             const int16_t c = w.Circle(w.P(0, 0.5L), w.P(0, 0.6L));
             return w.Intersect(StepTypeIntersectCircleHorocycle, c, f.horo);
         }},
        {"hidden hypercycle",
         [](THypCurvesWin& w, TCurveFigure& f) {
             w.Figure().hypercycles[f.hyperY].shown = 0;
             return w.Intersect(StepTypeIntersectHypercycles, f.hyperX, f.hyperY);
         }},
        {"undefined point of a horocycle",
         [](THypCurvesWin& w, TCurveFigure& f) {
             w.Figure().defined[w.Figure().horocycleCurves[f.horo].refs[2]] = 0;
             return w.Intersect(StepTypeIntersectHorocycleHypercycle, f.horo, f.hyperX);
         }},
        {"no such hypercycle",
         [](THypCurvesWin& w, TCurveFigure& f) {
             return w.Intersect(StepTypeIntersectHypercycles, f.hyperX, 25);
         }},
        {"nested horocycles about one ideal point touch only on the rim",
         [](THypCurvesWin& w, TCurveFigure& f) {
             const int16_t h = w.Horocycle({0, -0.4L}, Cx(0, -1));
             return w.Intersect(StepTypeIntersectHorocycles, f.horo, h);
         }},
    };
    for (const TFail& c : fails) {
        SCOPED_TRACE(c.name);
        THypCurvesWin win(GetParam());
        TCurveFigure f(win);
        EXPECT_EQ(c.run(win, f), 2);
        EXPECT_EQ(win.Figure().LastPoint(), win.before + 2);
        EXPECT_TRUE(win.Created().empty());
    }
}

// A curve that refuses the new point (its list full) gives 14; the point stays.
TEST_P(HypCurveIntersections, FullCurveGivesCode14) {
    TCurveFigure f(w);
    TSegmentRec& r = w.Figure().hypercycles[f.hyperY];
    while (r.count < MaxPointsOnSegment)
        r.points[r.count++] = r.points[0];
    EXPECT_EQ(w.Intersect(StepTypeIntersectHypercycles, f.hyperX, f.hyperY), 14);
    EXPECT_EQ(w.Figure().LastPoint(), w.before + 2);
    EXPECT_EQ(w.Created().size(), 1u);
}

// The description names the new point and both curves, and the texts that carried
// the names are empty again.
TEST_P(HypCurveIntersections, DescriptionNamesBothCurves) {
    TCurveFigure f(w);
    ASSERT_EQ(w.Intersect(StepTypeIntersectHorocycleHypercycle, f.horo, f.hyperX), 0);
    std::string p, q, hyper;
    w.Figure().LabelOf(w.before + 1, p);
    w.Figure().LabelOf(w.before + 2, q);
    w.Figure().HypercycleName(f.hyperX, hyper);
    EXPECT_EQ(w.description.rfind(p + q + " = horociclo ", 0), 0u) << w.description;
    EXPECT_NE(w.description.find(" interceptar curva equidistante (hiperciclo) " + hyper), std::string::npos)
        << w.description;
    EXPECT_TRUE(w.texts.empty());
}

// The window's command (the mouse's two clicked curves) stores the horocycle first
// for the horocycle and hypercycle step, as documents keep it.
TEST_P(HypCurveIntersections, WindowCommandStoresTheHorocycleFirst) {
    TCurveFigure f(w);
    ASSERT_EQ(w.IntersectHypercycleHorocycle(f.hyperX, f.horo), 0);
    const TStep& step = *w.History().Last();
    EXPECT_EQ(step.type, StepTypeIntersectHorocycleHypercycle);
    EXPECT_EQ(step.refs[0], f.horo);
    EXPECT_EQ(step.refs[1], f.hyperX);
    EXPECT_EQ(step.refs[2], -1);
    const int16_t made = w.Figure().LastPoint();
    ASSERT_TRUE(w.Figure().IsPointDefined(made));
    EXPECT_NEAR(w.HorocycleOffset(0, w.Disk(made)), 0, Tol);
    EXPECT_NEAR(w.HypercycleOffset(0, w.Disk(made)), 0, Tol);
    EXPECT_GE(w.Figure().horocycles[f.horo].IndexOf(made), 0);
    EXPECT_GE(w.Figure().hypercycles[f.hyperX].IndexOf(made), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, HypCurveIntersections, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "HalfPlane" : "Disk";
                         });

} // namespace
