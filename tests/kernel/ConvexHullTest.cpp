#include "kernel/ConvexHull.h"
#include "RefTable.h"
#include "kernel/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace kv;

namespace {

using FaceSet = std::set<std::vector<int>>;

// A seeded generator of 31-bit integers, as the solid window passes its own.
std::function<int32_t()> Random(unsigned seed = 1) {
    return [rng = std::mt19937(seed)]() mutable { return static_cast<int32_t>(rng() >> 1); };
}

const long double Phi = (1 + std::sqrt(5.0L)) / 2;

std::vector<TVec3> Cube() {
    std::vector<TVec3> p;
    for (int i = 0; i < 8; ++i)
        p.push_back({i & 1 ? 1.0L : -1.0L, i & 2 ? 1.0L : -1.0L, i & 4 ? 1.0L : -1.0L});
    return p;
}

// Cyclic permutations of (x, y, z) with every sign choice of the non-zero entries.
void AddCyclic(std::vector<TVec3>& p, long double x, long double y, long double z) {
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (int sz : {-1, 1}) {
                if ((x == 0 && sx < 0) || (y == 0 && sy < 0) || (z == 0 && sz < 0)) continue;
                long double a = sx * x, b = sy * y, c = sz * z;
                p.push_back({a, b, c});
                p.push_back({c, a, b});
                p.push_back({b, c, a});
            }
}

std::vector<TVec3> Icosahedron() { // edge 2
    std::vector<TVec3> p;
    AddCyclic(p, 0, 1, Phi);
    return p;
}

std::vector<TVec3> Dodecahedron() { // edge 2/phi
    std::vector<TVec3> p;
    for (int i = 0; i < 8; ++i)
        p.push_back({i & 1 ? 1.0L : -1.0L, i & 2 ? 1.0L : -1.0L, i & 4 ? 1.0L : -1.0L});
    AddCyclic(p, 0, 1 / Phi, Phi);
    return p;
}

std::vector<TVec3> Cuboctahedron() { // edge sqrt 2
    std::vector<TVec3> p;
    AddCyclic(p, 1, 1, 0);
    return p;
}

FaceSet Sets(const THullFaceList& faces) {
    FaceSet s;
    for (int32_t f = 0; f < faces.Count(); ++f) {
        std::vector<int> v(faces.Face(f), faces.Face(f) + faces.Size(f));
        std::sort(v.begin(), v.end());
        s.insert(v);
    }
    return s;
}

TVec3 Mean(const std::vector<TVec3>& p) {
    TVec3 g;
    for (auto& q : p)
        g = g + q;
    return (1.0L / p.size()) * g;
}

// Every face is a convex polygon whose vertices turn counter-clockwise seen
// from outside (from the side away from an interior point).
void ExpectOutwardConvex(const std::vector<TVec3>& p, const THullFaceList& faces, TVec3 inside) {
    for (int32_t f = 0; f < faces.Count(); ++f) {
        const int16_t* v = faces.Face(f);
        int32_t k = faces.Size(f);
        ASSERT_GE(k, 3);
        TVec3 n;
        for (int32_t i = 0; i < k; ++i)
            n = n + Vec3Cross(p[v[i]], p[v[(i + 1) % k]]);
        ASSERT_TRUE(Vec3Normalize(n)) << "face " << f;
        EXPECT_GT(Vec3Dot(n, p[v[0]] - inside), 1e-9L) << "face " << f << " faces inwards";
        for (int32_t i = 0; i < k; ++i) {
            TVec3 turn = Vec3Cross(p[v[(i + 1) % k]] - p[v[i]], p[v[(i + 2) % k]] - p[v[(i + 1) % k]]);
            EXPECT_GT(Vec3Dot(turn, n), -1e-12L) << "face " << f << " turns the wrong way at " << i;
        }
    }
}

// Runs qconvex on the points: faces as vertex sets and the volume.
bool QConvex(const std::vector<TVec3>& p, FaceSet& faces, long double& volume) {
    char name[] = "/tmp/korvane_qhullXXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return false;
    FILE* out = fdopen(fd, "w");
    std::fprintf(out, "3\n%zu\n", p.size());
    for (auto& q : p)
        std::fprintf(out, "%.21Lg %.21Lg %.21Lg\n", q.x, q.y, q.z);
    std::fclose(out);
    std::string cmd = std::string("qconvex Fv FS < ") + name;
    FILE* in = popen(cmd.c_str(), "r");
    bool ok = false;
    if (in) {
        int nf = 0;
        if (std::fscanf(in, "%d", &nf) == 1) {
            ok = true;
            for (int f = 0; f < nf && ok; ++f) {
                int k = 0;
                ok = std::fscanf(in, "%d", &k) == 1;
                std::vector<int> v(k);
                for (int i = 0; i < k && ok; ++i)
                    ok = std::fscanf(in, "%d", &v[i]) == 1;
                std::sort(v.begin(), v.end());
                faces.insert(v);
            }
            int zero = 0, two = 0;
            double area = 0, vol = 0;
            ok = ok && std::fscanf(in, "%d %d %lf %lf", &zero, &two, &area, &vol) == 4;
            volume = vol;
        }
        ok = pclose(in) == 0 && ok;
    }
    std::remove(name);
    return ok;
}

bool HaveQConvex() {
    return std::system("command -v qconvex >/dev/null 2>&1") == 0;
}

struct Solid {
    const char* name;
    std::vector<TVec3> (*points)();
    size_t faces;
    long double volume; // closed form
};

const Solid Solids[] = {
    {"cube", Cube, 6, 8},
    {"icosahedron", Icosahedron, 20, 5.0L / 12 * (3 + std::sqrt(5.0L)) * 8},
    {"dodecahedron", Dodecahedron, 12, (15 + 7 * std::sqrt(5.0L)) / 4 * std::pow(2 / Phi, 3)},
    {"cuboctahedron", Cuboctahedron, 14, 5 * std::sqrt(2.0L) / 3 * std::pow(std::sqrt(2.0L), 3)},
};

} // namespace

TEST(ConvexHull, PlatonicAndArchimedeanSolidsClosedForm) {
    for (const Solid& s : Solids) {
        SCOPED_TRACE(s.name);
        auto p = s.points();
        THullFaceList faces;
        ASSERT_TRUE(ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random()));
        EXPECT_EQ(Sets(faces).size(), s.faces);
        EXPECT_EQ(static_cast<size_t>(faces.Count()), s.faces);
        ExpectOutwardConvex(p, faces, Mean(p));
        Real volume = -1;
        ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random());
        EXPECT_NEAR(volume, s.volume, 1e-15L * s.volume);
    }
}

TEST(ConvexHull, SolidsAgreeWithQhull) {
    if (!HaveQConvex()) GTEST_SKIP() << "qconvex (qhull-bin) is not installed";
    for (const Solid& s : Solids) {
        SCOPED_TRACE(s.name);
        auto p = s.points();
        // Interior points must not change anything.
        p.push_back({0, 0, 0});
        p.push_back({0.1L, -0.2L, 0.3L});
        FaceSet want;
        long double wantVolume = 0;
        ASSERT_TRUE(QConvex(p, want, wantVolume));
        THullFaceList faces;
        ASSERT_TRUE(ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random()));
        EXPECT_EQ(Sets(faces), want);
        Real volume = 0;
        ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random());
        EXPECT_NEAR(volume, wantVolume, 1e-6L * wantVolume);
    }
}

TEST(ConvexHull, RandomPointsAgreeWithQhull) {
    if (!HaveQConvex()) GTEST_SKIP() << "qconvex (qhull-bin) is not installed";
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> uni(-1, 1);
    for (int round = 0; round < 3; ++round) {
        std::vector<TVec3> p;
        while (p.size() < 300) {
            TVec3 q(uni(rng), uni(rng), uni(rng));
            if (Vec3Dot(q, q) <= 1) p.push_back(q);
        }
        FaceSet want;
        long double wantVolume = 0;
        ASSERT_TRUE(QConvex(p, want, wantVolume));
        THullFaceList faces;
        ASSERT_TRUE(ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random()));
        EXPECT_EQ(Sets(faces), want);
        ExpectOutwardConvex(p, faces, Mean(p));
        Real volume = 0;
        ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random());
        EXPECT_NEAR(volume, wantVolume, 1e-6L * wantVolume);
    }
}

// Two 30-gon faces: more than a face record holds, but the volume counts them.
TEST(ConvexHull, PrismOverThirtyGonHasClosedFormVolume) {
    const int n = 30;
    const long double r = 2, h = 3;
    std::vector<TVec3> p;
    for (int z = 0; z < 2; ++z)
        for (int i = 0; i < n; ++i) {
            long double a = 2 * M_PIl * i / n;
            p.push_back({r * std::cos(a), r * std::sin(a), z * h});
        }
    THullFaceList faces;
    ASSERT_TRUE(ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random()));
    std::map<int32_t, int> sizes;
    for (int32_t f = 0; f < faces.Count(); ++f)
        ++sizes[faces.Size(f)];
    EXPECT_EQ(sizes, (std::map<int32_t, int>{{4, n}, {n, 2}}));
    ExpectOutwardConvex(p, faces, Mean(p));
    Real volume = 0;
    ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random());
    long double want = n / 2.0L * r * r * std::sin(2 * M_PIl / n) * h;
    EXPECT_NEAR(volume, want, 1e-15L * want);
}

TEST(ConvexHull, FaceRecordsAreClosedAndOversizeFacesReported) {
    auto cube = Cube();
    int16_t count = -1, unstored = -1;
    auto records = ConvexHull3D(cube.data(), 8, count, Random(), &unstored);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(count, 6);
    EXPECT_EQ(unstored, 0);
    FaceSet sets;
    for (int f = 0; f < count; ++f) {
        const TFaceRec& r = records[f];
        ASSERT_EQ(r.count, 4);
        EXPECT_EQ(r.vertices[4], r.vertices[0]);
        for (int i = 5; i < FaceSlots; ++i)
            EXPECT_EQ(r.vertices[i], -1);
        EXPECT_EQ(r.shown, 1);
        EXPECT_EQ(r.colour, 1);
        EXPECT_EQ(r.transparent, 0);
        std::vector<int> v(r.vertices, r.vertices + 4);
        std::sort(v.begin(), v.end());
        sets.insert(v);
    }
    EXPECT_EQ(sets.size(), 6u);

    // A prism over a 25-gon: its two bases do not fit a record.
    std::vector<TVec3> p;
    for (int z = 0; z < 2; ++z)
        for (int i = 0; i < 25; ++i)
            p.push_back({std::cos(2 * M_PIl * i / 25), std::sin(2 * M_PIl * i / 25), 1.0L * z});
    records = ConvexHull3D(p.data(), 50, count, Random(), &unstored);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(count, 25);
    EXPECT_EQ(unstored, 2);
    // Only the two bases, both too large: no record at all.
    p.resize(25);
    records = ConvexHull3D(p.data(), 25, count, Random(), &unstored);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(unstored, 2);
}

TEST(ConvexHull, TetrahedronVolumeIsTripleProductOverSix) {
    std::vector<TVec3> p{{0.3L, -1, 0.2L}, {2, 0.1L, -0.4L}, {-0.5L, 1.7L, 0.9L}, {0.4L, 0.6L, 2.2L}};
    THullFaceList faces;
    ASSERT_TRUE(ConvexHullFaces(p.data(), 4, faces, Random()));
    EXPECT_EQ(faces.Count(), 4);
    ExpectOutwardConvex(p, faces, Mean(p));
    Real volume = 0;
    ConvexHullVolume(p.data(), 4, volume, Random());
    long double want = std::fabs(Vec3Triple(p[1] - p[0], p[2] - p[0], p[3] - p[0])) / 6;
    EXPECT_NEAR(volume, want, 1e-16L);
}

// Copies of corners (exact and within EpsFine) and points on the edges used to
// lose faces or find them twice; the volume must still be the cube's.
TEST(ConvexHull, CoincidentAndEdgePointsKeepTheWholeHull) {
    auto p = Cube();
    for (int i = 0; i < 8; ++i)
        p.push_back(p[i]);
    p.push_back(p[3] + TVec3(1e-15L, -1e-15L, 0));
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
            if (Vec3Distance(p[i], p[j]) < 2.5L) p.push_back(Vec3Midpoint(p[i], p[j]));
    THullFaceList faces;
    ASSERT_TRUE(ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random()));
    EXPECT_EQ(faces.Count(), 6);
    for (int32_t f = 0; f < faces.Count(); ++f)
        for (int32_t i = 0; i < faces.Size(f); ++i)
            EXPECT_TRUE(faces.Face(f)[i] < 8 || faces.Face(f)[i] >= 17);
    ExpectOutwardConvex(p, faces, TVec3());
    Real volume = 0;
    ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random());
    EXPECT_NEAR(volume, 8, 1e-15L);
}

TEST(ConvexHull, FourCoplanarPointsGiveBothSidesOfOneQuadrilateral) {
    std::vector<TVec3> p{{0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}};
    THullFaceList faces;
    ASSERT_TRUE(ConvexHullFaces(p.data(), 4, faces, Random()));
    ASSERT_EQ(faces.Count(), 2);
    EXPECT_EQ(Sets(faces), (FaceSet{{0, 1, 2, 3}}));
    TVec3 n[2];
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 4; ++i)
            n[f] = n[f] + Vec3Cross(p[faces.Face(f)[i]], p[faces.Face(f)[(i + 1) % 4]]);
    EXPECT_NEAR(n[0].z, -n[1].z, 1e-15L);
    EXPECT_NEAR(std::fabs(n[0].z), 4, 1e-15L);
    Real volume = -1;
    ConvexHullVolume(p.data(), 4, volume, Random());
    EXPECT_EQ(volume, 0);
}

TEST(ConvexHull, LineOrSinglePositionHasNoHull) {
    const std::vector<std::vector<TVec3>> cases{
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {-3, -3, -3}, {0.5L, 0.5L, 0.5L}},
        {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 1e-15L}},
    };
    for (auto p : cases) {
        THullFaceList faces;
        EXPECT_FALSE(ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random()));
        EXPECT_EQ(faces.Count(), 0);
        Real volume = -1;
        ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random());
        EXPECT_EQ(volume, 0);
    }
    TVec3 bad[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NAN}};
    THullFaceList faces;
    EXPECT_FALSE(ConvexHullFaces(bad, 4, faces, Random()));
}

// Points within rounding of one plane must end, with a flat or a thin hull.
TEST(ConvexHull, NearlyCoplanarInputEnds) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> uni(-1, 1);
    for (long double noise : {0.0L, 1e-18L, 1e-15L, 3e-14L, 1e-13L, 1e-12L, 1e-10L}) {
        SCOPED_TRACE(static_cast<double>(noise));
        std::vector<TVec3> p;
        for (int i = 0; i < 400; ++i) {
            long double x = uni(rng), y = uni(rng);
            // A tilted plane, so that rounding touches every coordinate.
            p.push_back(TVec3(x, y, 0.3L * x - 0.7L * y + 0.1L) + TVec3(0, 0, noise * uni(rng)));
        }
        THullFaceList faces;
        bool ok = ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random());
        Real volume = -1;
        ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random());
        EXPECT_TRUE(std::isfinite(volume));
        EXPECT_GE(volume, 0);
        EXPECT_LE(volume, 4 * 2 * noise + 1e-12L);
        if (noise < 1e-15L) {
            // Within rounding of the plane: one polygon seen from both sides.
            EXPECT_TRUE(ok);
            EXPECT_EQ(faces.Count(), 2);
        } else if (noise >= 1e-10L) {
            // Thin but clearly solid: a closed hull.
            EXPECT_TRUE(ok);
            EXPECT_GE(volume, 0.5L * noise);
        } else if (ok) {
            EXPECT_LE(faces.Count(), 2 * 400);
        }
    }
}

TEST(ConvexHull, ExtremePointNeedsAClearWinner) {
    // The winner displaced a value less than Eps below it.
    TVec3 close[3] = {{0, 0, 0}, {1, 0, 0}, {1 + 1e-17L, 1, 0}};
    EXPECT_EQ(HullExtremePoint(close, 3, TVec3(1, 0, 0)), -1);
    TVec3 p[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(HullExtremePoint(p, 4, Vec3Cross(TVec3(1, 2, 0), TVec3(0, 0, 1)) * (1 / std::sqrt(5.0L))), 1);
    EXPECT_EQ(HullExtremePoint(p, 4, TVec3(0.6L, 0.8L, 0)), 2);
}

TEST(ConvexHull, FirstEdgeTakesTheFlattestThenNearestPoint) {
    TVec3 p[5] = {{0, 0, 1}, {0, 0, 1}, {2, 0, 1}, {1, 0, 1}, {1, 1, 0}};
    EXPECT_EQ(HullFirstEdge(p, 5, 0, TVec3(0, 0, 1)), 3);
    TVec3 same[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    EXPECT_EQ(HullFirstEdge(same, 3, 0, TVec3(0, 0, 1)), -1);
}

TEST(ConvexHull, GatherWrapsToTheSupportingPlane) {
    auto p = Cube(); // corners 0 (-1,-1,-1) and 1 (1,-1,-1) share the faces y = -1 and z = -1
    int16_t work[8] = {0, 1};
    int16_t m = HullGatherCoplanar(p.data(), 8, work);
    ASSERT_EQ(m, 4);
    // 0 -> 1 runs counter-clockwise seen from outside on y = -1, not on z = -1.
    EXPECT_EQ(std::set<int>(work, work + 4), (std::set<int>{0, 1, 4, 5}));
    work[0] = 1;
    work[1] = 0;
    ASSERT_EQ(HullGatherCoplanar(p.data(), 8, work), 4);
    EXPECT_EQ(std::set<int>(work, work + 4), (std::set<int>{0, 1, 2, 3}));
    TVec3 line[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {-1, 0, 0}};
    work[0] = 0;
    work[1] = 1;
    EXPECT_EQ(HullGatherCoplanar(line, 4, work), -1);
}

TEST(ConvexHull, OrderFaceDropsInnerPointsAndStopsAtTwentyFourVertices) {
    TVec3 square[6] = {{0, 0, 0}, {1, 0, 0}, {0.5L, 0.5L, 0}, {0, 1, 0}, {1, 1, 0}, {0.2L, 0.7L, 0}};
    int16_t ord[MaxFaceVertices + 1];
    ASSERT_EQ(HullOrderFace(square, 6, ord), 4);
    EXPECT_EQ(std::vector<int>(ord, ord + 4), (std::vector<int>{0, 1, 4, 3}));
    for (int n : {24, 25}) {
        std::vector<TVec3> g;
        for (int i = 0; i < n; ++i)
            g.push_back({std::cos(2 * M_PIl * i / n), std::sin(2 * M_PIl * i / n), 0});
        // Ordered from the side 0 -> 1 whatever the order of the rest.
        std::reverse(g.begin() + 2, g.end());
        int16_t k = HullOrderFace(g.data(), static_cast<int16_t>(n), ord);
        if (n == 24)
            EXPECT_EQ(k, 24);
        else
            EXPECT_LT(k, 3);
    }
}

TEST(ConvexHull, PyramidVolumeSurvivesCollinearLeadingVertices) {
    // The first three vertices lie on one line.
    TVec3 face[6] = {{0, 0, 0}, {0.5L, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_NEAR(Vec3PyramidVolume(TVec3(0.3L, 0.2L, 3), face, 5), 1, 1e-18L);
    EXPECT_EQ(face[5].x, 0);
    EXPECT_EQ(Vec3PyramidVolume(TVec3(0, 0, 1), face, 2), 0);
}

namespace {

// Full point tables (7878 points) that stress the wrapping: every point a
// vertex, few vertices among many points, whole faces of coplanar points,
// faces of more than 24 vertices, a slab just thick enough to be solid, and
// every point given twice.
using Maker = std::vector<TVec3> (*)(std::mt19937&);

TVec3 OnSphere(std::mt19937& rng) {
    std::normal_distribution<double> gauss;
    for (;;) {
        TVec3 q(gauss(rng), gauss(rng), gauss(rng));
        if (Vec3Normalize(q)) return q;
    }
}

std::vector<TVec3> SphereSurface(std::mt19937& rng) {
    std::vector<TVec3> p;
    while (p.size() < MaxPoints)
        p.push_back(OnSphere(rng));
    return p;
}

std::vector<TVec3> Ball(std::mt19937& rng) {
    std::uniform_real_distribution<double> uni(-1, 1);
    std::vector<TVec3> p;
    while (p.size() < MaxPoints) {
        TVec3 q(uni(rng), uni(rng), uni(rng));
        if (Vec3Dot(q, q) <= 1) p.push_back(q);
    }
    return p;
}

std::vector<TVec3> CubeSurface(std::mt19937& rng) {
    std::uniform_real_distribution<double> uni(-1, 1);
    std::vector<TVec3> p;
    for (size_t i = 0; i < MaxPoints; ++i) {
        long double c[3] = {uni(rng), uni(rng), uni(rng)};
        c[i % 3] = (i / 3) % 2 ? 1 : -1;
        p.push_back({c[0], c[1], c[2]});
    }
    return p;
}

// The corners of a prism over a 30-gon, then points on its sides and bases.
std::vector<TVec3> Prism(std::mt19937& rng) {
    const int n = 30;
    std::uniform_real_distribution<double> uni(0, 1);
    auto corner = [](int i, long double z) {
        long double a = 2 * M_PIl * i / n;
        return TVec3(2 * std::cos(a), 2 * std::sin(a), z);
    };
    std::vector<TVec3> p;
    for (int i = 0; i < 2 * n; ++i)
        p.push_back(corner(i % n, i < n ? 0 : 3));
    while (p.size() < MaxPoints) {
        int i = static_cast<int>(uni(rng) * n) % n;
        long double s = uni(rng), t = uni(rng);
        TVec3 a = corner(i, 0), b = corner(i + 1, 0);
        if (p.size() % 3 == 0) // on a side
            p.push_back(a + s * (b - a) + TVec3(0, 0, 3 * t));
        else // on a base, inside the triangle from the centre
            p.push_back((1 - std::sqrt(s)) * TVec3(0, 0, 0) + std::sqrt(s) * (1 - t) * a +
                        std::sqrt(s) * t * b + TVec3(0, 0, p.size() % 3 == 1 ? 0 : 3));
    }
    return p;
}

// A tilted square slab one ten-millionth thick.
std::vector<TVec3> Slab(std::mt19937& rng) {
    std::uniform_real_distribution<double> uni(-1, 1);
    std::vector<TVec3> p;
    while (p.size() < MaxPoints) {
        long double x = uni(rng), y = uni(rng);
        p.push_back({x, y, 0.3L * x - 0.7L * y + 0.1L + 1e-7L * uni(rng)});
    }
    return p;
}

std::vector<TVec3> Twice(std::mt19937& rng) {
    std::vector<TVec3> p;
    while (p.size() < MaxPoints / 2)
        p.push_back(OnSphere(rng));
    std::shuffle(p.begin(), p.end(), rng);
    for (size_t i = 0, half = p.size(); i < half; ++i)
        p.push_back(p[i]);
    std::shuffle(p.begin(), p.end(), rng);
    return p;
}

// Each vertex replaced by the lowest index holding the same point.
FaceSet FirstCopies(const FaceSet& faces, const std::vector<TVec3>& p) {
    std::map<std::tuple<long double, long double, long double>, int> first;
    for (size_t i = 0; i < p.size(); ++i)
        first.emplace(std::make_tuple(p[i].x, p[i].y, p[i].z), static_cast<int>(i));
    FaceSet out;
    for (std::vector<int> f : faces) {
        for (int& v : f)
            v = first[std::make_tuple(p[v].x, p[v].y, p[v].z)];
        std::sort(f.begin(), f.end());
        out.insert(f);
    }
    return out;
}

} // namespace

TEST(ConvexHull, FullPointTablesAgreeWithQhull) {
    if (!HaveQConvex()) GTEST_SKIP() << "qconvex (qhull-bin) is not installed";
    const struct {
        const char* name;
        Maker make;
        size_t largestFace; // vertices of the largest face
    } cases[] = {
        {"sphere", SphereSurface, 3}, {"ball", Ball, 3}, {"cube surface", CubeSurface, 0},
        {"30-gon prism", Prism, 30},  {"slab", Slab, 0}, {"every point twice", Twice, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(2027);
        auto p = c.make(rng);
        ASSERT_EQ(p.size(), MaxPoints);
        FaceSet want;
        long double wantVolume = 0;
        ASSERT_TRUE(QConvex(p, want, wantVolume));
        THullFaceList faces;
        ASSERT_TRUE(ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random()));
        FaceSet got = Sets(faces);
        EXPECT_EQ(got.size(), static_cast<size_t>(faces.Count())) << "a face found twice";
        EXPECT_EQ(got, FirstCopies(want, p));
        size_t largest = 0;
        for (auto& f : got)
            largest = std::max(largest, f.size());
        if (c.largestFace) {
            EXPECT_EQ(largest, c.largestFace);
        }
        ExpectOutwardConvex(p, faces, Mean(p));
        Real volume = 0;
        ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random());
        EXPECT_NEAR(volume, wantVolume, 1e-6L * wantVolume);
    }
}

// The start direction comes from the caller's generator alone: the same seed
// gives the same listing, other seeds the same faces in another order, and the
// program-wide generator is never drawn from.
TEST(ConvexHull, StartDirectionComesFromTheCallersGenerator) {
    std::mt19937 rng(3);
    auto p = Ball(rng);
    p.resize(500);
    auto listing = [&p](unsigned seed) {
        THullFaceList faces;
        EXPECT_TRUE(ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random(seed)));
        return std::make_pair(faces.vertices, faces.start);
    };
    SeedRandom(99);
    const int32_t next = Random31();
    SeedRandom(99);
    auto first = listing(1);
    EXPECT_EQ(Random31(), next);
    EXPECT_EQ(listing(1), first);
    std::set<std::vector<int16_t>> orders;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        auto l = listing(seed);
        THullFaceList faces;
        faces.vertices = l.first;
        faces.start = l.second;
        THullFaceList reference;
        reference.vertices = first.first;
        reference.start = first.second;
        EXPECT_EQ(Sets(faces), Sets(reference));
        orders.insert(l.first);
    }
    EXPECT_GT(orders.size(), 1u);
}

// Near-degenerate sets hulled by qconvex (tools/ref_hull.py): points 1e-12 ..
// 1e-6 off a face, beside an edge or beyond a corner, a sliver with corners
// 1e-9 apart, a cube cut 1e-9 beside an edge, copies of points and nearly flat
// clouds. The start direction must not matter, so every set is hulled from
// several.
TEST(ConvexHull, NearDegenerateSetsAgreeWithQconvex) {
    for (const kvtest::RefRow& r : kvtest::LoadRefTable("hull.tsv", "hull")) {
        SCOPED_TRACE(r.name);
        std::vector<TVec3> p;
        for (size_t i = 0; i + 2 < r.in.size(); i += 3)
            p.push_back({r.in[i], r.in[i + 1], r.in[i + 2]});
        const long double want = r.out.at(0);
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Real volume = -1;
            ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random(seed));
            ASSERT_NEAR(volume, want, 1e-9L * want) << "seed " << seed;
        }
    }
}

// The surface grid of a cube: whole faces of coplanar points and rows of
// collinear points along every edge, where the triangles of a face meet edge
// points as corners. Each face is the square of the cube's four corners, as
// qconvex has it, also turned about an axis (coplanar only within rounding)
// and whatever the order of the points.
TEST(ConvexHull, CubeSurfaceGridsAgreeWithQhull) {
    if (!HaveQConvex()) GTEST_SKIP() << "qconvex (qhull-bin) is not installed";
    const struct {
        int m; // grid steps along an edge
        bool turned;
    } cases[] = {{2, false}, {5, false}, {5, true}, {36, false}, {36, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m << (c.turned ? " turned" : ""));
        std::vector<TVec3> p;
        for (int i = 0; i <= c.m; ++i)
            for (int j = 0; j <= c.m; ++j)
                for (int k = 0; k <= c.m; ++k) {
                    if (i != 0 && i != c.m && j != 0 && j != c.m && k != 0 && k != c.m) continue;
                    long double x = -1 + 2.0L * i / c.m, y = -1 + 2.0L * j / c.m, z = -1 + 2.0L * k / c.m;
                    if (c.turned) std::tie(x, y) = std::make_tuple(0.6L * x - 0.8L * y, 0.8L * x + 0.6L * y);
                    p.push_back({x, y, z});
                }
        std::mt19937 rng(static_cast<unsigned>(c.m));
        std::shuffle(p.begin(), p.end(), rng);
        ASSERT_EQ(p.size(), static_cast<size_t>(6 * c.m * c.m + 2));
        FaceSet want;
        long double wantVolume = 0;
        ASSERT_TRUE(QConvex(p, want, wantVolume));
        THullFaceList faces;
        ASSERT_TRUE(ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, Random()));
        ASSERT_EQ(faces.Count(), 6);
        for (int32_t f = 0; f < faces.Count(); ++f)
            EXPECT_EQ(faces.Size(f), 4) << "face " << f;
        EXPECT_EQ(Sets(faces), want);
        ExpectOutwardConvex(p, faces, Mean(p));
        Real volume = 0;
        ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, Random());
        EXPECT_NEAR(volume, 8, 1e-15L);
        EXPECT_NEAR(wantVolume, 8, 1e-9L);
    }
}
