// The plane cut steps (448-451) on polyhedra: the parts' areas and volumes against
// tools/ref_solid_cuts.py, the new points on their edges, the edge cases of the cut
// (the reserved points, which part keeps a face's index, touching planes, two-vertex
// faces, the plane's codes, section faces) and the room checks before a cut.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/exec/Replay.h"
#include "kernel/Codepage.h"
#include "kernel/RefTable.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SurfaceSteps.h"
#include "support/CutRig.h"
#include "support/SolidRig.h"
#include "support/SurfaceRig.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;
using kvtest::TSolidRig;

namespace {

// A number as the cut's equation writes it: short enough that four fit in 80
// characters, exact to far below the plane tolerance.
std::string CutCoefficientText(long double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15Lg", v);
    return text;
}

// A cut step as the cut command writes it: the plane by equation (variant 0) or by
// references, the solids' vertices in text 3, and the recorded last point index of
// the points the cut will reserve.
TStep CutByEquation(TSolidRig& rig, Real a, Real b, Real c, Real d, const std::string& solids) {
    return kvtest::CutByEquationText(rig,
                                     CutCoefficientText(a) + "," + CutCoefficientText(b) + "," +
                                         CutCoefficientText(c) + "," + CutCoefficientText(d) + ",",
                                     solids);
}

TStep CutByPoints(TSolidRig& rig, int16_t type, std::initializer_list<int16_t> refs, bool variant,
                  const std::string& solids) {
    TStep s(type, refs);
    s.variant = variant ? 1 : 0;
    return kvtest::CutCommandStep(rig, s, solids);
}

// Every defined point's label as a range: the vertices of everything in the figure.
std::string CutAllLabels(const TFigureModel& m) {
    std::string text;
    m.DefinedLabelRange(text);
    return text;
}

// --- the solids of the reference table ---------------------------------------------------

struct TCutSolid {
    std::vector<TVec3> vertices;
    std::vector<std::vector<int>> faces;
};

std::map<std::string, TCutSolid> LoadCutSolids() {
    std::map<std::string, TCutSolid> solids;
    for (const auto& r : LoadRefTable("solid_cuts.tsv", "vertex", "solid")) {
        const std::string name = r.name.substr(0, r.name.find('/'));
        solids[name].vertices.push_back(At(r.out, 0));
    }
    for (const auto& r : LoadRefTable("solid_cuts.tsv", "face", "solid")) {
        const std::string name = r.name.substr(0, r.name.find('/'));
        std::vector<int> face;
        for (size_t k = 1; k < r.out.size(); ++k)
            face.push_back(static_cast<int>(r.out[k]));
        solids[name].faces.push_back(face);
    }
    return solids;
}

void BuildCutSolid(TSolidRig& rig, const TCutSolid& solid) {
    const int16_t first = static_cast<int16_t>(rig.Fig().LastPoint() + 1);
    for (const TVec3& v : solid.vertices)
        rig.Point(v.x, v.y, v.z);
    for (const auto& f : solid.faces) {
        TFaceRec face;
        std::vector<int16_t> v;
        for (int k : f)
            v.push_back(static_cast<int16_t>(first + k));
        face.SetVertices(static_cast<int>(v.size()), v.data());
        rig.Fig().AddFace(face);
    }
}

Real CutFaceArea(const TFigureModel& m, const TFaceRec& f) {
    return SectionPolygonArea(m, f.vertices, f.count);
}

// Six times the face's share of the enclosed volume (its fan's triple products).
Real CutFaceSixVolume(const TFigureModel& m, const TFaceRec& f) {
    Real s = 0;
    const TVec3 p0 = m.points3[f.vertices[0]];
    for (int k = 1; k + 1 < f.count; ++k)
        s += Vec3Triple(p0, m.points3[f.vertices[k]], m.points3[f.vertices[k + 1]]);
    return s;
}

TEST(PlaneCuts, PartsAgainstTheReference) {
    const auto solids = LoadCutSolids();
    ASSERT_EQ(solids.size(), 4u);
    for (const auto& r : LoadRefTable("solid_cuts.tsv", "cut", "solid")) {
        SCOPED_TRACE(r.name);
        const TCutSolid& solid = solids.at(r.name.substr(0, r.name.find('/')));
        TSolidRig rig;
        BuildCutSolid(rig, solid);
        TFigureModel& m = rig.Fig();
        const int lastFace = m.LastFace(), lastPoint = m.LastPoint();
        const TVec3 n = At(r.in, 0);
        const Real d = r.in.at(3);
        const Real section = r.out.at(0), areaPos = r.out.at(1), areaNeg = r.out.at(2);
        const Real volumePos = r.out.at(3), volumeNeg = r.out.at(4);
        const int crossings = static_cast<int>(r.out.at(5));
        const TStep cut = CutByEquation(rig, n.x, n.y, n.z, d, CutAllLabels(m));
        ASSERT_EQ(rig.Command(cut), 0);
        const TPlane plane{n.x, n.y, n.z, d};

        // The parts: faces on either side; the section closes each as its cap.
        Real area[2] = {}, six[2] = {};
        Real scale = 0;
        for (const TVec3& v : solid.vertices)
            scale = std::max(scale, sqrtl(Vec3Dot(v, v)));
        const Real tol = 1e-12L * std::max<Real>(1, scale);
        for (int f = 0; f <= m.LastFace(); ++f) {
            const TFaceRec& face = m.faces[f];
            ASSERT_TRUE(face.shown);
            Real lo = 0, hi = 0;
            for (int k = 0; k < face.count; ++k) {
                const Real v = PlaneValue(plane, m.points3[face.vertices[k]]);
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
            ASSERT_FALSE(lo < -tol && hi > tol) << "face " << f << " still crosses the plane";
            const int part = hi > tol ? 0 : 1;
            area[part] += CutFaceArea(m, face);
            six[part] += CutFaceSixVolume(m, face);
            // The positive part keeps the face's index.
            if (f <= lastFace && lo < -tol) {
                EXPECT_LE(hi, tol) << "face " << f;
            }
        }
        EXPECT_NEAR_XL(area[0], areaPos, 1e-15L);
        EXPECT_NEAR_XL(area[1], areaNeg, 1e-15L);
        EXPECT_NEAR_XL(six[0] / 6 - d * section / 3, volumePos, 1e-15L);
        EXPECT_NEAR_XL(six[1] / 6 + d * section / 3, volumeNeg, 1e-15L);

        // One new defined point per crossed edge, on its edge and on the plane.
        int made = 0;
        std::vector<int16_t> all;
        for (int e = 0; e < rig.model.edges.Count(); ++e) {
            const TEdgeRec& edge = rig.model.edges[e];
            ASSERT_GT(edge.cut, lastPoint);
            if (!m.defined[edge.cut]) continue;
            ++made;
            const TVec3 X = m.points3[edge.cut], A = m.points3[edge.first], B = m.points3[edge.second];
            EXPECT_LE(fabsl(PlaneValue(plane, X)), tol);
            EXPECT_NEAR_XL(Vec3Distance(A, X) + Vec3Distance(X, B), Vec3Distance(A, B), 1e-15L);
        }
        EXPECT_EQ(made, crossings);
        EXPECT_EQ(m.LastPoint(), cut.lastPoint);

        // The section of the cut solid (its new points listed too) has the script's area.
        for (int i = 0; i <= m.LastPoint(); ++i)
            if (m.defined[i]) all.push_back(static_cast<int16_t>(i));
        if (section > 0 && made >= 3) {
            std::vector<int16_t> on;
            for (int i = lastPoint + 1; i <= m.LastPoint(); ++i)
                if (m.defined[i]) on.push_back(static_cast<int16_t>(i));
            // Three new points spanning the plane.
            int16_t a = on[0], b = on[1], c = -1;
            for (size_t k = 2; k < on.size() && c < 0; ++k) {
                TVec3 normal;
                if (Vec3PlaneNormal(m.points3[a], m.points3[b], m.points3[on[k]], normal, true) &&
                    fabsl(fabsl(Vec3Dot(normal, n)) - 1) < 1e-9L)
                    c = on[k];
            }
            ASSERT_GE(c, 0);
            TCutWork work;
            Real slice = 0;
            ASSERT_EQ(SectionArea(m, work, rig.model.planeTolerance, a, b, c, all.data(),
                                  static_cast<int>(all.size()), slice),
                      0);
            EXPECT_NEAR_XL(slice, section, 1e-15L);
        }
    }
}

// --- edge cases of the cut -------------------------------------------------------------

TEST(PlaneCuts, MidCutOfACubeReservesAPointPerEdgeAndSplitsTheSides) {
    TSolidRig rig;
    kvtest::CutCube(rig);
    TFigureModel& m = rig.Fig();
    const TStep cut = CutByEquation(rig, 0, 0, 1, 0.5L, "A-H");
    EXPECT_EQ(cut.lastPoint, 7 + 12);
    ASSERT_EQ(rig.Command(cut), 0);
    EXPECT_EQ(m.LastPoint(), 19);
    // Edges in table order, each with its own point; four defined on the vertical edges.
    int defined = 0;
    for (int e = 0; e < rig.model.edges.Count(); ++e) {
        const TEdgeRec& edge = rig.model.edges[e];
        EXPECT_EQ(edge.cut, 8 + e);
        const bool vertical = m.points3[edge.first].z != m.points3[edge.second].z;
        EXPECT_EQ(m.defined[edge.cut] != 0, vertical) << e;
        EXPECT_GE(m.LabelCodeOf(edge.cut), 0);
        if (vertical) {
            ++defined;
            EXPECT_EQ(m.points3[edge.cut].z, 0.5L);
        }
    }
    EXPECT_EQ(defined, 4);
    // Four side faces split, top and bottom untouched, no section face.
    EXPECT_EQ(m.LastFace(), 9);
    EXPECT_EQ(m.faces[0].count, 4);
    EXPECT_EQ(m.faces[1].count, 4);
    for (int f = 2; f <= 5; ++f)
        for (int k = 0; k < m.faces[f].count; ++k)
            EXPECT_GE(m.points3[m.faces[f].vertices[k]].z, 0.5L) << f;
    for (int f = 6; f <= 9; ++f)
        for (int k = 0; k < m.faces[f].count; ++k)
            EXPECT_LE(m.points3[m.faces[f].vertices[k]].z, 0.5L) << f;
}

TEST(PlaneCuts, ThreePointPlaneFacesDownSoTheLowerPartsKeepTheIndices) {
    TSolidRig rig;
    kvtest::CutCube(rig, TVec3(0, 0, -0.5L));
    const int16_t A = rig.Point(1, 0, 0), B = rig.Point(0, 0, 0), C = rig.Point(0, 1, 0);
    TFigureModel& m = rig.Fig();
    ASSERT_EQ(rig.Command(CutByPoints(rig, 448, {A, B, C}, true, "A-H")), 0);
    EXPECT_EQ(rig.model.cuttingPlane.c, -1);
    EXPECT_EQ(rig.model.cuttingPlane.d, 0);
    for (int f = 2; f <= 5; ++f)
        for (int k = 0; k < m.faces[f].count; ++k)
            EXPECT_LE(m.points3[m.faces[f].vertices[k]].z, 0) << f;
}

TEST(PlaneCuts, CrossingsOnExistingPointsStayUndefinedButServeBothHalves) {
    for (const bool identify : {true, false}) {
        SCOPED_TRACE(identify);
        TSolidRig rig;
        kvtest::CutCube(rig);
        // A free point where the plane crosses the edge from point 0 to point 4.
        const int16_t there = rig.Point(0, 0, 0.5L);
        TFigureModel& m = rig.Fig();
        TStep cut = CutByEquation(rig, 0, 0, 1, 0.5L, "A-H");
        if (!identify) cut.refs[StepRefCount - 1] = 1;
        ASSERT_EQ(rig.Command(cut), 0);
        const int e = rig.model.edges.Find(0, 4);
        ASSERT_GE(e, 0);
        const int16_t J = rig.model.edges[e].cut;
        EXPECT_GT(J, there);
        EXPECT_EQ(m.defined[J] != 0, !identify);
        // Face 2 (points 0, 1, 5, 4) and its new lower half both use J.
        EXPECT_GE(m.faces[2].IndexOf(J), 0);
        int users = 0;
        for (int f = 0; f <= m.LastFace(); ++f)
            users += m.faces[f].IndexOf(J) >= 0;
        EXPECT_EQ(users, 4);
    }
}

// Faces that the plane only touches, or that lie in it, stay as they are.
TEST(PlaneCuts, TouchingPlanesSplitNothing) {
    struct TCase {
        const char* name;
        Real a, b, c, d;
    } cases[] = {
        {"at a vertex", 1, 1, 1, 3},
        {"along an edge", 1, 0, 1, 2},
        {"in a face", 0, 0, 1, 1},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        TSolidRig rig;
        kvtest::CutCube(rig);
        EXPECT_EQ(rig.Command(CutByEquation(rig, k.a, k.b, k.c, k.d, "A-H")), CodeNothingToDo);
        EXPECT_EQ(rig.Fig().LastFace(), 5);
        EXPECT_EQ(rig.Fig().LastPoint(), 7);
    }
}

TEST(PlaneCuts, ACrossedTwoVertexFaceBecomesTwoTwoVertexFaces) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        TSolidRig rig;
        const int16_t o = rig.Point(0, 0, reversed ? -1 : 1), q = rig.Point(0, 0, reversed ? 1 : -1);
        rig.Face({o, q});
        TFigureModel& m = rig.Fig();
        ASSERT_EQ(rig.Command(CutByEquation(rig, 0, 0, 1, 0, "A-B")), 0);
        ASSERT_EQ(m.LastFace(), 1);
        const int16_t J = 2;
        EXPECT_TRUE(m.defined[J]);
        EXPECT_EQ(m.points3[J], TVec3(0, 0, 0));
        EXPECT_EQ(m.faces[0].count, 2);
        EXPECT_EQ(m.faces[1].count, 2);
        // The positive end keeps the index: (o, J) or (J, q) in the face's order.
        const std::vector<int16_t> keep = reversed ? std::vector<int16_t>{J, q} : std::vector<int16_t>{o, J};
        const std::vector<int16_t> other = reversed ? std::vector<int16_t>{o, J} : std::vector<int16_t>{J, q};
        EXPECT_EQ(std::vector<int16_t>(m.faces[0].vertices, m.faces[0].vertices + 2), keep);
        EXPECT_EQ(std::vector<int16_t>(m.faces[1].vertices, m.faces[1].vertices + 2), other);
    }
}

TEST(PlaneCuts, PlaneCodes) {
    TSolidRig rig;
    kvtest::CutCube(rig);
    const int16_t A = rig.Point(0, 0, 0.5L), B = rig.Point(1, 0, 0.5L), C = rig.Point(2, 0, 0.5L);
    TFigureModel& m = rig.Fig();
    TVec3 v;
    std::string empty;
    const int16_t emptyCode = rig.evaluator.Evaluate(empty, v);
    ASSERT_GT(emptyCode, 0);
    struct TCase {
        const char* name;
        TStep step;
        int16_t code;
    };
    auto equation = [](const char* text) {
        TStep s(448);
        s.SetText(text);
        SetSurfaceStepText(s, 2, "A-H");
        return s;
    };
    TStep undefinedPoint(448, {A, B, 7000});
    undefinedPoint.variant = 1;
    TStep collinear(448, {A, B, C});
    collinear.variant = 1;
    TStep sameLinePoints(450, {A, B, B});
    TStep parallelLines(450, {A, A, B, C, A});
    parallelLines.variant = 1;
    TCase cases[] = {
        {"zero normal", equation("0,0,0,1,"), CodeInconsistent},
        {"no comma after d", equation("0,0,1,0.5"), emptyCode},
        {"a formula without a value", equation("0,0,1,Q(,"), 0},
        {"undefined point", undefinedPoint, CodeNotFound},
        {"collinear points", collinear, CodeCollinear},
        {"coincident line points", sameLinePoints, CodeCollinear},
        {"parallel lines", parallelLines, CodeCollinear},
    };
    for (TCase& k : cases) {
        SCOPED_TRACE(k.name);
        const TPlaneRec before = rig.model.cuttingPlane;
        TExecContext ctx = rig.Context(k.step, true);
        TPlane plane;
        const int16_t code = CuttingPlaneOf(ctx, plane);
        if (k.code) {
            EXPECT_EQ(code, k.code);
        } else {
            EXPECT_GT(code, 0);
        }
        // A failing step reserves its recorded points only and leaves the plane.
        k.step.lastPoint = static_cast<int16_t>(m.LastPoint() + 3);
        const int last = m.LastPoint();
        EXPECT_EQ(rig.table.Execute(448, ctx, nullptr), code);
        EXPECT_EQ(m.LastPoint(), last + 3);
        EXPECT_EQ(rig.model.cuttingPlane.d, before.d);
        m.ReserveObjects(-3, 0, 0, 0, 0);
    }
}

// Planes of the oriented variants: perpendicular to BC through A, parallel to BC and DE.
TEST(PlaneCuts, OrientedPlanes) {
    TSolidRig rig;
    const int16_t A = rig.Point(1, 2, 3), B = rig.Point(0, 0, 0), C = rig.Point(0, 0, 2);
    const int16_t D = rig.Point(5, 5, 5), E = rig.Point(6, 5, 5);
    TStep perpendicular(450, {A, B, C});
    TStep parallel(450, {A, B, C, D, E});
    parallel.variant = 1;
    TPlane plane;
    TExecContext p = rig.Context(perpendicular, true);
    ASSERT_EQ(CuttingPlaneOf(p, plane), 0);
    EXPECT_EQ(TVec3(plane.a, plane.b, plane.c), TVec3(0, 0, 1));
    EXPECT_EQ(plane.d, 3);
    TExecContext q = rig.Context(parallel, true);
    ASSERT_EQ(CuttingPlaneOf(q, plane), 0);
    // Through A, containing the directions (0, 0, 1) and (1, 0, 0).
    EXPECT_EQ(fabsl(plane.b), 1);
    EXPECT_NEAR(static_cast<double>(PlaneValue(plane, rig.Fig().points3[A])), 0, 1e-18);
}

TEST(PlaneCuts, Descriptions) {
    TSolidRig rig;
    kvtest::CutCube(rig);
    const int16_t I = rig.Point(1, 2, 3), J = rig.Point(0, 0, 0), K = rig.Point(0, 0, 2);
    const int16_t L = rig.Point(5, 5, 5), M = rig.Point(6, 5, 7);
    (void)I, (void)J, (void)K, (void)L, (void)M;
    struct TCase {
        TStep step;
        const char* text;
    };
    TStep equation(448);
    equation.SetText("0,0,1,0.5,");
    SetSurfaceStepText(equation, 2, "A-H");
    TStep three(448, {I, J, K});
    three.variant = 1;
    SetSurfaceStepText(three, 2, "A-H");
    TStep perpendicular(450, {I, J, K});
    SetSurfaceStepText(perpendicular, 2, "A-H");
    TStep parallel(450, {I, J, K, L, M});
    parallel.variant = 1;
    SetSurfaceStepText(parallel, 2, "A-H");
    TCase cases[] = {
        {three, "cortar A-H; plano IJK"},
        {perpendicular, "cortar A-H; plano através de I perpendicular à JK"},
        {parallel, "cortar A-H; plano através de I paralela à JK e LM"},
    };
    for (TCase& k : cases) {
        std::string text;
        TExecContext ctx = rig.Context(k.step, true);
        DescribePlaneCut(ctx, &text);
        EXPECT_EQ(Cp1252ToUtf8(text), k.text);
    }
    std::string text;
    TExecContext ctx = rig.Context(equation, true);
    DescribePlaneCut(ctx, &text);
    EXPECT_EQ(Cp1252ToUtf8(text).rfind("cortar A-H; plano ", 0), 0u) << text;
    EXPECT_NE(text.find("= 0.5"), std::string::npos) << text;
}

} // namespace
