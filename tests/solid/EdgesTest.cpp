// The edge list and the face planes of solid figures: prisms and antiprisms keep
// Euler's count with each edge once in the orientation it first occurs, the list
// outgrows its nominal capacity rather than dropping edges, and every face plane is
// unit with all vertices on it, also when the first vertices are collinear.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "solid/model/Edges.h"
#include "solid/model/Faces.h"
#include "support/SolidRig.h"

using namespace kv;
using kvtest::TSolidRig;

namespace {

// The list as a scan of everything built so far finds it, face by face and side by
// side: the order the edges must come in.
std::vector<std::pair<int16_t, int16_t>> ScannedEdges(const TFigureModel& m) {
    std::vector<std::pair<int16_t, int16_t>> list;
    for (int f = 0; f <= m.LastFace(); ++f) {
        const TFaceRec& face = m.faces[f];
        if (!face.shown) continue;
        for (int j = 0; j < face.count; ++j) {
            const int16_t a = face.vertices[j], b = face.vertices[j + 1];
            bool found = false;
            for (auto& e : list)
                found = found || (e.first == a && e.second == b) || (e.first == b && e.second == a);
            if (!found) list.emplace_back(a, b);
        }
    }
    return list;
}

void ExpectListAsScanned(const TFigureModel& m, const TEdgeList& edges) {
    const auto want = ScannedEdges(m);
    ASSERT_EQ(edges.Count(), static_cast<int>(want.size()));
    for (int i = 0; i < edges.Count(); ++i) {
        EXPECT_EQ(edges[i].first, want[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(edges[i].second, want[static_cast<size_t>(i)].second) << i;
    }
}

TEST(SolidEdges, PrismsAndAntiprismsKeepEulersCountInTheFacesOrder) {
    for (bool anti : {false, true})
        for (int n = 3; n <= 12; ++n) {
            TSolidRig rig;
            anti ? kvtest::AddAntiprism(rig, n) : kvtest::AddPrism(rig, n);
            const TFigureModel& m = rig.Fig();
            const int V = m.LastPoint() + 1, F = m.LastFace() + 1;
            const int last = BuildEdgeList(m, rig.model.edges);
            EXPECT_EQ(last + 1, V + F - 2) << (anti ? "antiprism " : "prism ") << n;
            ExpectListAsScanned(m, rig.model.edges);
        }
}

TEST(SolidEdges, HiddenFacesTwoVertexFacesAndLookups) {
    TSolidRig rig;
    kvtest::AddPrism(rig, 4); // a cube
    TFigureModel& m = rig.Fig();
    TEdgeList& edges = rig.model.edges;
    EXPECT_EQ(BuildEdgeList(m, edges), 11);
    // Each edge of a hidden face belongs to another face too.
    m.faces[2].shown = 0;
    EXPECT_EQ(BuildEdgeList(m, edges), 11);
    ExpectListAsScanned(m, edges);
    // A two-vertex face is one edge, entered once.
    const int16_t a = rig.Point(5, 5, 5), b = rig.Point(6, 5, 5);
    rig.Face({a, b});
    EXPECT_EQ(BuildEdgeList(m, edges), 12);
    EXPECT_EQ(edges[12].first, a);
    EXPECT_EQ(edges[12].second, b);
    EXPECT_EQ(edges.Find(b, a), 12);
    EXPECT_EQ(edges.Find(a, b), 12);
    EXPECT_EQ(edges.Find(a, 0), -1);
}

TEST(SolidEdges, NoFacesNoEdges) {
    TSolidRig rig;
    rig.model.edges.Add(1, 2);
    EXPECT_EQ(BuildEdgeList(rig.Fig(), rig.model.edges), -1);
    EXPECT_EQ(rig.model.edges.Count(), 0);
    EXPECT_EQ(rig.model.edges.Find(1, 2), -1);
}

TEST(SolidEdges, TheListOutgrowsItsCapacityInsteadOfDroppingEdges) {
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    // 1001 quadrilaterals on their own points: 4004 distinct edges.
    for (int f = 0; f < MaxFaces; ++f) {
        const int16_t p = rig.Point(f, 0, 0);
        rig.Point(f, 1, 0);
        rig.Point(f, 1, 1);
        rig.Point(f, 0, 1);
        ASSERT_GE(rig.Face({p, static_cast<int16_t>(p + 1), static_cast<int16_t>(p + 2),
                            static_cast<int16_t>(p + 3)}),
                  0);
    }
    EXPECT_EQ(BuildEdgeList(m, rig.model.edges), 4 * MaxFaces - 1);
    ExpectListAsScanned(m, rig.model.edges);
    EXPECT_EQ(rig.model.edges.Find(static_cast<int16_t>(4 * 1000 + 3), static_cast<int16_t>(4 * 1000)),
              4 * MaxFaces - 1);
}

TEST(SolidEdges, ARebuildKeepsTheCutPointOfEachIndex) {
    TSolidRig rig;
    kvtest::AddPrism(rig, 3);
    BuildEdgeList(rig.Fig(), rig.model.edges);
    rig.model.edges[4].cut = 17;
    BuildEdgeList(rig.Fig(), rig.model.edges);
    EXPECT_EQ(rig.model.edges[4].cut, 17);
}

// --- face planes -------------------------------------------------------------------

void ExpectPlaneThroughVertices(const TSolidModel& model, int f) {
    const TFigureModel& m = *model.figure;
    const TPlaneRec& p = model.facePlanes[f];
    const TVec3 n(p.a, p.b, p.c);
    EXPECT_NEAR(static_cast<double>(Vec3Dot(n, n)), 1.0, 1e-15) << f;
    for (int k = 0; k < m.faces[f].count; ++k)
        EXPECT_NEAR(static_cast<double>(Vec3Dot(n, m.points3[m.faces[f].vertices[k]]) - p.d), 0.0, 1e-15)
            << f << " vertex " << k;
}

TEST(SolidFacePlanes, UnitNormalsWithEveryVertexOnThePlane) {
    for (bool anti : {false, true})
        for (int n : {3, 5, 8}) {
            TSolidRig rig;
            anti ? kvtest::AddAntiprism(rig, n, 1.5L, 0.75L) : kvtest::AddPrism(rig, n, 2, 3, 1, -1);
            UpdateFacePlanesOfPoint(rig.model, -1);
            for (int f = 0; f <= rig.Fig().LastFace(); ++f)
                ExpectPlaneThroughVertices(rig.model, f);
            // Outward faces of a convex solid: the centroid lies behind every plane.
            TVec3 centre;
            for (int i = 0; i <= rig.Fig().LastPoint(); ++i)
                centre = centre + rig.Fig().points3[i];
            centre = (static_cast<Real>(1) / (rig.Fig().LastPoint() + 1)) * centre;
            for (int f = 0; f <= rig.Fig().LastFace(); ++f) {
                const TPlaneRec& p = rig.model.facePlanes[f];
                EXPECT_LT(static_cast<double>(p.a * centre.x + p.b * centre.y + p.c * centre.z - p.d), 0)
                    << f;
            }
        }
}

TEST(SolidFacePlanes, CollinearFirstVerticesTakeTheFirstSpanningTriple) {
    TSolidRig rig;
    // A square with an extra vertex on its first side: A, M, B collinear.
    const int16_t A = rig.Point(0, 0, 2), M = rig.Point(1, 0, 2), B = rig.Point(2, 0, 2),
                  C = rig.Point(2, 2, 2), D = rig.Point(0, 2, 2);
    const int16_t f = rig.Face({A, M, B, C, D});
    // Whatever the last plane operation left must not leak into the face.
    rig.model.currentPlane = TPlaneRec{1, 0, 0, 7};
    rig.model.facePlanes[f] = TPlaneRec{0, 1, 0, 9};
    ComputeFacePlane(rig.model, f);
    ExpectPlaneThroughVertices(rig.model, f);
    EXPECT_NEAR(static_cast<double>(std::fabs(rig.model.facePlanes[f].c)), 1.0, 1e-18);

    // Every vertex on one line, and a two-vertex face: a zero normal.
    const int16_t line = rig.Face({A, M, B});
    const int16_t edge = rig.Face({A, C});
    rig.model.facePlanes[line] = rig.model.facePlanes[edge] = TPlaneRec{0, 0, 1, 3};
    UpdateFacePlanesOfPoint(rig.model, -1);
    EXPECT_FALSE(HasNormal(rig.model.facePlanes[line]));
    EXPECT_FALSE(HasNormal(rig.model.facePlanes[edge]));
    EXPECT_TRUE(HasNormal(rig.model.facePlanes[f]));
}

TEST(SolidFacePlanes, MovingAVertexOfTheLastFaceUpdatesOnlyFacesWithIt) {
    TSolidRig rig;
    kvtest::AddPrism(rig, 4);
    TFigureModel& m = rig.Fig();
    UpdateFacePlanesOfPoint(rig.model, -1);
    const int last = m.LastFace();
    const int16_t v = m.faces[last].vertices[2];
    const TPlaneRec before = rig.model.facePlanes[last];
    const TPlaneRec bottom = rig.model.facePlanes[0];
    m.points3[v] = m.points3[v] + TVec3(0.3L, -0.3L, 0.1L);
    UpdateFacePlanesOfPoint(rig.model, v);
    EXPECT_NE(rig.model.facePlanes[last].a, before.a);
    // The quadrilateral is no longer flat: its plane is that of its first three vertices.
    const TPlaneRec& p = rig.model.facePlanes[last];
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(static_cast<double>(p.a * m.points3[m.faces[last].vertices[k]].x +
                                        p.b * m.points3[m.faces[last].vertices[k]].y +
                                        p.c * m.points3[m.faces[last].vertices[k]].z - p.d),
                    0.0, 1e-15);
    // The bottom face does not hold v (a top vertex): untouched.
    EXPECT_EQ(rig.model.facePlanes[0].a, bottom.a);
    EXPECT_EQ(rig.model.facePlanes[0].d, bottom.d);
}

// --- faces typed as label lists -------------------------------------------------------

TEST(SolidFaceFromLabels, ListsMissingLabelsUndefinedPointsAndMarks) {
    TSolidRig rig;
    for (int k = 0; k < 4; ++k)
        rig.Point(k, k * k, 1); // A B C D
    TFaceRec face;
    ASSERT_EQ(FaceFromLabels(rig.Fig(), "ABCD", face), 4);
    EXPECT_EQ(face.vertices[4], 0);
    EXPECT_EQ(face.vertices[3], 3);
    EXPECT_EQ(face.shown, 1);
    // A label without a point is skipped; separators and sublists never give a
    // point index (the parser's list marks).
    TFaceRec f2;
    ASSERT_EQ(FaceFromLabels(rig.Fig(), "A Z,C D", f2), 3);
    EXPECT_EQ(f2.vertices[0], 0);
    EXPECT_EQ(f2.vertices[1], 2);
    EXPECT_EQ(f2.vertices[2], 3);
    EXPECT_EQ(f2.vertices[3], 0);
    // Nothing named, or an undefined point: 0 and the face untouched.
    TFaceRec f3 = face;
    EXPECT_EQ(FaceFromLabels(rig.Fig(), "XYZ", f3), 0);
    rig.Fig().ReserveObjects(1, 0, 0, 0, 0); // E, undefined
    EXPECT_EQ(FaceFromLabels(rig.Fig(), "ABE", f3), 0);
    EXPECT_EQ(f3.count, 4);
    // At most 24 vertices.
    for (int k = 0; k < 30; ++k)
        rig.Point(k, 0, 5);
    std::string many;
    for (int k = 0; k < 30; ++k) // F .. Z, then A_0 .. I_0
        many += (k < 21 ? std::string(1, static_cast<char>('F' + k))
                        : std::string(1, static_cast<char>('A' + k - 21)) + "_0") +
                ",";
    TFaceRec f4;
    EXPECT_EQ(FaceFromLabels(rig.Fig(), many, f4), MaxFaceVertices);
}

} // namespace
