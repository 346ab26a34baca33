// Plane cuts of curved objects: spheres give discs, cylinders and cones conics (against
// tools/ref_solid_curved.py: centres, semi-axes, foci, a parabola's focus and vertex,
// sampled points on the plane and the surface), the segment forms along a cylinder's
// axis and through a cone's apex, chords of discs and conics, and the codes of the
// circle routine.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/RefTable.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SurfaceSteps.h"
#include "support/SolidRig.h"
#include "support/SurfaceRig.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;
using kvtest::TSolidRig;

namespace {

// A curved object on new points (defining points in order), with its frame.
int16_t CurvedCutObject(TSolidRig& rig, int16_t kind, std::initializer_list<TVec3> points, Real p1,
                        Real p2 = 0, Real p3 = 0, Real p4 = 0) {
    int16_t idx[4] = {-1, -1, -1, -1};
    int k = 0;
    for (TVec3 p : points)
        idx[k++] = rig.Point(p.x, p.y, p.z);
    return AddFramedSurface(rig.Fig(), TSurfaceRec(kind, idx[0], idx[1], idx[2], idx[3], p1, p2, p3, p4));
}

// A cylinder (top radius = base radius) or a cone (apex at P1) as the curved-solid step
// makes them.
int16_t CurvedCutAxial(TSolidRig& rig, int16_t kind, TVec3 P0, TVec3 P1, Real r) {
    const Real h = Vec3Distance(P0, P1);
    return kind == KindCylinder ? CurvedCutObject(rig, kind, {P0, P1}, r, r, h, 2 * FarAway)
                                : CurvedCutObject(rig, kind, {P0, P1}, r, 0, h, h);
}

std::string CurvedCutNumber(long double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15Lg", v);
    return text;
}

// Cuts everything in the figure by the plane n.x = d as the cut step runs (a failure
// keeps the points the step reserved); its code. The coefficients go through the
// step's text at 15 digits, so results agree with the reference to about 1e-13.
int16_t CurvedCutBy(TSolidRig& rig, TVec3 n, Real d) {
    TStep s(448);
    s.SetText(CurvedCutNumber(n.x) + "," + CurvedCutNumber(n.y) + "," + CurvedCutNumber(n.z) + "," +
              CurvedCutNumber(d) + ",");
    std::string all;
    rig.Fig().DefinedLabelRange(all);
    SetSurfaceStepText(s, 2, all);
    s.lastPoint = static_cast<int16_t>(rig.Fig().LastPoint() + CutRoomCount(rig.model, all));
    return kvtest::RunSurfaceStep(rig, s);
}

TVec3 CurvedCutPoint(const TFigureModel& m, const TSurfaceRec& s, int k) {
    return m.points3[s.points[k]];
}

// --- spheres ------------------------------------------------------------------------------

TEST(CurvedCuts, SpheresGiveDiscsAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "cutsphere", "solid")) {
        SCOPED_TRACE(r.name);
        TSolidRig rig;
        const TVec3 O = At(r.in, 0);
        const Real R = r.in.at(3);
        CurvedCutObject(rig, KindSphere, {O, O + TVec3(0, 0, R)}, R, -1, 2 * R, 0);
        const TFigureModel& m = rig.Fig();
        const int16_t code = CurvedCutBy(rig, At(r.in, 4), r.in.at(7));
        // Three points reserved either way.
        EXPECT_EQ(m.LastPoint(), 4);
        for (int i = 2; i <= 4; ++i)
            EXPECT_EQ(m.defined[i] != 0, r.out.at(0) != 0);
        if (r.out.at(0) == 0) {
            EXPECT_EQ(code, CodeNothingToDo);
            continue;
        }
        ASSERT_EQ(code, 0);
        ASSERT_EQ(m.LastSurface(), 1);
        const TSurfaceRec& disc = m.surfaces[1];
        EXPECT_EQ(disc.kind, KindDisc);
        kvtest::ExpectNear3(CurvedCutPoint(m, disc, 0), At(r.out, 1), 1e-13L);
        EXPECT_NEAR_XL(disc.params[0], r.out.at(4), 1e-13L);
        EXPECT_NEAR_XL(Vec3Distance(CurvedCutPoint(m, disc, 2), CurvedCutPoint(m, disc, 0)), r.out.at(4),
                       1e-13L);
        EXPECT_NEAR_XL(Vec3Distance(CurvedCutPoint(m, disc, 2), O), R, 1e-13L);
    }
}

TEST(CurvedCuts, SphereOfRadiusTwoCutByZEqualsOne) {
    TSolidRig rig;
    CurvedCutObject(rig, KindSphere, {{0, 0, 0}, {0, 0, 2}}, 2, -1, 4, 0);
    ASSERT_EQ(CurvedCutBy(rig, TVec3(0, 0, 1), 1), 0);
    const TFigureModel& m = rig.Fig();
    const TSurfaceRec& disc = m.surfaces[1];
    EXPECT_EQ(CurvedCutPoint(m, disc, 0), TVec3(0, 0, 1));
    EXPECT_EQ(CurvedCutPoint(m, disc, 1), TVec3(0, 0, 2));
    EXPECT_NEAR(static_cast<double>(CurvedCutPoint(m, disc, 2).x), std::sqrt(3.0), 1e-15);
    EXPECT_EQ(CurvedCutPoint(m, disc, 2).y, 0);
    EXPECT_EQ(CurvedCutPoint(m, disc, 2).z, 1);
    EXPECT_EQ(disc.points[3], -1);
}

// --- discs and conics: chords ----------------------------------------------------------------

TEST(CurvedCuts, DiscChords) {
    struct TCase {
        const char* name;
        TVec3 n;
        Real d;
        int16_t code;
        TVec3 a, b;
    } cases[] = {
        {"through the centre", {1, 0, 0}, 0, 0, {0, -1, 0}, {0, 1, 0}},
        {"touching the rim", {1, 0, 0}, 1, 0, {1, 0, 0}, {1, 0, 0}},
        {"beyond the rim", {1, 0, 0}, 2, CodeNothingToDo, {}, {}},
        {"parallel", {0, 0, 1}, 0.5L, CodeNothingToDo, {}, {}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        TSolidRig rig;
        CurvedCutObject(rig, KindDisc, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, 1, 1);
        ASSERT_EQ(CurvedCutBy(rig, k.n, k.d), k.code);
        const TFigureModel& m = rig.Fig();
        if (k.code) {
            EXPECT_EQ(m.LastFace(), -1);
            continue;
        }
        ASSERT_EQ(m.LastFace(), 0);
        const TFaceRec& chord = m.faces[0];
        ASSERT_EQ(chord.count, 2);
        TVec3 got[2] = {m.points3[chord.vertices[0]], m.points3[chord.vertices[1]]};
        if (got[0].y > got[1].y) std::swap(got[0], got[1]);
        kvtest::ExpectNear3(got[0], k.a, 1e-18L);
        kvtest::ExpectNear3(got[1], k.b, 1e-18L);
    }
}

TEST(CurvedCuts, CircleCutPointsCodes) {
    struct TCase {
        Real d;
        TVec3 N;
        int16_t code;
    } cases[] = {{0, {0, 0, 1}, 0}, {1, {0, 0, 1}, 20}, {1.5L, {0, 0, 1}, 35}, {0, {1, 0, 0}, 30}};
    for (const TCase& k : cases) {
        TVec3 X0(9, 9, 9), X1(9, 9, 9);
        EXPECT_EQ(CircleCutPoints(TPlane{1, 0, 0, k.d}, k.N, TVec3(), 1, X0, X1), k.code) << k.d;
        if (k.code == 30) {
            EXPECT_EQ(X0, TVec3(9, 9, 9));
        }
        if (k.code == 20) {
            EXPECT_EQ(X0, X1);
        }
    }
}

// --- cylinders and cones against the reference --------------------------------------------

// Every sampled point of the conic lies on the plane and on the surface.
void CurvedCutOnPlaneAndSurface(const TFigureModel& m, const TSurfaceRec& conic, const TPlane& plane,
                                TVec3 P0, TVec3 P1, Real r, bool cone) {
    const TVec3 axis = kvtest::Unit(P1 - P0);
    const Real h = Vec3Distance(P0, P1);
    int sampled = 0;
    for (int k = 0; k < 64; ++k) {
        const Real t = 2 * kv::Pi80 * k / 64;
        if (conic.kind == KindHyperbola && fabsl(cosl(t)) < 0.3L) continue;
        if (conic.kind == KindParabola && cosl(t) < -0.7L) continue;
        const TVec3 X = ConicPointAt(m, conic, t);
        const Real scale = std::max<Real>(1, sqrtl(Vec3Dot(X, X)));
        EXPECT_LE(fabsl(PlaneValue(plane, X)), 1e-9L * scale) << t;
        const TVec3 w = X - P0;
        const Real along = Vec3Dot(w, axis);
        const Real across = sqrtl(std::max<Real>(0, Vec3Dot(w, w) - along * along));
        // The double cone's radius at that height; the cylinder's is constant.
        const Real radius = cone ? fabsl(r * (h - along) / h) : r;
        EXPECT_LE(fabsl(across - radius), 1e-9L * scale) << t;
        ++sampled;
    }
    EXPECT_GT(sampled, 30);
}

TEST(CurvedCuts, CylindersGiveEllipsesAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "cutcyl", "solid")) {
        SCOPED_TRACE(r.name);
        TSolidRig rig;
        const TVec3 P0 = At(r.in, 0), P1 = At(r.in, 3), n = At(r.in, 7);
        const Real radius = r.in.at(6), d = r.in.at(10);
        CurvedCutAxial(rig, KindCylinder, P0, P1, radius);
        ASSERT_EQ(CurvedCutBy(rig, n, d), 0);
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastSurface(), 1);
        const TSurfaceRec& conic = m.surfaces[1];
        EXPECT_EQ(conic.kind, KindEllipse);
        EXPECT_EQ(conic.CutOutlineFlag, 0);
        kvtest::ExpectNear3(CurvedCutPoint(m, conic, 0), At(r.out, 0), 1e-13L);
        EXPECT_NEAR_XL(sqrtl(Vec3Dot(conic.frame[0], conic.frame[0])), r.out.at(3), 1e-13L);
        EXPECT_NEAR_XL(sqrtl(Vec3Dot(conic.frame[1], conic.frame[1])), r.out.at(4), 1e-13L);
        // The whole ellipse lies between the end circles.
        EXPECT_EQ(conic.params[0], 0);
        EXPECT_NEAR_XL(conic.params[1], 2 * kv::Pi80, 1e-18L);
        EXPECT_EQ(conic.ConicStepCount, 101);
        // The auxiliary point along the normal shows no label.
        EXPECT_EQ(m.attrs[conic.points[1]].labelShown, 0);
        CurvedCutOnPlaneAndSurface(m, conic, TPlane{n.x, n.y, n.z, d}, P0, P1, radius, false);
    }
}

TEST(CurvedCuts, ConesGiveConicsAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "cutcone", "solid")) {
        SCOPED_TRACE(r.name);
        TSolidRig rig;
        const TVec3 P0 = At(r.in, 0), V = At(r.in, 3), n = At(r.in, 7);
        const Real radius = r.in.at(6), d = r.in.at(10);
        CurvedCutAxial(rig, KindCone, P0, V, radius);
        ASSERT_EQ(CurvedCutBy(rig, n, d), 0);
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastSurface(), 1);
        const TSurfaceRec& conic = m.surfaces[1];
        const int kind = static_cast<int>(r.out.at(0));
        ASSERT_EQ(conic.kind, kind);
        const TVec3 focus1 = At(r.out, 6), focus2 = At(r.out, 9);
        if (kind == KindParabola) {
            // The first point is the focus, the third the vertex.
            kvtest::ExpectNear3(CurvedCutPoint(m, conic, 0), focus1, 1e-13L);
            kvtest::ExpectNear3(CurvedCutPoint(m, conic, 2), At(r.out, 1), 1e-13L);
        } else {
            const TVec3 c = CurvedCutPoint(m, conic, 0);
            kvtest::ExpectNear3(c, At(r.out, 1), 1e-13L);
            const Real A = sqrtl(Vec3Dot(conic.frame[0], conic.frame[0]));
            const Real B = sqrtl(Vec3Dot(conic.frame[1], conic.frame[1]));
            EXPECT_NEAR_XL(A, r.out.at(4), 1e-13L);
            EXPECT_NEAR_XL(B, r.out.at(5), 1e-13L);
            // Foci from the semi-axes, against the Dandelin spheres' touching points.
            const Real e = sqrtl(kind == KindEllipse ? A * A - B * B : A * A + B * B);
            TVec3 f1 = c + (e / A) * conic.frame[0], f2 = c - (e / A) * conic.frame[0];
            if (Vec3Distance(f1, focus1) > Vec3Distance(f2, focus1)) std::swap(f1, f2);
            kvtest::ExpectNear3(f1, focus1, 1e-13L);
            kvtest::ExpectNear3(f2, focus2, 1e-13L);
        }
        CurvedCutOnPlaneAndSurface(m, conic, TPlane{n.x, n.y, n.z, d}, P0, V, radius, true);
    }
}

// --- the ranges and segment forms of the axial cuts -------------------------------------------

// A plane through (0, 0, 1) tilted 60 degrees meets the base circle, not the top: the
// arc runs about the vertex nearer the top, and its ends lie on the base circle.
TEST(CurvedCuts, TiltedCylinderCutEndsOnTheBaseCircle) {
    TSolidRig rig;
    CurvedCutAxial(rig, KindCylinder, {0, 0, 0}, {0, 0, 4}, 1);
    const Real t = kv::Pi80 / 3;
    const TVec3 n(sinl(t), 0, cosl(t));
    ASSERT_EQ(CurvedCutBy(rig, n, cosl(t)), 0);
    const TFigureModel& m = rig.Fig();
    const TSurfaceRec& conic = m.surfaces[1];
    ASSERT_EQ(conic.kind, KindEllipse);
    EXPECT_EQ(conic.ConicArcMode, 1);
    const Real thetaB = 2 * kv::Pi80 - conic.params[0];
    EXPECT_NEAR_XL(conic.params[1], 2 * kv::Pi80 + thetaB, 1e-17L);
    EXPECT_GT(thetaB, 0);
    EXPECT_LT(thetaB, kv::Pi80);
    // F1 points to the vertex nearer the top.
    EXPECT_GT(conic.frame[0].z, 0);
    for (const Real end : {conic.params[0], conic.params[1]}) {
        const TVec3 X = ConicPointAt(m, conic, end);
        EXPECT_NEAR(static_cast<double>(X.z), 0, 1e-15);
        EXPECT_NEAR(static_cast<double>(X.x * X.x + X.y * X.y), 1, 1e-15);
    }
}

TEST(CurvedCuts, PlaneAlongACylindersAxisGivesTwoGenerators) {
    TSolidRig rig;
    CurvedCutAxial(rig, KindCylinder, {0, 0, 0}, {0, 0, 4}, 1);
    ASSERT_EQ(CurvedCutBy(rig, TVec3(1, 0, 0), 0.5L), 0);
    const TFigureModel& m = rig.Fig();
    const TSurfaceRec& conic = m.surfaces[1];
    EXPECT_EQ(conic.CutOutlineFlag, 1);
    TVec3 E[4];
    DegenerateConicLines(m, 1, E);
    EXPECT_NEAR(static_cast<double>(Vec3Distance(E[0], E[1])), 4, 1e-15);
    EXPECT_NEAR(static_cast<double>(Vec3Distance(E[2], E[3])), 4, 1e-15);
    EXPECT_NEAR(static_cast<double>(Vec3Distance(E[0], E[2])), std::sqrt(3.0), 1e-15);
    for (const TVec3& e : E) {
        EXPECT_NEAR(static_cast<double>(e.x), 0.5, 1e-15);
        EXPECT_NEAR(static_cast<double>(e.x * e.x + e.y * e.y), 1, 1e-15);
    }
    // The segments stand for the section: a later cut crosses them.
    ASSERT_EQ(CurvedCutBy(rig, TVec3(0, 0, 1), 1), 0);
    ASSERT_GE(m.LastFace(), 0);
    const TFaceRec& chord = m.faces[m.LastFace()];
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(static_cast<double>(m.points3[chord.vertices[k]].z), 1, 1e-15);
}

TEST(CurvedCuts, PlaneThroughAConesApexGivesTwoGenerators) {
    TSolidRig rig;
    const TVec3 apex(0, 0, 4);
    CurvedCutAxial(rig, KindCone, {0, 0, 0}, apex, 2);
    ASSERT_EQ(CurvedCutBy(rig, kvtest::Unit(TVec3(1, 0.5L, 0.2L)),
                          Vec3Dot(kvtest::Unit(TVec3(1, 0.5L, 0.2L)), apex)),
              0);
    const TFigureModel& m = rig.Fig();
    const TSurfaceRec& conic = m.surfaces[1];
    EXPECT_EQ(conic.CutOutlineFlag, 2);
    TVec3 E[4];
    DegenerateConicLines(m, 1, E);
    for (int s = 0; s < 2; ++s) {
        // One end at the apex, the other on the base circle.
        EXPECT_LT(Vec3Distance(E[2 * s], apex), 1e-15L);
        const TVec3 B = E[2 * s + 1];
        EXPECT_NEAR(static_cast<double>(B.z), 0, 1e-15);
        EXPECT_NEAR(static_cast<double>(B.x * B.x + B.y * B.y), 4, 1e-14);
    }
    EXPECT_GT(Vec3Distance(E[1], E[3]), 0.1L);
}

TEST(CurvedCuts, APlaneMissingAFrustumMakesNothing) {
    TSolidRig rig;
    CurvedCutObject(rig, KindFrustum, {{0, 0, 0}, {0, 0, 2}}, 2, 1, 2, 4);
    EXPECT_EQ(CurvedCutBy(rig, TVec3(0, 0, 1), 3), CodeNothingToDo);
    const TFigureModel& m = rig.Fig();
    EXPECT_EQ(m.LastPoint(), 1 + 4);
    for (int i = 2; i <= 5; ++i)
        EXPECT_FALSE(m.defined[i]);
    EXPECT_EQ(m.LastSurface(), 0);
}

// An ellipse of an earlier cut is cut again: a chord between two of its points.
TEST(CurvedCuts, ConicsGiveChords) {
    TSolidRig rig;
    CurvedCutAxial(rig, KindCylinder, {0, 0, 0}, {0, 0, 4}, 1);
    ASSERT_EQ(CurvedCutBy(rig, kvtest::Unit(TVec3(0, 1, 2)), 2), 0);
    const TFigureModel& m = rig.Fig();
    ASSERT_EQ(m.surfaces[1].kind, KindEllipse);
    const int lastFace = m.LastFace();
    ASSERT_EQ(CurvedCutBy(rig, TVec3(1, 0, 0), 0.25L), 0);
    ASSERT_EQ(m.LastFace(), lastFace + 1);
    const TFaceRec& chord = m.faces[m.LastFace()];
    ASSERT_EQ(chord.count, 2);
    const TPlane ellipsePlane{0, 1 / sqrtl(5), 2 / sqrtl(5), 2};
    for (int k = 0; k < 2; ++k) {
        const TVec3 X = m.points3[chord.vertices[k]];
        EXPECT_NEAR(static_cast<double>(X.x), 0.25, 1e-15);
        EXPECT_NEAR(static_cast<double>(PlaneValue(ellipsePlane, X)), 0, 1e-15);
        EXPECT_NEAR(static_cast<double>(X.x * X.x + X.y * X.y), 1, 1e-15);
    }
}

// A parabola has no point at cos t = -1: the point lies far away, not at infinity.
TEST(CurvedCuts, AParabolaPointAtTheFarEndStaysFinite) {
    TSolidRig rig;
    CurvedCutObject(rig, KindParabola, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, -3, 3);
    const TSurfaceRec& s = rig.Fig().surfaces[0];
    const TVec3 X = ConicPointAt(rig.Fig(), s, kv::Pi80);
    EXPECT_TRUE(std::isfinite(X.x) && std::isfinite(X.y) && std::isfinite(X.z));
    EXPECT_LE(fabsl(X.x), 2 * FarAway);
}

} // namespace
