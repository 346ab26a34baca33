/*
 * These tests drive real plane windows and check three things: the figure's object tables, the
 * view fitted around it, and which menus are greyed. Table tests claim and drop entries through
 * the window, then read the figure model directly to see what the claim left behind. View tests
 * place points or circles first, then fit the view and compare its centre and half sizes with
 * values worked out by hand. Menu tests install a synthetic menu bar and refresh it as objects are
 * added. Windows are built anew for each scenario, so table contents, labels and the view stack do
 * not leak between cases.
 */
#include <gtest/gtest.h>

#include <memory>

#include "plane/PlaneKinds.h"
#include "plane/support/PlaneTestWin.h"

using namespace kv;
using kvtest::TPlaneTestWin;

// --- tables -----------------------------------------------------------------------------

TEST(PlaneTables, EveryTableHasThePlaneCapacityAndStartsEmpty) {
    // The same capacities must hold in both kinds of window; just the curve tables differ. A
    // Euclidean window gives them size 0, so no index into them is valid there.
    for (bool hyperbolic : {false, true}) {
        TPlaneTestWin w(hyperbolic);
        const TFigureModel& f = w.Figure();
        EXPECT_EQ(f.points.size(), 7878);
        EXPECT_EQ(f.segments.size(), 9001);
        EXPECT_EQ(f.circles.size(), 1001);
        EXPECT_EQ(f.circleSizes.size(), 1001);
        EXPECT_EQ(f.faces.size(), 101);
        EXPECT_EQ(f.hypercycles.size(), 26);
        EXPECT_EQ(f.horocycles.size(), 26);
        EXPECT_EQ(f.segmentCurves.size(), hyperbolic ? 9001 : 0);
        EXPECT_EQ(f.hypercycleCurves.size(), hyperbolic ? 26 : 0);
        EXPECT_EQ(f.horocycleCurves.size(), hyperbolic ? 26 : 0);
        EXPECT_EQ(f.LastPoint(), -1);
        EXPECT_EQ(f.LastFace(), -1);
        EXPECT_EQ(w.IsHyperbolic(), hyperbolic);
        EXPECT_EQ(w.Expr().Dimension(), 2);
    }
}

// A claim at a full table used to skip silently (points) or hand out the last real
// entry again (objects). Now it reports the shortfall and leaves every entry alone.
TEST(PlaneTables, ReservingAtEveryCapReportsAndTouchesNoEntry) {
    // The index serves both as the position of the count in the ReserveAll and HasRoomFor argument
    // lists and as the position in the arrays of last indices below, so the three orders must stay
    // the same.
    struct Case {
        const char* name;
        int index; // 0 points .. 4 horocycles
        int cap;
    };
    const Case cases[] = {{"points", 0, MaxPoints},
                          {"segments", 1, MaxSegments},
                          {"circles", 2, MaxCircles},
                          {"hypercycles", 3, MaxHypercycles},
                          {"horocycles", 4, MaxHorocycles}};
    for (const Case& c : cases) {
        TPlaneTestWin w(true);
        TFigureModel& f = w.Figure();
        int counts[5] = {0, 0, 0, 0, 0};
        // Claiming cap - 1 entries at once leaves the last used index at cap - 2, with a single
        // free entry at cap - 1.
        counts[c.index] = c.cap - 1;
        ASSERT_TRUE(w.ReserveAll(counts[0], counts[1], counts[2], counts[3], counts[4])) << c.name;
        // One entry left: the next claim of one fits.
        int one[5] = {0, 0, 0, 0, 0};
        one[c.index] = 1;
        EXPECT_TRUE(w.HasRoomFor(one[0], one[1], one[2], one[3], one[4])) << c.name;
        ASSERT_TRUE(w.ReserveAll(one[0], one[1], one[2], one[3], one[4])) << c.name;
        EXPECT_FALSE(w.HasRoomFor(one[0], one[1], one[2], one[3], one[4])) << c.name;
        // The last entry is a real object now.
        const int16_t lastLabel = f.LabelCodeOf(MaxPoints - 1);
        // Marks the entry at cap - 1 with a value that a refused claim would destroy if it cleared
        // or reused the slot. Points are also watched through their label code, read just above.
        switch (c.index) {
        case 0:
            f.defined[MaxPoints - 1] = 1;
            break;
        case 1:
            f.segments[c.cap - 1].shown = 1;
            break;
        case 2:
            f.circles[c.cap - 1].shown = 1;
            break;
        case 3:
            f.hypercycles[c.cap - 1].shown = 1;
            break;
        case 4:
            f.horocycles[c.cap - 1].shown = 1;
            break;
        }
        // Asks for two entries in a table with none left. The claim must fail as a whole: the last
        // index stays at cap - 1 and the mark set above survives.
        EXPECT_FALSE(w.ReserveAll(one[0] * 2, one[1] * 2, one[2] * 2, one[3] * 2, one[4] * 2)) << c.name;
        const int16_t lasts[5] = {f.LastPoint(), f.LastSegment(), f.LastCircle(), f.LastHypercycle(),
                                  f.LastHorocycle()};
        EXPECT_EQ(lasts[c.index], c.cap - 1) << c.name;
        switch (c.index) {
        case 0:
            EXPECT_EQ(f.defined[MaxPoints - 1], 1);
            EXPECT_EQ(f.LabelCodeOf(MaxPoints - 1), lastLabel);
            break;
        case 1:
            EXPECT_EQ(f.segments[c.cap - 1].shown, 1);
            break;
        case 2:
            EXPECT_EQ(f.circles[c.cap - 1].shown, 1);
            break;
        case 3:
            EXPECT_EQ(f.hypercycles[c.cap - 1].shown, 1);
            break;
        case 4:
            EXPECT_EQ(f.horocycles[c.cap - 1].shown, 1);
            break;
        }
        // Dropping gives the entries back, and then they can be claimed again.
        int drop[5] = {0, 0, 0, 0, 0};
        // A negative count drops entries from the end. The last index goes from cap - 1 to cap -
        // 4, which leaves exactly the three free entries claimed again at the end of the loop.
        drop[c.index] = -3;
        ASSERT_TRUE(w.ReserveAll(drop[0], drop[1], drop[2], drop[3], drop[4])) << c.name;
        const int16_t after[5] = {f.LastPoint(), f.LastSegment(), f.LastCircle(), f.LastHypercycle(),
                                  f.LastHorocycle()};
        EXPECT_EQ(after[c.index], c.cap - 4) << c.name;
        EXPECT_TRUE(w.ReserveAll(one[0] * 3, one[1] * 3, one[2] * 3, one[3] * 3, one[4] * 3)) << c.name;
    }
}

// Claimed points take label codes at once, even while still undefined. Point 0 exists, so the
// first claimed slot is index 1 and gets the code that was free before. Dropping both must release
// it, or later points would get different labels.
TEST(PlaneTables, DroppingPointsFreesTheirLabels) {
    TPlaneTestWin w;
    TFigureModel& f = w.Figure();
    w.Point(0, 0);
    const int16_t next = f.FreeLabelCode();
    ASSERT_TRUE(w.ReserveAll(2, 0, 0, 0, 0));
    EXPECT_EQ(f.LabelCodeOf(1), next);
    EXPECT_EQ(f.defined[1], 0);
    ASSERT_TRUE(w.ReserveAll(-2, 0, 0, 0, 0));
    EXPECT_EQ(f.LastPoint(), 0);
    EXPECT_EQ(f.PointOfLabel(next), -1);
    EXPECT_EQ(f.FreeLabelCode(), next);
}

TEST(PlaneTables, ResetBeforeReplayEmptiesEveryTable) {
    TPlaneTestWin w(true);
    TFigureModel& f = w.Figure();
    const int16_t a = w.Point(0, 0), b = w.Point(0.5L, 0);
    w.Line(a, b);
    w.Circle(a, b);
    // Claimed slots are enough here, since the reset is judged by the last indices and no
    // hypercycle or horocycle needs real geometry.
    w.ReserveAll(0, 0, 0, 1, 1);
    f.AddFace(TFaceRec{});
    f.NextGroup();
    // The return value equals the point capacity. Indices held from before the reset, such as a,
    // still address an entry, but it is undefined and has no label.
    EXPECT_EQ(w.ResetObjectTables(), 7878);
    EXPECT_EQ(f.LastPoint(), -1);
    EXPECT_EQ(f.LastSegment(), -1);
    EXPECT_EQ(f.LastCircle(), -1);
    EXPECT_EQ(f.LastFace(), -1);
    EXPECT_EQ(f.LastHypercycle(), -1);
    EXPECT_EQ(f.LastHorocycle(), -1);
    EXPECT_EQ(f.GroupCounter(), 0);
    EXPECT_EQ(f.defined[a], 0);
    EXPECT_EQ(f.LabelCodeOf(a), -1);
}

// The point added with group 3 keeps its 0.4, while the free one goes from (1.4, -2.6) to (1, -3).
// Passing -1 reaches the free point at index 0, and passing a point's own index rounds that point
// too. The value 2.5001 avoids depending on how an exact half is rounded.
TEST(PlaneTables, RoundingMovesOnlyFreePoints) {
    TPlaneTestWin w;
    TFigureModel& f = w.Figure();
    const int16_t free = w.Point(1.4L, -2.6L);
    const int16_t grouped = f.AddPoint(0.4L, 0.6L, 3, -1);
    w.RoundPoints(-1);
    EXPECT_EQ(f.points[free].x, 1);
    EXPECT_EQ(f.points[free].y, -3);
    EXPECT_EQ(f.points[grouped].x, 0.4L);
    const int16_t later = w.Point(2.5001L, 0.2L);
    w.RoundPoints(later);
    EXPECT_EQ(f.points[later].x, 3);
}

// --- view ---------------------------------------------------------------------------------

namespace {

struct TViewExpect {
    Real cx, cy, halfWidth, halfHeight;
};

// Compares with an absolute tolerance of 1e-12, because the expected half sizes are products such
// as 4 * 0.65 and need not match to the last bit.
void ExpectView(const TPlaneTestWin& w, TViewExpect e, const char* name) {
    const TViewState& v = w.ViewState();
    EXPECT_NEAR(v.centre.x, e.cx, 1e-12) << name;
    EXPECT_NEAR(v.centre.y, e.cy, 1e-12) << name;
    EXPECT_NEAR(v.halfWidth, e.halfWidth, 1e-12) << name;
    EXPECT_NEAR(v.halfHeight, e.halfHeight, 1e-12) << name;
}

} // namespace

TEST(PlaneView, FittingWithoutExtendFramesTheFigure) {
    {
        TPlaneTestWin w;
        // Without extending, the half size is 0.65 of the figure's extent. An empty figure or a
        // lone point has no extent, yet the result is 0.13, as for an extent of 0.2, so the view
        // cannot collapse to zero width.
        w.FitViewToFigure(false);
        ExpectView(w, {0, 0, 0.13L, 0.13L}, "empty");
    }
    {
        TPlaneTestWin w;
        w.Point(3, 4);
        w.FitViewToFigure(false);
        ExpectView(w, {3, 4, 0.13L, 0.13L}, "one point");
    }
    {
        TPlaneTestWin w;
        // The circle spans 4 units each way, so the half size is 4 * 0.65 = 2.6. C++ leaves the
        // order of the two Point calls open, but the check does not depend on which point gets the
        // lower index.
        w.Circle(w.Point(1, 1), w.Point(3, 1)); // radius 2: x in -1..3, y in -1..3
        w.FitViewToFigure(false);
        ExpectView(w, {1, 1, 2.6L, 2.6L}, "circle");
    }
}

TEST(PlaneView, FittingWithExtendWidensOnlyWhenSomethingIsOutside) {
    TPlaneTestWin w;
    w.Point(1, 1);
    const size_t stack = w.View().StackSize();
    w.FitViewToFigure(true);
    ExpectView(w, {0, 0, 5, 5}, "inside");
    // The view stack grows by one even though the view itself stays as it was.
    EXPECT_EQ(w.View().StackSize(), stack + 1);
    w.Point(9, 0); // the box becomes -5..9 x -5..5
    w.FitViewToFigure(true);
    // The box is 14 wide with its middle at x = 2, and extending uses 0.6 rather than 0.65: 14 *
    // 0.6 = 8.4. The half height is also 8.4, not the 6 that a height of 10 would give.
    ExpectView(w, {2, 0, 8.4L, 8.4L}, "outside");
}

TEST(PlaneView, TheDiskNeverMovesTheHalfPlaneMeasuresCirclesByTheirImage) {
    TPlaneTestWin disk(true);
    disk.Point(0.9L, 0.1L);
    const TViewState before = disk.ViewState();
    const size_t stack = disk.View().StackSize();
    // For the disk the fit must be a complete no-op: same centre, same width and nothing pushed on
    // the view stack.
    disk.FitViewToFigure(false);
    EXPECT_EQ(disk.ViewState().centre.x, before.centre.x);
    EXPECT_EQ(disk.ViewState().halfWidth, before.halfWidth);
    EXPECT_EQ(disk.View().StackSize(), stack);

    // The circle about i through 2i is the Euclidean circle through 2i and i/2.
    TPlaneTestWin half(true, true);
    half.Circle(half.Point(0, 1), half.Point(0, 2));
    half.FitViewToFigure(false);
    // The image runs from y = 0.5 to y = 2, so its centre is 1.25 and its extent 1.5. Using the
    // hyperbolic centre at y = 1 would frame it wrongly.
    EXPECT_NEAR(half.ViewState().centre.y, 1.25L, 1e-12);
    EXPECT_NEAR(half.ViewState().halfHeight, 1.5L * 0.65L, 1e-12);
}

TEST(PlaneView, DefaultHyperbolicViews) {
    TPlaneTestWin disk(true);
    disk.SetDefaultHyperbolicView();
    ExpectView(disk, {0, 0, 1.07L, 1.07L}, "disk");
    TPlaneTestWin half(true, true);
    half.SetDefaultHyperbolicView();
    // With the centre at height 2 and a half height of at least 2, the lower edge lies at or below
    // y = 0, so the model's boundary line is in view. The half sizes are tested as lower bounds.
    EXPECT_NEAR(half.ViewState().centre.y, 2, 1e-15);
    EXPECT_GE(half.ViewState().halfWidth, 2.3L - 1e-15);
    EXPECT_GE(half.ViewState().halfHeight, 2 - 1e-15);
}

TEST(PlaneView, TolerancesFollowTheViewScale) {
    TPlaneTestWin w;
    w.SetViewByCentre(0, 0, 50); // ten times the default width
    const Real pixel = w.ViewState().unitsPerPixelX;
    // A half width of 50 gives 0.2 units per pixel, so the three tolerances come to 2e-7, 0.002
    // and 1 unit. They must be read after the view is set, since they scale with it.
    EXPECT_NEAR(pixel, 0.2L, 1e-15);
    EXPECT_NEAR(w.SamePointTolerance(), pixel * 1e-6L, 1e-20);
    EXPECT_NEAR(w.NearPointTolerance(), pixel * 0.01L, 1e-18);
    EXPECT_NEAR(w.HitTolerance(), pixel * 5, 1e-15);
}

TEST(PlaneView, PointsOutsideTheHyperbolicModel) {
    struct Case {
        bool hyperbolic, halfPlane;
        TVec2 p;
        bool outside;
    };
    // The boundary itself counts as outside: (0.6, 0.8) has squared length 1 in the disk, and (5,
    // 0) lies on the half-plane's edge. The Euclidean rows use points far from the origin to show
    // that no such limit applies there.
    const Case cases[] = {
        {true, false, {0.6L, 0.8L}, true}, {true, false, {0.5L, 0}, false}, {true, false, {0, 0}, false},
        {true, false, {2, 0}, true},       {true, true, {0, 0.5L}, false},  {true, true, {5, 0}, true},
        {true, true, {0, -1}, true},       {false, false, {5, 0}, false},   {false, false, {0, -9}, false},
    };
    for (const Case& c : cases) {
        TPlaneTestWin w(c.hyperbolic, c.halfPlane);
        EXPECT_EQ(w.IsOutsideDomain(c.p), c.outside)
            << c.hyperbolic << c.halfPlane << " " << c.p.x << "," << c.p.y;
    }
}

// --- menus --------------------------------------------------------------------------------

namespace {

// Eleven menus; the line menu holds six submenus, each with one command.
std::vector<TMenuItem> TestMenuBar() {
    std::vector<TMenuItem> bar;
    for (int m = 0; m < 11; ++m) {
        TMenuItem popup;
        popup.kind = TMenuItem::Kind::Popup;
        popup.text = "menu " + std::to_string(m);
        TMenuItem item;
        item.id = CmAutoExtendId; // always enabled
        item.text = "item";
        // The line menu gets a second level because its submenus are greyed one by one. Since the
        // commands inside stay enabled, a greyed popup must come from the rule for its position.
        if (m == LineMenuPosition) {
            for (int k = 0; k < 6; ++k) {
                TMenuItem sub;
                sub.kind = TMenuItem::Kind::Popup;
                sub.text = "sub " + std::to_string(k);
                sub.items.push_back(item);
                popup.items.push_back(sub);
            }
        } else {
            popup.items.push_back(item);
        }
        bar.push_back(popup);
    }
    return bar;
}

// The order of this list is the order of the expected vectors in the test below: three bar menus
// first, then the line submenus from left to right.
std::vector<bool> Enabled(TPlaneTestWin& w) {
    std::vector<bool> out;
    for (int m : {TransformMenuPosition, EditMenuPosition, AnimMenuPosition})
        out.push_back(w.BarPopup(m)->enabled);
    for (const TMenuItem& sub : w.BarPopup(LineMenuPosition)->items)
        out.push_back(sub.enabled);
    return out;
}

} // namespace

TEST(PlaneMenus, MenusThatNeedObjectsAreGreyedByPosition) {
    for (bool hyperbolic : {false, true}) {
        TPlaneTestWin w(hyperbolic);
        w.SetMenu(TestMenuBar());
        w.UpdateMenuEnables();
        // Transf, Editar, Anim; then the six line submenus.
        const std::vector<bool> empty =
            hyperbolic ? std::vector<bool>{false, false, false, true, true, true, false, false, true}
                       : std::vector<bool>{false, false, false, true, true, true, true, false, false};
        EXPECT_EQ(Enabled(w), empty) << hyperbolic;
        const int16_t a = w.Point(0, 0);
        w.UpdateMenuEnables();
        const std::vector<bool> points =
            hyperbolic ? std::vector<bool>{true, true, true, true, true, true, false, false, true}
                       : std::vector<bool>{true, true, true, true, true, true, true, false, false};
        EXPECT_EQ(Enabled(w), points) << hyperbolic;
        w.Line(a, w.Point(0.5L, 0));
        w.UpdateMenuEnables();
        EXPECT_EQ(Enabled(w), std::vector<bool>(9, true)) << hyperbolic;
    }
}
