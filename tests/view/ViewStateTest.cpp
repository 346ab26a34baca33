/*
 * Checks the arithmetic of a world view: the half sizes and scales derived from an area in pixels,
 * the transforms both ways, the changes of view with their undo stack, typed numbers, clipping and
 * print width. Tests build a view with MakeView, apply a change and compare the resulting
 * TViewState with values worked out by hand. SameView compares snapshots bit for bit to show that
 * a refused change left the view alone, while ExpectInvariants checks that corners, centre, half
 * sizes and scales still agree. An area takes part in the derived values through SetArea followed
 * by Sync, in that order.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/DcRecording.h"
#include "support/BrazilianLocale.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

// EXPECT_NEAR works in double. Differences and ratios are formed in Real first and only the result
// is narrowed, so the subtraction keeps the extra digits of long double.
double D(Real v) {
    return static_cast<double>(v);
}

// A view on an area of the given size and offsets, centre mode, half-width 5.
TWorldView MakeView(int32_t width, int32_t height, int16_t left = 0, int16_t top = 0, bool printing = false) {
    TWorldView view;
    // The half-height depends on the area: with half-width 5 and aspect 1, 400 x 200 gives 2.5.
    // Sync follows SetArea so that this value and the scales are current before a test reads them.
    view.SetArea({left, top, width, height, printing});
    view.Sync();
    return view;
}

// Everything a refused change must leave as it was.
bool SameView(const TViewState& a, const TViewState& b) {
    // The comparison is exact, with no tolerance, and it includes viewUnchanged: a refused change
    // may not even clear that flag. Zoom factor, pan step, tick intervals and the pixels-per-unit
    // scales are not compared.
    return a.centre == b.centre && a.halfWidth == b.halfWidth && a.halfHeight == b.halfHeight &&
           a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax &&
           a.aspect == b.aspect && a.cornerMode == b.cornerMode && a.unitsPerPixelX == b.unitsPerPixelX &&
           a.unitsPerPixelY == b.unitsPerPixelY && a.viewUnchanged == b.viewUnchanged;
}

void ExpectInvariants(const TWorldView& view, const char* what) {
    const TViewState& s = view.State();
    const TViewArea& a = view.Area();
    // Rounding error grows with the size of the coordinates, so the tolerance does too. For centre
    // (0, 0) and half sizes 5 and 2.5 it is 7.5e-15; a view far from the origin gets more room.
    Real tol = 1e-15L * (fabsl(s.centre.x) + fabsl(s.centre.y) + s.halfWidth + s.halfHeight);
    EXPECT_NEAR(D(s.xmax - s.xmin), D(2 * s.halfWidth), D(tol)) << what;
    EXPECT_NEAR(D(s.ymax - s.ymin), D(2 * s.halfHeight), D(tol)) << what;
    EXPECT_NEAR(D((s.xmin + s.xmax) / 2), D(s.centre.x), D(tol)) << what;
    EXPECT_NEAR(D((s.ymin + s.ymax) / 2), D(s.centre.y), D(tol)) << what;
    // The scale divides the full width by the pixel count, 10 / 400 = 0.025 in the usual test
    // view. Its tolerance is relative, since a scale can be tiny when zoomed in.
    EXPECT_NEAR(D(s.unitsPerPixelX), D(2 * s.halfWidth / a.width), D(1e-15L * s.unitsPerPixelX)) << what;
    EXPECT_NEAR(D(s.unitsPerPixelY), D(2 * s.halfHeight / a.height), D(1e-15L * s.unitsPerPixelY)) << what;
    // The two scales of an axis are stored separately and must stay reciprocals, or the two
    // directions of the transform would drift apart.
    EXPECT_NEAR(D(s.pixelsPerUnitX * s.unitsPerPixelX), 1, 1e-15) << what;
    EXPECT_NEAR(D(s.pixelsPerUnitY * s.unitsPerPixelY), 1, 1e-15) << what;
}

} // namespace

TEST(ViewState, StartsWithTheDefaultView) {
    TWorldView view;
    const TViewState& s = view.State();
    EXPECT_TRUE(s.centre == TVec2(0, 0));
    EXPECT_EQ(s.halfWidth, 5);
    EXPECT_EQ(s.halfHeight, 5);
    // A width of 10 at 0.02 units per pixel means a default area 500 pixels wide; 50 pixels per
    // unit over a height of 10 gives 500 pixels as well.
    EXPECT_EQ(s.unitsPerPixelX, 0.02L);
    EXPECT_EQ(s.pixelsPerUnitY, 50);
    EXPECT_EQ(s.tickIntervalX, 1);
    EXPECT_TRUE(s.xmin == -5 && s.xmax == 5 && s.ymin == -5 && s.ymax == 5);
    EXPECT_EQ(s.aspect, 1);
    EXPECT_EQ(s.zoomFactor, 1.01L);
    EXPECT_EQ(s.panStep, 0.01L);
    EXPECT_FALSE(s.cornerMode);
    EXPECT_FALSE(s.planeSet);
    EXPECT_EQ(s.pointSize, 4);
    EXPECT_EQ(view.StackSize(), 0u);
    // The default scales belong to the default area: syncing changes nothing.
    TViewState before = s;
    view.Sync();
    EXPECT_TRUE(SameView(before, view.State()));
}

TEST(ViewState, CentreModeKeepsTheAspectAndCornerModeTheCorners) {
    // 400 x 200 with half-width 5 and aspect 1: half-height 2.5.
    TWorldView view = MakeView(400, 200);
    EXPECT_EQ(view.State().halfHeight, 2.5L);
    EXPECT_TRUE(view.State().ymin == -2.5L && view.State().ymax == 2.5L);
    ExpectInvariants(view, "centre mode 400 x 200");

    // A resize changes the half-height, never the half-width.
    view.SetArea({0, 0, 300, 600, false});
    // The new half-height is 5 * 600 / 300 = 10.
    view.Sync();
    EXPECT_EQ(view.State().halfWidth, 5);
    EXPECT_EQ(view.State().halfHeight, 10);
    ExpectInvariants(view, "centre mode 300 x 600");

    // Corner mode keeps the corners and lets the aspect follow the area.
    ASSERT_EQ(view.SetViewBox(1, 2, 4, 3, true), 0);
    // The box is given as centre and half sizes: 1 - 4 = -3 and 1 + 4 = 5 across, 2 - 3 = -1 and 2
    // + 3 = 5 upwards.
    EXPECT_TRUE(view.State().xmin == -3 && view.State().xmax == 5 && view.State().ymin == -1 &&
                view.State().ymax == 5);
    // The aspect is the ratio of units per pixel, vertical over horizontal: (6 / 600) / (8 / 300)
    // = 0.375. With the same corners on 800 x 100 below it becomes 0.06 / 0.01 = 6.
    EXPECT_EQ(view.State().aspect, 300.0L * 6 / (8.0L * 600));
    view.SetArea({0, 0, 800, 100, false});
    view.Sync();
    EXPECT_TRUE(view.State().xmin == -3 && view.State().xmax == 5 && view.State().ymin == -1 &&
                view.State().ymax == 5);
    EXPECT_EQ(view.State().aspect, 800.0L * 6 / (8.0L * 100));
    ExpectInvariants(view, "corner mode 800 x 100");
}

TEST(ViewState, CentreHalfShowsAtLeastTheHalfHeight) {
    // 400 x 200: half-width 1 would give half-height 0.5 < 3, so the half-width
    // grows to 6 and the half-height becomes 3.
    TWorldView view = MakeView(400, 200);
    ASSERT_EQ(view.SetViewCentreHalf(0, 0, 1, 3, false), 0);
    EXPECT_NEAR(D(view.State().halfWidth), 6, 1e-15);
    EXPECT_NEAR(D(view.State().halfHeight), 3, 1e-15);
    EXPECT_EQ(view.StackSize(), 0u) << "only SetViewBox and SetViewByCentre push";
    // When the half-width already shows enough, it stays.
    ASSERT_EQ(view.SetViewCentreHalf(0, 0, 10, 1, false), 0);
    EXPECT_EQ(view.State().halfWidth, 10);
    // Half-width 10 on this area shows a half-height of 5, more than the 1 asked for, so nothing
    // has to grow.
    EXPECT_EQ(view.State().halfHeight, 5);
}

TEST(ViewTransforms, PixelsAtTheEdgesAndTheSentinels) {
    // 400 x 200 at offsets (30, 20); half-width 5: 40 pixels per unit, x from -5,
    // y from 2.5 down.
    TWorldView view = MakeView(400, 200, 30, 20);
    // At 40 pixels per unit this is 4e-11 of a pixel. Rounding would hide it, so the edge cases
    // pass only if inside or outside is decided before the value is rounded.
    const Real hair = 1e-12L;
    struct Case {
        const char* name;
        bool isX;
        Real v;
        // Inside the view both hold the same pixel, offset included. Outside they differ: the
        // plain call gives the bare sentinel, -1 or size + 1, while the checked call adds the
        // offset to it. Past the right edge that is 401 against 401 + 30 = 431, and above the top
        // -1 against -1 + 20 = 19.
        int32_t pixel, checked;
        bool inside;
    } cases[] = {
        {"left edge", true, -5, 30, 30, true},
        {"right edge: a = width", true, 5, 430, 430, true},
        {"a hair beyond the right edge", true, 5 + hair, 401, 431, false},
        {"a hair before the left edge", true, -5 - hair, -1, 29, false},
        {"far right", true, 1e30L, 401, 431, false},
        {"far left", true, -1e30L, -1, 29, false},
        {"half a pixel rounds towards zero", true, -5 + 2.5L / 40, 32, 32, true},
        {"a little more rounds up", true, -5 + 2.51L / 40, 33, 33, true},
        {"not a number", true, std::numeric_limits<Real>::quiet_NaN(), -1, 29, false},
        {"top edge", false, 2.5L, 20, 20, true},
        {"bottom edge: a = height", false, -2.5L, 220, 220, true},
        {"a hair below the bottom", false, -2.5L - hair, 201, 221, false},
        {"a hair above the top", false, 2.5L + hair, -1, 19, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isX ? view.PixelOfX(c.v) : view.PixelOfY(c.v), c.pixel) << c.name;
        // The odd start value shows that the checked calls write their output even when they
        // return false.
        int32_t out = -12345;
        EXPECT_EQ(c.isX ? view.PixelOfXChecked(c.v, &out) : view.PixelOfYChecked(c.v, &out), c.inside)
            << c.name;
        EXPECT_EQ(out, c.checked) << c.name;
    }
    TPoint p;
    EXPECT_EQ(view.WorldToPixel({5, -2.5L}, &p), 1);
    EXPECT_EQ(p, (TPoint{430, 220}));
    EXPECT_EQ(view.WorldToPixel({0, 3}, &p), 0);
    // Only y is out of view, yet both coordinates are stored: x = 0 maps to 200 + 30 = 230 as
    // usual and y takes the upper sentinel 19.
    EXPECT_EQ(p, (TPoint{230, 19}));
    EXPECT_EQ(view.WorldToPixelX(0), 230);
    EXPECT_EQ(view.WorldToPixelY(0), 120);
}

TEST(ViewTransforms, WorldToPixelToWorldWithinHalfAPixel) {
    // The fixed seed gives the same points in every run, so a failing index can be reproduced.
    std::mt19937 rng(3);
    struct Area {
        int32_t w, h;
        int16_t left, top;
        Real cx, cy, hw;
    } areas[] = {{400, 200, 0, 0, 0, 0, 5},
                 {1000, 700, 96, 48, -3.25L, 7.5L, 0.01L},
                 {77, 501, 5, 9, 1e6L, -2e6L, 3e4L}};
    for (const Area& a : areas) {
        TWorldView view = MakeView(a.w, a.h, a.left, a.top);
        ASSERT_EQ(view.SetViewByCentre(a.cx, a.cy, a.hw), 0);
        const TViewState& s = view.State();
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < 2000; ++i) {
            // Interpolating between the corners with a factor from 0 to 1 keeps the point in view,
            // which is why WorldToPixel has to return 1 for it.
            TVec2 w{s.xmin + (s.xmax - s.xmin) * u(rng), s.ymin + (s.ymax - s.ymin) * u(rng)};
            TPoint pixel;
            ASSERT_EQ(view.WorldToPixel(w, &pixel), 1);
            TVec2 back;
            view.PixelToWorld(pixel, &back);
            // Rounding to the nearest pixel shifts a point by at most half a pixel. The factor 1 +
            // 1e-12 leaves room for floating-point error at exactly half.
            ASSERT_LE(D(fabsl(back.x - w.x)), D(s.unitsPerPixelX / 2 * (1 + 1e-12L))) << i;
            ASSERT_LE(D(fabsl(back.y - w.y)), D(s.unitsPerPixelY / 2 * (1 + 1e-12L))) << i;
            // These views are not printing, so IsPixelInArea expects pixels counted from the
            // area's corner and the offsets are taken off here first.
            EXPECT_TRUE(view.IsPixelInArea(pixel.x - a.left, pixel.y - a.top));
        }
    }
}

TEST(ViewTransforms, PixelInAreaSubtractsTheOffsetsOnlyWhilePrinting) {
    TWorldView screen = MakeView(400, 200, 30, 20, false);
    TWorldView paper = MakeView(400, 200, 30, 20, true);
    struct Case {
        int32_t px, py;
        bool screen, paper;
    } cases[] = {
        {0, 0, true, false},     {400, 200, true, true},   {30, 20, true, true},
        {430, 220, false, true}, {431, 100, false, false}, {29, 100, true, false},
    };
    // Worked for (430, 220): on paper the offsets leave (400, 200), the inclusive far corner, so
    // it is inside; on screen 430 is past the width 400. For (29, 100) paper gets x = -1 and
    // refuses, while the screen accepts 29 as it is.
    for (const Case& c : cases) {
        EXPECT_EQ(screen.IsPixelInArea(c.px, c.py), c.screen) << c.px << "," << c.py;
        EXPECT_EQ(paper.IsPixelInArea(c.px, c.py), c.paper) << c.px << "," << c.py;
    }
}

TEST(ViewTransforms, PictureRectanglesAreCutToTheArea) {
    struct Case {
        const char* name;
        int16_t left, top;
        bool printing;
        Real xl, xr, yb, yt;
        // Left, top, right, bottom in pixels, with y pointing down. For "margins, inside", the
        // left side is (-1 + 5) * 40 + 96 = 256 and the top is (2.5 - 1) * 40 + 48 = 108.
        TRect expected;
    } cases[] = {
        // 400 x 200, half-width 5: x from -5 to 5, y from -2.5 to 2.5, 40 px per unit.
        {"screen, inside", 0, 0, false, -1, 1, -1, 1, {160, 60, 240, 140}},
        {"screen, past right and bottom", 0, 0, false, 0, 50, -50, 0, {200, 100, 400, 200}},
        {"screen, past left and top", 0, 0, false, -50, 0, 0, 50, {0, 0, 200, 100}},
        // Printed with margins: the area starts at (96, 48).
        {"margins, inside", 96, 48, true, -1, 1, -1, 1, {256, 108, 336, 188}},
        {"margins, past right and bottom", 96, 48, true, 0, 50, -50, 0, {296, 148, 496, 248}},
        {"margins, past left and top", 96, 48, true, -50, 0, 0, 50, {96, 48, 296, 148}},
        {"margins, everything", 96, 48, true, -50, 50, -50, 50, {96, 48, 496, 248}},
    };
    for (const Case& c : cases) {
        TWorldView view = MakeView(400, 200, c.left, c.top, c.printing);
        // A rectangle reaching outside ends exactly on the area's edge, 96 + 400 = 496, and not on
        // the sentinel one pixel further that the point transforms give.
        EXPECT_EQ(view.WorldRectToPixels(c.xl, c.xr, c.yb, c.yt), c.expected) << c.name;
    }
    // And back: the pixel rectangle of a world rectangle inside the view.
    TWorldView view = MakeView(400, 200, 96, 48, true);
    // All four sides fall on whole pixels (160, 260, 180 and 90 before the offsets), so the way
    // there and back loses nothing to pixel rounding and a tolerance of 1e-15 is enough.
    TRealRect w = view.PixelRectToWorld(view.WorldRectToPixels(-1, 1.5L, -2, 0.25L));
    EXPECT_NEAR(D(w.xmin), -1, 1e-15);
    EXPECT_NEAR(D(w.xmax), 1.5, 1e-15);
    EXPECT_NEAR(D(w.ymin), -2, 1e-15);
    EXPECT_NEAR(D(w.ymax), 0.25, 1e-15);
}

// --- view changes and the stack ------------------------------------------------------------

TEST(ViewChanges, ZoomingOutAndBackInReturnsTheHalfWidth) {
    for (bool corner : {false, true}) {
        TWorldView view = MakeView(640, 480);
        if (corner) {
            // This call pushes the view it replaces, which accounts for the extra stack entry
            // expected in corner mode.
            ASSERT_EQ(view.SetViewBox(0.3L, -0.7L, 2, 1, true), 0);
        }
        Real hw = view.State().halfWidth, hh = view.State().halfHeight;
        const int k = 37;
        for (int i = 0; i < k; ++i)
            ASSERT_EQ(view.Zoom(true), 0);
        // Each step multiplies the half-width by the default factor 1.01, so 37 steps give about
        // 1.445 times the start.
        EXPECT_NEAR(D(view.State().halfWidth), D(hw * powl(1.01L, k)), D(1e-15L * hw * powl(1.01L, k)));
        for (int i = 0; i < k; ++i)
            ASSERT_EQ(view.Zoom(false), 0);
        EXPECT_NEAR(D(view.State().halfWidth / hw), 1, 1e-15) << corner;
        EXPECT_NEAR(D(view.State().halfHeight / hh), 1, 1e-15) << corner;
        EXPECT_EQ(view.State().cornerMode, corner);
        // Zooming in does not pop what zooming out pushed: both directions push, giving 74
        // entries, or 75 with the box.
        EXPECT_EQ(view.StackSize(), 2u * k + (corner ? 1 : 0));
        ExpectInvariants(view, corner ? "corner mode" : "centre mode");
    }
}

TEST(ViewChanges, OnePanStepMovesByThePanStepOfTheFullWidth) {
    TWorldView view = MakeView(400, 200);
    ASSERT_EQ(view.Pan(view.State().panStep, 0), 0);
    EXPECT_NEAR(D(view.State().centre.x), 0.1, 1e-18); // 1 % of the width 10
    EXPECT_EQ(view.State().centre.y, 0);
    // A negative vertical step lowers the centre, because world y grows upwards.
    ASSERT_EQ(view.Pan(0, -view.State().panStep), 0);
    EXPECT_NEAR(D(view.State().centre.y), -0.05, 1e-18); // 1 % of the height 5
    EXPECT_EQ(view.State().halfWidth, 5);
    // Right arrow: one pixel column of a 400-pixel view is 1/400 of it, so 4 pixels.
    TWorldView moved = MakeView(400, 200);
    int32_t before = moved.PixelOfX(1);
    moved.Pan(moved.State().panStep, 0);
    EXPECT_EQ(moved.PixelOfX(1), before - 4);
    // The step is kept as a fraction but shown and set as a percentage with two decimals: 0.01
    // reads "1.00", and setting 12.5 stores 0.125.
    EXPECT_EQ(view.PanPercentText(), "1.00");
    ASSERT_EQ(view.SetPanPercent(12.5L), 0);
    EXPECT_NEAR(D(view.State().panStep), 0.125, 1e-18);
    EXPECT_EQ(view.PanPercentText(), "12.50");
}

TEST(ViewStack, PopRestoresCornerModeAndAspect) {
    TWorldView view = MakeView(400, 200);
    // The 6 x 6 box on 400 x 200 pixels gives aspect (6 / 200) / (6 / 400) = 2, a value the
    // default view does not have, so a pop that forgets the aspect shows up.
    ASSERT_EQ(view.SetViewBox(1, 1, 3, 3, true), 0); // corner mode, aspect 2
    TViewState corner = view.State();
    EXPECT_EQ(corner.aspect, 2);
    ASSERT_EQ(view.SetViewByCentre(0, 0, 1), 0); // centre mode, aspect 1
    EXPECT_FALSE(view.State().cornerMode);
    EXPECT_EQ(view.State().aspect, 1);
    ASSERT_EQ(view.StackSize(), 2u);

    // SameView compares this flag too, and the snapshot was taken after a change had cleared it.
    // The pop therefore has to clear it again for the states to match.
    view.SetViewUnchanged(true);
    ASSERT_TRUE(view.PreviousView());
    EXPECT_TRUE(SameView(view.State(), corner));
    // The second pop reaches the view from before SetViewBox, the one MakeView set up.
    ASSERT_TRUE(view.PreviousView());
    EXPECT_FALSE(view.State().cornerMode);
    EXPECT_EQ(view.State().halfWidth, 5);
    EXPECT_EQ(view.State().halfHeight, 2.5L);
    EXPECT_EQ(view.StackSize(), 0u);
}

TEST(ViewStack, PreviousViewOnAnEmptyStackChangesNothing) {
    TWorldView view = MakeView(400, 200);
    // This call moves the view off the default without pushing, so the stack stays empty and a pop
    // that fell back to the default view would be noticed.
    ASSERT_EQ(view.SetViewCentreHalf(2, 3, 4, 1, false), 0);
    view.SetViewUnchanged(true);
    TViewState before = view.State();
    EXPECT_FALSE(view.PreviousView());
    EXPECT_TRUE(SameView(before, view.State()));
    // Stepping back through ViewHistory must be just as harmless on an empty stack.
    view.ViewHistory(-1);
    EXPECT_TRUE(SameView(before, view.State()));
}

TEST(ViewStack, ResetEmptiesTheStackAndRestoresTheDefaults) {
    TWorldView view = MakeView(400, 200);
    view.SetViewBox(3, 4, 1, 1, true);
    view.SetTickIntervals(0.5L, 2);
    view.Zoom(true);
    view.ResetView();
    const TViewState& s = view.State();
    EXPECT_EQ(view.StackSize(), 0u);
    EXPECT_FALSE(s.cornerMode);
    EXPECT_TRUE(s.centre == TVec2(0, 0));
    EXPECT_EQ(s.halfWidth, 5);
    // The reset keeps the area: the half-height is 2.5 for 400 x 200, not the 5 of a newly
    // constructed view.
    EXPECT_EQ(s.halfHeight, 2.5L);
    EXPECT_EQ(s.aspect, 1);
    EXPECT_TRUE(s.tickIntervalX == 1 && s.tickIntervalY == 1);
}

TEST(ViewChanges, UnsoundViewsAreRefusedAndChangeNothing) {
    const Real inf = std::numeric_limits<Real>::infinity();
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    struct Case {
        const char* name;
        int op; // 0 SetViewByCentre, 1 SetViewBox in corner mode, 2 SetViewBox in centre mode, 3
                // SetViewCentreHalf
        Real cx, cy, hw, hh;
    } cases[] = {
        {"infinite half-width", 0, 0, 0, inf, 0},
        {"half-width beyond 1e300", 0, 0, 0, 1.01e300L, 0},
        {"centre not a number", 0, nan, 0, 1, 0},
        {"centre beyond 1e300", 0, 0, -2e300L, 1, 0},
        {"zero half-width", 0, 0, 0, 0, 0},
        {"negative half-width", 0, 0, 0, -1, 0},
        {"corners collapse in long double", 0, 1e300L, 0, 1e-300L, 0},
        {"scales not finite", 0, 0, 0, 1e-4940L, 0},
        {"corner box without height", 1, 0, 0, 1, 0},
        {"corner box, centre infinite", 1, inf, 0, 1, 1},
        {"corner box beyond 1e300", 1, 0, 0, 1, 1e301L},
        {"centre box whose height needs a huge width", 2, 0, 0, 1, 1e300L},
        {"centre-half, infinite half-width", 3, 0, 0, inf, 1},
    };
    // Some limits come from the arithmetic. 1e300 plus or minus 1e-300 is 1e300 again, so the
    // corners coincide. A half-width of 1e-4940 makes the pixels per unit overflow. In centre mode
    // a half-height of 1e300 on 400 x 200 needs a half-width of 2e300, beyond the limit of 1e300
    // although both numbers given are acceptable.
    for (const Case& c : cases) {
        TWorldView view = MakeView(400, 200);
        // Pushes the one entry expected at the end and leaves a view that differs from the
        // default, so an accidental reset or pop would be seen. The flag is set next to show that
        // a refusal does not clear it.
        view.SetViewBox(1, 1, 2, 2, false);
        view.SetViewUnchanged(true);
        TViewState before = view.State();
        int16_t code = c.op == 0   ? view.SetViewByCentre(c.cx, c.cy, c.hw)
                       : c.op == 1 ? view.SetViewBox(c.cx, c.cy, c.hw, c.hh, true)
                       : c.op == 2 ? view.SetViewBox(c.cx, c.cy, c.hw, c.hh, false)
                                   : view.SetViewCentreHalf(c.cx, c.cy, c.hw, c.hh, false);
        EXPECT_EQ(code, CodeOutOfRange) << c.name;
        EXPECT_TRUE(SameView(before, view.State())) << c.name;
        EXPECT_EQ(view.StackSize(), 1u) << c.name << ": a refused view is not pushed";
    }
}

TEST(ViewChanges, ZoomAndPanStopBeforeTheViewLeavesTheLimit) {
    TWorldView view = MakeView(400, 200);
    // With this factor the half-width goes 5, 5e100, 5e200, and the third step out would pass
    // 1e300.
    ASSERT_EQ(view.SetZoomFactor(1e100L), 0);
    ASSERT_EQ(view.Zoom(true), 0);
    ASSERT_EQ(view.Zoom(true), 0);
    TViewState before = view.State();
    EXPECT_EQ(view.Zoom(true), CodeOutOfRange); // 5e300
    EXPECT_TRUE(SameView(before, view.State()));
    // Three steps in from 5e200 give 5e-100: still a sound view.
    ASSERT_EQ(view.Zoom(false), 0);
    ASSERT_EQ(view.Zoom(false), 0);
    ASSERT_EQ(view.Zoom(false), 0);
    // The ratio is compared because both numbers are so small that an absolute tolerance of 1e-15
    // would accept any error.
    EXPECT_NEAR(D(view.State().halfWidth / 5e-100L), 1, 1e-15);

    TWorldView far = MakeView(400, 200);
    ASSERT_EQ(far.SetViewByCentre(9e299L, 0, 1e299L), 0);
    // A step of 100 percent is the full width, 2e299, which takes the centre from 9e299 past the
    // limit.
    ASSERT_EQ(far.SetPanPercent(100), 0);
    before = far.State();
    EXPECT_EQ(far.Pan(far.State().panStep, 0), CodeOutOfRange); // centre 1.1e300
    EXPECT_TRUE(SameView(before, far.State()));
    // The same step the other way ends at 7e299 and is accepted: a refusal does not block later
    // moves.
    EXPECT_EQ(far.Pan(-far.State().panStep, 0), 0);
}

TEST(ViewChanges, EveryChangeClearsTheViewUnchangedFlag) {
    TWorldView view = MakeView(400, 200);
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type. Order matters: PreviousView clears the flag only if there is something to pop,
    // so it must come after the changes that push.
    auto changes = {+[](TWorldView& v) { v.SetViewByCentre(1, 1, 1); },
                    +[](TWorldView& v) { v.SetViewBox(1, 1, 1, 1, true); },
                    +[](TWorldView& v) { v.SetViewCentreHalf(1, 1, 2, 1, false); },
                    +[](TWorldView& v) { v.Zoom(true); },
                    +[](TWorldView& v) { v.Pan(0.5L, 0); },
                    +[](TWorldView& v) { v.PreviousView(); },
                    +[](TWorldView& v) { v.ResetView(); }};
    int i = 0;
    for (auto change : changes) {
        view.SetViewUnchanged(true);
        change(view);
        EXPECT_FALSE(view.State().viewUnchanged) << i++;
    }
}

// --- typed numbers -----------------------------------------------------------------------------

namespace {

// What the zoom-factor and pan prompts do with a typed text.
int16_t TypeZoomFactor(TWorldView& view, const char* text) {
    Real value = 0;
    // A non-zero code ends the prompt before the view is touched. Sign and size are then judged by
    // SetZoomFactor: negative numbers do parse, as -1e300 shows below, so "-2" is refused only
    // there.
    int16_t code = EvalPlainNumber(text, &value);
    return code ? code : view.SetZoomFactor(value);
}

} // namespace

using TypedNumbersInBrazil = kvtest::BrazilianLocale;

// This locale writes a decimal comma, so the C library's own conversion would stop at the point in
// "0.5". The texts with a point must be read in full all the same.
TEST_F(TypedNumbersInBrazil, ZoomFactorPrompt) {
    if (!active_) GTEST_SKIP() << "no pt_BR.UTF-8 locale on this machine";
    struct Case {
        const char* text;
        int16_t code;
        Real factor; // afterwards
    } cases[] = {
        {"1e5000", CodeOutOfRange, 1.01L},
        {"-1e5000", CodeOutOfRange, 1.01L},
        {"1.1e300", CodeOutOfRange, 1.01L},
        {"abc", CodePositiveValue, 1.01L},
        {"-2", CodePositiveValue, 1.01L},
        {"1e-17", CodePositiveValue, 1.01L},
        {"0.5", 0, 0.5L},
        {" 2.25 ", 0, 2.25L},
        {"1e300", 0, 1e300L},
    };
    // Each text gets a new view, so a refused one must leave the default factor 1.01. The upper
    // limit is inclusive: 1e300 is taken and 1.1e300 is not.
    for (const Case& c : cases) {
        TWorldView view;
        EXPECT_EQ(TypeZoomFactor(view, c.text), c.code) << c.text;
        EXPECT_EQ(view.State().zoomFactor, c.factor) << c.text;
    }
    // The number itself: a refused text leaves the value alone.
    struct Number {
        const char* text;
        int16_t code;
        Real value;
    } numbers[] = {
        {"1e5000", CodeOutOfRange, 7},
        {"-1e301", CodeOutOfRange, 7},
        {"-1e300", 0, -1e300L},
        {"0.5", 0, 0.5L},
        {"nan", 0, 0},
        {"inf", 0, 0},
    };
    for (const Number& n : numbers) {
        // Starting from 7 tells two outcomes apart: a refused text leaves the 7, while "nan" and
        // "inf" are accepted with code 0 and store 0.
        Real value = 7;
        EXPECT_EQ(EvalPlainNumber(n.text, &value), n.code) << n.text;
        EXPECT_EQ(value, n.value) << n.text;
    }
    TWorldView view;
    EXPECT_EQ(view.SetPanPercent(0), CodePositiveValue);
    EXPECT_EQ(view.SetPanPercent(std::numeric_limits<Real>::infinity()), CodeOutOfRange);
    // Neither refused percentage may have changed the default step.
    EXPECT_EQ(view.State().panStep, 0.01L);
}

// --- clipping to the view and drawing ----------------------------------------------------------

TEST(ViewDrawing, SegmentsAreClippedOnePixelInsideTheView) {
    // 400 x 200, 40 pixels per unit: the clip box is x in [-4.975, 4.975], y in [-2.475, 2.475].
    TWorldView view = MakeView(400, 200);
    struct Case {
        const char* name;
        TVec2 p, q;
        bool clip;
        int result;
        TPoint a, b; // the line drawn
    } cases[] = {
        {"inside", {-1, 0}, {1, 1}, true, 1, {160, 100}, {240, 60}},
        {"to the far right, clipped", {0, 0}, {1000, 0}, true, 1, {200, 100}, {399, 100}},
        {"to the far right, unclipped: the sentinel", {0, 0}, {1000, 0}, false, 1, {200, 100}, {401, 100}},
        {"above and left, unclipped", {0, 0}, {-1000, 1000}, false, 1, {200, 100}, {-1, -1}},
        {"across the view", {-1e6L, -1}, {1e6L, -1}, true, 1, {1, 140}, {399, 140}},
        {"outside", {6, 3}, {9, 4}, true, 0, {}, {}},
    };
    for (const Case& c : cases) {
        TRecordingDc dc;
        // One pixel is 0.025 units, so a clipped end at x = 4.975 lands on (4.975 + 5) * 40 = 399.
        // Without clipping the same end becomes the sentinel 401. A result of 0 means nothing was
        // drawn.
        EXPECT_EQ(view.DrawSegment(dc, c.p, c.q, c.clip), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_TRUE(dc.Records().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(dc.Records().size(), 1u) << c.name;
        ASSERT_EQ(dc.Records()[0].points.size(), 2u);
        EXPECT_EQ(dc.Records()[0].points[0], c.a) << c.name;
        EXPECT_EQ(dc.Records()[0].points[1], c.b) << c.name;
    }
    // Points in view are left alone; others come one pixel inside.
    TVec2 p{-5, 0}, q{5, 0};
    EXPECT_EQ(view.ClipToView(p, q), 1);
    EXPECT_TRUE(p == TVec2(-5, 0) && q == TVec2(5, 0));
    q = {7, 0};
    // Once one end is outside, the segment is cut to the inner box as a whole: p moves from -5 to
    // -4.975 although it was in view itself.
    EXPECT_EQ(view.ClipToView(p, q), 1);
    EXPECT_NEAR(D(p.x), -4.975, 1e-15);
    EXPECT_NEAR(D(q.x), 4.975, 1e-15);
}

TEST(ViewPrinting, PrintWidthComesFromTheLayoutOrTheScale) {
    TWorldView view = MakeView(400, 200);
    view.SetViewByCentre(0, 0, 4);
    // A width given by the layout is returned unchanged. With -1 in its place, the width follows
    // from the scale and the view's full width.
    EXPECT_EQ(view.PrintWidth(6.5L, -1), 6.5L);
    EXPECT_EQ(view.PrintWidth(-1, 0.25L), 2); // 8 world units at 1/4 inch each
}
