// Moves of the image copy in the plane window: rotation and dilation, reflections in
// both geometries and both hyperbolic models, translations, and the image points the
// transformation steps make from the moved copies.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/exec/ExecContext.h"
#include "plane/exec/PlaneExec.h"
#include "plane/support/HypReference.h"
#include "plane/support/PlaneTestWin.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

constexpr long double ImageTol = 1e-15L;

std::string LabelOf(const TFigureModel& f, int i) {
    std::string s;
    f.LabelOf(i, s);
    return s;
}

// A context on the window's figure and hooks, with the copies of all points made and
// the listed points selected.
struct TMoveFixture {
    TPlaneTestWin& w;
    TStep step{145};
    TExecContext ctx{w.Figure(), step, false, w.Environment()};

    TMoveFixture(TPlaneTestWin& window, std::string_view selection) : w(window) {
        w.Figure().SelectLabels(selection);
        ctx.Geometry().CopyPointsForImages(ctx);
    }
    TVec2 Copy(int i) { return ctx.Geometry().Images().copy[i]; }
};

void ExpectImageNear(TVec2 got, TVec2 want, long double tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

} // namespace

// --- Euclidean rotation, dilation and reflection through the steps ---------------------------

TEST(ImageMoves, RotationAndDilationSendPointsWhereTheClosedFormSays) {
    struct Case {
        const char* degrees;
        const char* factor;
        TVec2 want; // image of C + (1, 0), relative to C
    };
    const Case cases[] = {
        {"90", "2", {0, 2}},        // quarter turn, doubled
        {"0", "-1", {-1, 0}},       // the point reflection in C
        {"180", "1", {-1, 0}},      // the same by a half turn
        {"-90", "0.5", {0, -0.5L}}, // clockwise, halved
        {"45", "1", {0.70710678118654752440L, 0.70710678118654752440L}},
    };
    for (const Case& c : cases) {
        TPlaneTestWin w;
        const TVec2 C(1.25L, -0.5L);
        const int16_t centre = w.Point(C.x, C.y);
        const int16_t p = w.Point(C.x + 1, C.y);
        const int16_t q = w.Point(C.x + 3, C.y + 4); // not selected
        ASSERT_EQ(w.RunStep(146, {centre}, c.degrees, c.factor, LabelOf(w.Figure(), p)), 0) << c.degrees;
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(f.LastPoint(), q + 1) << "only the selected point gets an image";
        ExpectImageNear(f.points[q + 1], C + c.want, ImageTol, c.degrees);
        EXPECT_EQ(f.points[q].x, C.x + 3) << "an unselected point keeps its place";
    }
}

TEST(ImageMoves, EuclideanReflectionIsAnIsometricInvolutionFixingItsLine) {
    TPlaneTestWin w;
    const int16_t a = w.Point(-1, 0.5L), b = w.Point(2, 1.5L);
    const int16_t p = w.Point(0.3L, 2.7L);
    const int16_t onLine = w.Point(-1 + 3 * 0.4L, 0.5L + 0.4L); // on line ab
    TMoveFixture m(w, "C D");
    const TVec2 A = w.Figure().points[a], B = w.Figure().points[b], P = w.Figure().points[p];
    w.GeometryHooks().ReflectImages(m.ctx, a, b);
    const TVec2 P1 = m.Copy(p);
    // Closed form: P' = 2 F - P with F the foot of P on AB.
    const TVec2 d = B - A;
    const long double t = ((P.x - A.x) * d.x + (P.y - A.y) * d.y) / (d.x * d.x + d.y * d.y);
    const TVec2 F = A + t * d;
    ExpectImageNear(P1, 2 * F - P, ImageTol, "mirror image");
    ExpectImageNear(m.Copy(onLine), w.Figure().points[onLine], ImageTol, "a point of the mirror stays");
    ExpectImageNear(m.Copy(a), A, 0, "an unselected point stays");
    w.GeometryHooks().ReflectImages(m.ctx, a, b);
    ExpectImageNear(m.Copy(p), P, ImageTol, "twice is the identity");
}

TEST(ImageMoves, ReflectionInTwoCoincidentPointsLeavesImagesOnTheirSources) {
    for (bool reuse : {false, true}) {
        TPlaneTestWin w;
        const int16_t a = w.Point(1, 1), b = w.Point(1, 1);
        const int16_t p = w.Point(2, -1);
        TStep& s = w.History().BeginStep(147, {a, b});
        s.SetTexts("", LabelOf(w.Figure(), p), "");
        s.refs[39] = reuse ? -1 : 1;
        ASSERT_EQ(w.RunPendingStep(true), 0);
        ASSERT_EQ(w.CommitStep(), 0);
        const TFigureModel& f = w.Figure();
        if (reuse) {
            EXPECT_EQ(f.LastPoint(), p) << "the source is its own image";
            EXPECT_EQ(f.imageFlags[p], 1);
        } else {
            ASSERT_EQ(f.LastPoint(), p + 1);
            ExpectImageNear(f.points[p + 1], f.points[p], 0, "image on its source");
        }
    }
}

// --- the operations the translation and glide steps call -------------------------------------

TEST(ImageMoves, EuclideanTranslationAndReflectionInALineMoveOnlySelectedCopies) {
    TPlaneTestWin w;
    const int16_t p = w.Point(1, 2), q = w.Point(-3, 0.5L), r = w.Point(4, 4);
    TMoveFixture m(w, "A C");
    TranslateImages(m.ctx, {0.25L, -2});
    ExpectImageNear(m.Copy(p), {1.25L, 0}, 0, "translated");
    ExpectImageNear(m.Copy(r), {4.25L, 2}, 0, "translated");
    ExpectImageNear(m.Copy(q), {-3, 0.5L}, 0, "not selected");
    // Mirror: the line x = 1 (through (1, 7) with normal (1, 0)).
    ReflectImagesInLine(m.ctx, {1, 7}, {1, 0});
    ExpectImageNear(m.Copy(p), {0.75L, 0}, ImageTol, "reflected");
    ExpectImageNear(m.Copy(r), {-2.25L, 2}, ImageTol, "reflected");
    ExpectImageNear(m.Copy(q), {-3, 0.5L}, 0, "not selected");
    TVec2 single(3, 3);
    ReflectPointInLine({0, 0}, {0.6L, 0.8L}, &single); // line 3x + 4y = 0
    ExpectImageNear(single, {3 - 2 * 4.2L * 0.6L, 3 - 2 * 4.2L * 0.8L}, ImageTol, "one point");
}

// --- hyperbolic moves, both models -----------------------------------------------------------

class HypImageMoves : public testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Models, HypImageMoves, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                             return i.param ? "HalfPlane" : "Disk";
                         });

// Positions given in the disk, placed in the window's model.
TVec2 Place(bool halfPlane, TVec2 disk) {
    return kvtest::FromDisk(halfPlane, disk);
}

TEST_P(HypImageMoves, ReflectionIsAnIsometricInvolutionFixingItsGeodesic) {
    const bool hp = GetParam();
    TPlaneTestWin w(true, hp);
    const TVec2 A = Place(hp, {-0.3L, 0.2L}), B = Place(hp, {0.4L, 0.35L});
    const int16_t a = w.Point(A.x, A.y), b = w.Point(B.x, B.y);
    const int16_t p = w.Point(Place(hp, {0.1L, -0.5L}).x, Place(hp, {0.1L, -0.5L}).y);
    const int16_t q = w.Point(Place(hp, {-0.6L, -0.1L}).x, Place(hp, {-0.6L, -0.1L}).y);
    // A point of the geodesic AB: the hyperbolic midpoint, built with the reference motions.
    const TVec2 Ad = kvtest::ToDisk(hp, A), Bd = kvtest::ToDisk(hp, B);
    const TVec2 Bo = kvtest::DiskToOrigin(Ad, Bd);
    const long double rb = std::sqrt(Bo.x * Bo.x + Bo.y * Bo.y);
    const long double rm = std::tanh(std::atanh(rb) / 2);
    const TVec2 mid = Place(hp, kvtest::DiskFromOrigin(Ad, (rm / rb) * Bo));
    const int16_t on = w.Point(mid.x, mid.y);
    ASSERT_NEAR(kvtest::OffGeodesic(hp, A, B, mid), 0, 1e-15L);

    TMoveFixture m(w, "C D E");
    const TFigureModel& f = w.Figure();
    w.GeometryHooks().ReflectImages(m.ctx, a, b);
    const TVec2 P1 = m.Copy(p), Q1 = m.Copy(q);
    const long double tol = 1e-14L;
    // Isometry: distances to the mirror points and between moved points are kept.
    for (int16_t s : {a, b})
        EXPECT_NEAR(kvtest::HypDistanceRef(hp, P1, f.points[s]),
                    kvtest::HypDistanceRef(hp, f.points[p], f.points[s]), tol);
    EXPECT_NEAR(kvtest::HypDistanceRef(hp, P1, Q1), kvtest::HypDistanceRef(hp, f.points[p], f.points[q]),
                tol);
    // The mirror image lies on the other side of the geodesic at the same offset.
    EXPECT_NEAR(kvtest::OffGeodesic(hp, A, B, P1), -kvtest::OffGeodesic(hp, A, B, f.points[p]), tol);
    ExpectImageNear(m.Copy(on), mid, tol, "a point of the mirror stays");
    w.GeometryHooks().ReflectImages(m.ctx, a, b);
    ExpectImageNear(m.Copy(p), f.points[p], tol, "twice is the identity");
}

TEST(HypImageMovesDisk, ReflectionInADiameterIsTheEuclideanOne) {
    TPlaneTestWin w(true, false);
    const int16_t a = w.Point(-0.5L, -0.25L), b = w.Point(0.3L, 0.15L); // on y = x / 2 through 0
    const int16_t p = w.Point(0.2L, -0.6L);
    TMoveFixture m(w, "C");
    w.GeometryHooks().ReflectImages(m.ctx, a, b);
    const TVec2 disk = m.Copy(p);
    // Euclidean mirror image in y = x / 2.
    const TVec2 n(-1 / std::sqrt(5.0L), 2 / std::sqrt(5.0L));
    const long double s = 0.2L * n.x - 0.6L * n.y;
    ExpectImageNear(disk, TVec2(0.2L, -0.6L) - 2 * s * n, 1e-15L, "diameter");

    // The same mirror and point in the half-plane window give the Cayley image.
    TPlaneTestWin h(true, true);
    const TVec2 ah = kvtest::DiskToHalfPlaneRef({-0.5L, -0.25L}),
                bh = kvtest::DiskToHalfPlaneRef({0.3L, 0.15L});
    const TVec2 ph = kvtest::DiskToHalfPlaneRef({0.2L, -0.6L});
    h.Point(ah.x, ah.y);
    h.Point(bh.x, bh.y);
    h.Point(ph.x, ph.y);
    TMoveFixture mh(h, "C");
    h.GeometryHooks().ReflectImages(mh.ctx, 0, 1);
    ExpectImageNear(mh.Copy(2), kvtest::DiskToHalfPlaneRef(disk), 1e-14L,
                    "half-plane through the Cayley map");
}

TEST_P(HypImageMoves, ReflectionInCoincidentPointsMovesNothing) {
    const bool hp = GetParam();
    TPlaneTestWin w(true, hp);
    const TVec2 A = Place(hp, {0.2L, 0.1L});
    w.Point(A.x, A.y);
    w.Point(A.x, A.y);
    const TVec2 P = Place(hp, {-0.4L, 0.3L});
    w.Point(P.x, P.y);
    TMoveFixture m(w, "C");
    w.GeometryHooks().ReflectImages(m.ctx, 0, 1);
    ExpectImageNear(m.Copy(2), P, 0, "unchanged");
}

TEST_P(HypImageMoves, TranslationCarriesAToBAlongTheirLineAndKeepsDistances) {
    const bool hp = GetParam();
    TPlaneTestWin w(true, hp);
    const TVec2 A = Place(hp, {-0.35L, 0.1L}), B = Place(hp, {0.25L, 0.4L});
    const TVec2 P = Place(hp, {0.05L, -0.55L});
    const int16_t a = w.Point(A.x, A.y), b = w.Point(B.x, B.y), p = w.Point(P.x, P.y);
    TMoveFixture m(w, "A C");
    TranslateImagesHyperbolic(m.ctx, a, b);
    const long double tol = 1e-14L;
    ExpectImageNear(m.Copy(a), B, tol, "A goes to B");
    ExpectImageNear(m.Copy(b), B, 0, "B is not selected");
    const TVec2 P1 = m.Copy(p);
    EXPECT_NEAR(kvtest::HypDistanceRef(hp, P1, B), kvtest::HypDistanceRef(hp, P, A), tol);
    // A translation along AB keeps every point's distance from that line, on its side.
    EXPECT_NEAR(kvtest::DistanceToGeodesic(hp, A, B, P1), kvtest::DistanceToGeodesic(hp, A, B, P), tol);
    const long double shift = kvtest::HypDistanceRef(hp, A, B);
    // The motion is the one along AB: a point of the line AB beyond B moves by |AB| along it.
    TMoveFixture m2(w, "B");
    TransportImages(m2.ctx, A, B);
    const TVec2 B1 = m2.Copy(b);
    EXPECT_NEAR(kvtest::OffGeodesic(hp, A, B, B1), 0, tol);
    EXPECT_NEAR(kvtest::HypDistanceRef(hp, B, B1), shift, tol);
    EXPECT_NEAR(kvtest::HypDistanceRef(hp, A, B1), 2 * shift, tol);
}

TEST_P(HypImageMoves, RotationTurnsAndScalesTheDistanceFromTheCentre) {
    const bool hp = GetParam();
    TPlaneTestWin w(true, hp);
    const TVec2 C = Place(hp, {0.3L, -0.2L}), P = Place(hp, {-0.1L, 0.25L});
    const int16_t c = w.Point(C.x, C.y), p = w.Point(P.x, P.y);
    ASSERT_EQ(w.RunStep(146, {c}, "90", "2", "B"), 0);
    const TVec2 P1 = w.Figure().points[p + 1];
    const long double tol = 1e-14L;
    EXPECT_NEAR(kvtest::HypDistanceRef(hp, C, P1), 2 * kvtest::HypDistanceRef(hp, C, P), tol);
    EXPECT_NEAR(kvtest::HypAngleRef(hp, P, C, P1), 3.14159265358979323846L / 2, tol);
}

// --- image points ----------------------------------------------------------------------------------

TEST(ImageMoves, AnImageWithinAMillionthOfAPixelReusesTheExistingPointWhenAsked) {
    // 0.02 units a pixel: the tolerance is 2e-8 units.
    struct Case {
        long double offset;
        bool reuse;
        bool reused;
    };
    const Case cases[] = {{1e-8L, true, true}, {3e-8L, true, false}, {1e-8L, false, false}};
    for (const Case& c : cases) {
        TPlaneTestWin w;
        const int16_t centre = w.Point(0, 0), p = w.Point(1, 0);
        const int16_t there = w.Point(c.offset, 1); // near the quarter-turn image of p
        TStep& s = w.History().BeginStep(146, {centre});
        s.SetTexts("90", "1", "B");
        s.refs[39] = c.reuse ? -1 : 1;
        ASSERT_EQ(w.RunPendingStep(true), 0);
        ASSERT_EQ(w.CommitStep(), 0);
        const TFigureModel& f = w.Figure();
        EXPECT_EQ(f.LastPoint(), c.reused ? there : there + 1) << c.offset << " " << c.reuse;
        EXPECT_EQ(f.imageFlags[there], c.reused ? 1 : 0);
        (void)p;
    }
}

TEST(ImageMoves, ACopyOfASubfigureReplayedKeepsWhereTheUserMovedItsPoints) {
    TPlaneTestWin w;
    w.Point(0, 0);
    w.Point(1, 0);
    TMoveFixture m(w, "A B");
    TranslateImages(m.ctx, {2, 0});
    // First execution: the image stands at the moved copy.
    TPlaneHooks& hooks = static_cast<TPlaneHooks&>(w.GeometryHooks());
    m.ctx.firstExecution = true;
    const int16_t first = hooks.AddImagePoint(m.ctx, 0, 1, -1, 90, false);
    ASSERT_EQ(first, 2);
    ExpectImageNear(w.Figure().points[first], {2, 0}, 0, "first execution");
    // Replay: the slot after the last point already holds a dragged position.
    w.Figure().points[3] = {5, 5};
    m.ctx.firstExecution = false;
    EXPECT_EQ(hooks.AddImagePoint(m.ctx, 1, 1, -1, 90, false), 3);
    ExpectImageNear(w.Figure().points[3], {5, 5}, 0, "the slot's position");
    EXPECT_EQ(m.ctx.Geometry().Images().imageOf[1], 3);
    // Another type places the image at its copy even on replay.
    w.Figure().points[4] = {7, 7};
    EXPECT_EQ(hooks.AddImagePoint(m.ctx, 1, 1, -1, 146, false), 4);
    ExpectImageNear(w.Figure().points[4], {3, 0}, 0, "at the copy");
}
