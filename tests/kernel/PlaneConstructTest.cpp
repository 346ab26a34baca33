/*
 * Checks plane constructions in three rounds: against tabulated reference values, against results
 * that can be worked out by hand, and with input that has no proper answer. The table tests read
 * points and numbers from numbered slots of a row, call one routine and compare within a relative
 * tolerance. The degenerate cases fix what a caller gets on failure: a return code or a finite
 * substitute, and which outputs keep their old values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RefTable.h"
#include "kernel/PlaneConstruct.h"

using namespace kv;
using kvtest::Finite;
using kvtest::LoadRefTable;
using kvtest::Near;
using kvtest::PlaneTable;

// --- reference tables ---------------------------------------------------------

TEST(PlaneConstruct, IntersectLinesTable) {
    // A point fills two slots, so the four line points start at 0, 2, 4 and 6. The expected row
    // holds the code, both parameters, then the point from slot 3.
    for (const auto& r : LoadRefTable(PlaneTable, "lines")) {
        SCOPED_TRACE(r.name);
        Real t = 99, s = 99;
        TVec2 P(7, 7);
        int16_t code = Vec2IntersectLines(r.In(0), r.In(2), r.In(4), r.In(6), t, s, P);
        EXPECT_EQ(code, static_cast<int16_t>(r.out[0]));
        // The far case sits right at 2e12: its parameters are known to about 1e-7 relative.
        long double rel = code == 0 ? 1e-15L : 1e-6L;
        EXPECT_TRUE(Near(t, r.out[1], rel));
        EXPECT_TRUE(Near(s, r.out[2], rel));
        EXPECT_TRUE(Near(P, r.Out(3)));
    }
}

TEST(PlaneConstruct, IntersectLinesParallelKeepsParameters) {
    Real t = 5, s = 6;
    TVec2 P(7, 7);
    // The directions (1, 1) and (2, 2) are parallel. The parameters keep their old values while
    // the point is reset to the origin, so a caller must look at the code before using t and s.
    EXPECT_EQ(Vec2IntersectLines({0, 0}, {1, 1}, {0, 1}, {2, 3}, t, s, P), PosNone);
    EXPECT_EQ(t, 5);
    EXPECT_EQ(s, 6);
    EXPECT_EQ(P, TVec2(0, 0));
}

TEST(PlaneConstruct, SetDistanceTable) {
    for (const auto& r : LoadRefTable(PlaneTable, "setdistance")) {
        SCOPED_TRACE(r.name);
        TVec2 a = r.In(0), p = r.In(2);
        // p is rewritten through its pointer, so the result is read from the same variable that
        // held the input.
        EXPECT_EQ(Vec2SetDistance(&a, &p, r.in[4]), 1);
        EXPECT_TRUE(Near(p, r.Out(0)));
    }
}

TEST(PlaneConstruct, ReflectInAxisTable) {
    for (const auto& r : LoadRefTable(PlaneTable, "reflect")) {
        SCOPED_TRACE(r.name);
        TVec2 p = r.In(0);
        EXPECT_EQ(Vec2ReflectInAxis(&p, r.In(2)), 1);
        EXPECT_TRUE(Near(p, r.Out(0)));
    }
}

TEST(PlaneConstruct, InvertTable) {
    for (const auto& r : LoadRefTable(PlaneTable, "invert")) {
        SCOPED_TRACE(r.name);
        // The centre fills slots 0 and 1 and the power slot 2, so the point starts at 3.
        TVec2 p = r.In(3);
        EXPECT_EQ(Vec2Invert(r.In(0), r.in[2], &p), 1);
        EXPECT_TRUE(Near(p, r.Out(0)));
        // Inversion is its own inverse.
        EXPECT_EQ(Vec2Invert(r.In(0), r.in[2], &p), 1);
        EXPECT_TRUE(Near(p, r.In(3)));
    }
}

TEST(PlaneConstruct, CrossRatioTable) {
    for (const auto& r : LoadRefTable(PlaneTable, "crossratio")) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(Near(Vec2CrossRatio(r.In(0), r.In(2), r.In(4), r.In(6)), r.out[0]));
    }
}

TEST(PlaneConstruct, ApolloniusTable) {
    for (const auto& r : LoadRefTable(PlaneTable, "apollonius")) {
        SCOPED_TRACE(r.name);
        TVec2 centre, P1, P2;
        // No circle has a negative radius, so a value left unset would show.
        Real radius = -1;
        Vec2ApolloniusCircle(r.In(0), r.In(2), r.in[4], centre, P1, P2, radius);
        EXPECT_TRUE(Near(centre, r.Out(0)));
        EXPECT_TRUE(Near(radius, r.out[2]));
        EXPECT_TRUE(Near(P1, r.Out(3)));
        EXPECT_TRUE(Near(P2, r.Out(5)));
    }
}

// --- closed forms -------------------------------------------------------------

TEST(PlaneConstruct, InversionMapsLineXEqualsOneOntoCircle) {
    // Power 4 about the origin: (1, 0) goes to (4, 0); power 1 sends the line
    // x = 1 onto the circle of centre (1/2, 0) and radius 1/2.
    TVec2 p(1, 0);
    // The distance from the centre becomes power / distance, here 4 / 1.
    ASSERT_EQ(Vec2Invert({0, 0}, 4, &p), 1);
    EXPECT_EQ(p, TVec2(4, 0));
    // (1, y) goes to (1, y) / (1 + y * y). For y = 2 that is (0.2, 0.4), which is (-0.3, 0.4) from
    // the circle's centre and so 0.5 away. The large values land close to the origin.
    for (Real y : {-1000.0L, -7.5L, -1.0L, -0.01L, 0.0L, 0.3L, 2.0L, 55.0L, 1e6L}) {
        TVec2 q(1, y);
        ASSERT_EQ(Vec2Invert({0, 0}, 1, &q), 1);
        TVec2 c(0.5L, 0);
        EXPECT_TRUE(Near(Vec2Distance(&q, &c), 0.5L, 1e-17L)) << y;
    }
}

TEST(PlaneConstruct, InvertAtCentreLeavesPointAndFails) {
    TVec2 p(2, 3 + 1e-9L);
    // A point 1e-9 from the centre already counts as the centre; its image would lie 4e9 away.
    EXPECT_EQ(Vec2Invert({2, 3}, 4, &p), 0);
    EXPECT_EQ(p, TVec2(2, 3 + 1e-9L));
}

TEST(PlaneConstruct, ApolloniusClosedForms) {
    TVec2 centre, P1, P2;
    Real radius;
    // On the axis, x = 2 has distances 2 and 1, and x = 6 has 6 and 3. These are the ends of a
    // diameter, hence centre 4 and radius 2.
    Vec2ApolloniusCircle({0, 0}, {3, 0}, 2, centre, P1, P2, radius);
    EXPECT_EQ(centre, TVec2(4, 0));
    EXPECT_EQ(radius, 2);
    // Ratio 1: the perpendicular bisector, replaced by a far but finite circle.
    Vec2ApolloniusCircle({0, 0}, {3, 0}, 1, centre, P1, P2, radius);
    // P1 is the midpoint. P2 is where a ratio of 1 + 1e-13 would put it, as k / (k - 1) is then 1
    // + 1e13.
    EXPECT_EQ(P1, TVec2(1.5L, 0));
    EXPECT_EQ(P2, TVec2(3 * (1 + 1e13L), 0));
    // Ratios at the ends collapse onto a or b.
    Vec2ApolloniusCircle({1, 2}, {3, 0}, 0, centre, P1, P2, radius);
    EXPECT_EQ(centre, TVec2(1, 2));
    EXPECT_EQ(P2, TVec2(1, 2));
    EXPECT_EQ(radius, 0);
    // A ratio beyond FarAway is treated as infinite, which leaves only b itself.
    Vec2ApolloniusCircle({1, 2}, {3, 0}, 2 * FarAway, centre, P1, P2, radius);
    EXPECT_EQ(centre, TVec2(3, 0));
    EXPECT_EQ(radius, 0);
}

TEST(PlaneConstruct, LineParameterAndSameSide) {
    // Taken from x alone, 1 / 4, so the y of 100 has no effect. If a and b coincide there is no
    // direction to measure along and a fixed large value comes back.
    EXPECT_EQ(Vec2LineParameter({0, 0}, {4, 8}, {1, 100}), 0.25L);
    EXPECT_EQ(Vec2LineParameter({2, 1}, {2, 5}, {9, 2}), 0.25L); // vertical: from y
    EXPECT_EQ(Vec2LineParameter({2, 1}, {2, 1}, {9, 2}), 1000000);
    EXPECT_EQ(Vec2SameSide({0, 0}, {1, 0}, {3, 1}, {-5, 2}), 1);
    EXPECT_EQ(Vec2SameSide({0, 0}, {1, 0}, {3, 1}, {-5, -2}), 0);
    EXPECT_EQ(Vec2SameSide({0, 0}, {1, 0}, {3, 0}, {-5, 2}), 0); // on the line
}

TEST(PlaneConstruct, InConvexPolygonCountsBoundaryAsInside) {
    // Both orientations of one square, closing copy at index 4.
    const TVec2 ccw[5] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    // Reversing the order flips the sign of the edge cross products, so the answer must not depend
    // on one fixed sign.
    const TVec2 cw[5] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}};
    struct Case {
        TVec2 p;
        bool inside;
    } cases[] = {
        {{1, 1}, true},       {{1, 0}, true},  {{2, 1.5L}, true}, // edges
        {{0, 0}, true},       {{2, 2}, true},                     // vertices
        {{1, 1e-15L}, true},                                      // within EpsFine of an edge
        {{1, -1e-9L}, false}, {{3, 0}, false}, {{-1, 2}, false},  // beyond an edge line
        {{5, 5}, false},
    };
    // (3, 0) and (-1, 2) lie on the extended line of one edge, so another edge has to rule them
    // out.
    for (const auto& c : cases) {
        EXPECT_EQ(Vec2InConvexPolygon(ccw, 4, c.p), c.inside) << c.p.x << " " << c.p.y;
        EXPECT_EQ(Vec2InConvexPolygon(cw, 4, c.p), c.inside) << c.p.x << " " << c.p.y;
    }
}

TEST(PlaneConstruct, PointInPolygonPxEvenOdd) {
    TPointPx square[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(PointInPolygonPx(5, 5, square, 4), 1);
    // Half-open ranges: the right and top edges belong, the left and bottom do not.
    EXPECT_EQ(PointInPolygonPx(10, 5, square, 4), 1);
    // y = 0 is the top edge because pixel rows count downwards.
    EXPECT_EQ(PointInPolygonPx(5, 0, square, 4), 1);
    EXPECT_EQ(PointInPolygonPx(0, 5, square, 4), 0);
    EXPECT_EQ(PointInPolygonPx(5, 10, square, 4), 0);
    EXPECT_EQ(PointInPolygonPx(11, 5, square, 4), 0);
    EXPECT_EQ(square[4].x, 0); // closing copy written
    EXPECT_EQ(PointInPolygonPx(5, 5, square, 2), 0);

    // Pentagram drawn as one star path: even-odd leaves the centre pentagon out.
    TPointPx star[6] = {{0, -100}, {59, 81}, {-95, -31}, {95, -31}, {-59, 81}};
    // The path winds twice around the centre, so a ray from there crosses it an even number of
    // times. A tip is enclosed once.
    EXPECT_EQ(PointInPolygonPx(0, 0, star, 5), 0);
    EXPECT_EQ(PointInPolygonPx(0, -80, star, 5), 1); // a tip
    EXPECT_EQ(PointInPolygonPx(0, 150, star, 5), 0);
}

TEST(PlaneConstruct, PointInPolygonPxLargeCoordinates) {
    // Products of differences reach 4e10 here: beyond 32 bits.
    TPointPx l[7] = {{-100000, -100000}, {100000, -100000}, {100000, 0}, {0, 0},
                     {0, 100000},        {-100000, 100000}};
    EXPECT_EQ(PointInPolygonPx(-50000, 50000, l, 6), 1);
    EXPECT_EQ(PointInPolygonPx(50000, -50000, l, 6), 1);
    EXPECT_EQ(PointInPolygonPx(50000, 50000, l, 6), 0); // the notch
    EXPECT_EQ(PointInPolygonPx(150000, 0, l, 6), 0);
    // Here a single difference reaches 4e9, too large for 32 bits, and a product of two that size,
    // 1.6e19, would not fit a signed 64-bit integer either.
    TPointPx tri[4] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
    EXPECT_EQ(PointInPolygonPx(0, 0, tri, 3), 1);
    EXPECT_EQ(PointInPolygonPx(1500000000, 1500000000, tri, 3), 0);
}

// --- degenerate input -----------------------------------------------------------

TEST(PlaneConstruct, DegenerateInputGivesFailureValuesNeverNaN) {
    Real t = 1, s = 2;
    TVec2 P(3, 3);
    // Coincident points on both lines.
    EXPECT_EQ(Vec2IntersectLines({1, 1}, {1, 1}, {2, 2}, {2, 2}, t, s, P), PosNone);
    EXPECT_EQ(P, TVec2());
    EXPECT_EQ(t, 1);
    // Identical lines.
    EXPECT_EQ(Vec2IntersectLines({0, 0}, {1, 1}, {0, 0}, {1, 1}, t, s, P), PosNone);

    TVec2 a(1, 1), p(1, 1);
    EXPECT_EQ(Vec2SetDistance(&a, &p, 5), 0);
    EXPECT_EQ(p, TVec2(1, 1));

    TVec2 q(3, 4);
    EXPECT_EQ(Vec2ReflectInAxis(&q, {0, 0}), 0);
    EXPECT_EQ(q, TVec2(3, 4));

    TVec2 c(0, 0);
    EXPECT_EQ(Vec2Invert({0, 0}, 4, &c), 0);
    EXPECT_TRUE(Finite(c));

    // Cross ratio with a point at an end: "infinitely far", finite.
    EXPECT_EQ(Vec2CrossRatio({0, 0}, {1, 0}, {2, 0}, {1, 0}), FarAway);
    // With all four points equal the numerator vanishes as well; the result must still be FarAway
    // and not the NaN of 0 / 0.
    EXPECT_EQ(Vec2CrossRatio({0, 0}, {0, 0}, {0, 0}, {0, 0}), FarAway);

    // Apollonius with a = b and ratios around 1.
    for (Real k : {0.0L, 1e-20L, 1.0L, 1 + 1e-15L, 1 - 1e-15L, 3.0L, 1e30L}) {
        TVec2 centre, P1, P2;
        Real radius;
        Vec2ApolloniusCircle({2, 2}, {2, 2}, k, centre, P1, P2, radius);
        EXPECT_TRUE(Finite(centre) && Finite(P1) && Finite(P2) && std::isfinite(radius)) << k;
        // The same ratios with a and b apart, so that a ratio close to 1 is tested without the
        // help of a zero distance.
        Vec2ApolloniusCircle({0, 0}, {1, 0}, k, centre, P1, P2, radius);
        EXPECT_TRUE(Finite(centre) && Finite(P1) && Finite(P2) && std::isfinite(radius)) << k;
    }

    // All vertices in one place.
    const TVec2 dot[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    // The point lies on the boundary, which counts as inside, even though the polygon has no area.
    // The pixel test below, with its half-open ranges, answers 0 for the same shape.
    EXPECT_TRUE(Vec2InConvexPolygon(dot, 3, {1, 1}));
    TPointPx flat[4] = {{0, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(PointInPolygonPx(0, 0, flat, 3), 0);
    // A negative count must be turned away before it serves as an index for the closing copy.
    EXPECT_EQ(PointInPolygonPx(0, 0, flat, -4), 0);
}
