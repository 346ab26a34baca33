// The renderers of curved objects against the mpmath reference (tools/ref_renderers.py)
// and closed forms: the tangent generators of cylinders, frusta and cones, the limb of
// a sphere and where it meets the rim of a cut, the curve of a sphere and a cylinder or
// cone, the order in which a solid and its end discs are painted, the even-odd ring of
// a tube seen along its axis, and the hemisphere seen from above its pole.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/Palette.h"
#include "kernel/RefTable.h"
#include "platform/DcRecording.h"
#include "solid/model/Frames.h"
#include "solidview/paint/Scene.h"
#include "solidview/paint/Surfaces.h"
#include "support/SolidViewTestWin.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;

namespace {

Real SurfLength(TVec3 v) {
    return sqrtl(Vec3Dot(v, v));
}

Real SurfDistance(TVec3 a, TVec3 b) {
    return SurfLength(a - b);
}

// A window holding one cylinder, frustum or cone (kind by the radii) from C1 to C2,
// looked at from O.
struct TConeScene {
    kvtest::TSolidViewTestWin w;
    int16_t object = -1;
    TConeScene(TVec3 C1, TVec3 C2, Real r1, Real r2, TVec3 O) {
        const int16_t a = w.Point(C1.x, C1.y, C1.z), b = w.Point(C2.x, C2.y, C2.z);
        const Real h = SurfDistance(C1, C2);
        const bool cylinder = fabsl(r1 - r2) < 1e-13L;
        const int16_t kind = cylinder ? 0 : r2 < 1e-13L ? 2 : 1;
        const Real apex = cylinder ? 2 * FarAway : h * r1 / (r1 - r2);
        object = w.Figure().AddSurface(TSurfaceRec(kind, a, b, -1, -1, r1, r2, h, apex));
        w.Look(O, (C1 + C2) * static_cast<Real>(0.5));
    }
    const TSurfaceRec& Surface() { return w.Figure().surfaces[object]; }
};

TEST(SolidSurfaces, TangentGeneratorsAgreeWithTheReference) {
    for (const auto& r : LoadRefTable("renderers.tsv", "cone", "solidview")) {
        SCOPED_TRACE(r.name);
        const TVec3 C1 = At(r.in, 0), C2 = At(r.in, 3), O = At(r.in, 8);
        const Real r1 = r.in.at(6), r2 = r.in.at(7);
        TConeScene scene(C1, C2, r1, r2, O);
        const TConeOutline o = ConeOutline(scene.w.Figure(), scene.Surface(), O);
        if (r1 < 1e-13L) {
            // The apex distance r1 h / (r1 - r2) is zero: the object draws nothing.
            EXPECT_FALSE(o.drawn);
            continue;
        }
        ASSERT_TRUE(o.drawn);
        EXPECT_EQ(o.contour, r.out.at(0) != 0);
        if (!o.contour) continue;
        const TVec3 ref[2][2] = {{At(r.out, 1), At(r.out, 4)}, {At(r.out, 7), At(r.out, 10)}};
        const Real scale = SurfLength(O - C1);
        for (const auto& g : o.generator) {
            // Either reference generator, whole.
            const int m = SurfDistance(g[0], ref[0][0]) < SurfDistance(g[0], ref[1][0]) ? 0 : 1;
            EXPECT_LT(SurfDistance(g[0], ref[m][0]), 1e-15L * scale);
            EXPECT_LT(SurfDistance(g[1], ref[m][1]), 1e-15L * scale);
            // The sight line to the generator's base end runs along the surface:
            // (O - X) . n(X) = 0 with n the normal (h radial + (r1 - r2) axis).
            const TVec3 axis = kvtest::Unit(C2 - C1);
            const TVec3 radial = kvtest::Unit(g[0] - C1);
            const TVec3 n = SurfDistance(C1, C2) * radial + (r1 - r2) * axis;
            EXPECT_LT(fabsl(Vec3Dot(O - g[0], kvtest::Unit(n))), 1e-12L * scale);
        }
        EXPECT_GT(SurfDistance(o.generator[0][0], o.generator[1][0]), 1e-6L);
    }
}

TEST(SolidSurfaces, LimbAndRimCrossingsAgreeWithTheReference) {
    for (const auto& r : LoadRefTable("renderers.tsv", "sphere", "solidview")) {
        SCOPED_TRACE(r.name);
        const TVec3 C = At(r.in, 0), P = At(r.in, 3), O = At(r.in, 8);
        const Real R = r.in.at(6), k = r.in.at(7);
        kvtest::TSolidViewTestWin w;
        const int16_t c = w.Point(C.x, C.y, C.z), p = w.Point(P.x, P.y, P.z);
        const int16_t s = w.Figure().AddSurface(TSurfaceRec(3, c, p, -1, -1, R, k, 0, 0));
        w.Look(O, C);
        const TSphereOutline o = SphereOutline(w.Figure(), w.Figure().surfaces[s], O);
        ASSERT_TRUE(o.drawn && o.limb);
        kvtest::ExpectNear3(o.limbCentre, At(r.out, 0), 1e-15L);
        EXPECT_NEAR_XL(o.limbRadius, r.out.at(3), 1e-15L);
        // Limb samples lie on the sphere, and the sight line touches it there.
        for (int j = 0; j < 12; ++j) {
            const Real t = j * 0.5L;
            const TVec3 X = o.limbCentre + cosl(t) * o.e1 + sinl(t) * o.e2;
            EXPECT_LT(fabsl(SurfDistance(X, C) - R), 1e-12L * R);
            EXPECT_LT(fabsl(Vec3Dot(X - C, X - O)), 1e-12L * R * SurfLength(O - C));
        }
        const int crossings = static_cast<int>(r.out.at(4));
        EXPECT_EQ(o.crosses, crossings == 2);
        if (!o.crosses) continue;
        // The front rim arc a..pi - a and the limb arc b..pi - b end where the two
        // circles meet.
        const auto rimAt = [&o](Real t) { return o.rimCentre + cosl(t) * o.rimA + sinl(t) * o.rimB; };
        const auto limbAt = [&o](Real t) { return o.limbCentre + cosl(t) * o.e1 + sinl(t) * o.e2; };
        const TVec3 X1 = At(r.out, 5), X2 = At(r.out, 8);
        for (const TVec3 end : {rimAt(o.a), rimAt(PiDouble - o.a), limbAt(o.b), limbAt(PiDouble - o.b)})
            EXPECT_LT(std::min(SurfDistance(end, X1), SurfDistance(end, X2)), 1e-12L * R);
        // The limb's ends join the rim's: limb(b) = rim(pi - a), limb(pi - b) = rim(a).
        EXPECT_LT(SurfDistance(limbAt(o.b), rimAt(PiDouble - o.a)), 1e-12L * R);
        EXPECT_LT(SurfDistance(limbAt(PiDouble - o.b), rimAt(o.a)), 1e-12L * R);
    }
}

std::vector<TDcRecord> RecordsOf(const TRecordingDc& dc, TDcOp op) {
    std::vector<TDcRecord> out;
    for (const TDcRecord& r : dc.Records())
        if (r.op == op) out.push_back(r);
    return out;
}

// The pixel extent of every polyline drawn.
int PolylineSpan(const TRecordingDc& dc) {
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (const TDcRecord& r : RecordsOf(dc, TDcOp::Polyline))
        for (const TPoint& p : r.points)
            lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    return hi >= lo ? hi - lo : 0;
}

TEST(SolidSurfaces, AHemisphereSeenFromAbovesItsPoleDrawsItsRim) {
    // Straight above the pole the old rim frame d x p vanished: the rim shrank to its
    // centre. It must span the hemisphere's width.
    kvtest::TSolidViewTestWin w;
    const int16_t s = w.Hemisphere({0, 0, 0}, 2);
    w.Look({0, 0, 12}, {0, 0, 0});
    const TSphereOutline o = SphereOutline(w.Figure(), w.Figure().surfaces[s], {0, 0, 12});
    ASSERT_TRUE(o.onPoleAxis && o.cut);
    EXPECT_NEAR(static_cast<double>(SurfLength(o.rimA)), 2.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(SurfLength(o.rimB)), 2.0, 1e-15);
    // Mode 2 draws both circles whole: limb and rim, each of 101 pieces that are not
    // points, about as wide as the 2-unit radius in pixels (both project nearly alike
    // from so high up).
    TSolidViewContext ctx = w.ViewContext();
    ctx.options.mode = SolidModeShown;
    TRecordingDc dc;
    DrawSphereSurface(ctx, dc, s);
    int pieces = 0;
    for (const TDcRecord& r : RecordsOf(dc, TDcOp::Polyline))
        pieces += r.points.size() == 2 && (r.points[0].x != r.points[1].x || r.points[0].y != r.points[1].y);
    EXPECT_EQ(pieces, 2 * SurfaceSampleCount);
    EXPECT_GT(PolylineSpan(dc), 4 / w.ViewState().unitsPerPixelX * 0.9L);
}

TEST(SolidSurfaces, AnObserverInsideTheSphereDrawsNoLimbAndNoNaN) {
    kvtest::TSolidViewTestWin w;
    const int16_t s = w.Hemisphere({0, 0, 0}, 5);
    w.Look({0.5L, 0.2L, 1}, {0, 0, 0});
    const TSphereOutline o = SphereOutline(w.Figure(), w.Figure().surfaces[s], {0.5L, 0.2L, 1});
    EXPECT_FALSE(o.limb);
    EXPECT_FALSE(o.reaches);
    EXPECT_TRUE(kvtest::Finite(o.rimA) && kvtest::Finite(o.rimB));
    TSolidViewContext ctx = w.ViewContext();
    ctx.options.mode = SolidModeDotted;
    TRecordingDc dc;
    DrawSphereSurface(ctx, dc, s);
    for (const TDcRecord& r : dc.Records())
        for (const TPoint& p : r.points)
            EXPECT_TRUE(p.x > INT32_MIN && p.x < INT32_MAX);
}

// A sphere-cone curve (kind 10) of sphere S, Rs and the cylinder or frustum C1 C2.
int16_t SphereConeCurve(kvtest::TSolidViewTestWin& w, TVec3 S, Real Rs, TVec3 C1, TVec3 C2, Real r1,
                        Real r2) {
    const TVec3 axis = kvtest::Unit(C2 - C1);
    const TVec3 F = C1 + Vec3Dot(S - C1, axis) * axis;
    const int16_t s = w.Point(S.x, S.y, S.z), f = w.Point(F.x, F.y, F.z);
    const int16_t a = w.Point(C1.x, C1.y, C1.z), b = w.Point(C2.x, C2.y, C2.z);
    TSurfaceRec rec(10, s, f, a, b, Rs, r1, r2, SurfDistance(C1, C2));
    rec.inUse = 1;
    return w.Figure().AddSurface(rec);
}

TEST(SolidSurfaces, AnAxisThroughTheSphereGivesTwoCirclesAtTheClosedFormHeights) {
    kvtest::TSolidViewTestWin w;
    const Real Rs = 1.5L, r = 1;
    const int16_t k = SphereConeCurve(w, {0, 0, 2}, Rs, {0, 0, 0}, {0, 0, 4}, r, r);
    w.Look({9, 4, 3}, {0, 0, 2});
    const TSurfaceRec& s = w.Figure().surfaces[k];
    const TSphereConeSweeps sweeps = SphereConeSweeps(w.Figure(), s);
    ASSERT_EQ(sweeps.count, 1);
    EXPECT_TRUE(sweeps.sweep[0].full);
    const Real dz = sqrtl(Rs * Rs - r * r);
    for (int j = 0; j < 16; ++j) {
        const Real phi = j * TwoPi / 16;
        for (int branch = 0; branch < 2; ++branch) {
            TVec3 X;
            ASSERT_TRUE(SphereConeCurvePoint(w.Figure(), s, branch, cosl(phi), sinl(phi), X));
            EXPECT_NEAR(static_cast<double>(X.z), static_cast<double>(branch == 0 ? 2 - dz : 2 + dz), 1e-13);
            EXPECT_NEAR(static_cast<double>(sqrtl(X.x * X.x + X.y * X.y)), 1.0, 1e-13);
        }
    }
    // Drawn as two closed circles without joining pieces.
    TRecordingDc dc;
    TSolidViewContext ctx = w.ViewContext();
    ctx.options.mode = SolidModeShown;
    DrawSphereConeCurve(ctx, dc, k);
    EXPECT_EQ(RecordsOf(dc, TDcOp::Polyline).size(), 2u * s.ConicStepCount);
    // A sample count below 1 draws nothing.
    for (int16_t count : {0, -5}) {
        w.Figure().surfaces[k].ConicStepCount = count;
        TRecordingDc none;
        DrawSphereConeCurve(ctx, none, k);
        EXPECT_TRUE(none.Records().empty()) << count;
    }
}

TEST(SolidSurfaces, SphereConeSamplesLieOnBothSurfaces) {
    struct Case {
        const char* name;
        TVec3 S;
        Real Rs;
        TVec3 C1, C2;
        Real r1, r2;
        int sweeps;
    };
    const Case cases[] = {
        {"cylinder cut by an off-axis sphere", {1.2L, 0.3L, 1.5L}, 1, {0, 0, 0}, {0, 0, 3}, 1, 1, 1},
        {"frustum cut by an off-axis sphere", {1.1L, -0.4L, 1}, 0.9L, {0, 0, 0}, {0, 0, 2.5L}, 1.5L, 0.5L, 1},
        {"tilted cone and sphere", {0.8L, 0.6L, 1.2L}, 0.8L, {0, 0, 0}, {0.3L, 0.2L, 3}, 1.2L, 0.1L, 1},
        {"sphere far from a cylinder", {6, 0, 1}, 1, {0, 0, 0}, {0, 0, 3}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidViewTestWin w;
        const int16_t k = SphereConeCurve(w, c.S, c.Rs, c.C1, c.C2, c.r1, c.r2);
        w.Look({8, 5, 4}, c.C1);
        const TSurfaceRec& s = w.Figure().surfaces[k];
        const TSphereConeSweeps sweeps = SphereConeSweeps(w.Figure(), s);
        if (c.sweeps == 0) {
            EXPECT_EQ(sweeps.count, 0);
            continue;
        }
        ASSERT_GE(sweeps.count, 1);
        const TVec3 axis = kvtest::Unit(c.C2 - c.C1);
        const Real h = SurfDistance(c.C1, c.C2);
        int found = 0;
        for (int j = 0; j <= 200; ++j) {
            const Real phi = j * TwoPi / 200;
            for (int branch = 0; branch < 2; ++branch) {
                TVec3 X;
                if (!SphereConeCurvePoint(w.Figure(), s, branch, cosl(phi), sinl(phi), X)) continue;
                ++found;
                EXPECT_LT(fabsl(SurfDistance(X, c.S) - c.Rs), 1e-12L);
                // On the side: its distance from the axis is the radius at its height.
                const Real z = Vec3Dot(X - c.C1, axis);
                const TVec3 foot = c.C1 + z * axis;
                EXPECT_LT(fabsl(SurfDistance(X, foot) - (c.r1 + (c.r2 - c.r1) * z / h)), 1e-12L);
                EXPECT_GT(z, 0);
                EXPECT_LT(z, h);
            }
        }
        EXPECT_GT(found, 10);
    }
}

// Painted order of a solid with its discs: each fill's colour names the object.
struct TOrderScene {
    kvtest::TSolidViewTestWin w;
    TOrderScene(int16_t kind) {
        const int16_t a = w.Point(0, 0, 0), b = w.Point(0, 0, 3);
        const int16_t rimA = w.Point(1, 0, 0), rimB = w.Point(1, 0, 3);
        const Real r2 = kind == 2 ? 0 : 1;
        const Real apex = kind == 2 ? 3 : 2 * FarAway;
        TSurfaceRec side(kind, a, b, -1, -1, 1, r2, 3, apex);
        side.fillColour = 2;
        w.Figure().AddSurface(side);
        TSurfaceRec base(6, a, b, rimA, -1, 1, 1, 0, 0);
        base.fillColour = 3;
        w.Figure().AddSurface(base);
        if (kind != 2) {
            TSurfaceRec top(6, b, a, rimB, -1, 1, 1, 0, 0);
            top.fillColour = 4;
            w.Figure().AddSurface(top);
        }
    }
    std::string Order(TVec3 eye) {
        w.Look(eye, {0, 0, 1.5L});
        TSolidViewContext ctx = w.ViewContext();
        ctx.options.highlights = false;
        TRecordingDc dc;
        DrawSolidInOrder(ctx, dc, 0);
        std::string names;
        for (const TDcRecord& r : RecordsOf(dc, TDcOp::Polygon)) {
            const TColorRef c = r.state.brush.color;
            names += c == ctx.fillColors[2]   ? 'S'
                     : c == ctx.fillColors[3] ? 'B'
                     : c == ctx.fillColors[4] ? 'T'
                                              : '?';
        }
        return names;
    }
};

TEST(SolidSurfaces, SolidsPaintTheirDiscsFacingAwayFirst) {
    struct Case {
        const char* name;
        int16_t kind;
        TVec3 eye;
        const char* order; // S side, B base disc, T top disc
    };
    const Case cases[] = {
        {"cylinder from above", 0, {6, 2, 9}, "BSST"},
        {"cylinder from below", 0, {6, 2, -6}, "TSSB"},
        {"cylinder from the side", 0, {8, 2, 1.5L}, "BTSS"},
        // The base of a cone facing away is left out; from below it comes last.
        {"cone from its apex side", 2, {6, 2, 7}, "S"},
        {"cone from below its base", 2, {6, 2, -5}, "SB"},
    };
    for (const Case& c : cases) {
        TOrderScene scene(c.kind);
        EXPECT_EQ(scene.Order(c.eye), c.order) << c.name;
    }
}

TEST(SolidSurfaces, ATubeSeenAlongItsAxisIsAnEvenOddRing) {
    kvtest::TSolidViewTestWin w;
    const int16_t k = w.Cylinder({0, 0, 0}, 1, 3);
    w.Figure().surfaces[k].fillColour = 6;
    w.Look({0, 0, 12}, {0, 0, 1.5L});
    TSolidViewContext ctx = w.ViewContext();
    ctx.options.highlights = true;
    TRecordingDc dc;
    DrawConeSurface(ctx, dc, k, false);
    const std::vector<TDcRecord> fills = RecordsOf(dc, TDcOp::Polygon);
    ASSERT_EQ(fills.size(), 1u);
    // Both rims in one polygon under the alternate rule: the inside of both stays open.
    EXPECT_EQ(fills[0].points.size(), 2u * (SurfaceSampleCount + 1));
    EXPECT_EQ(fills[0].state.fillMode, TFillMode::Alternate);
    // The seam between the two circles takes the fill's colour.
    EXPECT_EQ(fills[0].state.pen.color, ctx.fillColors[6]);
    // With highlights both rims are drawn over it.
    EXPECT_EQ(RecordsOf(dc, TDcOp::Polyline).size(), 2u * SurfaceSampleCount);
}

TEST(SolidSurfaces, TheDispatcherDrawsCirclesAsArcsAndSkipsWhatItCannotDraw) {
    struct Case {
        int16_t kind;
        bool inUse;
        bool drawn;
    };
    const Case cases[] = {{6, true, true},   {7, true, true},   {8, true, true},  {9, true, true},
                          {14, true, true},  {15, true, true},  {16, true, true}, {6, false, false},
                          {11, true, false}, {17, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        kvtest::TSolidViewTestWin w;
        const int16_t p = w.Point(0, 0, 0), q = w.Point(0, 0, 1), e = w.Point(1, 0, 0);
        TSurfaceRec s(c.kind, p, q, e, -1, 1, 1, 0, 0);
        s.frame[0] = TVec3(1, 0, 0);
        s.frame[1] = TVec3(0, 1, 0);
        const int16_t k = w.Figure().AddSurface(s);
        w.Figure().surfaces[k].inUse = c.inUse ? 1 : 0;
        w.Camera().observer = TVec3(6, 3, 4);
        w.Camera().viewCentre = TVec3(0, 0, 0);
        w.SetupCamera();
        w.ProjectPoints(-1);
        TSolidViewContext ctx = w.ViewContext();
        ctx.options.mode = SolidModeShown;
        TRecordingDc dc;
        DrawSurface(ctx, dc, k, false);
        EXPECT_EQ(!dc.Records().empty(), c.drawn) << c.kind << " in use " << c.inUse;
    }
}

} // namespace

namespace {

TEST(SolidSurfaces, FromTheFlatSideWithoutACrossingTheWholeRimShows) {
    // A segment larger than a hemisphere seen from beyond its flat face: the limb stays
    // clear of the cut, so the rim circle is drawn over the fill when highlights are on.
    for (bool highlights : {true, false}) {
        kvtest::TSolidViewTestWin w;
        const int16_t c = w.Point(0, 0, 0), p = w.Point(0, 0, 1);
        const int16_t s = w.Figure().AddSurface(TSurfaceRec(3, c, p, -1, -1, 1, -0.4L, 0, 0));
        const TVec3 eye(0.2L, 0.1L, -20);
        w.Look(eye, {0, 0, 0});
        const TSphereOutline o = SphereOutline(w.Figure(), w.Figure().surfaces[s], eye);
        ASSERT_TRUE(o.flatSide && o.reaches && !o.crosses);
        TSolidViewContext ctx = w.ViewContext();
        ctx.options.highlights = highlights;
        TRecordingDc dc;
        DrawSphereSurface(ctx, dc, s);
        EXPECT_EQ(RecordsOf(dc, TDcOp::Polygon).size(), 1u);
        EXPECT_EQ(RecordsOf(dc, TDcOp::Polyline).size(), highlights ? size_t{SurfaceSampleCount} : 0u);
    }
}

} // namespace

namespace {

// A cone (radius 1, height 2 on the origin) with a unit sphere beside it that hides
// the foot of one of its tangent generators, as the window builds them by default.
// Dotted mode, with convexity assumed or not: each sample of a generator is drawn
// with the pen its own sight line calls for. Samples whose sight line misses the
// sphere's ball (by the closed form: distance from the centre to the line) lie on a
// visible stroke along the generator; those behind it on a hidden one only.
TEST(SolidSurfaces, AGeneratorPartlyBehindASphereIsDottedOnlyBehindIt) {
    kvtest::TSolidViewTestWin w;
    const TVec3 apex(0, 0, 2), centre(2.02L, 2.02L, 1), eye(60, 80, 60);
    const Real R = 1;
    const int16_t a = w.Point(0, 0, 0), b = w.Point(apex.x, apex.y, apex.z);
    const int16_t cone = w.Figure().AddSurface(TSurfaceRec(2, a, b, -1, -1, 1, 0, 2, 2));
    const int16_t c = w.Point(centre.x, centre.y, centre.z), p = w.Point(centre.x, centre.y, centre.z + R);
    w.Figure().AddSurface(TSurfaceRec(3, c, p, -1, -1, R, -1, 2 * R, 0));
    w.Look(eye, {1, 1, 1});
    // The tolerance the window's scene box gives this figure.
    w.SolidModel().sceneTolerance = 6e-4L;
    const auto pixel = [&w](TVec3 x) {
        TPoint q;
        w.WorldToPixel(ProjectPoint(w.Camera(), x), &q);
        return q;
    };
    // The distance of pixel q from the pixel segment p0 p1.
    const auto distance = [](TPoint q, TPoint p0, TPoint p1) {
        const double dx = p1.x - p0.x, dy = p1.y - p0.y, len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0 ? std::clamp(((q.x - p0.x) * dx + (q.y - p0.y) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(p0.x + t * dx - q.x, p0.y + t * dy - q.y);
    };
    const TConeOutline o = ConeOutline(w.Figure(), w.Figure().surfaces[cone], eye);
    ASSERT_TRUE(o.contour);
    for (const bool convex : {true, false}) {
        SCOPED_TRACE(convex ? "convexity assumed" : "convexity not assumed");
        TSolidViewContext ctx = w.ViewContext();
        ctx.options.mode = SolidModeDotted;
        ctx.assumeConvex = convex;
        TRecordingDc dc;
        DrawConeSurface(ctx, dc, cone, false);
        // Whether a stroke along the generator g0 g1 with a solid (or a broken) pen
        // covers pixel q; the rims' pieces (under 5 pixels) do not count.
        const auto covered = [&](TPoint q, TPoint g0, TPoint g1, bool solid) {
            for (const TDcRecord& r : dc.Records()) {
                if (r.op != TDcOp::Polyline || r.points.size() != 2) continue;
                if ((r.state.pen.style == TPenStyle::Solid) != solid) continue;
                if (distance(r.points[0], r.points[1], r.points[1]) < 5) continue;
                if (distance(r.points[0], g0, g1) > 1.5 || distance(r.points[1], g0, g1) > 1.5) continue;
                if (distance(q, r.points[0], r.points[1]) <= 1.5) return true;
            }
            return false;
        };
        int seen = 0, behind = 0;
        for (const auto& g : o.generator) {
            const TPoint g0 = pixel(g[0]), g1 = pixel(g[1]);
            for (int k = 0; k <= 80; ++k) {
                const TVec3 x = g[0] + (k / 80.0L) * (g[1] - g[0]);
                const TVec3 u = kvtest::Unit(eye - x);
                const TVec3 toCentre = centre - x;
                const Real along = Vec3Dot(toCentre, u);
                const Real miss = SurfLength(toCentre - along * u);
                SCOPED_TRACE(k);
                if (miss > 1.03L * R) {
                    ++seen;
                    EXPECT_TRUE(covered(pixel(x), g0, g1, true));
                } else if (miss < 0.97L * R && along > 0) {
                    ++behind;
                    EXPECT_TRUE(covered(pixel(x), g0, g1, false));
                    EXPECT_FALSE(covered(pixel(x), g0, g1, true));
                }
            }
        }
        // The scene shows both kinds of sample.
        EXPECT_GT(seen, 80);
        EXPECT_GT(behind, 4);
    }
}

} // namespace
