// Chains and rings of circles on the sphere (step 169) against their closed forms:
// outer centres at r1 + r2 from the centre, neighbouring centres 2 r2 apart, the touch
// points on both circles, the outer radius that closes a ring and the radius of a
// congruent ring; the counts; stored counts checked as the plane's chain checks them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/Capacities.h"
#include "kernel/Vec3.h"
#include "sphere/support/SphereCentresRig.h"
#include "sphere/support/SphereTestGeometry.h"

using namespace kv;
using kvtest::TSphereCentresRig;

namespace {

TStep SphChainStep(int16_t n, int16_t mode, const char* inner, const char* outer) {
    const int16_t points = static_cast<int16_t>(3 * n + (mode > 0 ? 1 : 0));
    TStep s(169, {n, mode, points, static_cast<int16_t>(n + 1)});
    s.SetTexts(inner, outer, "");
    s.SetStyle(4, TPenAttr{2, 1, 0});
    return s;
}

struct TSphChainCase {
    int16_t n, mode;
    const char* inner;
    const char* outer;
    long double r1, r2; // the radii the chain must have
};

// Every relation of the chain about its first point f.
void ExpectSphChain(const TFigureModel& m, int f, int n, bool ring, long double r1, long double r2) {
    const long double tol = 1e-15L;
    auto P = [&](int i) { return m.points3[f + i]; };
    const TVec3 c = P(0);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const TVec3 centre = P(n + 1 + k), touch = P(1 + k);
        EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(c, centre)), static_cast<double>(r1 + r2),
                    2 * tol);
        EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(c, touch)), static_cast<double>(r1), 2 * tol);
        EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(centre, touch)), static_cast<double>(r2), 2 * tol);
        if (k + 1 < n || ring) {
            const TVec3 next = P(n + 1 + (k + 1) % n), between = P(2 * n + 1 + k);
            EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(centre, next)), static_cast<double>(2 * r2),
                        4 * tol);
            EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(centre, between)), static_cast<double>(r2),
                        2 * tol);
            EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(next, between)), static_cast<double>(r2),
                        2 * tol);
        }
    }
}

TEST(SphereChain, ChainsAndRingsAgreeWithTheirClosedForms) {
    const long double s3 = sinl(kv::Pi80 / 3);
    const TSphChainCase cases[] = {
        {4, 0, "0.5", "0.2", 0.5L, 0.2L},
        {1, 0, "0.3", "0.4", 0.3L, 0.4L},
        {50, 0, "0.2", "0.01", 0.2L, 0.01L},
        {3, 1, "0.3", "", 0.3L, atanl(sinl(0.3L) * s3 / (1 - cosl(0.3L) * s3))},
        {6, 1, "0.8", "", 0.8L, atanl(sinl(0.8L) * 0.5L / (1 - cosl(0.8L) * 0.5L))},
        {2, 1, "0.5", "", 0.5L, kv::Pi80 / 2 - 0.25L},
        {4, 2, "1.0", "", kv::Pi80 / 4, kv::Pi80 / 4},
        {3, 2, "1.0", "", acosl(1 / sqrtl(3)), acosl(1 / sqrtl(3))},
        {5, 2, "1.0", "", acosl(0.5L / sinl(kv::Pi80 / 5)), acosl(0.5L / sinl(kv::Pi80 / 5))},
    };
    for (const TSphChainCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " mode " + std::to_string(c.mode));
        TSphereCentresRig rig(11);
        TFigureModel& m = rig.Fig();
        rig.FreePoint({0, 0, 1});
        ASSERT_EQ(rig.Command(SphChainStep(c.n, c.mode, c.inner, c.outer)), 0);
        const bool ring = c.mode > 0;
        ASSERT_EQ(m.LastPoint(), 3 * c.n + (ring ? 1 : 0));
        ASSERT_EQ(m.LastCircle(), c.n);
        ExpectSphChain(m, 1, c.n, ring, c.r1, c.r2);
        // The circles' records: the inner one lists its n touch points.
        EXPECT_EQ(m.circles[0].count, c.n);
        EXPECT_NEAR(static_cast<double>(m.circleSizes[0].radius), static_cast<double>(c.r1), 1e-15);
        for (int k = 1; k <= c.n; ++k) {
            EXPECT_NEAR(static_cast<double>(m.circleSizes[k].radius), static_cast<double>(c.r2), 1e-15) << k;
            EXPECT_EQ(m.circles[k].pen.colour, 2);
            EXPECT_EQ(m.circles[k].count, ring ? 3 : c.n == 1 ? 1 : k == 1 || k == c.n ? 2 : 3) << k;
        }
        if (c.mode == 2) {
            EXPECT_NEAR(std::stod(std::string(rig.history.Steps()[1].FieldText(0))),
                        static_cast<double>(c.r1), 1e-13);
        }
        // Replays keep the chain where it is, without creeping.
        const TVec3 first = m.points3[2], last = m.points3[m.LastPoint()];
        rig.Replay();
        rig.Replay();
        EXPECT_EQ(m.points3[2], first);
        EXPECT_EQ(m.points3[m.LastPoint()], last);
    }
    // Degrees for the congruent rings of 4, 3 and 5 circles.
    EXPECT_NEAR(static_cast<double>(acosl(0.5L / sinl(kv::Pi80 / 5)) * 180 / kv::Pi80), 31.72, 0.005);
}

TEST(SphereChain, TheChainFollowsItsCentre) {
    TSphereCentresRig rig(3);
    TFigureModel& m = rig.Fig();
    ASSERT_EQ(rig.Command(SphChainStep(5, 1, "0.4", "")), 0);
    TVec3 moved = m.points3[0] + TVec3{0.2L, 0.1L, -0.1L};
    Vec3Normalize(moved);
    m.points3[0] = moved;
    rig.Replay();
    EXPECT_EQ(m.points3[0], moved);
    const long double s5 = sinl(kv::Pi80 / 5);
    ExpectSphChain(m, 0, 5, true, 0.4L, atanl(sinl(0.4L) * s5 / (1 - cosl(0.4L) * s5)));
    // At the south pole too.
    m.points3[0] = TVec3{0, 0, -1};
    rig.Replay();
    ExpectSphChain(m, 0, 5, true, 0.4L, atanl(sinl(0.4L) * s5 / (1 - cosl(0.4L) * s5)));
}

TEST(SphereChain, DescriptionNamesTheChain) {
    TSphereCentresRig rig(3);
    ASSERT_EQ(rig.Command(SphChainStep(3, 0, "0.5", "0.2")), 0);
    rig.Fig().ResetObjectTables();
    EXPECT_EQ(rig.DescribeOnFigure(rig.history.Steps()[0]),
              "AB(EH,...,GI) = cadeia de circunferências (3,0.5,0.2)");
    TSphereCentresRig ring(3);
    ASSERT_EQ(ring.Command(SphChainStep(3, 1, "0.5", "")), 0);
    ring.Fig().ResetObjectTables();
    EXPECT_EQ(ring.DescribeOnFigure(ring.history.Steps()[0]),
              "AB(EH,...,GJ) = anel de circunferências (3,0.5)");
}

// What a document or macro gives is checked before it drives anything: the kind and
// the count (6, nothing claimed), the stored counts (6) and the room (4), both with
// the slots of the chain claimed; then the radii.
TEST(SphereChain, StoredCountsAndRadiiAreChecked) {
    struct TBadChain {
        int16_t refs[4];
        const char* inner;
        const char* outer;
        int16_t code;
        int points, circles; // slots claimed
    } cases[] = {
        {{3, 3, 10, 4}, "0.3", "0.1", 6, 0, 0},   {{0, 0, 0, 1}, "0.3", "0.1", 6, 0, 0},
        {{-2, 0, -6, -1}, "0.3", "0.1", 6, 0, 0}, {{51, 0, 153, 52}, "0.3", "0.1", 6, 0, 0},
        {{1, 1, 4, 2}, "0.3", "", 6, 0, 0},       {{7, 2, 22, 8}, "0.3", "", 6, 0, 0},
        {{3, 0, 10, 4}, "0.3", "0.1", 6, 9, 4},   {{3, 1, 9, 4}, "0.3", "", 6, 10, 4},
        {{3, 0, 9, 5}, "0.3", "0.1", 6, 9, 4},    {{3, 0, 9, 4}, "0", "0.1", 14, 9, 4},
        {{3, 0, 9, 4}, "0.3", "-1", 14, 9, 4},    {{3, 0, 9, 4}, "0.3", "y", 1, 9, 4},
        {{3, 0, 9, 4}, "2", "1.5", 6, 9, 4},      {{6, 2, 19, 7}, "1.0", "", 14, 19, 7},
        {{3, 0, 9, 4}, "x+", "0.1", 1, 9, 4},     {{3, 0, 9, 4}, "", "0.1", 150, 9, 4},
        {{3, 0, 9, 4}, "0.3", "1.5", 6, 9, 4}, // no point where neighbours touch
        {{3, 0, 9, 5}, "0", "0.1", 6, 9, 4},      {{7, 1, 22, 8}, "x+", "", 6, 0, 0},
    };
    for (const TBadChain& c : cases) {
        SCOPED_TRACE(std::to_string(c.refs[0]) + " " + std::to_string(c.refs[1]) + " " + c.inner + " " +
                     c.outer);
        TSphereCentresRig rig(5);
        TStep s(169, {c.refs[0], c.refs[1], c.refs[2], c.refs[3]});
        s.SetTexts(c.inner, c.outer, "");
        EXPECT_EQ(rig.Replayed(s), c.code);
        EXPECT_EQ(rig.Fig().LastPoint(), c.points - 1);
        EXPECT_EQ(rig.Fig().LastCircle(), c.circles - 1);
    }
    // Room for 3n + 1 points is wanted, also for an open chain.
    TSphereCentresRig rig(5);
    rig.Fig().ReserveObjects(MaxPoints - 9, 0, 0, 0, 0);
    TStep open = SphChainStep(3, 0, "0.3", "0.1");
    EXPECT_EQ(rig.Replayed(open), 4);
    EXPECT_EQ(rig.Fig().LastPoint(), MaxPoints - 1);
    // The room is checked before the radii.
    TSphereCentresRig full(5);
    full.Fig().ReserveObjects(MaxPoints - 9, 0, 0, 0, 0);
    TStep unreadable = SphChainStep(3, 0, "y", "0");
    EXPECT_EQ(full.Replayed(unreadable), 4);
    TSphereCentresRig circles(5);
    circles.Fig().ReserveObjects(0, 0, circles.Fig().CircleCap() - 2, 0, 0);
    TStep ring = SphChainStep(3, 1, "0", "");
    EXPECT_EQ(circles.Replayed(ring), 4);
    EXPECT_EQ(circles.Fig().LastCircle(), circles.Fig().CircleCap());
}

// Every point of chains about a centre P, the first touch point towards Q, against
// tools/ref_chains.py: the chain is made, P and Q put in its first two slots, and a
// replay places the rest from them.
TEST(SphereChain, EveryPointMatchesTheReference) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/sphere_chains.tsv");
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cell;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');)
            cell.push_back(c);
        SCOPED_TRACE(cell[1]);
        ++cases;
        const int16_t n = static_cast<int16_t>(std::stoi(cell[2])),
                      mode = static_cast<int16_t>(std::stoi(cell[3]));
        const int count = 3 * n + (mode > 0 ? 1 : 0);
        ASSERT_EQ(cell.size(), 13u + 3 * count);
        TSphereCentresRig rig(7);
        TFigureModel& m = rig.Fig();
        ASSERT_EQ(rig.Command(SphChainStep(n, mode, cell[4].c_str(), mode > 0 ? "" : cell[5].c_str())), 0);
        ASSERT_EQ(m.LastPoint(), count - 1);
        m.points3[0] = TVec3{std::stold(cell[6]), std::stold(cell[7]), std::stold(cell[8])};
        m.points3[1] = TVec3{std::stold(cell[9]), std::stold(cell[10]), std::stold(cell[11])};
        rig.Replay();
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(static_cast<double>(m.points3[k].x), std::stod(cell[13 + 3 * k]), 1e-15);
            EXPECT_NEAR(static_cast<double>(m.points3[k].y), std::stod(cell[14 + 3 * k]), 1e-15);
            EXPECT_NEAR(static_cast<double>(m.points3[k].z), std::stod(cell[15 + 3 * k]), 1e-15);
        }
    }
    EXPECT_EQ(cases, 5);
}

} // namespace
