// Inversion in a circle (step 148) on the plane window: the identities of the inversion
// checked on the images the step makes, the drawn parts of image arcs and rays, the
// slots each case takes, and the refusal of a figure without room.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plane/exec/PlaneExec.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"

using namespace kv;
using kvtest::Dist;
using kvtest::TPlaneTestWin;

namespace {

// The inversion circle: centre O = (1, -0.5), radius 2 (k = 4), the first two points.
constexpr TVec2 OCentre(1, -0.5L);
constexpr long double K = 4;

TVec2 Inv(TVec2 p) {
    const TVec2 d = p - OCentre;
    return OCentre + (K / (d.x * d.x + d.y * d.y)) * d;
}

std::string PointLabel(const TFigureModel& f, int i) {
    std::string s;
    f.LabelOf(i, s);
    return s;
}

// A window with O and P; `points` more points follow.
struct TFixture {
    TPlaneTestWin w;
    int16_t o, p;
    TFixture() {
        o = w.Point(OCentre.x, OCentre.y);
        p = w.Point(OCentre.x + 2, OCentre.y);
    }
    TFigureModel& F() { return w.Figure(); }
    int16_t Add(TVec2 v) { return w.Point(v.x, v.y); }
    // Runs the inversion of the listed points.
    int16_t Invert(const std::vector<int16_t>& selected) {
        std::string text;
        for (int16_t i : selected)
            text += PointLabel(F(), i) + " ";
        return w.RunStep(148, {o, p}, "", text);
    }
    // The circle or line made from circle/line index `n` on.
    const TCircleRec& NewCircle(int n) { return F().circles[n]; }
};

} // namespace

TEST(PlaneInversion, PointsGoAlongTheirRayToTheProductDistanceAndONeverMoves) {
    TFixture t;
    const TVec2 src[] = {{3, 1}, {1.5L, -0.5L}, {-4, 2}, {1, 7.25L}};
    int16_t ids[4];
    for (int i = 0; i < 4; ++i)
        ids[i] = t.Add(src[i]);
    ASSERT_EQ(t.Invert({ids[0], ids[1], t.o, ids[2], ids[3]}), 0);
    const TFigureModel& f = t.F();
    ASSERT_EQ(f.LastPoint(), ids[3] + 4) << "four images, none for O";
    for (int i = 0; i < 4; ++i) {
        const TVec2 img = f.points[ids[3] + 1 + i];
        const TVec2 u = src[i] - OCentre, v = img - OCentre;
        EXPECT_NEAR(Dist(OCentre, src[i]) * Dist(OCentre, img), K, 1e-15L) << i;
        EXPECT_NEAR(u.x * v.y - u.y * v.x, 0, 1e-15L) << "collinear " << i;
        EXPECT_GT(u.x * v.x + u.y * v.y, 0) << "same side " << i;
    }
    EXPECT_EQ(f.points[t.o].x, OCentre.x);
}

TEST(PlaneInversion, ACircleNotThroughOBecomesTheCircleOfTheClosedForm) {
    struct Case {
        TVec2 centre;
        long double radius;
    };
    // Outside O, around O, and orthogonal to the inversion circle (delta^2 - rho^2 = k).
    const Case cases[] = {{{4, 2}, 1.5L}, {{1.5L, 0}, 3}, {{1 + 3, -0.5L + 0}, std::sqrt(5.0L)}};
    for (const Case& c : cases) {
        TFixture t;
        const int16_t centre = t.Add(c.centre);
        const int16_t q = t.Add(c.centre + TVec2(c.radius * 0.6L, c.radius * 0.8L));
        const int16_t r = t.Add(c.centre + TVec2(-c.radius, 0));
        t.w.Circle(centre, q);
        t.F().circles[0].AddPoint(r);
        ASSERT_EQ(t.Invert({centre, q, r}), 0);
        const TFigureModel& f = t.F();
        ASSERT_EQ(f.LastCircle(), 1);
        const TCircleRec& img = f.circles[1];
        const TVec2 co = c.centre - OCentre;
        const long double d2 = co.x * co.x + co.y * co.y, rho2 = c.radius * c.radius;
        const TVec2 want = OCentre + (K / (d2 - rho2)) * co;
        const long double wantRadius = K * c.radius / std::fabs(d2 - rho2);
        const TVec2 got = f.points[img.centre];
        EXPECT_NEAR(got.x, want.x, 1e-14L);
        EXPECT_NEAR(got.y, want.y, 1e-14L);
        EXPECT_NEAR(f.circleSizes[1].radius, wantRadius, 1e-14L) << "the radius entry is written";
        ASSERT_EQ(img.count, 2);
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(Dist(got, f.points[img.points[k]]), wantRadius, 1e-14L);
        EXPECT_TRUE(img.full);
        EXPECT_EQ(img.curved, 1);
    }
    // The orthogonal circle maps onto itself.
    TFixture t;
    const TVec2 C(4, -0.5L);
    const int16_t centre = t.Add(C), q = t.Add(C + TVec2(0, std::sqrt(5.0L)));
    t.w.Circle(centre, q);
    ASSERT_EQ(t.Invert({centre, q}), 0);
    const TVec2 got = t.F().points[t.F().circles[1].centre];
    EXPECT_NEAR(got.x, C.x, 1e-15L);
    EXPECT_NEAR(got.y, C.y, 1e-15L);
    EXPECT_NEAR(t.F().circleSizes[1].radius, std::sqrt(5.0L), 1e-15L);
}

// The image of a line not through O is the circle with the diameter from O to the
// inverse of the foot of O on the line; the drawn arc holds the images of the drawn
// part of the line and nothing else.
TEST(PlaneInversion, ALineNotThroughOBecomesACircleThroughOWhoseArcIsTheDrawnPart) {
    struct Case {
        const char* name;
        bool first, last; // extended beyond the first / last listed point
    };
    const Case cases[] = {{"segment", false, false},
                          {"ray", false, true},
                          {"ray backwards", true, false},
                          {"line", true, true}};
    const TVec2 A(-2, 2), B(3, 1.5L); // O is below the line
    for (const Case& c : cases) {
        TFixture t;
        const int16_t a = t.Add(A), b = t.Add(B);
        t.w.Line(a, b, c.first, c.last);
        ASSERT_EQ(t.Invert({a, b}), 0) << c.name;
        const TFigureModel& f = t.F();
        ASSERT_EQ(f.LastCircle(), 0) << c.name;
        const TCircleRec& img = f.circles[0];
        // Diameter from O to the inverse of the foot.
        const TVec2 d = B - A, ao = OCentre - A;
        const TVec2 foot = A + ((ao.x * d.x + ao.y * d.y) / (d.x * d.x + d.y * d.y)) * d;
        const TVec2 far = Inv(foot);
        const TVec2 centre = f.points[img.centre];
        EXPECT_NEAR(centre.x, (OCentre.x + far.x) / 2, 1e-14L) << c.name;
        EXPECT_NEAR(centre.y, (OCentre.y + far.y) / 2, 1e-14L) << c.name;
        EXPECT_NEAR(f.circleSizes[0].radius, Dist(OCentre, far) / 2, 1e-14L) << c.name;
        EXPECT_EQ(img.IndexOf(t.o) > 0, c.first || c.last) << c.name;
        // Points of the line by their parameter: inside [0, 1] always drawn, beyond
        // an end drawn only when the line extends there.
        for (long double s : {0.1L, 0.5L, 0.9L, -0.5L, -20.0L, -1e4L, 1.5L, 20.0L, 1e4L}) {
            const bool drawn = (s >= 0 || c.first) && (s <= 1 || c.last);
            EXPECT_EQ(PointWithinArc(f, 0, Inv(A + s * d)), drawn) << c.name << " at " << s;
        }
    }
}

// A line through O: each side becomes a ray on the same line, running away from O
// from the image of the source point farthest from O (or from O itself when the line
// runs on to infinity on that side).
TEST(PlaneInversion, ALineThroughOGivesRaysAwayFromOCoveringTheImagesOfItsSides) {
    struct Case {
        const char* name;
        bool first, last;
    };
    const Case cases[] = {{"segment", false, false}, {"line", true, true}, {"ray", false, true}};
    const TVec2 u(0.6L, 0.8L); // direction of the line
    for (const Case& c : cases) {
        TFixture t;
        const int16_t a = t.Add(OCentre + (-3) * u), b = t.Add(OCentre + (-1) * u);
        const int16_t cc = t.Add(OCentre + 0.5L * u), d = t.Add(OCentre + 4 * u);
        const int16_t line = t.w.Line(a, d, c.first, c.last);
        TSegmentRec& r = t.F().segments[line];
        r.InsertPoint(b, 1);
        r.InsertPoint(t.o, 2);
        r.InsertPoint(cc, 3);
        ASSERT_EQ(r.IndexOf(t.o), 2);
        ASSERT_EQ(t.Invert({a, b, cc, d}), 0) << c.name;
        const TFigureModel& f = t.F();
        // Four images and one slot per side.
        EXPECT_EQ(f.LastPoint(), d + 4 + 2) << c.name;
        ASSERT_EQ(f.LastSegment(), line + 2) << c.name;
        for (int side = 0; side < 2; ++side) {
            const TSegmentRec& ray = f.segments[line + 1 + side];
            const long double sign = side == 0 ? -1 : 1;
            const bool extended = side == 0 ? c.first : c.last;
            ASSERT_TRUE(ray.shown) << c.name << side;
            EXPECT_TRUE(ray.extendedLast && !ray.extendedFirst) << c.name << side;
            // Source distances on this side: 3 and 1 before O, 0.5 and 4 after.
            const long double nearSource = side == 0 ? 1 : 0.5L, farSource = side == 0 ? 3 : 4;
            const long double start = extended ? 0 : K / farSource; // the ray's start
            EXPECT_NEAR(Dist(f.points[ray.points[0]], OCentre), start, 1e-15L) << c.name << side;
            for (long double s : {K / farSource + 0.01L, K / nearSource, K / nearSource + 100})
                EXPECT_TRUE(PointWithinLine(f, false, line + 1 + side, OCentre + (sign * s) * u))
                    << c.name << side << " " << s;
            if (!extended) {
                EXPECT_FALSE(
                    PointWithinLine(f, false, line + 1 + side, OCentre + (sign * K / farSource / 2) * u))
                    << c.name << side << " between O and the first image";
            }
            EXPECT_FALSE(PointWithinLine(f, false, line + 1 + side, OCentre + (-sign * 0.5L) * u))
                << c.name << side << " the other side of O";
        }
    }
}

TEST(PlaneInversion, ASegmentEndingAtOBecomesARayFromTheImageOfItsOtherEnd) {
    for (bool oFirst : {false, true}) {
        TFixture t;
        const TVec2 A(3, 1.5L);
        const int16_t a = t.Add(A);
        const int16_t line = oFirst ? t.w.Line(t.o, a) : t.w.Line(a, t.o);
        ASSERT_EQ(t.Invert({a}), 0);
        const TFigureModel& f = t.F();
        ASSERT_EQ(f.LastSegment(), line + 2) << "a ray, and a reserved line for the empty side";
        // The side before O comes first.
        const int rayIndex = oFirst ? line + 2 : line + 1;
        const TSegmentRec& ray = f.segments[rayIndex];
        ASSERT_TRUE(ray.shown) << oFirst;
        EXPECT_FALSE(f.segments[oFirst ? line + 1 : line + 2].shown) << oFirst;
        EXPECT_EQ(ray.points[0], a + 1) << "starts at the image";
        const TVec2 A1 = Inv(A), away = f.points[ray.points[1]];
        EXPECT_GT(Dist(away, OCentre), Dist(A1, OCentre)) << "points away from O";
        EXPECT_TRUE(PointWithinLine(f, false, rayIndex, OCentre + 100 * (A1 - OCentre)));
        EXPECT_FALSE(PointWithinLine(f, false, rayIndex, OCentre + 0.5L * (A1 - OCentre)));
        // Image, auxiliary point and the reserved point of the empty side.
        EXPECT_EQ(f.LastPoint(), a + 3);
        EXPECT_EQ(f.defined[a + 2] + f.defined[a + 3], 1);
    }
}

TEST(PlaneInversion, AFullCircleThroughOBecomesALinePerpendicularToOC) {
    // Circle about C through O; the image line is perpendicular to OC at distance
    // k / (2 |OC|) from O, on the side of C.
    const TVec2 C(2.5L, 1.5L);
    const TVec2 oc = C - OCentre;
    const long double r = std::hypot(oc.x, oc.y);
    const TVec2 n(oc.x / r, oc.y / r);
    auto onImageLine = [&](TVec2 x) { return (x - OCentre).x * n.x + (x - OCentre).y * n.y - K / (2 * r); };
    struct Case {
        const char* name;
        int images; // selected listed points other than O
    };
    for (const Case& c : {Case{"only O", 0}, Case{"one point", 1}, Case{"two points", 2}}) {
        TFixture t;
        const int16_t centre = t.Add(C);
        const int16_t circle = t.w.Circle(centre, t.o);
        const int16_t q1 = t.Add(C + TVec2(r, 0)), q2 = t.Add(C + TVec2(0, -r));
        t.F().circles[circle].AddPoint(q1);
        t.F().circles[circle].AddPoint(q2);
        std::vector<int16_t> sel = {centre, t.o, q1, q2};
        sel.resize(2 + c.images);
        ASSERT_EQ(t.Invert(sel), 0) << c.name;
        const TFigureModel& f = t.F();
        ASSERT_EQ(f.LastSegment(), 1) << c.name << ": the line and a reserved slot";
        const TSegmentRec& line = f.segments[0];
        EXPECT_TRUE(line.shown && line.extendedFirst && line.extendedLast) << c.name;
        EXPECT_FALSE(f.segments[1].shown);
        ASSERT_GE(line.count, 2);
        for (int k = 0; k < line.count; ++k)
            EXPECT_NEAR(onImageLine(f.points[line.points[k]]), 0, 1e-14L) << c.name << k;
        if (c.images == 0) {
            // The inverses of the two points of the circle at right angles to O.
            const TVec2 s1 = Inv(C + TVec2(-oc.y, oc.x) * -1), s2 = Inv(C + TVec2(-oc.y, oc.x));
            bool found1 = false, found2 = false;
            for (int k = 0; k < line.count; ++k) {
                found1 = found1 || Dist(f.points[line.points[k]], s1) < 1e-14L;
                found2 = found2 || Dist(f.points[line.points[k]], s2) < 1e-14L;
            }
            EXPECT_TRUE(found1 && found2);
        }
        // The centre's image, the point images and two slots for the line's points.
        EXPECT_EQ(f.LastPoint(), q2 + 1 + c.images + 2) << c.name;
    }
}

TEST(PlaneInversion, AnArcNotThroughOKeepsExactlyTheImagesOfItsPoints) {
    for (long double degrees : {120.0L, -200.0L, 300.0L}) {
        TFixture t;
        const TVec2 C(4, 1);
        const long double rho = 1.5L;
        const int16_t centre = t.Add(C);
        const TVec2 F = C + TVec2(0, rho);
        const int16_t first = t.Add(F);
        const long double rad = degrees * Pi80 / 180;
        auto onArc = [&](long double frac) {
            TVec2 v(0, rho);
            const long double a = rad * frac;
            return C + TVec2(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a));
        };
        const int16_t second = t.Add(onArc(0.5L));
        const int16_t circle = t.w.Circle(centre, first, degrees);
        t.F().circles[circle].AddPoint(second);
        ASSERT_EQ(t.Invert({centre, first, second}), 0);
        const TFigureModel& f = t.F();
        ASSERT_EQ(f.LastCircle(), 1);
        for (long double frac : {0.02L, 0.3L, 0.5L, 0.97L})
            EXPECT_TRUE(PointWithinArc(f, 1, Inv(onArc(frac)))) << degrees << " " << frac;
        for (long double frac : {1.03L, 1.2L, -0.05L})
            if (std::fabs(rad * frac) < 2 * Pi80 - 0.01L && std::fabs(rad * (frac - 1)) > 0.01L) {
                EXPECT_FALSE(PointWithinArc(f, 1, Inv(onArc(frac)))) << degrees << " " << frac;
            }
    }
}

TEST(PlaneInversion, EveryCaseTakesTheSameSlotsWhateverIsSelected) {
    // Line through O, line not through O, circle about a selected centre not through O.
    struct Case {
        const char* name;
        bool selectA, selectB;
    };
    int last[3][3];
    int row = 0;
    for (const Case& c : {Case{"both", true, true}, Case{"one", true, false}, Case{"none", false, false}}) {
        TFixture t;
        const int16_t a = t.Add({3, 2}), b = t.Add({-1, 4});
        const int16_t through = t.Add(OCentre + TVec2(-2, 1));
        t.w.Line(a, b);
        t.w.Line(through, t.o);
        const int16_t centre = t.Add({5, 5});
        t.w.Circle(centre, a);
        std::string text = PointLabel(t.F(), centre) + " " + PointLabel(t.F(), through);
        if (c.selectA) text += " " + PointLabel(t.F(), a);
        if (c.selectB) text += " " + PointLabel(t.F(), b);
        ASSERT_EQ(t.w.RunStep(148, {t.o, t.p}, "", text), 0) << c.name;
        last[row][0] = t.F().LastPoint();
        last[row][1] = t.F().LastSegment();
        last[row][2] = t.F().LastCircle();
        ++row;
    }
    // The selection differs in the points made (images) and in the lines with too
    // few images; the line through O always takes two points and two lines.
    EXPECT_EQ(last[0][1], last[1][1]);
    EXPECT_EQ(last[1][1], last[2][1]);
    EXPECT_EQ(last[0][1], 1 + 2);
}

TEST(PlaneInversion, AFigureWithoutRoomForTheWorstCaseIsRefusedBeforeAnythingIsMade) {
    // Three selected points, a line not through O (one point, one circle) and a line
    // through O (two points, two lines): at most 6 points, 2 lines and 1 circle.
    struct Case {
        const char* name;
        int lastPoint, lastLine, lastCircle; // -1: as the figure has them
        int16_t code;
    };
    const Case cases[] = {
        {"points short", MaxPoints - 6, -1, -1, 4}, {"points just fit", MaxPoints - 7, -1, -1, 0},
        {"lines short", -1, 8998, -1, 4},           {"lines just fit", -1, 8997, -1, 0},
        {"circles short", -1, -1, 999, 4},          {"circles just fit", -1, -1, 998, 0}};
    for (const Case& c : cases) {
        TFixture t;
        TFigureModel& f = t.F();
        const int16_t a = t.Add({3, 2}), b = t.Add({-1, 4}), through = t.Add(OCentre + TVec2(-2, 1));
        t.w.Line(a, b);
        t.w.Line(through, t.o);
        f.ReserveObjects(c.lastPoint < 0 ? 0 : c.lastPoint - f.LastPoint(),
                         c.lastLine < 0 ? 0 : c.lastLine - f.LastSegment(),
                         c.lastCircle < 0 ? 0 : c.lastCircle - f.LastCircle(), 0, 0);
        const int p = f.LastPoint(), l = f.LastSegment(), ci = f.LastCircle();
        ASSERT_EQ(t.Invert({a, b, through}), c.code) << c.name;
        if (c.code) {
            EXPECT_EQ(f.LastPoint(), p) << c.name;
            EXPECT_EQ(f.LastSegment(), l) << c.name;
            EXPECT_EQ(f.LastCircle(), ci) << c.name;
        } else {
            EXPECT_EQ(f.LastPoint(), p + 6) << c.name;
            EXPECT_EQ(f.LastSegment(), l + 2) << c.name;
            EXPECT_EQ(f.LastCircle(), ci + 1) << c.name;
        }
    }
}

TEST(PlaneInversion, AReplayRebuildsTheSameTablesAndTheDescriptionNamesTheStep) {
    // A 3-4-5 triangle ABC made by a step; invert B and C in the circle about A
    // through B: two sides list A (rays), the third does not (a circle through A).
    TPlaneTestWin w;
    ASSERT_EQ(w.RunStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5"), 0);
    ASSERT_EQ(w.RunStep(148, {0, 1}, "", "B C"), 0);
    TFigureModel& f = w.Figure();
    const int p = f.LastPoint(), l = f.LastSegment(), c = f.LastCircle();
    // B lies on the inversion circle: it is its own image (reused).
    EXPECT_EQ(p, 2 + 1 + 2 * 2 + 1) << "image of C, two points per side through A, one centre";
    EXPECT_EQ(l, 2 + 2 * 2);
    EXPECT_EQ(c, 0);
    std::vector<TVec2> before(f.points.begin(), f.points.begin() + p + 1);
    std::string listing;
    w.ReplayHistory(&listing, 0);
    EXPECT_EQ(f.LastPoint(), p);
    EXPECT_EQ(f.LastSegment(), l);
    EXPECT_EQ(f.LastCircle(), c);
    for (int i = 0; i <= p; ++i) {
        EXPECT_EQ(f.points[i].x, before[static_cast<size_t>(i)].x) << i;
        EXPECT_EQ(f.points[i].y, before[static_cast<size_t>(i)].y) << i;
    }
    EXPECT_NE(listing.find(" = inverter B C no c\xEDrculo AB"), std::string::npos) << listing;
    EXPECT_EQ(f.circleSizes[0].radius, Dist(f.points[f.circles[0].centre], f.points[f.circles[0].points[0]]));
}

TEST(PlaneInversion, ImagesTakeTheSourcePensOnlyWithTheCopyAttributesOption) {
    for (bool keep : {false, true}) {
        TFixture t;
        const TPenAttr pen{3, 2, 1};
        const int16_t a = t.Add({3, 2}), b = t.Add({-1, 4}), through = t.Add(OCentre + TVec2(-2, 1));
        const int16_t centre = t.Add({5, 5});
        t.w.Line(a, b);
        t.w.Line(through, t.o);
        t.w.Circle(centre, a);
        t.F().segments[0].pen = t.F().segments[1].pen = pen;
        t.F().circles[0].pen = pen;
        t.w.GeometryHooks().Images().keepPens = keep;
        ASSERT_EQ(t.Invert({a, b, through, centre}), 0);
        const TFigureModel& f = t.F();
        auto same = [](TPenAttr x, TPenAttr y) {
            return x.colour == y.colour && x.width == y.width && x.style == y.style;
        };
        // The circle through O from line 0 is always drawn with the plain pen.
        EXPECT_TRUE(same(f.circles[1].pen, TPenAttr{0, 0, 0})) << keep;
        // The ray from line 1 (its side before O) and the image of circle 0.
        const TSegmentRec& ray = f.segments[2].shown ? f.segments[2] : f.segments[3];
        EXPECT_TRUE(same(ray.pen, keep ? pen : TPenAttr{0, 0, 0})) << keep;
        EXPECT_TRUE(same(f.circles[2].pen, keep ? pen : TPenAttr{0, 1, 0})) << keep;
    }
}

TEST(PlaneInversion, AReplayWithoutTheCentreRestoresTheStoredCountsAndFails) {
    TFixture t;
    const int16_t a = t.Add({3, 2}), b = t.Add({-1, 4});
    t.w.Line(a, b);
    TFigureModel& f = t.F();
    const int p = f.LastPoint(), l = f.LastSegment(), c = f.LastCircle();
    TStep step(148, {t.o, t.p});
    step.SetTexts("", PointLabel(f, a) + " " + PointLabel(f, b), "");
    TExecContext ctx{f, step, true, t.w.Environment()};
    const TExecutor invert = PlaneInversionRows()[0].executor;
    ASSERT_EQ(invert(ctx, nullptr), 0);
    const int p1 = f.LastPoint(), c1 = f.LastCircle();
    ASSERT_EQ(p1, p + 3);
    ASSERT_EQ(c1, c + 1);
    // As a replay would find it: the tables before the step, the centre undefined.
    f.ReserveObjects(p - f.LastPoint(), l - f.LastSegment(), c - f.LastCircle(), 0, 0);
    f.defined[t.o] = 0;
    step.number = 0;
    ctx.firstExecution = false;
    EXPECT_EQ(invert(ctx, nullptr), 2);
    EXPECT_EQ(f.LastPoint(), p1);
    EXPECT_EQ(f.LastCircle(), c1);
    EXPECT_FALSE(f.circles[c1].shown);
}

TEST(PlaneInversion, TheHyperbolicWindowInvertsTheModelCoordinates) {
    for (bool halfPlane : {false, true}) {
        TPlaneTestWin w(true, halfPlane);
        const TVec2 O = halfPlane ? TVec2(0.5L, 1.5L) : TVec2(0.1L, 0.1L);
        const int16_t o = w.Point(O.x, O.y), p = w.Point(O.x + 0.4L, O.y);
        const TVec2 X = O + TVec2(0.2L, 0.3L);
        const int16_t x = w.Point(X.x, X.y);
        ASSERT_EQ(w.RunStep(148, {o, p}, "", PointLabel(w.Figure(), x)), 0);
        const TVec2 got = w.Figure().points[x + 1];
        const long double f = 0.16L / (0.2L * 0.2L + 0.3L * 0.3L);
        EXPECT_NEAR(got.x, O.x + f * 0.2L, 1e-15L) << halfPlane;
        EXPECT_NEAR(got.y, O.y + f * 0.3L, 1e-15L) << halfPlane;
    }
}

// An arc through O (listed on it) becomes a ray on each side of O in its list: the
// images of the arc's points between the outermost selected point and O lie on it.
TEST(PlaneInversion, AnArcThroughOGivesARayOnEachSide) {
    const TVec2 C = OCentre + TVec2(2, 0);
    auto at = [&](long double degrees) {
        const long double a = degrees * Pi80 / 180;
        return C + TVec2(2 * std::cos(a), 2 * std::sin(a));
    };
    for (bool oneBefore : {false, true}) {
        TFixture t;
        const int16_t centre = t.Add(C);
        const int16_t f0 = t.Add(at(90)), x1 = t.Add(at(135)), x2 = t.Add(at(225)), x3 = t.Add(at(260));
        const int16_t circle = t.w.Circle(centre, f0, 180); // 90 -> 270 degrees, O at 180
        TCircleRec& r = t.F().circles[circle];
        for (int16_t q : {x1, t.o, x2, x3})
            r.AddPoint(q);
        std::vector<int16_t> sel = {centre, f0, x1, x2, x3};
        if (oneBefore) sel = {centre, f0, x2, x3}; // f0 alone before O
        ASSERT_EQ(t.Invert(sel), 0);
        const TFigureModel& f = t.F();
        ASSERT_EQ(f.LastSegment(), 1) << "two rays";
        ASSERT_TRUE(f.segments[0].shown && f.segments[1].shown);
        for (long double d : {95.0L, 150.0L, 179.0L})
            EXPECT_TRUE(PointWithinLine(f, false, 0, Inv(at(d)))) << oneBefore << " before O at " << d;
        for (long double d : {60.0L, 300.0L})
            EXPECT_FALSE(PointWithinLine(f, false, 0, Inv(at(d)))) << oneBefore << " off the arc at " << d;
        for (long double d : {181.0L, 230.0L, 255.0L})
            EXPECT_TRUE(PointWithinLine(f, false, 1, Inv(at(d)))) << oneBefore << " after O at " << d;
        for (long double d : {265.0L, 300.0L})
            EXPECT_FALSE(PointWithinLine(f, false, 1, Inv(at(d))))
                << oneBefore << " beyond the last image " << d;
    }
}

// One selected point on a side of O that lists more points: the ray still runs from
// its image away from O, whichever listed point lies farther out.
TEST(PlaneInversion, ASingleImageOnASideOfOGivesARayAwayFromO) {
    const TVec2 u(0.8L, -0.6L);
    for (bool before : {true, false}) {
        TFixture t;
        const long double s = before ? -1 : 1;
        const int16_t farPoint = t.Add(OCentre + (s * 10) * u), nearPoint = t.Add(OCentre + s * u);
        const int16_t line = before ? t.w.Line(farPoint, t.o) : t.w.Line(t.o, farPoint);
        t.F().segments[line].InsertPoint(nearPoint, 1);
        ASSERT_EQ(t.Invert({nearPoint}), 0);
        const TFigureModel& f = t.F();
        const int ray = before ? line + 1 : line + 2;
        ASSERT_TRUE(f.segments[ray].shown) << before;
        EXPECT_EQ(f.segments[ray].points[0], nearPoint + 1) << "from the image";
        EXPECT_TRUE(PointWithinLine(f, false, ray, OCentre + (s * 10 * K) * u)) << before;
        EXPECT_FALSE(PointWithinLine(f, false, ray, OCentre + (s * K / 2) * u)) << before << " towards O";
    }
}
