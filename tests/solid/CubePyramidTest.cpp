// The stepped pyramid of cubes against closed forms: 7n² + 1 points and 5n² + 1 faces,
// the volume n(n+1)(2n+1)/6 e³ by the divergence theorem (so every face must face
// outwards), the area 2n² + 2n(n+1) e², planar axis-aligned faces, a closed surface;
// the named faces and layer extents of n = 3; the replay in a moved and turned frame;
// the refusals of the edge and of counts that are not the layers'.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/Codepage.h"
#include "solid/exec/CubePyramid.h"
#include "support/PolyMeasures.h"
#include "support/SolidRig.h"

using namespace kv;

namespace {

TStep CubePyramidStep(int n, const char* edge) {
    TStep step(371);
    step.refs[0] = static_cast<int16_t>(n);
    step.refs[1] = static_cast<int16_t>(7 * n * n + 1);
    step.refs[2] = static_cast<int16_t>(5 * n * n + 1);
    step.SetTexts(edge, "", "");
    return step;
}

int16_t CubePyramidRun(kvtest::TSolidRig& rig, TStep& step, bool first, std::string* text = nullptr) {
    TExecContext ctx = rig.Context(step, first);
    return StepPyramidOfCubes(ctx, text);
}

// The vertices of face f, 1-based point numbers counted from the first point.
std::vector<int> CubePyramidFace(const TFigureModel& m, int f) {
    std::vector<int> v;
    for (int k = 0; k < m.faces[f].count; ++k)
        v.push_back(m.faces[f].vertices[k] + 1);
    return v;
}

TEST(CubePyramid, LayersMakeTheClosedFormSolid) {
    const struct {
        int n;
        const char* edge;
        long double e;
    } cases[] = {{1, "1", 1}, {2, "1", 1}, {3, "1", 1}, {4, "1", 1}, {3, "0.5", 0.5L}, {2, "2.25", 2.25L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        kvtest::TSolidRig rig;
        TStep step = CubePyramidStep(c.n, c.edge);
        ASSERT_EQ(CubePyramidRun(rig, step, true), 0);
        const TFigureModel& m = rig.Fig();
        const int n = c.n, F = 5 * n * n + 1;
        ASSERT_EQ(m.LastPoint() + 1, 7 * n * n + 1);
        ASSERT_EQ(m.LastFace() + 1, F);
        const long double e3 = c.e * c.e * c.e;
        EXPECT_NEAR(kvtest::SolidVolume(m, 0, F - 1), e3 * n * (n + 1) * (2 * n + 1) / 6,
                    1e-14L * e3 * n * n * n);
        EXPECT_NEAR(kvtest::SolidArea(m, 0, F - 1), c.e * c.e * (2 * n * n + 2 * n * (n + 1)), 1e-13L);
        // A closed surface: the area vectors of the faces cancel.
        TVec3 sum{};
        for (int f = 0; f < F; ++f) {
            const auto p = kvtest::FacePoints(m, f);
            for (size_t k = 1; k + 1 < p.size(); ++k)
                sum = sum + Vec3Cross(p[k] - p[0], p[k + 1] - p[0]);
            // Planar and axis-aligned: the plane's normal is a coordinate axis and holds
            // every vertex.
            const TPlaneRec& plane = rig.model.facePlanes[f];
            const long double big = std::max({std::fabs(plane.a), std::fabs(plane.b), std::fabs(plane.c)});
            EXPECT_NEAR(big, 1, 1e-15L) << "face " << f;
            for (const TVec3& q : p)
                EXPECT_NEAR(plane.a * q.x + plane.b * q.y + plane.c * q.z - plane.d, 0, 1e-13L)
                    << "face " << f;
        }
        EXPECT_LT(std::fabs(sum.x) + std::fabs(sum.y) + std::fabs(sum.z), 1e-12L);
    }
}

// n = 3 with edge 1: the layers' extents above the lowest corner, and two faces by
// their points (the hexagon about the middle layer's first corner, the bottom
// layer's second ring piece), counter-clockwise seen from outside (from above).
TEST(CubePyramid, ThreeLayersByTheirPoints) {
    kvtest::TSolidRig rig;
    TStep step = CubePyramidStep(3, "1");
    ASSERT_EQ(CubePyramidRun(rig, step, true), 0);
    const TFigureModel& m = rig.Fig();
    ASSERT_EQ(m.LastPoint() + 1, 64);
    ASSERT_EQ(m.LastFace() + 1, 46);
    TVec3 lo = m.points3[0];
    for (int i = 0; i < 64; ++i)
        lo = TVec3(std::min(lo.x, m.points3[i].x), std::min(lo.y, m.points3[i].y),
                   std::min(lo.z, m.points3[i].z));
    // Points 1-8 the top cube, 9-28 the middle layer's (4 midpoints, two rings of 8),
    // 29-56 the bottom layer's (8 midpoints, two rings of 12), 57-64 the bottom grid.
    const struct {
        int from, to;
        long double lo, hi, zlo, zhi;
    } layers[] = {{1, 8, 1, 2, 2, 3}, {13, 28, 0.5L, 2.5L, 1, 2}, {37, 56, 0, 3, 0, 1}};
    for (const auto& l : layers)
        for (int i = l.from; i <= l.to; ++i) {
            const TVec3 p = m.points3[i - 1] - lo;
            EXPECT_TRUE(p.x > l.lo - 1e-15L && p.x < l.hi + 1e-15L) << i;
            EXPECT_TRUE(p.y > l.lo - 1e-15L && p.y < l.hi + 1e-15L) << i;
            EXPECT_TRUE(p.z > l.zlo - 1e-15L && p.z < l.zhi + 1e-15L) << i;
        }
    EXPECT_EQ(CubePyramidFace(m, 1 + 4), (std::vector<int>{8, 12, 19, 20, 13, 9}));
    EXPECT_EQ(CubePyramidFace(m, 1 + 4 + 4 + 8 + 1), (std::vector<int>{30, 29, 37, 38}));
    // n = 1: the top, then the walls, then the bottom.
    kvtest::TSolidRig one;
    TStep cube = CubePyramidStep(1, "1");
    ASSERT_EQ(CubePyramidRun(one, cube, true), 0);
    const std::vector<std::vector<int>> faces = {{1, 2, 3, 4}, {1, 4, 8, 5}, {2, 1, 5, 6},
                                                 {3, 2, 6, 7}, {4, 3, 7, 8}, {8, 7, 6, 5}};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(CubePyramidFace(one.Fig(), f), faces[f]) << f;
}

// A replay takes size, place and turn from the first cube's stored points; the edge
// text then only decides failure.
TEST(CubePyramid, ReplayFollowsTheMovedFirstCube) {
    kvtest::TSolidRig rig;
    TStep step = CubePyramidStep(3, "1");
    ASSERT_EQ(CubePyramidRun(rig, step, true), 0);
    TFigureModel& m = rig.Fig();
    const int count = m.LastPoint() + 1;
    std::vector<TVec3> before(m.points3.begin(), m.points3.begin() + count);
    // A quarter turn about z and a shift.
    auto motion = [](TVec3 p) { return TVec3(-p.y + 4, p.x - 1, p.z + 2.5L); };
    for (int i = 0; i < 8; ++i)
        m.points3[i] = motion(before[i]);
    step.SetTexts("7", "", "");
    m.ResetObjectTables();
    ASSERT_EQ(CubePyramidRun(rig, step, false), 0);
    ASSERT_EQ(m.LastPoint() + 1, count);
    for (int i = 0; i < count; ++i) {
        const TVec3 d = m.points3[i] - motion(before[i]);
        EXPECT_LT(std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z), 1e-14L) << i;
    }
    EXPECT_NEAR(kvtest::SolidVolume(m, 0, m.LastFace()), 14, 1e-13L);
}

TEST(CubePyramid, EdgeFailuresReserveThePoints) {
    for (const char* edge : {"0", "-1", "0.00000000000000001", "1/", ""}) {
        SCOPED_TRACE(edge);
        kvtest::TSolidRig rig;
        TStep step = CubePyramidStep(2, edge);
        EXPECT_EQ(CubePyramidRun(rig, step, true), 14);
        EXPECT_EQ(rig.Fig().LastPoint(), 28);
        EXPECT_EQ(rig.Fig().LastFace(), -1);
    }
}

// The counts in references 1 and 2 size what the step reserves: counts that are not
// the layers' are refused before anything happens.
TEST(CubePyramid, CountsMustBeTheLayers) {
    const struct {
        int n, points, faces;
        bool fits;
    } cases[] = {
        {1, 8, 6, true},         {2, 29, 21, true},     {14, 1373, 981, true},  {0, 1, 1, false},
        {15, 1576, 1126, false}, {-1, 8, 6, false},     {2, 30, 21, false},     {2, 29, 20, false},
        {3, 7878, 21, false},    {3, 64, 32767, false}, {14, 1373, 980, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        TStep step(371);
        step.refs[0] = static_cast<int16_t>(c.n);
        step.refs[1] = static_cast<int16_t>(c.points);
        step.refs[2] = static_cast<int16_t>(c.faces);
        step.SetTexts("1", "", "");
        TSolidStepCounts counts;
        EXPECT_EQ(CubePyramidCounts(step, counts), c.fits);
        kvtest::TSolidRig rig;
        EXPECT_EQ(CubePyramidRun(rig, step, true), c.fits ? 0 : 17);
        if (!c.fits) {
            EXPECT_EQ(rig.Fig().LastPoint(), -1);
        }
    }
}

TEST(CubePyramid, DescriptionNamesTheSolid) {
    for (int n : {1, 2}) {
        kvtest::TSolidRig rig;
        TStep step = CubePyramidStep(n, "1");
        ASSERT_EQ(CubePyramidRun(rig, step, true), 0);
        rig.Fig().ResetObjectTables();
        std::string text;
        ASSERT_EQ(CubePyramidRun(rig, step, false, &text), 0);
        const std::string utf8 = Cp1252ToUtf8(text);
        EXPECT_NE(utf8.find(" = pirâmide de cubos; comprimento da aresta 1"), std::string::npos) << utf8;
        // Eight labels in full; more are cut to the first two, "..." and the last two.
        EXPECT_EQ(utf8.find("...") != std::string::npos, n > 1) << utf8;
    }
}

} // namespace
