/*
 * Checks three-point conics (ellipse, hyperbola, directrix conic) and conics through five points,
 * from their frames to the lines drawn on screen. The early tests feed known points to the
 * geometry functions, collect the samples in TRuns and test each against the curve's defining
 * distances or equation. The later ones put conics into the model of a test window, draw them on a
 * recording context and turn the recorded pixels back into world coordinates. Five-point shapes
 * and eccentricity formulas must be brought up to date before drawing, by UpdateConicShapes or a
 * history replay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/BinaryIO.h"
#include "kernel/Codepage.h"
#include "kernel/RefTable.h"
#include "plane/model/Conics.h"
#include "plane/paint/ConicPaint.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "platform/Resources.h"
#include "view/Pictex.h"

using namespace kv;
using kvtest::Dist;
using kvtest::TPlaneTestWin;

namespace {

// The samples of a curve in its unbroken runs.
struct TRuns : TConicSink {
    // Starts with one empty run, so back() is valid from the first sample on. A break on an empty
    // run adds nothing, but a break after the last sample leaves an empty run at the end, which
    // readers of runs must expect.
    std::vector<std::vector<TVec2>> runs{{}};
    void Sample(TVec2 p) override { runs.back().push_back(p); }
    void Break() override {
        if (!runs.back().empty()) runs.push_back({});
    }
    std::vector<TVec2> All() const {
        std::vector<TVec2> out;
        for (const auto& r : runs)
            out.insert(out.end(), r.begin(), r.end());
        return out;
    }
};

// Distance from p to the line through a and b.
Real LineDist(TVec2 p, TVec2 a, TVec2 b) {
    // The cross product is twice the area of the triangle a, b, p, and dividing by the base gives
    // its height. The result has no sign, so both sides of the line count alike; a and b must
    // differ.
    return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / Dist(a, b);
}

// |Q(p)| in units of the coefficients' size and of p's: 0 on the conic, whatever the
// scale of either.
Real ScaledResidual(const Real* k, TVec2 p) {
    const Real q = k[0] * p.x * p.x + k[1] * p.x * p.y + k[2] * p.y * p.y + k[3] * p.x + k[4] * p.y + k[5];
    Real size = 0;
    for (int i = 0; i < 6; ++i)
        size += std::fabs(k[i]);
    // With r at least 1, no term of Q exceeds its coefficient times r * r, so the result stays
    // within 0 to 1. Six zero coefficients would give 0 / 0, a NaN, which fails the EXPECT_LE of
    // the callers.
    const Real r = std::max<Real>(1, std::hypot(p.x, p.y));
    return std::fabs(q) / (size * r * r);
}

// The world ends of every line the context drew.
std::vector<std::pair<TVec2, TVec2>> DrawnPieces(const TPlaneTestWin& w, const TRecordingDc& dc) {
    // A polyline of n points gives n - 1 pieces, and one with fewer than two points gives none.
    // The ends went through pixels, so callers compare them with a slack of a few pixels.
    std::vector<std::pair<TVec2, TVec2>> out;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline)
            for (size_t i = 1; i < r.points.size(); ++i)
                out.push_back({{w.PixelToWorldX(r.points[i - 1].x), w.PixelToWorldY(r.points[i - 1].y)},
                               {w.PixelToWorldX(r.points[i].x), w.PixelToWorldY(r.points[i].y)}});
    return out;
}

// Counts polyline records, not their segments: one polyline with fifty points adds 1.
int PolylineCount(const TRecordingDc& dc) {
    int n = 0;
    for (const TDcRecord& r : dc.Records())
        n += r.op == TDcOp::Polyline;
    return n;
}

// A window whose figure layer is drawn: a history step over the first two points.
struct TConicLayerWin : TPlaneTestWin {
    // The figure layer draws no conic while the history is empty, so one step must exist. Its
    // first two operands are point indexes, hence the two points made before it.
    TConicLayerWin() {
        StepPoint(-20, -20);
        StepPoint(-19, -20);
        EXPECT_EQ(RunStep(111, {0, 1, 0, 0, 0}), 0);
    }
    // A free point made by a step, as the user makes it: a replay keeps it.
    int16_t StepPoint(Real x, Real y) {
        // The coordinates go into the slot behind the last point before the step runs; the step
        // then makes that slot a point, and its index is returned.
        Figure().points[Figure().LastPoint() + 1] = {x, y};
        EXPECT_EQ(RunStep(121, {Figure().FreeLabelCode()}), 0);
        return Figure().LastPoint();
    }
    // The count includes what the constructor's step draws, so tests first measure a base without
    // conics and compare against it.
    int Layer(TRecordingDc& dc) {
        DrawFigureLayer(dc);
        return PolylineCount(dc);
    }
    // The new conic goes to the front of the list and the returned reference is to that front
    // element. Finish using it before adding another conic.
    TPlaneConic& AddConic(int16_t kind, int16_t a, int16_t b, int16_t c, const char* e = "1.0") {
        TPlaneConic conic;
        conic.points = {a, b, c};
        conic.kind = kind;
        conic.expression = e;
        conic.colour = 5;
        PlaneModel().conics.insert(PlaneModel().conics.begin(), conic);
        // As the conic dialogs do: what the conic is drawn from follows at once.
        UpdateConicShapes(PlaneModel(), Expr());
        return PlaneModel().conics.front();
    }
    // Takes exactly five positions, one for each slot of node.points. Each becomes a new point of
    // the figure, and the node keeps only the indexes.
    TConic5Node& AddConic5(std::initializer_list<TVec2> at) {
        TConic5Node node;
        InitConic5Node(&node);
        int i = 0;
        for (TVec2 p : at)
            node.points[i++] = Point(p.x, p.y);
        node.colour = 6;
        PlaneModel().conics5.insert(PlaneModel().conics5.begin(), node);
        UpdateConicShapes(PlaneModel(), Expr());
        return PlaneModel().conics5.front();
    }
};

} // namespace

// --- frames and samples --------------------------------------------------------------------

TEST(ConicFrames, FociAndAPointGiveTheTextbookAxes) {
    // Both distances from (2, 3) to the foci are sqrt(4 + 9), so the long half-axis is sqrt(13).
    // The foci lie 2 from the centre, so the short one is sqrt(13 - 4) = 3.
    TVec2 c, u, v;
    ASSERT_TRUE(FocalConicFrame({0, 0}, {4, 0}, {2, 3}, true, &c, &u, &v));
    EXPECT_TRUE(kvtest::Near(c, {2, 0}, 1e-18L));
    EXPECT_TRUE(kvtest::Near(u, {std::sqrt(13.0L), 0}, 1e-18L));
    // Only the length and the direction of v are checked here; it may point up or down.
    EXPECT_TRUE(kvtest::Near(std::hypot(v.x, v.y), 3, 1e-18L));
    EXPECT_NEAR(v.x, 0, 1e-18L);
    // x^2/9 - y^2/16 = 1 has its foci at (+-5, 0).
    ASSERT_TRUE(FocalConicFrame({-5, 0}, {5, 0}, {5, 16.0L / 3}, false, &c, &u, &v));
    // From (5, 16/3) the distances to the foci are 34/3 and 16/3. Their difference 6 is twice the
    // half-axis 3, and sqrt(25 - 9) gives the other one, 4.
    EXPECT_TRUE(kvtest::Near(c, {0, 0}, 1e-18L));
    EXPECT_TRUE(kvtest::Near(u, {3, 0}, 1e-18L));
    EXPECT_TRUE(kvtest::Near(v, {0, 4}, 1e-18L));
    // Coinciding foci hand the point back.
    EXPECT_FALSE(FocalConicFrame({1, 1}, {1, 1}, {2, 5}, true, &c, &u, &v));
    EXPECT_TRUE(kvtest::Near(u, {2, 5}, 0));
}

TEST(ConicFrames, EverySampleOfAFocalConicKeepsItsSumOrDifferenceOfDistances) {
    struct Case {
        TVec2 f1, f2, p;
        bool ellipse;
    };
    // The third case has foci only 0.001 apart with the point 3 away: almost a circle, but still
    // with a frame of its own.
    const Case cases[] = {{{0, 0}, {4, 0}, {2, 3}, true},
                          {{-1.5L, 2}, {3, -0.25L}, {0.5L, 4}, true},
                          {{0, 0}, {0.001L, 0}, {3, 0}, true},
                          {{-5, 0}, {5, 0}, {5, 16.0L / 3}, false},
                          {{1, 1}, {2, 3.5L}, {4, -1}, false}};
    for (const Case& k : cases) {
        const Real d1 = Dist(k.f1, k.p), d2 = Dist(k.f2, k.p);
        // The constant of the curve comes from its defining point, independently of the frame
        // under test.
        const Real twoA = k.ellipse ? d1 + d2 : std::fabs(d1 - d2);
        TVec2 c, u, v;
        ASSERT_TRUE(FocalConicFrame(k.f1, k.f2, k.p, k.ellipse, &c, &u, &v));
        TRuns runs;
        SampleCentralConic(k.ellipse, c, u, v, ConicSampleCount, runs);
        const std::vector<TVec2> samples = runs.All();
        // 150 steps have 151 ends, the last closing the turn. The count holds for the hyperbolas
        // too, so a break between branches loses no sample.
        EXPECT_EQ(samples.size(), 151u);
        for (TVec2 s : samples) {
            const Real e1 = Dist(k.f1, s), e2 = Dist(k.f2, s);
            const Real got = k.ellipse ? e1 + e2 : std::fabs(e1 - e2);
            // Far out on a hyperbola the difference of two long distances is small, and rounding
            // errors grow with their length. The tolerance therefore rises with e1 / twoA.
            EXPECT_TRUE(kvtest::Near(got, twoA, 1e-14L * std::max<Real>(1, e1 / twoA))) << s.x << " " << s.y;
        }
    }
}

TEST(ConicFrames, EverySampleOfADirectrixConicIsEccentricityTimesAsFarFromTheFocus) {
    struct Case {
        TVec2 a, b, f;
        Real e;
    };
    // Eccentricities on both sides of 1. With 0.999 and the focus 1 from the directrix, the long
    // half-axis is 0.999 / (1 - 0.999^2), about 500, so the ellipse is close to a parabola.
    const Case cases[] = {{{0, 0}, {1, 0}, {0, 2}, 0.5L},
                          {{-1, 3}, {2, 4}, {1, -1}, 0.2L},
                          {{0, 0}, {0, 1}, {1.5L, 0.5L}, 2},
                          {{1, 1}, {3, -2}, {4, 3}, 3.5L},
                          {{0, 0}, {1, 0}, {0, 1}, 0.999L}};
    for (const Case& k : cases) {
        TVec2 c, u, v;
        ASSERT_TRUE(DirectrixConicFrame(k.a, k.b, k.f, k.e, &c, &u, &v));
        TRuns runs;
        // The frame does not tell the kind, so the caller derives it from the eccentricity. A
        // value of exactly 1 cannot come this way, since a parabola has no centre.
        SampleCentralConic(k.e < 1, c, u, v, ConicSampleCount, runs);
        for (TVec2 s : runs.All()) {
            const Real pf = Dist(s, k.f);
            EXPECT_TRUE(kvtest::Near(pf, k.e * LineDist(s, k.a, k.b), 1e-13L * std::max<Real>(1, pf)))
                << k.e << " at " << s.x << " " << s.y;
        }
    }
    // A focus on the directrix and a directrix of one point have no frame.
    TVec2 c, u, v;
    EXPECT_FALSE(DirectrixConicFrame({0, 0}, {1, 0}, {3, 0}, 0.5L, &c, &u, &v));
    EXPECT_FALSE(DirectrixConicFrame({1, 1}, {1, 1}, {3, 0}, 0.5L, &c, &u, &v));
}

TEST(ConicFrames, ParabolaSamplesAreAsFarFromTheFocusAsFromTheDirectrixAcrossTheView) {
    const TVec2 a{-1, -2}, b{2, -1}, f{0.5L, 1};
    TRuns runs;
    // The view is given by its centre and its half width and height: here x from -5 to 5 and y
    // from -4 to 4, the corners used further down.
    ASSERT_TRUE(SampleParabola(a, b, f, {0, 0}, 5, 4, runs));
    const std::vector<TVec2> samples = runs.All();
    ASSERT_EQ(samples.size(), 301u);
    for (TVec2 s : samples)
        EXPECT_TRUE(kvtest::Near(Dist(s, f), LineDist(s, a, b), 1e-14L * std::max<Real>(1, Dist(s, f))));
    // The feet of the samples on the directrix cover the view's shadow on it.
    const TVec2 d = (b - a) * (1 / Dist(a, b));
    Real lo = 1e9, hi = -1e9;
    for (TVec2 s : samples) {
        const TVec2 r = s - a;
        lo = std::min(lo, r.x * d.x + r.y * d.y);
        hi = std::max(hi, r.x * d.x + r.y * d.y);
    }
    // The view is convex, so its corners give the ends of its shadow. Along (3, 1) / sqrt(10) from
    // a, corner (5, 4) falls at 24 / sqrt(10) = 7.59 and (-5, -4) at -14 / sqrt(10) = -4.43; the
    // other two lie between.
    for (TVec2 corner : {TVec2{5, 4}, TVec2{-5, 4}, TVec2{5, -4}, TVec2{-5, -4}}) {
        const TVec2 r = corner - a;
        const Real along = r.x * d.x + r.y * d.y;
        EXPECT_GE(along, lo - 1e-12L);
        EXPECT_LE(along, hi + 1e-12L);
    }
    // A directrix given by one point has no direction. The function must report that and leave the
    // sink without samples.
    TRuns none;
    EXPECT_FALSE(SampleParabola(a, a, f, {0, 0}, 5, 4, none));
    EXPECT_TRUE(none.All().empty());
}

// With 150 samples no sample falls where the cosine vanishes: the last sample of
// one branch and the first of the other stood next to each other in one run.
TEST(ConicFrames, AHyperbolaRunNeverCrossesFromOneBranchToTheOther) {
    // The cosine vanishes at a quarter turn, which is a sample only if n divides by 4: 148 / 4 =
    // 37 hits it, while 150 / 4 = 37.5 steps over it. Both ways of changing branch are covered.
    for (int n : {150, 148, 7, 30}) {
        TRuns runs;
        const TVec2 c{1, 2}, u{0.5L, 0.1L}, v{-0.2L, 0.7L};
        SampleCentralConic(false, c, u, v, n, runs);
        // Empty runs are not counted, because a break can leave one at the end.
        int runsWithSamples = 0;
        for (const auto& run : runs.runs) {
            runsWithSamples += !run.empty();
            for (TVec2 s : run) {
                const TVec2 r = s - c;
                // Taken inside the loop over the samples, so front() is not called on an empty
                // run.
                const TVec2 r0 = run.front() - c;
                // The branch is the sign of the component along u (in the frame u, v).
                const Real det = u.x * v.y - u.y * v.x;
                // Solves r = along * u + across * v for the first factor by Cramer's rule. It is
                // positive on the branch that u points to and negative on the other, so the
                // product with the first sample's factor must stay above 0.
                const Real along = (r.x * v.y - r.y * v.x) / det, along0 = (r0.x * v.y - r0.y * v.x) / det;
                EXPECT_GT(along * along0, 0) << n;
            }
        }
        EXPECT_GE(runsWithSamples, 3) << n; // right, left, right again
    }
}

// --- five points ---------------------------------------------------------------------------

TEST(FivePointConics, SolveAndKindAgreeWithTheExactReference) {
    // Inputs of a row are the five points; its outputs are a flag for solvable, the kind, the
    // circle flag and then the six coefficients.
    for (const kvtest::RefRow& row : kvtest::LoadRefTable("conics5.tsv", "five", "plane")) {
        SCOPED_TRACE(row.name);
        TVec2 pts[5];
        for (int i = 0; i < 5; ++i)
            pts[i] = row.In(2 * static_cast<size_t>(i));
        TConic5Node node;
        InitConic5Node(&node);
        const bool solvable = row.out[0] != 0;
        ASSERT_EQ(SolveConic5(pts, &node), solvable);
        // Solving alone leaves the kind unset, even on success. ClassifyConic5 sets it from the
        // coefficients, so it has to run after the solver.
        EXPECT_EQ(node.kind, Conic5KindNone);
        if (!solvable) continue;
        for (TVec2 p : pts)
            EXPECT_LE(ScaledResidual(node.coefficients, p), 1e-12L);
        // The same coefficients up to a factor.
        size_t big = 0;
        // The largest reference coefficient serves as the divisor below, which keeps the
        // comparison away from dividing by zero or by rounding noise.
        for (size_t j = 0; j < 6; ++j)
            if (std::fabs(row.out[3 + j]) > std::fabs(row.out[3 + big])) big = j;
        // A conic's equation may be multiplied by any factor, so the node's values are first
        // brought to the reference's scale and sign. For example, 1, 0, 1 against -2, 0, -2
        // becomes 1 / 1 * -2 = -2 and agrees.
        for (size_t j = 0; j < 6; ++j)
            EXPECT_TRUE(kvtest::Near(node.coefficients[j] / node.coefficients[big] * row.out[3 + big],
                                     row.out[3 + j], 1e-12L))
                << j;
        ClassifyConic5(&node);
        EXPECT_EQ(node.kind, static_cast<int16_t>(row.out[1]));
        EXPECT_EQ(node.circle, static_cast<uint8_t>(row.out[2]));
    }
}

// The shape stored for drawing lies on the solved conic.
TEST(FivePointConics, TheStoredShapeLiesOnTheConic) {
    for (const kvtest::RefRow& row : kvtest::LoadRefTable("conics5.tsv", "five", "plane")) {
        if (row.out[0] == 0) continue;
        SCOPED_TRACE(row.name);
        TVec2 pts[5];
        for (int i = 0; i < 5; ++i)
            pts[i] = row.In(2 * static_cast<size_t>(i));
        TConic5Node node;
        InitConic5Node(&node);
        ASSERT_TRUE(ComputeConic5(pts, &node));
        ASSERT_EQ(node.computed, 1);
        // What the slots hold depends on the kind. Ellipse and hyperbola: centre and two half-axis
        // vectors. Parabola: focus, then two points of the directrix. Parallel lines: two points
        // of one line, then two of the other. Crossing lines: the crossing point, then one more
        // point of each line.
        const TVec2* s = node.shape;
        std::vector<TVec2> on;
        TRuns runs;
        switch (node.kind) {
        case Conic5Ellipse:
        case Conic5Hyperbola:
            SampleCentralConic(node.kind == Conic5Ellipse, s[0], s[1], s[2], ConicSampleCount, runs);
            on = runs.All();
            break;
        case Conic5Parabola:
            // The focus is passed twice: as the focus and as the centre of a view reaching 10 each
            // way, so the samples lie around the curve's bend.
            SampleParabola(s[1], s[2], s[0], s[0], 10, 10, runs);
            on = runs.All();
            break;
        case Conic5ParallelLines:
            // Values before, between and beyond the two stored points, since these define whole
            // lines and not segments.
            for (Real t : {-3.0L, 0.5L, 7.0L}) {
                on.push_back(s[0] + (s[1] - s[0]) * t);
                on.push_back(s[2] + (s[3] - s[2]) * t);
            }
            break;
        case Conic5CrossingLines:
            for (Real t : {-3.0L, 0.5L, 7.0L}) {
                on.push_back(s[0] + (s[1] - s[0]) * t);
                on.push_back(s[0] + (s[2] - s[0]) * t);
            }
            break;
        default:
            // A solvable row that ends without a kind lands here too, so the table must not hold
            // conics that store no shape.
            FAIL() << "kind " << node.kind;
        }
        // Without this an empty list would pass the loop below unchecked.
        ASSERT_FALSE(on.empty());
        for (TVec2 p : on)
            EXPECT_LE(ScaledResidual(node.coefficients, p), 1e-11L) << p.x << " " << p.y;
    }
}

// The result of a computation depends on the five points alone, never on what the
// node held before: computed twice, or over a node another conic filled, it is the
// same. A very thin ellipse turned by 30 degrees (semi-axes 1e-7 and 1, below the
// classification's tolerance) stores no shape; such a node kept the shape left from
// before and turned it again at every computation.
TEST(FivePointConics, TheResultIsAFunctionOfTheFivePointsAlone) {
    // A node's stored form: what a saved document holds of it.
    const auto StoredNode = [](const TConic5Node& node) {
        // Comparing the written bytes makes the check exact: a last-digit change in any value the
        // record holds is a difference.
        TBinaryWriter w;
        WriteRecord(w, node);
        return w.Data();
    };
    const auto turned = [](Real a, Real b, std::initializer_list<Real> ts) {
        std::vector<TVec2> pts;
        const Real c = std::cos(TwoPi / 12), s = std::sin(TwoPi / 12);
        for (Real t : ts) {
            // A point of the upright ellipse at parameter t, turned about the origin on the next
            // line.
            const TVec2 p{a * std::cos(t), b * std::sin(t)};
            pts.push_back({c * p.x - s * p.y, s * p.x + c * p.y});
        }
        return pts;
    };
    struct Case {
        const char* name;
        std::vector<TVec2> points;
        int16_t kind;
    };
    // The thin ellipse is still computed successfully, but with no kind. The crossing lines are y
    // = x with three of the points and y = -x with the other two.
    const Case cases[] = {
        {"a thin turned ellipse", turned(1e-7L, 1, {0.3L, 1.1L, 2.0L, 3.5L, 5.0L}), Conic5KindNone},
        {"a turned ellipse", turned(2, 1, {0.3L, 1.1L, 2.0L, 3.5L, 5.0L}), Conic5Ellipse},
        {"crossing lines", {{0, 0}, {1, 1}, {2, 2}, {1, -1}, {-3, 3}}, Conic5CrossingLines},
    };
    const std::vector<TVec2> other = turned(3, 2, {0.1L, 1.3L, 2.4L, 3.9L, 5.5L});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TConic5Node fresh;
        InitConic5Node(&fresh);
        ASSERT_TRUE(ComputeConic5(k.points.data(), &fresh));
        EXPECT_EQ(fresh.kind, k.kind);
        // A node that held another conic first.
        TConic5Node used;
        InitConic5Node(&used);
        ASSERT_TRUE(ComputeConic5(other.data(), &used));
        // Makes sure the node really holds another conic's shape before it is used again;
        // otherwise the comparison would prove little.
        ASSERT_EQ(used.kind, Conic5Ellipse);
        ASSERT_TRUE(ComputeConic5(k.points.data(), &used));
        EXPECT_EQ(StoredNode(used), StoredNode(fresh));
        EXPECT_EQ(used.computed, fresh.computed);
        EXPECT_EQ(used.circle, fresh.circle);
        // Computed again: nothing moves.
        ASSERT_TRUE(ComputeConic5(k.points.data(), &used));
        EXPECT_EQ(StoredNode(used), StoredNode(fresh));
    }
}

// --- points on three-point conics ----------------------------------------------------------

TEST(ConicPoints, ADirectrixEllipseRefusesParametersBeyondItsReach) {
    // e = 0.5: |t| <= 2e / sqrt(1 - e^2) = 1.1547...
    const TVec2 a{0, 0}, b{3, 0}, f{1, 2};
    struct Case {
        Real t;
        // 0 when the point was found, 17 when the parameter lies out of reach. The values sit just
        // outside and just inside the limit, on both sides of zero.
        int16_t code;
    };
    for (const Case& k :
         {Case{1.1548L, 17}, Case{-1.1548L, 17}, Case{1.1546L, 0}, Case{-0.7L, 0}, Case{0, 0}}) {
        TVec2 p;
        ASSERT_EQ(PointOnDirectrixConic(a, b, f, 0.5L, k.t, &p), k.code) << k.t;
        if (k.code == 0) {
            EXPECT_TRUE(kvtest::Near(Dist(p, f), 0.5L * LineDist(p, a, b), 1e-14L)) << k.t;
        }
    }
    TPlaneTestWin w;
    TFigureModel& m = w.Figure();
    const int16_t pa = w.Point(0, 0), pb = w.Point(3, 0), pf = w.Point(1, 2);
    // The same limit applies when the point is added to the figure: 1.2 is refused and no point is
    // appended, 1.1 is accepted and appends one.
    EXPECT_EQ(AddPointOnDirectrixConic(m, pa, pb, pf, 0.5L, 1.2L), 17);
    EXPECT_EQ(m.LastPoint(), pf);
    EXPECT_EQ(AddPointOnDirectrixConic(m, pa, pb, pf, 0.5L, 1.1L), 0);
    EXPECT_EQ(m.LastPoint(), pf + 1);
}

TEST(ConicPoints, PointsAtAnyParameterLieOnTheirConic) {
    const TVec2 a{-1, 0.5L}, b{2, 1.5L}, f{0.5L, -2};
    // Eccentricities at 1 and a hair above it probe where 1 - e * e vanishes or nearly does, and a
    // formula dividing by it would lose its digits.
    for (Real e : {0.3L, 1.0L, 1.0L + 1e-15L, 2.5L})
        for (Real t : {-3.0L, -0.4L, 0.0L, 0.25L, 0.9L, 5.0L}) {
            TVec2 p;
            // Parameters beyond an ellipse's reach are skipped. For e = 0.3 the limit is 0.6 /
            // sqrt(0.91) = 0.629, so only -0.4, 0 and 0.25 are checked.
            if (PointOnDirectrixConic(a, b, f, e, t, &p) != 0) continue;
            EXPECT_TRUE(
                kvtest::Near(Dist(p, f), e * LineDist(p, a, b), 1e-13L * std::max<Real>(1, Dist(p, f))))
                << e << " " << t;
        }
    // Here the parameter counts turns. A quarter turn, 0.25, is left out because the hyperbola's
    // cosine vanishes there; it has its own check below.
    for (Real t : {0.0L, 0.1L, 0.3L, 0.77L}) {
        const TVec2 e = PointOnFocalConic({0, 0}, {4, 0}, {2, 3}, true, t);
        EXPECT_TRUE(kvtest::Near(Dist(e, {0, 0}) + Dist(e, {4, 0}), 2 * std::sqrt(13.0L), 1e-15L)) << t;
        const TVec2 h = PointOnFocalConic({-5, 0}, {5, 0}, {5, 16.0L / 3}, false, t);
        EXPECT_TRUE(kvtest::Near(std::fabs(Dist(h, {-5, 0}) - Dist(h, {5, 0})), 6, 1e-15L)) << t;
    }
    // A hyperbola at a vanishing cosine gives c + u + v; coinciding foci give the point.
    EXPECT_TRUE(
        kvtest::Near(PointOnFocalConic({-5, 0}, {5, 0}, {5, 16.0L / 3}, false, 0.25L), {3, 4}, 1e-15L));
    EXPECT_TRUE(kvtest::Near(PointOnFocalConic({1, 1}, {1, 1}, {2, 5}, true, 0.3L), {2, 5}, 0));
}

TEST(ConicPoints, TheNewPointJoinsTheGroupOfItsDefiningPoints) {
    TPlaneTestWin w;
    TFigureModel& m = w.Figure();
    // The third argument is the group, so a, b and c share group 3 while d stands outside it.
    const int16_t a = m.AddPoint(0, 0, 3, -1), b = m.AddPoint(4, 0, 3, -1), c = m.AddPoint(2, 3, 3, -1);
    const int16_t d = w.Point(1, 1);
    ASSERT_EQ(AddPointOnFocalConic(m, true, a, b, c, 0.1L), 0);
    EXPECT_EQ(m.defs[m.LastPoint()].group, 3);
    ASSERT_EQ(AddPointOnFocalConic(m, true, a, b, d, 0.1L), 0);
    // One point from outside the group is enough: the new point then belongs to none, marked -1.
    EXPECT_EQ(m.defs[m.LastPoint()].group, -1);
    m.defined[d] = 0;
    const int16_t before = m.LastPoint();
    EXPECT_EQ(AddPointOnFocalConic(m, true, a, b, d, 0.1L), 2);
    // The undefined point is refused with code 2 in another position too, here as the second point
    // of the directrix.
    EXPECT_EQ(AddPointOnDirectrixConic(m, a, d, b, 2, 0.1L), 2);
    EXPECT_EQ(m.LastPoint(), before);
    // A full table refuses the point.
    while (m.AddPoint(0, 0, 0, -1) >= 0) {
    }
    // The defining points and the parameters below are valid ones, so code 4 can come only from
    // the full table.
    const int16_t full = m.LastPoint();
    EXPECT_EQ(AddPointOnFocalConic(m, false, a, b, c, 0.1L), 4);
    EXPECT_EQ(AddPointOnDirectrixConic(m, a, b, c, 0.5L, 0.1L), 4);
    EXPECT_EQ(m.LastPoint(), full);
}

// --- list texts ----------------------------------------------------------------------------

TEST(ConicTexts, EachKindIsListedWithItsPointsAndColour) {
    TPlaneTestWin w;
    TFigureModel& m = w.Figure();
    w.Point(0, 0);
    w.Point(1, 0);
    w.Point(0, 1);
    // Names of colours are string resources starting at 30, so colour 5 is string 35.
    const std::string colour = " [" + LoadString(30 + 5) + "]";
    struct Case {
        int16_t kind;
        const char* formula;
        Real value;
        std::string text;
    };
    // The value decides between parabola and general conic, so the formula 2/2 is listed as a
    // parabola. Thirteen nines lie 1e-13 below 1 and already count as a general conic. The
    // eccentricity is shown as the formula's text: # and not 2.5.
    const Case cases[] = {
        {ConicEllipse, "1.0", 1, "elipse pontos focais = AB, ponto sobre a cônica C"},
        {ConicHyperbola, "1.0", 1, "hipérbole pontos focais = AB, ponto sobre a cônica C"},
        {ConicDirectrix, "2/2", 1, "parábola diretriz = AB, foco = C"},
        {ConicDirectrix, "0.9999999999999", 0.9999999999999L,
         "cônica diretriz = AB, foco = C, excentricidade = 0.9999999999999"},
        {ConicDirectrix, "#", 2.5L, "cônica diretriz = AB, foco = C, excentricidade = #"},
    };
    for (const Case& k : cases) {
        TPlaneConic conic;
        conic.points = {0, 1, 2};
        conic.kind = k.kind;
        conic.colour = 5;
        conic.expression = k.formula;
        // Set by hand, because describing a conic does not evaluate its formula.
        conic.value = k.value;
        std::string text;
        DescribeConic(m, conic, text);
        // The description is in Windows-1252, while the expected texts with their accents are
        // UTF-8.
        EXPECT_EQ(Cp1252ToUtf8(text), k.text + colour);
    }
    w.Point(2, 2);
    w.Point(3, 1);
    TConic5Node node;
    // No points are assigned afterwards: the list shows the five that the initialised node refers
    // to, A to E.
    InitConic5Node(&node);
    std::string five;
    DescribeConic5(m, node, five);
    EXPECT_EQ(five, "ABCDE");
}

// --- drawing -------------------------------------------------------------------------------

// A hyperbola far smaller than the view: the samples next to cos t = 0 both lie in
// the view, one on each branch.
TEST(ConicDrawing, AHyperbolaIsNeverJoinedAcrossItsBranches) {
    TConicLayerWin w;
    w.SetViewByCentre(0, 0, 1000);
    const int16_t f1 = w.Point(-1, 0), f2 = w.Point(1, 0), p = w.Point(0.5L, 0.3L);
    w.AddConic(ConicHyperbola, f1, f2, p);
    TRecordingDc dc;
    DrawConics(w.PaintContext(dc));
    const auto pieces = DrawnPieces(w, dc);
    // Rules out that the loop below passes because hardly anything was drawn.
    ASSERT_GT(pieces.size(), 100u);
    const Real pixel = w.ViewState().unitsPerPixelX;
    // The branches start about 0.47 left and right of x = 0, less than a pixel in so wide a view.
    // An end can thus be rounded onto x = 0, where the product is 0, so pieces less than two
    // pixels wide are allowed as well.
    for (const auto& [a, b] : pieces)
        EXPECT_TRUE(a.x * b.x > 0 || std::fabs(a.x - b.x) < 2 * pixel) << a.x << " -> " << b.x;
}

TEST(ConicDrawing, FourCollinearPointsDrawNothingAndAGoodSetDraws) {
    TConicLayerWin w;
    TRecordingDc bare;
    const int base = w.Layer(bare);
    // Any line through (0, 1) together with the x-axis passes through all five points, so they fix
    // no single conic.
    w.AddConic5({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}});
    TRecordingDc collinear;
    EXPECT_EQ(w.Layer(collinear), base);
    EXPECT_EQ(w.PlaneModel().conics5.front().kind, Conic5KindNone);
    // All five lie on x^2 / 4 + y^2 = 1; for the last one 0.36 + 0.64 = 1. The collinear set stays
    // in the list behind it and adds nothing to the count.
    w.AddConic5({{2, 0}, {0, 1}, {-2, 0}, {0, -1}, {1.2L, 0.8L}});
    TRecordingDc drawn;
    EXPECT_GT(w.Layer(drawn), base + 100);
    EXPECT_EQ(w.PlaneModel().conics5.front().kind, Conic5Ellipse);
    // A pair of lines is drawn as two whole lines in the conic's colour.
    w.PlaneModel().conics5.clear();
    // Three points on y = 0 and two on y = 1 give parallel lines. The list was cleared first, so
    // exactly these two polylines are added to the base.
    w.AddConic5({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {3, 1}});
    TRecordingDc lines;
    EXPECT_EQ(w.Layer(lines), base + 2);
    EXPECT_EQ(lines.Records().back().state.pen.color, w.CreateItemPenFrom(6, 1, 0).color);
}

TEST(ConicDrawing, ConicsFollowTheirPointsAndWaitForUndefinedOnes) {
    TConicLayerWin w;
    const int16_t f1 = w.Point(0, 0), f2 = w.Point(4, 0), p = w.Point(2, 3);
    w.AddConic(ConicEllipse, f1, f2, p);
    TRecordingDc first;
    DrawConics(w.PaintContext(first));
    ASSERT_GT(PolylineCount(first), 100);
    EXPECT_EQ(first.Records().front().state.pen.color, w.CreateItemPenFrom(5, 1, 0).color);
    // Moved foci: the drawn ellipse is the new one.
    w.Figure().points[f2] = {2, 1};
    TRecordingDc moved;
    DrawConics(w.PaintContext(moved));
    // Now sqrt(13) + 2 = 5.61, where the old foci gave 2 * sqrt(13) = 7.21, so the old ellipse
    // would fail the check.
    const Real twoA = Dist({0, 0}, {2, 3}) + Dist({2, 1}, {2, 3});
    const Real pixel = w.ViewState().unitsPerPixelX;
    for (const auto& piece : DrawnPieces(w, moved))
        EXPECT_NEAR(Dist(piece.first, {0, 0}) + Dist(piece.first, {2, 1}), twoA, 4 * pixel);
    // The conic stays in the model while its point is undefined, which is why it comes back below
    // without being added again.
    w.Figure().defined[p] = 0;
    TRecordingDc undefined;
    DrawConics(w.PaintContext(undefined));
    EXPECT_EQ(PolylineCount(undefined), 0);
    w.Figure().defined[p] = 1;
    TRecordingDc again;
    DrawConics(w.PaintContext(again));
    EXPECT_GT(PolylineCount(again), 100);
    // The context keeps its pen.
    EXPECT_EQ(again.State().pen, TRecordingDc().State().pen);
}

TEST(ConicDrawing, CoincidingFociDrawTheCircleForAnEllipseAndNothingForAHyperbola) {
    TConicLayerWin w;
    const int16_t f = w.Point(1, 1), g = w.Point(1, 1), p = w.Point(3, 1);
    w.AddConic(ConicHyperbola, f, g, p);
    TRecordingDc hyperbola;
    DrawConics(w.PaintContext(hyperbola));
    // Stricter than counting polylines: for this hyperbola the context must not record anything at
    // all.
    EXPECT_TRUE(hyperbola.Records().empty());
    w.PlaneModel().conics.front().kind = ConicEllipse;
    TRecordingDc circle;
    DrawConics(w.PaintContext(circle));
    const auto pieces = DrawnPieces(w, circle);
    ASSERT_FALSE(pieces.empty());
    const Real pixel = w.ViewState().unitsPerPixelX;
    for (const auto& piece : pieces)
        EXPECT_NEAR(Dist(piece.first, {1, 1}), 2, 2 * pixel);
}

// The formula is evaluated where the figure is rebuilt (a slider's change replays
// it), not by the drawing.
TEST(ConicDrawing, AnEccentricityFormulaIsEvaluatedAtEveryReplay) {
    TConicLayerWin w;
    // Made by steps because the replays below rebuild the figure.
    const int16_t a = w.StepPoint(-3, -1), b = w.StepPoint(3, -1), f = w.StepPoint(0, 1);
    TPlaneConic& conic = w.AddConic(ConicDirectrix, a, b, f, "#");
    // The # in the formula stands for this variable. Setting it does not touch the conic by
    // itself; conic.value changes with the replay.
    w.Expr().AnimVar(0).value = 0.5L;
    w.ReplayHistory(nullptr, 0);
    TRecordingDc ellipse;
    DrawConics(w.PaintContext(ellipse));
    EXPECT_EQ(conic.value, 0.5L);
    const Real pixel = w.ViewState().unitsPerPixelX;
    const auto check = [&](const TRecordingDc& dc, Real e) {
        const auto pieces = DrawnPieces(w, dc);
        ASSERT_GT(pieces.size(), 50u);
        // The directrix is y = -1 and the focus (0, 1), so the distance to the directrix is |y +
        // 1|.
        for (const auto& piece : pieces)
            EXPECT_NEAR(Dist(piece.first, {0, 1}), e * std::fabs(piece.first.y + 1), 4 * pixel) << e;
    };
    check(ellipse, 0.5L);
    // Exactly 1 and within 1e-13 of it: the parabola.
    for (Real e : {1.0L, 1.0L - 1e-14L, 1.7L}) {
        w.Expr().AnimVar(0).value = e;
        w.ReplayHistory(nullptr, 0);
        TRecordingDc dc;
        DrawConics(w.PaintContext(dc));
        check(dc, e);
    }
    // Negative or unreadable: nothing.
    for (const char* text : {"-1", "1/0+", "(("}) {
        conic.expression = text;
        // Changing the text alone would leave the last good value in use for drawing.
        UpdateConicShapes(w.PlaneModel(), w.Expr());
        TRecordingDc dc;
        DrawConics(w.PaintContext(dc));
        EXPECT_EQ(PolylineCount(dc), 0) << text;
    }
}

TEST(ConicDrawing, NothingWithAnEmptyHistoryOrInHyperbolicWindows) {
    // Uses the plain window on purpose: TConicLayerWin would already have a step in its history.
    TPlaneTestWin w;
    const int16_t a = w.Point(0, 0), b = w.Point(1, 0), c = w.Point(0, 1);
    TPlaneConic conic;
    conic.points = {a, b, c};
    w.PlaneModel().conics.push_back(conic);
    TRecordingDc empty;
    w.DrawFigureLayer(empty);
    EXPECT_EQ(PolylineCount(empty), 0);
    // A new document starts without conics.
    ASSERT_EQ(w.RunStep(111, {a, b, 0, 0, 0}), 0);
    TRecordingDc drawn;
    w.DrawFigureLayer(drawn);
    EXPECT_GT(PolylineCount(drawn), 100);
    w.ClearDocument();
    EXPECT_TRUE(w.PlaneModel().conics.empty());
}

// While exporting PiCTeX each unbroken run is one plot, and the lines are solid again
// after each conic.
TEST(ConicDrawing, PictexGetsOnePlotPerRunAndSolidLinesAfterEachConic) {
    TConicLayerWin w;
    const int16_t f1 = w.Point(-1, 0), f2 = w.Point(1, 0), p = w.Point(0.5L, 0.3L);
    w.AddConic(ConicHyperbola, f1, f2, p);
    w.AddConic(ConicEllipse, f1, f2, p);
    TPictexWriter writer(w.View(), [&w](Real v) { return w.FormatNumber(v); });
    w.AttachPictex(&writer);
    TRecordingDc dc;
    DrawConics(w.PaintContext(dc));
    // Detached before the writer goes out of scope: it was declared after the window and so is
    // destroyed first.
    w.AttachPictex(nullptr);
    const std::string& t = writer.Text();
    int plots = 0, solids = 0;
    for (size_t at = t.find("plot \r\n"); at != std::string::npos; at = t.find("plot \r\n", at + 1))
        ++plots;
    for (size_t at = t.find("setsolid"); at != std::string::npos; at = t.find("setsolid", at + 1))
        ++solids;
    // The ellipse is one run; the hyperbola's two branches are cut by the view's
    // edges into at least three runs (right, left, right again).
    EXPECT_GE(plots, 4);
    // One for each conic and not for each run, although the hyperbola alone makes several plots.
    EXPECT_EQ(solids, 2);
}
