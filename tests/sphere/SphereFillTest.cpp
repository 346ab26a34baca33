// Fill regions of the spherical window: polygons and circle regions cut at the limb,
// against closed forms (the projected area of a facing cap), the pieces of a sector,
// and the window's fill painter, which leaves the fill record as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "kernel/Sphere.h"
#include "platform/DcRecording.h"
#include "solid/model/Camera.h"
#include "sphere/paint/SphereFill.h"
#include "sphere/support/SphereTestWin.h"
#include "view/Fill.h"

using namespace kv;

namespace {

// The camera of a spherical window looking from `observer` at the centre.
TCameraState SphereFillCamera(TVec3 observer) {
    TCameraState c;
    c.observer = observer;
    c.viewCentre = TVec3{};
    SetupCamera(c);
    return c;
}

TVec3 SphereFillUnit(TVec3 v) {
    Vec3Normalize(v);
    return v;
}

double SphereFillArea(const std::vector<TVec2>& poly) {
    long double a = 0;
    for (size_t k = 0; k < poly.size(); ++k) {
        const TVec2 p = poly[k], q = poly[(k + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(static_cast<double>(a / 2));
}

TEST(SphereFillPolygon, NearTriangleFilledFarOneNot) {
    const TVec3 O{6, 8, 5};
    const TCameraState camera = SphereFillCamera(O);
    const TSphereLimb limb = SphereLimb(O);
    const TVec3 near[] = {SphereFillUnit({0.6L, 0.8L, 0.1L}), SphereFillUnit({0.7L, 0.5L, 0.5L}),
                          SphereFillUnit({0.3L, 0.7L, 0.6L})};
    std::vector<TVec2> out;
    SphericalPolygonPicture(camera, limb, near, out);
    ASSERT_GT(out.size(), 3u);
    // The outline follows the great circles: every point of it lies on one of the sides.
    TSphereFillPiece pieces[3];
    TVec3 poles[3];
    for (int k = 0; k < 3; ++k) {
        pieces[k] = {near[k], near[(k + 1) % 3], SphereCurveGreat};
        poles[k] = SphereFillUnit(Vec3Cross(near[k], near[(k + 1) % 3]));
    }
    std::vector<TVec3> outline;
    SphereRegionOutline(O, limb, TSphCircleFrame{}, TVec3{}, pieces, outline);
    ASSERT_EQ(outline.size(), out.size());
    for (TVec3 p : outline) {
        Real least = 1;
        for (TVec3 n : poles)
            least = std::min(least, fabsl(Vec3Dot(n, p)));
        EXPECT_LT(static_cast<double>(least), 1e-15);
    }
    const TVec3 far[] = {-1 * near[0], -1 * near[1], -1 * near[2]};
    SphericalPolygonPicture(camera, limb, far, out);
    EXPECT_TRUE(out.empty());
}

// A polygon across the limb: its outline runs along the limb between where it leaves
// the near side and where it comes back, and nothing of it is beyond the limb.
TEST(SphereFillPolygon, CrossingPolygonIsCutAtTheLimb) {
    const TVec3 O{6, 8, 5};
    const TSphereLimb limb = SphereLimb(O);
    const TVec3 d = limb.direction;
    // A quadrilateral about a point of the limb: two vertices on each side.
    const TVec3 l = limb.point, e = SphereFillUnit(Vec3Cross(d, l));
    const Real s = 0.3L;
    const TVec3 vertices[] = {SphereFillUnit(l + s * d + s * e), SphereFillUnit(l - s * d + s * e),
                              SphereFillUnit(l - s * d - s * e), SphereFillUnit(l + s * d - s * e)};
    TSphereFillPiece pieces[4];
    for (int k = 0; k < 4; ++k)
        pieces[k] = {vertices[k], vertices[(k + 1) % 4], SphereCurveGreat};
    std::vector<TVec3> outline;
    SphereRegionOutline(O, limb, TSphCircleFrame{}, TVec3{}, pieces, outline);
    ASSERT_GT(outline.size(), 10u);
    int onLimb = 0;
    for (TVec3 p : outline) {
        EXPECT_NEAR(static_cast<double>(Vec3Dot(p, p)), 1, 1e-12);
        EXPECT_GE(static_cast<double>(Vec3Dot(O, p)), 1 - 1e-12);
        onLimb += std::fabs(static_cast<double>(Vec3Dot(O, p)) - 1) < 1e-12;
    }
    // The limb stretch is sampled, not jumped.
    EXPECT_GE(onLimb, 3);
}

// Equal bit for bit, as the pictures need them (the signs of zeros too).
bool SphereFillSameBits(TVec3 a, TVec3 b) {
    return std::memcmp(&a.x, &b.x, 10) == 0 && std::memcmp(&a.y, &b.y, 10) == 0 &&
           std::memcmp(&a.z, &b.z, 10) == 0;
}

// A unit vector at height h (O.x = h) about the limb's direction, at angle t round it.
TVec3 SphereFillAtHeight(TVec3 O, Real h, Real t) {
    const TSphereLimb limb = SphereLimb(O);
    const Real d = sqrtl(Vec3Dot(O, O));
    const Real c = std::clamp(h / d, -1.0L, 1.0L), s = sqrtl(1 - c * c);
    const TVec3 u = SphereFillUnit(limb.u), v = SphereFillUnit(limb.v);
    return SphereFillUnit(c * limb.direction + s * (cosl(t) * u + sinl(t) * v));
}

// The side clip answers as the general clip does, crossings and all, for sides with
// both ends near the limb or far from it on either side, short and long, crossing it
// once, twice or not at all, seen from near and far.
TEST(SphereFillSide, ClipAnswersAsTheArcClip) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const Real nearLimb[] = {0, 1e-12L, -1e-12L, 1e-7L, -1e-7L, 1e-4L, -1e-4L, 1e-3L, -1e-3L, 0.05L, -0.05L};
    int whole = 0, cut = 0;
    for (TVec3 O : {TVec3{6, 8, 5}, TVec3{0.5L, -1.2L, 0.3L}, TVec3{300, -40, 1200}, TVec3{0, 0, 3}}) {
        const TSphereLimb limb = SphereLimb(O);
        const Real d = sqrtl(Vec3Dot(O, O));
        for (int k = 0; k < 4000; ++k) {
            // Heights near the limb's (1), anywhere on the sphere, or given offsets from 1.
            auto height = [&] {
                const int kind = static_cast<int>(unit(rng) * 3);
                if (kind == 0) return static_cast<Real>(-d + 2 * d * unit(rng));
                if (kind == 1) return 1 + nearLimb[static_cast<size_t>(unit(rng) * std::size(nearLimb))] * d;
                return static_cast<Real>(1 + (unit(rng) - 0.5) * 0.2 * d);
            };
            const Real t0 = 6.283L * unit(rng);
            // Sides from a hair to nearly a half turn round the limb's axis.
            const Real span = k % 3 == 0 ? 1e-6L * unit(rng) : 3.1L * unit(rng);
            const TVec3 p = SphereFillAtHeight(O, height(), t0),
                        q = SphereFillAtHeight(O, height(), t0 + span);
            TSphereFillSide side;
            MakeSphereFillSide(p, q, side);
            if (!side.drawn) continue;
            TVec3 a1 = p, a2 = q, b1, b2;
            const TClipArcResult expected = ClipArcToVisible(O, limb, TVec3{}, side.axis, a1, a2);
            const TClipArcResult got = ClipSphereFillSide(O, limb, side, b1, b2);
            ASSERT_EQ(got, expected) << k;
            EXPECT_TRUE(SphereFillSameBits(a1, b1) && SphereFillSameBits(a2, b2)) << k;
            (expected == ClipArcAllVisible || expected == ClipArcAllHidden ? whole : cut)++;
        }
    }
    EXPECT_GT(whole, 3000);
    EXPECT_GT(cut, 1000);
}

// The kept polygon pictures are SphericalPolygonPicture's, point for point: on the
// first paint, again from the kept sides in a turned view, and after a vertex moved
// under the same point index.
TEST(SphereFillSide, KeptPolygonPicturesAreTheFreshOnes) {
    std::mt19937 rng(11);
    std::normal_distribution<double> gauss(0, 1);
    auto randomUnit = [&] {
        return SphereFillUnit(TVec3{static_cast<Real>(gauss(rng)), static_cast<Real>(gauss(rng)),
                                    static_cast<Real>(gauss(rng))});
    };
    // Small polygons about random centres: many cross the limb.
    std::vector<std::vector<TVec3>> polygons;
    for (int k = 0; k < 300; ++k) {
        const TVec3 c = randomUnit();
        const int n = 3 + k % 4;
        std::vector<TVec3> poly;
        for (int i = 0; i < n; ++i)
            poly.push_back(SphereFillUnit(c + (0.05L + 0.4L * (k % 5)) * randomUnit()));
        polygons.push_back(poly);
    }
    TSphereFillKeeper keeper;
    auto compare = [&](TVec3 O, const char* what) {
        const TCameraState camera = SphereFillCamera(O);
        const TSphereLimb limb = SphereLimb(O);
        std::vector<TVec2> fresh, kept;
        int filled = 0;
        for (size_t k = 0; k < polygons.size(); ++k) {
            std::vector<int16_t> codes;
            for (size_t i = 0; i < polygons[k].size(); ++i)
                codes.push_back(static_cast<int16_t>(10 * k + i));
            SphericalPolygonPicture(camera, limb, polygons[k], fresh);
            keeper.PolygonPicture(camera, limb, codes, polygons[k], kept);
            filled += !fresh.empty();
            ASSERT_EQ(kept.size(), fresh.size()) << what << " " << k;
            for (size_t i = 0; i < kept.size(); ++i)
                ASSERT_TRUE(std::memcmp(&kept[i].x, &fresh[i].x, 10) == 0 &&
                            std::memcmp(&kept[i].y, &fresh[i].y, 10) == 0)
                    << what << " " << k << " " << i;
        }
        EXPECT_GT(filled, 50) << what;
    };
    compare({6, 8, 5}, "first");
    const size_t sides = keeper.SideCount();
    compare({8, -6, 5}, "turned");
    EXPECT_EQ(keeper.SideCount(), sides) << "the sides are kept across views";
    for (auto& poly : polygons)
        poly[0] = SphereFillUnit(poly[0] + TVec3{0.01L, -0.02L, 0.015L});
    compare({8, -6, 5}, "a vertex moved");
    compare({0.3L, 1.1L, -0.4L}, "near");
}

// The pixels worked out in double are the screen fill's pixels of the extended
// projection, one for one, for outlines all over the near side seen fitted, turned and
// zoomed in; where the double values leave a doubt the outline is refused, never
// given other pixels.
TEST(SphereFillPixels, DoublePixelsAreTheExtendedProjectionsPixels) {
    kvtest::TSphereTestWin w;
    w.FitViewToScene();
    std::mt19937 rng(5);
    std::normal_distribution<double> gauss(0, 1);
    int taken = 0, outlines = 0;
    std::vector<TPoint> pixels;
    for (int view = 0; view < 6; ++view) {
        if (view == 1 || view == 4) w.CmTurnLeft();
        if (view >= 2) w.CmZoomIn();
        const TCameraState& camera = w.Camera();
        const TSpherePixelProjection quick(camera, w.View());
        for (int k = 0; k < 200; ++k) {
            // Points of the near side, some near the limb, some on the far side.
            std::vector<TVec3> outline;
            for (int i = 0; i < 12; ++i) {
                TVec3 p = SphereFillUnit(TVec3{static_cast<Real>(gauss(rng)), static_cast<Real>(gauss(rng)),
                                               static_cast<Real>(gauss(rng))});
                if (Vec3Dot(p, camera.observer) < 0 && i % 4 != 0) p = -1 * p;
                outline.push_back(p);
            }
            ++outlines;
            if (!quick.Pixels(outline, pixels)) continue;
            ++taken;
            ASSERT_EQ(pixels.size(), outline.size());
            for (size_t i = 0; i < outline.size(); ++i) {
                const TPoint expected = PixelOfPoint(w.View(), ProjectPoint(camera, outline[i]));
                ASSERT_EQ(pixels[i].x, expected.x) << view << " " << k << " " << i;
                ASSERT_EQ(pixels[i].y, expected.y) << view << " " << k << " " << i;
            }
        }
    }
    EXPECT_GT(taken, outlines / 2);
}

// A cap that faces the observer: its projection is a disc of radius
// sin(rho) d / (d - cos(rho)) (d the observer's distance); the filled outline's area
// is within 1 % of it.
TEST(SphereFillCircle, FacingCapProjectsToItsClosedFormArea) {
    for (TVec3 O : {TVec3{6, 8, 5}, TVec3{0.5L, -3, 1}}) {
        const TCameraState camera = SphereFillCamera(O);
        const TSphereLimb limb = SphereLimb(O);
        const Real d = sqrtl(Vec3Dot(O, O));
        for (Real rho : {0.3L, 0.8L}) {
            const TVec3 pole = limb.direction;
            TVec3 e = SphereFillUnit(Vec3Cross(pole, TVec3{0, 0, 1}));
            TSphCircleFrame frame;
            SphCircleFrame(pole, cosl(rho) * pole + sinl(rho) * e, frame, frame.height);
            std::vector<TVec2> out;
            CircleRegionPicture(camera, limb, pole, frame, true, 360, out);
            const double r = static_cast<double>(sinl(rho) * d / (d - cosl(rho)));
            EXPECT_NEAR(SphereFillArea(out) / (std::acos(-1.0) * r * r), 1, 0.01) << static_cast<double>(rho);
        }
    }
}

TEST(SphereFillCircle, SectorsAreCutIntoPiecesBelow170Degrees) {
    const TVec3 pole{0, 0, 1};
    TSphCircleFrame frame;
    SphCircleFrame(pole, TVec3{sinl(0.5L), 0, cosl(0.5L)}, frame, frame.height);
    struct TCase {
        Real degrees;
        bool full;
        int arcPieces;
        double firstCut; // degrees from the start, 0 when uncut
    } cases[] = {{360, true, 3, 120},      {300, false, 3, 126.87}, {290, false, 3, 126.87},
                 {289, false, 2, 126.87},  {170, false, 2, 126.87}, {169, false, 1, 0},
                 {-300, false, 3, -126.87}};
    for (const TCase& c : cases) {
        TSphereFillPiece pieces[5];
        const int n = CircleRegionPieces(pole, frame, c.full, c.degrees, pieces);
        int arcs = 0;
        for (int k = 0; k < n; ++k)
            arcs += pieces[k].curve == SphereCurveRegion;
        EXPECT_EQ(arcs, c.arcPieces) << static_cast<double>(c.degrees);
        EXPECT_EQ(n, c.full ? 3 : c.arcPieces + 2);
        // The chain is closed and every piece shorter than 170 degrees about its centre.
        for (int k = 0; k < n; ++k) {
            EXPECT_LT(static_cast<double>(Vec3TaxicabDistance(pieces[k].q, pieces[(k + 1) % n].p)), 1e-15);
            const TVec3 about = pieces[k].curve == SphereCurveRegion ? frame.centre : TVec3{};
            EXPECT_LT(static_cast<double>(Vec3Angle(pieces[k].p, about, pieces[k].q)), 170 * kv::Pi80 / 180);
        }
        const int firstArc = c.full ? 0 : 1;
        const TVec3 cut = pieces[firstArc].q;
        if (c.firstCut != 0) {
            const double at =
                std::atan2(static_cast<double>(cut.y), static_cast<double>(cut.x)) * 180 / std::acos(-1.0);
            EXPECT_NEAR(at, c.firstCut, 0.01) << static_cast<double>(c.degrees);
        }
        if (!c.full) {
            // The sector runs from the pole to the arc's start and from its end back.
            EXPECT_EQ(pieces[0].p, pole);
            EXPECT_EQ(pieces[n - 1].q, pole);
            const double end =
                std::atan2(static_cast<double>(pieces[n - 1].p.y), static_cast<double>(pieces[n - 1].p.x));
            EXPECT_NEAR(std::remainder(end - static_cast<double>(c.degrees) * std::acos(-1.0) / 180,
                                       2 * std::acos(-1.0)),
                        0, 1e-12);
        }
    }
}

// The window's fill painter draws from the record without writing into it, the
// point list's terminator included, and fills nothing for a region behind the sphere.
TEST(SphereFillWindow, PainterLeavesTheRecordAndSkipsTheFarSide) {
    kvtest::TSphereTestWin w;
    w.FitViewToScene();
    const TVec3 near[] = {SphereFillUnit({0.6L, 0.8L, 0.1L}), SphereFillUnit({0.7L, 0.5L, 0.5L}),
                          SphereFillUnit({0.3L, 0.7L, 0.6L})};
    for (int side : {1, -1}) {
        TFillRegion region;
        for (int k = 0; k < 3; ++k) {
            const TVec3 p = static_cast<Real>(side) * near[k];
            region.points[k] = w.Point(p.x, p.y, p.z);
        }
        region.points[3] = -1;
        region.colour = 4;
        const TFillRegion before = region;
        w.Figure().fillRegions.regions.push_back(region);
        TRecordingDc dc;
        w.DrawFillRegions(dc);
        const TFillRegion& after = w.Figure().fillRegions.regions.back();
        EXPECT_EQ(std::memcmp(after.points, before.points, sizeof before.points), 0);
        int polygons = 0;
        for (const TDcRecord& r : dc.Records())
            polygons += r.op == TDcOp::Polygon || r.op == TDcOp::FillRegion;
        EXPECT_EQ(polygons, side > 0 ? 1 : 0) << side;
        w.Figure().fillRegions.regions.clear();
    }
}

} // namespace
