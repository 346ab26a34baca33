// The conic sections of the plane cuts in the 3-D picture, on the recording backend:
// pieces behind a square left out (painted) or every other one drawn (dotted) against
// the analytic shadow of the square, the mirrored second branch, the segment forms,
// and hyperbola samples sent far away.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/DcRecording.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SurfaceSteps.h"
#include "solidview/paint/ConicSection.h"
#include "support/SolidViewTestWin.h"

using namespace kv;

namespace {

// The square x = 0, |y|, |z| <= 1 seen from (10, 0.3, 0.2), with a conic behind it in
// the plane x = -1.
struct TConicScene {
    kvtest::TSolidViewTestWin w;
    int16_t conic = -1;
    TConicScene(int16_t kind, TVec3 centre, TVec3 u, TVec3 v, Real p1, Real p2, int16_t steps,
                int16_t branches, int16_t outline = 0) {
        const int16_t a = w.Point(0, -1, -1), b = w.Point(0, 1, -1), c = w.Point(0, 1, 1),
                      d = w.Point(0, -1, 1);
        w.Face({a, b, c, d});
        const int16_t p = w.Point(centre.x, centre.y, centre.z),
                      q = w.Point(centre.x + 1, centre.y, centre.z);
        const int16_t r = w.Point(centre.x + u.x, centre.y + u.y, centre.z + u.z);
        const int16_t s = w.Point(centre.x + v.x, centre.y + v.y, centre.z + v.z);
        TSurfaceRec rec(kind, p, q, r, s, p1, p2, 0, 0);
        rec.ConicStepCount = steps;
        rec.ConicArcMode = branches;
        rec.CutOutlineFlag = outline;
        conic = w.Figure().AddSurface(rec);
        w.Look({10, 0.3L, 0.2L}, {0, 0, 0});
        w.MutableView().SetViewCentreHalf(0, 0, 6, 6, false);
        w.ProjectPoints(-1);
        w.SolidModel().sceneTolerance = 0;
    }
    int Pieces(int16_t mode) {
        TSolidViewContext ctx = w.ViewContext();
        ctx.options.mode = mode;
        TRecordingDc dc;
        DrawConicSection(ctx, dc, conic);
        int n = 0;
        for (const TDcRecord& r : dc.Records())
            n += r.op == TDcOp::Polyline;
        return n;
    }
};

// Whether the square hides a point of the plane x = -1 from the eye.
bool ConicBehindSquare(TVec3 p) {
    const Real y = p.y + (0.3L - p.y) / 11, z = p.z + (0.2L - p.z) / 11;
    return fabsl(y) <= 1 && fabsl(z) <= 1;
}

TEST(ConicSections, PiecesBehindTheSquare) {
    const Real pi = 3.141592653589793238462643383279502884L;
    const int n = 200;
    TConicScene s(KindEllipse, {-1, 0, 0}, {0, 3, 0}, {0, 0, 0.5L}, 0, 2 * pi, n, 1);
    // Samples as the drawing takes them; a piece is seen when both ends are.
    int seen = 0, hiddenRuns = 0;
    bool previous = false;
    for (int k = 0; k <= n; ++k) {
        const Real t = 2 * pi * k / n;
        const bool visible = !ConicBehindSquare(TVec3(-1, 3 * cosl(t), 0.5L * sinl(t)));
        if (k > 0 && visible && previous) ++seen;
        if (k > 0 && !visible && previous) ++hiddenRuns;
        previous = visible;
    }
    ASSERT_GT(seen, 0);
    ASSERT_LT(seen, n);
    EXPECT_EQ(s.Pieces(SolidModePainted), seen);
    EXPECT_EQ(s.Pieces(SolidModeShown), n);
    // Dotted: every other hidden piece besides the seen ones.
    const int dotted = s.Pieces(SolidModeDotted);
    EXPECT_GT(dotted, seen);
    EXPECT_LT(dotted, n);
    EXPECT_GE(hiddenRuns, 1);
}

TEST(ConicSections, BranchesAndSegmentForms) {
    struct TCase {
        const char* name;
        int16_t kind, branches, outline;
        int pieces;
    } cases[] = {
        {"one arc", KindEllipse, 1, 0, 30},
        {"mirrored arc", KindEllipse, 2, 0, 60},
        {"parabola, two branches", KindParabola, 2, 0, 60},
        {"one generator", KindEllipse, 1, 1, 1},
        {"two generators", KindEllipse, 2, 1, 2},
        {"through the apex", KindHyperbola, 2, 2, 2},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Beside the square: seen whole.
        TConicScene s(k.kind, {-1, 4, 0}, {0, 0.5L, 0}, {0, 0, 0.5L}, 0.2L, 1.2L, 30, k.branches, k.outline);
        EXPECT_EQ(s.Pieces(SolidModeShown), k.pieces);
    }
}

TEST(ConicSections, OtherKindsAndIndicesDrawNothing) {
    TConicScene s(KindDisc, {-1, 4, 0}, {0, 0.5L, 0}, {0, 0, 0.5L}, 0, 1, 30, 1);
    EXPECT_EQ(s.Pieces(SolidModeShown), 0);
    TSolidViewContext ctx = s.w.ViewContext();
    TRecordingDc dc;
    DrawConicSection(ctx, dc, 77);
    EXPECT_TRUE(dc.Records().empty());
}

// A hyperbola's sample at cos t = 0 lies far away; its pieces are cut by the view.
TEST(ConicSections, HyperbolaThroughItsAsymptoteDirection) {
    const Real pi = 3.141592653589793238462643383279502884L;
    TConicScene s(KindHyperbola, {-1, 4, 0}, {0, 0.5L, 0}, {0, 0, 0.5L}, pi / 4, 3 * pi / 4, 2, 1);
    TSolidViewContext ctx = s.w.ViewContext();
    ctx.options.mode = SolidModeShown;
    TRecordingDc dc;
    DrawConicSection(ctx, dc, s.conic);
    for (const TDcRecord& r : dc.Records())
        for (const TPoint& p : r.points) {
            EXPECT_GE(p.x, -1000);
            EXPECT_LE(p.x, 1000);
        }
}

} // namespace
