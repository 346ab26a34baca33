// The ray caster against the closed-form picture of tools/ref_renderers.py (a sphere
// in front of a square face, every pixel away from the outlines), and its rules: the
// background, transparent objects, equal depths, the inside of a cap seen through its
// open side, a cap of radius other than 1, brightness never past 100, the dithered
// monochrome print; the row covers RenderRow takes follow the per-pixel polygon rule;
// the thread pool gives the same picture on any number of threads, whether the caster
// was prepared before or by the pool's threads alongside the rows, and leaves finished
// rows and background behind when stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "framework/Palette.h"
#include "kernel/Random.h"
#include "kernel/RefTable.h"
#include "platform/DcRecording.h"
#include "platform/KeyPoll.h"
#include "solid/model/Camera.h"
#include "solid/model/Faces.h"
#include "solidview/paint/RayCaster.h"
#include "solidview/paint/Visibility.h"
#include "support/SolidViewTestWin.h"

using namespace kv;
using kvtest::LoadRefTable;

namespace {

// The reference scene: the square x = -1, |y|, |z| <= 2 in colour 5 and the sphere of
// radius 0.8 about (1, 0.3, 0.2) in colour 9, seen from (8, 1, 2) towards the origin
// through a 60 x 60 area showing [-2, 2] x [-2, 2] of the picture plane.
struct TRayScene {
    kvtest::TSolidViewTestWin w;
    TWorldView view;
    int16_t face = -1, sphere = -1;

    explicit TRayScene(int pixels = 60) {
        const int16_t a = w.Point(-1, -2, -2), b = w.Point(-1, 2, -2), c = w.Point(-1, 2, 2),
                      d = w.Point(-1, -2, 2);
        face = w.Face({a, b, c, d});
        w.Figure().faces[face].colour = 5;
        const int16_t o = w.Point(1, 0.3L, 0.2L), p = w.Point(1, 0.3L, 1);
        sphere = w.Figure().AddSurface(TSurfaceRec(3, o, p, -1, -1, 0.8L, -1, 0, 0));
        w.Figure().surfaces[sphere].fillColour = 9;
        w.Look({8, 1, 2}, {0, 0, 0});
        view.SetArea(TViewArea{0, 0, pixels, pixels, false});
        view.SetViewCentreHalf(0, 0, 2, 2, false);
    }
    TSolidViewContext Context() {
        TSolidViewContext ctx = w.ViewContext();
        ctx.view = &view;
        return ctx;
    }
    TRayHit Cast(int32_t x, int32_t y) {
        TRayCaster caster;
        caster.Prepare(Context());
        TRayScratch scratch;
        return caster.CastRay(x, y, scratch);
    }
};

TEST(SolidRayCaster, EveryPixelAwayFromOutlinesMatchesTheClosedForm) {
    TRayScene scene;
    // The table assumes exactly this view.
    ASSERT_EQ(scene.view.State().xmin, -2);
    ASSERT_EQ(scene.view.State().ymax, 2);
    ASSERT_EQ(scene.view.State().unitsPerPixelX, 4.0L / 60);
    ASSERT_EQ(scene.view.State().unitsPerPixelY, 4.0L / 60);
    TRayCaster caster;
    caster.Prepare(scene.Context());
    TRayScratch scratch;
    const int16_t background = scene.w.Colors().indices[0];
    int compared = 0, face = 0, sphere = 0, empty = 0;
    for (const auto& r : LoadRefTable("renderers.tsv", "ray", "solidview")) {
        const int y = static_cast<int>(r.in.at(0));
        ASSERT_EQ(r.out.size(), 60u);
        for (int x = 0; x < 60; ++x) {
            const int code = static_cast<int>(r.out[static_cast<size_t>(x)]);
            if (code == -1) continue; // within a pixel of an outline
            const TRayHit hit = caster.CastRay(x, y, scratch);
            const TRayHit want =
                code == -2 ? TRayHit{background, 100}
                           : TRayHit{static_cast<int16_t>(code / 1000), static_cast<int16_t>(code % 1000)};
            EXPECT_EQ(hit, want) << "pixel " << x << ", " << y;
            ++compared;
            face += want.colour == 5;
            sphere += want.colour == 9;
            empty += code == -2;
        }
    }
    EXPECT_GT(compared, 3000);
    EXPECT_GT(face, 500);
    EXPECT_GT(sphere, 300);
    EXPECT_GT(empty, 100);
}

TEST(SolidRayCaster, TransparentObjectsAreNeverSeen) {
    TRayScene scene;
    scene.w.Figure().faces[scene.face].transparent = 1;
    scene.w.Figure().surfaces[scene.sphere].transparent = 1;
    TRayCaster caster;
    caster.Prepare(scene.Context());
    TRayScratch scratch;
    const TRayHit background{scene.w.Colors().indices[0], 100};
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 60; x += 3)
            ASSERT_EQ(caster.CastRay(x, y, scratch), background) << x << ", " << y;
}

TEST(SolidRayCaster, AtEqualDepthTheLowerIndexWins) {
    for (int16_t first : {3, 7}) {
        kvtest::TSolidViewTestWin w;
        const int16_t a = w.Point(0, -1, -1), b = w.Point(0, 1, -1), c = w.Point(0, 1, 1),
                      d = w.Point(0, -1, 1);
        const int16_t f0 = w.Face({a, b, c, d}), f1 = w.Face({d, c, b, a});
        w.Figure().faces[f0].colour = first;
        w.Figure().faces[f1].colour = 12;
        w.Look({6, 0.5L, 0.4L}, {0, 0, 0});
        TRayCaster caster;
        caster.Prepare(w.ViewContext());
        TRayScratch scratch;
        int32_t x = 0, y = 0;
        ProjectToPixel(w.Camera(), w.View(), TVec3(0, 0.1L, 0.2L), x, y);
        EXPECT_EQ(caster.CastRay(x, y, scratch).colour, first);
    }
}

// The brightness a hit at X with unit normal n gets from the eye O.
int16_t ClosedFormBrightness(TVec3 O, TVec3 X, TVec3 n) {
    const TVec3 D = kvtest::Unit(X - O);
    return static_cast<int16_t>(50 + 50 * fabsl(Vec3Dot(D, n)));
}

TEST(SolidRayCaster, ThroughTheOpenSideOfACapItsInsideShows) {
    // A hemisphere of radius 2, pole up, seen from below: the ray passes the open
    // side and meets the inside of the dome.
    kvtest::TSolidViewTestWin w;
    const int16_t k = w.Hemisphere({0, 0, 0}, 2);
    w.Figure().surfaces[k].fillColour = 8;
    const TVec3 eye(0.5L, 0.3L, -9);
    w.Look(eye, {0, 0, 0});
    TRayCaster caster;
    caster.Prepare(w.ViewContext());
    TRayScratch scratch;
    const TVec3 inside(0.3L, -0.2L, sqrtl(4 - 0.09L - 0.04L));
    int32_t x = 0, y = 0;
    ProjectToPixel(w.Camera(), w.View(), inside, x, y);
    const TRayHit hit = caster.CastRay(x, y, scratch);
    EXPECT_EQ(hit.colour, 8);
    EXPECT_NEAR(hit.brightness, ClosedFormBrightness(eye, inside, kvtest::Unit(inside)), 1);
}

TEST(SolidRayCaster, ACapOfRadiusTwoIsCutAtItsOwnHeight) {
    // The segment of radius 2 above height k R = 1 (k = 0.5), seen level from the
    // side: at height 0.6 the sphere is cut away (nothing but the background behind),
    // at height 1.5 it is there. Comparing (H - p) . (q - p) with k alone cut it at 0.25.
    kvtest::TSolidViewTestWin w;
    const int16_t c = w.Point(0, 0, 0), p = w.Point(0, 0, 2);
    const int16_t k = w.Figure().AddSurface(TSurfaceRec(3, c, p, -1, -1, 2, 0.5L, 0, 0));
    w.Figure().surfaces[k].fillColour = 11;
    w.Look({12, 0.01L, 1}, {0, 0, 1});
    TRayCaster caster;
    caster.Prepare(w.ViewContext());
    TRayScratch scratch;
    struct Case {
        Real z;
        int16_t colour;
    };
    for (const Case& at : {Case{0.6L, w.Colors().indices[0]}, Case{1.5L, 11}}) {
        int32_t x = 0, y = 0;
        ProjectToPixel(w.Camera(), w.View(), TVec3(0, 0, at.z), x, y);
        EXPECT_EQ(caster.CastRay(x, y, scratch).colour, at.colour) << "height " << at.z;
    }
}

TEST(SolidRayCaster, BrightnessNeverPassesOneHundred) {
    // A thin cylinder (r1 < 1) and a sphere of radius 0.3 seen head-on: a value over
    // the radius instead of the unit normal would pass 100.
    kvtest::TSolidViewTestWin w;
    w.Cylinder({0, 0, 0}, 0.25L, 2);
    const int16_t o = w.Point(0, 1, 1), p = w.Point(0, 1, 1.3L);
    w.Figure().AddSurface(TSurfaceRec(3, o, p, -1, -1, 0.3L, -1, 0, 0));
    w.Look({10, 0.5L, 1}, {0, 0.5L, 1});
    TRayCaster caster;
    caster.Prepare(w.ViewContext());
    TRayScratch scratch;
    int lit = 0, brightest = 0;
    for (int y = 0; y < 500; y += 2)
        for (int x = 0; x < 500; x += 2) {
            const TRayHit hit = caster.CastRay(x, y, scratch);
            ASSERT_LE(hit.brightness, 100);
            if (hit.colour != w.Colors().indices[0]) {
                ++lit;
                EXPECT_GE(hit.brightness, 50);
                brightest = std::max<int>(brightest, hit.brightness);
            }
        }
    EXPECT_GT(lit, 100);
    EXPECT_GE(brightest, 99);
}

TEST(SolidRayCaster, AMonochromePrintDithersAndBlackStaysBlack) {
    TRayScene scene;
    TSolidViewContext ctx = scene.Context();
    ctx.monochrome = true;
    TRayCaster caster;
    caster.Prepare(ctx);
    struct Case {
        TRayHit hit;
        int black; // of the 64 pixels of one dither cell
    };
    // Darkness trunc((1 - b / 100) 10 + Dark[c]): black 64 at any brightness, white
    // at 100 none, white at 50 five, colour 5 (Dark 10) at 80 twelve.
    const Case cases[] = {{{0, 100}, 64}, {{0, 50}, 64}, {{1, 100}, 0}, {{1, 50}, 5}, {{5, 80}, 12}};
    for (const Case& c : cases) {
        int black = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const TColorRef p = caster.PixelColour(c.hit, x, y);
                ASSERT_TRUE(p == Rgb(0, 0, 0) || p == Rgb(255, 255, 255));
                black += p == Rgb(0, 0, 0);
            }
        EXPECT_EQ(black, c.black) << c.hit.colour << " at " << c.hit.brightness;
    }
    // In colour the palette is scaled by the brightness.
    ctx.monochrome = false;
    caster.Prepare(ctx);
    const TColorRef full = PaletteColor(5);
    EXPECT_EQ(caster.PixelColour({5, 50}, 0, 0),
              Rgb(RgbRed(full) / 2, RgbGreen(full) / 2, RgbBlue(full) / 2));
}

TEST(SolidRayCaster, AnyNumberOfThreadsGivesTheSamePicture) {
    TRayScene scene(240);
    TRayCaster caster;
    caster.Prepare(scene.Context());
    std::vector<std::vector<TColorRef>> pictures;
    TRayTracePool pool(1);
    for (int threads : {1, 2, 8}) {
        pool.SetThreadCount(threads);
        ASSERT_EQ(pool.ThreadCount(), threads);
        std::vector<TColorRef> pixels;
        EXPECT_TRUE(pool.Render(caster, pixels, nullptr));
        pictures.push_back(pixels);
    }
    ASSERT_EQ(pictures[0].size(), 240u * 240u);
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0], pictures[2]);
    // And the same as casting the rays one by one.
    TRayScratch scratch;
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 240; x += 5)
            ASSERT_EQ(pictures[0][static_cast<size_t>(y) * 240 + x],
                      caster.PixelColour(caster.CastRay(x, y, scratch), x, y));
}

// Threads started by a new thread count join only a picture the pool has opened: a
// thread started after earlier pictures must not take the last one's rows as a
// picture of its own and count itself out of the next, which let the next return
// while a thread still wrote into it. Each picture lives only until the pool
// returns it, so a write after that is caught by the address checker.
TEST(SolidRayCaster, NewThreadsJoinOnlyThePictureTheyAreGiven) {
    TRayScene scene(48);
    TRayCaster caster;
    caster.Prepare(scene.Context());
    TRayTracePool pool(2);
    std::vector<TColorRef> first;
    ASSERT_TRUE(pool.Render(caster, first, nullptr));
    for (int round = 0; round < 400; ++round) {
        pool.SetThreadCount(2 + round % 3);
        for (int picture = 0; picture < 2; ++picture) {
            std::vector<TColorRef> pixels;
            ASSERT_TRUE(pool.Render(caster, pixels, nullptr));
            ASSERT_TRUE(pixels == first) << round;
        }
    }
}

// A page is cast band by band into one small buffer: bands of any height, cut at the
// picture's end, put together give the whole picture, the monochrome dither running
// on across the bands' edges, the caster prepared by the pool with the first band.
TEST(SolidRayCaster, BandsPutTogetherGiveTheWholePicture) {
    TRayScene scene(90);
    for (bool monochrome : {false, true}) {
        SCOPED_TRACE(monochrome);
        TSolidViewContext ctx = scene.Context();
        ctx.monochrome = monochrome;
        TRayCaster caster;
        caster.Prepare(ctx);
        TRayTracePool pool(2);
        std::vector<TColorRef> whole;
        ASSERT_TRUE(pool.Render(caster, whole, nullptr));
        for (int band : {1, 7, 37, 90, 200}) {
            // As the window does: the first band prepared alongside its rows.
            TRayCaster banded;
            std::vector<TColorRef> joined, pixels;
            for (int first = 0; first < caster.Height(); first += band) {
                ASSERT_TRUE(first == 0 ? pool.PrepareAndRenderBand(banded, ctx, first, band, pixels, nullptr)
                                       : pool.RenderBand(banded, first, band, pixels, nullptr));
                ASSERT_EQ(pixels.size(), static_cast<size_t>(std::min(band, caster.Height() - first)) * 90);
                joined.insert(joined.end(), pixels.begin(), pixels.end());
            }
            EXPECT_EQ(joined, whole) << "bands of " << band;
        }
        // A band past the picture is empty.
        std::vector<TColorRef> none;
        EXPECT_TRUE(pool.RenderBand(caster, 90, 10, none, nullptr));
        EXPECT_TRUE(none.empty());
    }
}

// A printed area stands away from the device's corner: the same view there gives the
// same picture, pixel for pixel, as at the corner (the rays start from the area's
// corner, like its faces' pixel polygons).
TEST(SolidRayCaster, AnAreaAwayFromTheCornerGivesTheSamePicture) {
    TRayScene scene(80);
    TRayTracePool pool(2);
    std::vector<TColorRef> atCorner, away;
    TRayCaster caster;
    caster.Prepare(scene.Context());
    ASSERT_TRUE(pool.Render(caster, atCorner, nullptr));
    scene.w.Look({8, 1, 2}, {0, 0, 0});
    scene.view.SetArea(TViewArea{1300, 900, 80, 80, false});
    scene.view.SetViewCentreHalf(0, 0, 2, 2, false);
    caster.Prepare(scene.Context());
    ASSERT_EQ(caster.Left(), 1300);
    ASSERT_TRUE(pool.Render(caster, away, nullptr));
    ASSERT_EQ(away.size(), atCorner.size());
    size_t differ = 0;
    for (size_t i = 0; i < away.size(); ++i)
        differ += away[i] != atCorner[i];
    EXPECT_EQ(differ, 0u);
}

// Stops at its first report, as an "S" pressed during the first tenth of a second.
class TStopAtOnce : public TRayProgress {
public:
    int calls = 0;
    bool Progress(int, int) override {
        ++calls;
        return true;
    }
};

// Stopped with the caster prepared before, or prepared by the pool alongside the rows:
// a stop never cuts the preparation short, the caster casts the whole picture after.
TEST(SolidRayCaster, AStopKeepsFinishedRowsAndLeavesTheRestBackground) {
    TRayScene scene(1400);
    const TSolidViewContext ctx = scene.Context();
    TRayTracePool pool(2);
    std::vector<TColorRef> whole;
    {
        TRayCaster caster;
        caster.Prepare(ctx);
        ASSERT_TRUE(pool.Render(caster, whole, nullptr));
    }
    int skipped = 0;
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "prepared by the pool" : "prepared before");
        TRayCaster caster;
        if (!shared) caster.Prepare(ctx);
        std::vector<TColorRef> stopped;
        TStopAtOnce stop;
        const bool done =
            shared ? pool.PrepareAndRender(caster, ctx, stopped, &stop) : pool.Render(caster, stopped, &stop);
        if (done) {
            ++skipped;
            continue;
        }
        EXPECT_EQ(stop.calls, 1);
        ASSERT_EQ(stopped.size(), whole.size());
        const TColorRef background = caster.BackgroundColour();
        int finished = 0, left = 0;
        for (int y = 0; y < 1400; ++y) {
            const auto row = stopped.begin() + static_cast<std::ptrdiff_t>(y) * 1400;
            const auto full = whole.begin() + static_cast<std::ptrdiff_t>(y) * 1400;
            if (std::equal(row, row + 1400, full)) {
                ++finished;
            } else {
                ++left;
                EXPECT_TRUE(std::all_of(row, row + 1400, [&](TColorRef c) { return c == background; })) << y;
            }
        }
        EXPECT_GT(left, 0);
        EXPECT_EQ(finished + left, 1400);
        std::vector<TColorRef> again;
        EXPECT_TRUE(pool.Render(caster, again, nullptr));
        EXPECT_TRUE(again == whole);
    }
    if (skipped == 2) GTEST_SKIP() << "the picture was done before the first report";
}

} // namespace

namespace {

TEST(SolidRayCaster, AnSPressedWhileTracingLeavesAUsableLayer) {
    // The window's own drawing: "S" waits in the key queue, the first progress report
    // (after a tenth of a second) finds it and stops; the caption comes back, each band
    // cast so far is blitted once, from the top, the band the stop cut short last and
    // nothing below it, and the next drawing runs to its end. (This area is three
    // bands: how many were done before the report depends on the machine's speed.
    // Behind the boxes stand 6 copies of one wall across the view, at equal depths on
    // every ray, so that each ray weighs them all and the picture takes its time.)
    kvtest::TSolidViewTestWin w;
    w.MoveWindow({0, 0, 1600, 1600});
    w.SyncView();
    w.TwoBoxes();
    const TVec3 centre(-5, 6, -3), across(5.5L, 6, 0), up(21, -19.25L, -66.25L);
    for (int k = 0; k < 6; ++k) {
        const auto corner = [&](Real a, Real b) {
            const TVec3 p = centre + a * across + b * up;
            return w.Point(p.x, p.y, p.z);
        };
        w.Face({corner(-20, -5), corner(20, -5), corner(20, 5), corner(-20, 5)});
    }
    w.Look({7, -5, 4}, {1, 0.5L, 0.5L});
    w.ViewOptions().mode = SolidModeRayTraced;
    w.SetRayTraceThreads(1);
    const std::string caption = w.Caption();
    ClearPolledKeys();
    PushPolledKey({'S', 0});
    TRecordingDc stopped;
    const bool done = w.DrawRayTraced(stopped);
    ClearPolledKeys();
    if (done) GTEST_SKIP() << "the picture was done before the first report";
    EXPECT_EQ(w.Caption(), caption);
    const auto blitted = [](const TRecordingDc& dc) {
        std::vector<TRect> boxes;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::BitBlt) boxes.push_back(r.box);
        return boxes;
    };
    const std::vector<TRect> cut = blitted(stopped);
    TRecordingDc again;
    EXPECT_TRUE(w.DrawRayTraced(again));
    EXPECT_EQ(w.Caption(), caption);
    const std::vector<TRect> whole = blitted(again);
    ASSERT_FALSE(cut.empty());
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(cut.front().top, whole.front().top);
    for (size_t i = 1; i < cut.size(); ++i)
        EXPECT_EQ(cut[i].top, cut[i - 1].bottom) << i;
    for (size_t i = 1; i < whole.size(); ++i)
        EXPECT_EQ(whole[i].top, whole[i - 1].bottom) << i;
    EXPECT_LT(cut.size(), whole.size());
    EXPECT_LT(cut.back().bottom, whole.back().bottom);
}

} // namespace

namespace {

// Prepared before the rows, or by the pool alongside them, whichever threads took part
// in the first frame.
TEST(SolidRayCaster, AFrameAfterTheFirstAllocatesNothing) {
    TRayScene scene(120);
    const TSolidViewContext ctx = scene.Context();
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "prepared by the pool" : "prepared before");
        TRayCaster caster;
        TRayTracePool pool(2);
        std::vector<TColorRef> pixels;
        const auto frame = [&] {
            if (shared) return pool.PrepareAndRender(caster, ctx, pixels, nullptr);
            caster.Prepare(ctx);
            return pool.Render(caster, pixels, nullptr);
        };
        ASSERT_TRUE(frame());
        const std::vector<TColorRef> first = pixels;
        for (int k = 0; k < 3; ++k) {
            kvtest::StartCountingAllocations();
            const bool done = frame();
            EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
            EXPECT_TRUE(done);
            EXPECT_EQ(pixels, first);
        }
    }
}

} // namespace

namespace {

TEST(SolidRayCaster, ACylinderIsShadedByItsUnitNormal) {
    // Radius 0.25, axis z, seen level from (10, 0, 1): the point of the side at 60
    // degrees from the eye's direction gets 50 + 50 |cos| of the angle between the ray
    // and the unit normal there, not a value over the radius.
    kvtest::TSolidViewTestWin w;
    const int16_t k = w.Cylinder({0, 0, 0}, 0.25L, 2);
    w.Figure().surfaces[k].fillColour = 7;
    const TVec3 eye(10, 0, 1);
    w.Look(eye, {0, 0, 1});
    w.MutableView().SetViewCentreHalf(0, 0, 0.5L, 0.5L, false);
    w.ProjectPoints(-1);
    TRayCaster caster;
    caster.Prepare(w.ViewContext());
    TRayScratch scratch;
    const Real a = 60 * kv::Pi80 / 180;
    const TVec3 n(cosl(a), sinl(a), 0), X = TVec3(0, 0, 1) + 0.25L * n;
    int32_t x = 0, y = 0;
    ProjectToPixel(w.Camera(), w.View(), X, x, y);
    const TRayHit hit = caster.CastRay(x, y, scratch);
    EXPECT_EQ(hit.colour, 7);
    EXPECT_NEAR(hit.brightness, ClosedFormBrightness(eye, X, n), 1);
    EXPECT_LT(hit.brightness, 90);
}

TEST(SolidRayCaster, AFaceReachingBehindTheEyeIsCutNotMirrored) {
    // A 24-corner zigzag whose corners lie alternately in front of and behind the near
    // plane: the cut keeps 12 corners and gains one on each of the 24 sides, 36 in all
    // (more than a face's 24 plus two).
    TCameraState c;
    c.observer = TVec3(10, 0, 0);
    c.viewCentre = TVec3(0, 0, 0);
    SetupCamera(c);
    TVec3 corners[MaxFaceVertices], cut[2 * MaxFaceVertices];
    for (int k = 0; k < MaxFaceVertices; ++k) {
        const Real angle = k * 2 * kv::Pi80 / MaxFaceVertices;
        corners[k] = TVec3(k % 2 ? 12 : 5, 3 * cosl(angle), 3 * sinl(angle));
    }
    const int n = CutPolygonAtNearPlane(c, corners, MaxFaceVertices, cut);
    EXPECT_EQ(n, 36);
    for (int k = 0; k < n; ++k)
        EXPECT_TRUE(InFrontOfEye(c, cut[k] + TVec3(-1e-9L, 0, 0))) << k;
}

} // namespace

namespace {

// The plain picture the caster must give: each pixel's ray against every face in
// index order (no tiles, no bounds), every depth in long double, the nearest face
// taken and the lower index at equal depth. Faces only.
std::vector<TRayHit> PlainFacePicture(const TSolidViewContext& ctx) {
    const TFigureModel& m = *ctx.figure;
    const TCameraState& camera = ctx.Camera();
    const TWorldView& view = *ctx.view;
    const TViewArea& area = view.Area();
    const TVec3 O = camera.observer;
    const auto at = [&](int32_t x, int32_t y) {
        return PicturePointTo3D(camera, view.PixelToWorldX(x), view.PixelToWorldY(y));
    };
    const TVec3 p00 = at(area.left, area.top);
    const TVec3 origin = p00 - O, stepX = at(area.left + 1, area.top) - p00,
                stepY = at(area.left, area.top + 1) - p00;
    struct TPlainFace {
        TVec3 normal;
        Real d;
        int16_t colour;
        std::vector<TPointPx> polygon;
        int32_t xmin = INT32_MAX, ymin = INT32_MAX, xmax = INT32_MIN, ymax = INT32_MIN;
    };
    std::vector<TPlainFace> faces;
    for (int f = 0; f <= m.LastFace(); ++f) {
        const TFaceRec& face = m.faces[f];
        const TPlaneRec& plane = ctx.model->facePlanes[f];
        if (!face.shown || face.transparent || face.count < 3 || !HasNormal(plane)) continue;
        TVec3 corners[MaxFaceVertices], cut[2 * MaxFaceVertices];
        bool behind = false;
        for (int k = 0; k < face.count; ++k) {
            corners[k] = m.points3[face.vertices[k]];
            behind = behind || !InFrontOfEye(camera, corners[k]);
        }
        const int n = behind ? CutPolygonAtNearPlane(camera, corners, face.count, cut) : face.count;
        if (n < 3) continue;
        TPlainFace p{TVec3(plane.a, plane.b, plane.c), plane.d, face.colour, {}};
        for (int k = 0; k < n; ++k) {
            TPointPx px;
            ProjectToPixel(camera, view, behind ? cut[k] : corners[k], px.x, px.y);
            p.polygon.push_back(px);
            p.xmin = std::min(p.xmin, px.x), p.xmax = std::max(p.xmax, px.x);
            p.ymin = std::min(p.ymin, px.y), p.ymax = std::max(p.ymax, px.y);
        }
        p.polygon.push_back(p.polygon.front()); // room for the closing copy
        faces.push_back(std::move(p));
    }
    const Real base = ctx.model->options.ambientLight, gain = ctx.model->options.directedLight;
    const int16_t background =
        static_cast<int16_t>(std::clamp<int>(ctx.backgroundIndex, 0, PaletteColorCount - 1));
    std::vector<TRayHit> picture(static_cast<size_t>(area.width) * area.height, TRayHit{background, 100});
    std::vector<const TPlainFace*> row;
    for (int32_t cy = 0; cy < area.height; ++cy) {
        const int32_t y = area.top + cy;
        row.clear();
        for (const TPlainFace& f : faces)
            if (f.ymin <= y && y < f.ymax) row.push_back(&f);
        for (int32_t cx = 0; cx < area.width; ++cx) {
            const int32_t x = area.left + cx;
            const TVec3 D = origin + static_cast<Real>(cx) * stepX + static_cast<Real>(cy) * stepY;
            const Real length = sqrtl(Vec3Dot(D, D));
            if (!(length > 0)) continue;
            Real best = FarAway, value = 0;
            TRayHit& hit = picture[static_cast<size_t>(cy) * area.width + cx];
            for (const TPlainFace* f : row) {
                if (!(f->xmin <= x && x < f->xmax)) continue;
                const Real nd = Vec3Dot(f->normal, D);
                if (!(fabsl(nd) >= Eps)) continue;
                const Real t = -(Vec3Dot(f->normal, O) - f->d) / nd;
                if (!(t > Eps && t < best)) continue;
                std::vector<TPointPx> polygon = f->polygon;
                if (!PointInPolygonPx(x, y, polygon.data(), static_cast<int32_t>(polygon.size()) - 1))
                    continue;
                best = t;
                hit.colour = static_cast<int16_t>(std::clamp<int>(f->colour, 0, PaletteColorCount - 1));
                value = fabsl(nd) * (gain / length);
            }
            if (best < FarAway) hit.brightness = static_cast<int16_t>(std::clamp<Real>(value + base, 0, 100));
        }
    }
    return picture;
}

// Renders the context's picture on two threads and compares every pixel, hit and
// colour, with the plain picture; returns the number of colours seen. The pool's
// shared preparation, on 1, 2 and 8 threads, must give the same pixels, and leave a
// caster that casts the same rays.
int ExpectThePlainPicture(const TSolidViewContext& ctx) {
    TRayCaster caster;
    caster.Prepare(ctx);
    TRayTracePool pool(2);
    std::vector<TColorRef> pixels;
    EXPECT_TRUE(pool.Render(caster, pixels, nullptr));
    for (int threads : {1, 2, 8}) {
        TRayTracePool sharing(threads);
        TRayCaster shared;
        std::vector<TColorRef> sharedPixels;
        EXPECT_TRUE(sharing.PrepareAndRender(shared, ctx, sharedPixels, nullptr));
        EXPECT_TRUE(sharedPixels == pixels) << "prepared on " << threads << " threads";
        std::vector<TColorRef> again;
        EXPECT_TRUE(pool.Render(shared, again, nullptr));
        EXPECT_TRUE(again == pixels) << "cast again after preparing on " << threads << " threads";
    }
    const std::vector<TRayHit> plain = PlainFacePicture(ctx);
    EXPECT_EQ(pixels.size(), plain.size());
    if (pixels.size() != plain.size()) return 0;
    TRayScratch scratch;
    int differ = 0, shown = 0;
    bool seen[PaletteColorCount] = {};
    for (int y = 0; y < caster.Height(); ++y)
        for (int x = 0; x < caster.Width(); ++x) {
            const size_t i = static_cast<size_t>(y) * caster.Width() + x;
            const TRayHit hit = caster.CastRay(caster.Left() + x, caster.Top() + y, scratch);
            const bool same = hit == plain[i] && pixels[i] == caster.PixelColour(plain[i], x, y);
            if (!same && ++differ <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": colour " << hit.colour << " at "
                              << hit.brightness << ", plainly " << plain[i].colour << " at "
                              << plain[i].brightness;
            seen[plain[i].colour] = true;
        }
    EXPECT_EQ(differ, 0);
    for (bool s : seen)
        shown += s;
    return shown;
}

// The hidden-line benchmarks' scene: 83 boxes on a floor of 495 separate square
// tiles and 8 triangles above them (1001 faces), every face in a colour of its own
// among 24, in a 1000 x 700 area.
TEST(SolidRayCaster, TheThousandFaceSceneIsThePlainLoopsPicture) {
    kvtest::TSolidViewTestWin w;
    for (int k = 0; k < 495; ++k) {
        const Real x = (k % 33) * 1.1L, y = (k / 33) * 1.1L;
        w.Face({w.Point(x, y, 0), w.Point(x + 1, y, 0), w.Point(x + 1, y + 1, 0), w.Point(x, y + 1, 0)});
    }
    for (int k = 0; k < 83; ++k) {
        const Real x = (k % 11) * 3.3L + 0.2L, y = (k / 11) * 2.2L + 0.2L;
        w.Box({x, y, 0}, {x + 1.5L, y + 1.2L, 0.6L + (k % 4) * 0.5L});
    }
    for (int k = 0; k < 8; ++k) {
        const Real x = k * 4.5L;
        w.Face({w.Point(x, 2, 3), w.Point(x + 2, 3, 3.5L), w.Point(x + 1, 6, 3.2L)});
    }
    ASSERT_EQ(w.Figure().LastFace(), 1000);
    for (int f = 0; f <= 1000; ++f)
        w.Figure().faces[f].colour = static_cast<int16_t>(2 + f % 23);
    w.Look({-20, -30, 40}, {18, 8, 0.5L});
    TWorldView view;
    view.SetArea(TViewArea{0, 0, 1000, 700, false});
    view.SetViewCentreHalf(0, 0, 24, 16.8L, false);
    TSolidViewContext ctx = w.ViewContext();
    ctx.view = &view;
    EXPECT_GE(ExpectThePlainPicture(ctx), 20);
}

// Faces that take no part (hidden, transparent, without a plane) over and among faces
// that do: none of them shows, and the faces listed after them keep their place (at
// equal depth the lower index still wins).
TEST(SolidRayCaster, FacesThatTakeNoPartShowNowhere) {
    kvtest::TSolidViewTestWin w;
    const auto square = [&w](Real z, Real x0, Real y0, Real size, int16_t colour) {
        const int16_t f = w.Face({w.Point(x0, y0, z), w.Point(x0 + size, y0, z),
                                  w.Point(x0 + size, y0 + size, z), w.Point(x0, y0 + size, z)});
        w.Figure().faces[f].colour = colour;
        return f;
    };
    for (int k = 0; k < 6; ++k) {
        const Real x = k - 3;
        w.Figure().faces[square(1, x - 0.2L, -1.2L, 1.4L, 12)].shown = 0;
        w.Figure().faces[square(0.5L, x - 0.1L, -1.1L, 1.2L, 13)].transparent = 1;
        // Three corners on a line: no plane.
        const int16_t flat = w.Face({w.Point(x, -1, 2), w.Point(x + 0.5L, -0.5L, 2), w.Point(x + 1, 0, 2)});
        w.Figure().faces[flat].colour = 14;
        square(0, x, -1, 0.9L, static_cast<int16_t>(3 + k));
    }
    // The last square again, later in the list: the first one wins the tie.
    square(0, 2, -1, 0.9L, 15);
    w.Look({1, -7, 9}, {0, -0.5L, 0});
    TWorldView view;
    view.SetArea(TViewArea{0, 0, 240, 100, false});
    view.SetViewCentreHalf(0, 0, 4, 5.0L / 3, false);
    TSolidViewContext ctx = w.ViewContext();
    ctx.view = &view;
    ASSERT_FALSE(HasNormal(ctx.model->facePlanes[2]));
    // The background and the six squares' colours.
    EXPECT_EQ(ExpectThePlainPicture(ctx), 7);
}

// Rays that graze faces or meet two at depths a double cannot tell apart: a floor
// with a copy of itself 1e-13 above and one in its plane from other corners, a face
// nearly edge-on to the eye, two faces crossing, one reaching behind the eye, a pair
// meeting at an edge seen from the side, and two planes crossing at a slope of 1e-15;
// at 4 zooms.
TEST(SolidRayCaster, GrazingAndNearlyEqualDepthsGiveThePlainLoopsPicture) {
    kvtest::TSolidViewTestWin w;
    const auto square = [&w](Real z, Real x0, Real y0, Real x1, Real y1, int16_t colour) {
        const int16_t f =
            w.Face({w.Point(x0, y0, z), w.Point(x1, y0, z), w.Point(x1, y1, z), w.Point(x0, y1, z)});
        w.Figure().faces[f].colour = colour;
    };
    square(0, -2, -2, 2, 2, 3);
    square(1e-13L, -1, -1.5L, 3, 1, 4);
    // The same plane as the first, through other corners: equal or nearly equal depths.
    const int16_t same = w.Face({w.Point(-0.5L, -3, 0), w.Point(3.3L, -2.7L, 0), w.Point(2.9L, 0.7L, 0)});
    w.Figure().faces[same].colour = 5;
    const TVec3 eye(9, 2.5L, 6);
    // Nearly edge-on: the plane of the x axis and a line passing 6e-6 above the eye.
    const int16_t edge = w.Face(
        {w.Point(-2, 0, 0), w.Point(2, 0, 0), w.Point(2, 2.5L, 6 + 6e-6L), w.Point(-2, 2.5L, 6 + 6e-6L)});
    w.Figure().faces[edge].colour = 6;
    const int16_t a =
        w.Face({w.Point(-1, 1, 0.2L), w.Point(1, 1, 1.2L), w.Point(1, -1, 1.2L), w.Point(-1, -1, 0.2L)});
    const int16_t b =
        w.Face({w.Point(-1, 1, 1.2L), w.Point(1, 1, 0.2L), w.Point(1, -1, 0.2L), w.Point(-1, -1, 1.2L)});
    w.Figure().faces[a].colour = 7;
    w.Figure().faces[b].colour = 8;
    const int16_t behind =
        w.Face({w.Point(12, -1, 6.5L), w.Point(0, -1, 0.5L), w.Point(0, 1, 0.5L), w.Point(12, 1, 6.5L)});
    w.Figure().faces[behind].colour = 9;
    const int16_t top = w.Face(
        {w.Point(-2, 1.5L, 0.5L), w.Point(-1, 1.5L, 0.5L), w.Point(-1, 2, 0.5L), w.Point(-2, 2, 0.5L)});
    const int16_t side = w.Face(
        {w.Point(-2, 1.5L, 0.5L), w.Point(-1, 1.5L, 0.5L), w.Point(-1, 1.5L, 0), w.Point(-2, 1.5L, 0)});
    w.Figure().faces[top].colour = 10;
    w.Figure().faces[side].colour = 11;
    // Two planes 1e-15 apart in slope, crossing along x = 0: within a unit of the
    // line their depths differ by less than a double can tell, not a long double.
    const auto slope = [&w](Real k, int16_t colour) {
        const int16_t f = w.Face({w.Point(-2, -3, 0.5L - 2 * k), w.Point(2, -3, 0.5L + 2 * k),
                                  w.Point(2, -2, 0.5L + 2 * k), w.Point(-2, -2, 0.5L - 2 * k)});
        w.Figure().faces[f].colour = colour;
    };
    slope(0, 12);
    slope(1e-15L, 13);
    w.Look(eye, {0, 0, 0});
    for (const Real half : {3.0L, 0.5L, 0.01L, 40.0L}) {
        SCOPED_TRACE(static_cast<double>(half));
        TWorldView view;
        view.SetArea(TViewArea{0, 0, 200, 150, false});
        view.SetViewCentreHalf(0, 0, half, half * 0.75L, false);
        TSolidViewContext ctx = w.ViewContext();
        ctx.view = &view;
        const int colours = ExpectThePlainPicture(ctx);
        if (half == 3) {
            EXPECT_GE(colours, 8);
        }
    }
}

} // namespace

namespace {

// RenderRow takes each face's pixels along a part of a row at once; they must be the
// pixels the per-pixel polygon rule takes, on every row and column, for convex, concave,
// crossing and degenerate polygons (horizontal and vertical edges, repeated corners),
// small and 2^30 pixels wide, and parts from 1 to 32 pixels starting anywhere.
TEST(SolidRayCaster, RowCoversAreThePixelPolygonRule) {
    // The square's pixels by the rule's edges: columns 1..10, rows 0..9.
    const TPointPx square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int32_t y = -2; y <= 12; ++y)
        EXPECT_EQ(PolygonRowCover(square, 4, -3, y, 20), y >= 0 && y < 10 ? 0x3ffu << 4 : 0u) << y;

    std::vector<std::vector<TPointPx>> polygons = {
        {{0, 0}, {7, 2}, {3, 9}},
        {{0, 0}, {12, 0}, {12, 3}, {4, 3}, {4, 11}, {0, 11}},                                   // an L
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}},                                                   // a bow tie
        {{5, 0}, {7, 5}, {12, 5}, {8, 8}, {10, 13}, {5, 10}, {0, 13}, {2, 8}, {-2, 5}, {3, 5}}, // a star
        {{0, 0}, {6, 0}, {6, 0}, {6, 6}, {0, 6}},                // a repeated corner
        {{0, 0}, {20, 1}, {40, 2}, {20, 3}},                     // slivers
        {{0, 0}, {0, 9}, {9, 9}, {9, 0}},                        // the other way round
        {{-1000, -700}, {1000, -690}, {990, 700}, {-1010, 650}}, // a large quad
    };
    // Random polygons on a small grid: many shared columns, slopes and collinear points.
    TRandom random(11);
    for (int k = 0; k < 300; ++k) {
        std::vector<TPointPx> p(static_cast<size_t>(3 + k % 6));
        for (TPointPx& v : p)
            v = {static_cast<int32_t>(random.Uniform(-6, 6)), static_cast<int32_t>(random.Uniform(-6, 6))};
        polygons.push_back(p);
    }
    int inside = 0;
    for (size_t k = 0; k < polygons.size(); ++k) {
        std::vector<TPointPx> p = polygons[k];
        const int32_t n = static_cast<int32_t>(p.size());
        int32_t xmin = INT32_MAX, xmax = INT32_MIN, ymin = INT32_MAX, ymax = INT32_MIN;
        for (const TPointPx& v : p)
            xmin = std::min(xmin, v.x), xmax = std::max(xmax, v.x), ymin = std::min(ymin, v.y),
            ymax = std::max(ymax, v.y);
        const int32_t xstep = std::max(1, (xmax - xmin) / 40), ystep = std::max(1, (ymax - ymin) / 40);
        std::vector<TPointPx> copy(p.size() + 1);
        for (int32_t y = ymin - 1; y <= ymax + 1; y += ystep)
            for (int32_t x0 = xmin - 2; x0 <= xmax + 1; x0 += xstep)
                for (int count : {1, 5, 16, 32}) {
                    const uint32_t cover = PolygonRowCover(p.data(), n, x0, y, count);
                    for (int c = 0; c < 32; ++c) {
                        std::copy(p.begin(), p.end(), copy.begin());
                        const bool rule = c < count && PointInPolygonPx(x0 + c, y, copy.data(), n) != 0;
                        inside += rule;
                        ASSERT_EQ((cover >> c & 1) != 0, rule)
                            << "polygon " << k << ", pixel " << x0 + c << ", " << y << ", part of " << count;
                    }
                }
    }
    EXPECT_GT(inside, 10000);

    // 2^30 pixels wide: 64-bit products, and thresholds far from the part.
    const int32_t big = 1 << 29;
    const TPointPx wide[] = {{-big, -3}, {big, 5}, {big - 7, big / 3}, {-big + 11, big / 2}};
    std::vector<TPointPx> copy(wide, wide + 4);
    copy.push_back({});
    for (int32_t y : {-4, -3, 0, 1, 5, 6, big / 3 - 1, big / 3, big / 2 - 1})
        for (int32_t x0 : {-big, -big + 5, -17, 0, 100, big - 40, big - 31, big - 20}) {
            const uint32_t cover = PolygonRowCover(wide, 4, x0, y, 32);
            for (int c = 0; c < 32; ++c) {
                const bool rule = PointInPolygonPx(x0 + c, y, copy.data(), 4) != 0;
                ASSERT_EQ((cover >> c & 1) != 0, rule) << "pixel " << x0 + c << ", " << y;
            }
        }
}

} // namespace
