// The spherical window's mouse on the test double: the pixel to the sphere and back,
// the rubber band's steps (what a drag that misses a point builds, the deletion by
// redrawing), the point drag on its object, the rigid drag of a figure with no group,
// the rotation drag and the label toggle. Mouse events go to the window as the
// platform delivers them: press, moves with the left button held, release.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogs/FillDlg.h"
#include "engine/model/Lookups.h"
#include "kernel/Sphere.h"
#include "kernel/SphereMeasure.h"
#include "platform/Keys.h"
#include "sphere/support/SphereTestWin.h"
#include "sphere/tools/SphereTools.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

// A spherical test window that can be driven without a real mouse or message loop. Its helpers
// fill in a TMouseInfo and call the window's own handlers directly, while two overrides count the
// replays and record the commit policies before passing the call on, so the window behaves as it
// otherwise would.
class TSphMouseWin : public kvtest::TSphereTestWin {
public:
    // The view is fitted at construction because the tests aim by projecting points of the sphere
    // to pixels, so the scale has to be settled before the first PixelOf.
    TSphMouseWin() { FitViewToScene(); }

    int replays = 0;
    // Replays from any source are counted, not just those of a drag, so a test that wants an exact
    // number sets the counter to 0 just before the gesture it measures.
    void ReplayHistory(std::string* listing, int replayFlag) override {
        ++replays;
        TSphereTestWin::ReplayHistory(listing, replayFlag);
    }
    // What the document told the window of its commits.
    std::vector<TCommitPolicy> commits;

    // Runs one step the way a command would: begin it, give it its texts, execute it, then commit
    // or drop it. The texts are passed on only when x is not empty, so y and z without x are
    // ignored. The result is the positive code of a failed execution, otherwise whatever
    // CommitStep returns; the callers expect 0.
    int16_t RunStep(int16_t type, std::initializer_list<int16_t> refs, std::string_view x = {},
                    std::string_view y = {}, std::string_view z = {}) {
        TStep& step = History().BeginStep(type, refs);
        if (!x.empty()) step.SetTexts(x, y, z);
        const int16_t code = RunPendingStep(true);
        // Only a positive code counts as failure here; zero and negative codes go on to the
        // commit. The pending step must be dropped before returning, or it would still be waiting
        // when the next step begins.
        if (code > 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }
    // A free point made by its step (group 0): the coordinates wait in its slot.
    int16_t FreePoint(TVec3 p) {
        Vec3Normalize(p);
        // The slot after the last point is filled before the step runs, because step 121 carries
        // only a label code and no coordinates. LastPoint() moves on when the step succeeds, so
        // the return below reads it again and gives the index of the new point.
        Figure().points3[Figure().LastPoint() + 1] = p;
        EXPECT_EQ(RunStep(121, {FreeLabelCode()}), 0);
        return Figure().LastPoint();
    }
    // Only the projection is done here, with no test of visibility: a point on the far side of the
    // sphere gets a pixel too, and it can be the same pixel as that of a point in front.
    TPoint PixelOf(TVec3 p) const {
        int32_t x = 0, y = 0;
        ProjectToPixel(p, x, y);
        return {x, y};
    }
    TPoint PixelOfPoint(int i) const { return PixelOf(Figure().points3[i]); }

    void Press(TPoint at) {
        TMouseInfo m;
        m.x = at.x;
        m.y = at.y;
        m.button = TMouseButton::Left;
        m.leftDown = true;
        EvLButtonDown(m);
    }
    // A move names no button as its cause; it only reports that the left one is held, which is
    // what makes it part of a drag.
    void MoveTo(TPoint at) {
        TMouseInfo m;
        m.x = at.x;
        m.y = at.y;
        m.leftDown = true;
        EvMouseMove(m);
    }
    void Release(TPoint at) {
        TMouseInfo m;
        m.x = at.x;
        m.y = at.y;
        m.button = TMouseButton::Left;
        EvLButtonUp(m);
    }
    // A left drag in steps of a few pixels.
    void Drag(TPoint from, TPoint to, int steps = 6) {
        Press(from);
        // Sends exactly `steps` moves between the press and the release. Multiplying before the
        // integer division makes the last move land on `to` itself: from x = 100 to 107 in 6 steps
        // gives 101, 102, 103, 104, 105 and 107.
        for (int i = 1; i <= steps; ++i)
            MoveTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Release(to);
    }
    void ShowCommittedStep(TCommitPolicy policy) override {
        commits.push_back(policy);
        TSphereTestWin::ShowCommittedStep(policy);
    }
    // Only the press is sent: the right button's actions in these tests are expected on the button
    // going down, with no release to follow.
    void RightClick(TPoint at) {
        TMouseInfo m;
        m.x = at.x;
        m.y = at.y;
        m.button = TMouseButton::Right;
        m.rightDown = true;
        EvRButtonDown(m);
    }
};

// Points near the middle of the visible side: the observer's direction and around it.
struct TSphMouseFrame {
    TVec3 w, e1, e2;
    // Builds an orthonormal frame from the observer as it is now; the frame does not follow a
    // later change of camera. For an observer at (6, 8, 5), w is that vector divided by sqrt 125,
    // e1 is (0.8, -0.6, 0) and e2 is (3, 4, -10) divided by sqrt 125.
    explicit TSphMouseFrame(const TSphMouseWin& win) {
        w = win.Camera().observer;
        Vec3Normalize(w);
        e1 = Vec3Cross(w, TVec3{0, 0, 1});
        // With the observer on the z axis the cross product is zero and cannot be normalised. The
        // x axis is then perpendicular to w and serves just as well. Since w and e1 are
        // perpendicular unit vectors, e2 needs no normalising.
        if (!Vec3Normalize(e1)) e1 = {1, 0, 0};
        e2 = Vec3Cross(w, e1);
    }
    // The point at angle `r` from the middle in direction `a`.
    TVec3 At(Real r, Real a) const {
        // A point is on the visible side while cos r is at least 1 / |O|. For |O| = sqrt 125 that
        // is 0.0894, so r may go up to about 1.48 radians; the tests stay at 0.9 or less, well
        // inside the rim.
        TVec3 p = cosl(r) * w + sinl(r) * (cosl(a) * e1 + sinl(a) * e2);
        Vec3Normalize(p);
        return p;
    }
};

TEST(SphereMouse, EveryPixelOnTheDiscIsAVisibleUnitPointThatProjectsBack) {
    TSphMouseWin w;
    const TVec3 o = w.Camera().observer;
    int hits = 0, misses = 0;
    // A step of 7 from 0 to 497 gives 72 values on each axis, so 5184 pixels are tried, and the
    // two counters together must account for them.
    for (int y = 0; y < 500; y += 7) {
        for (int x = 0; x < 500; x += 7) {
            TVec3 p;
            if (!w.MouseToSphere({x, y}, p)) {
                ++misses;
                continue;
            }
            ++hits;
            EXPECT_NEAR(static_cast<double>(sqrtl(Vec3Dot(p, p))), 1.0, 1e-15) << x << "," << y;
            // Visible means that the dot product with the observer is at least 1: equality holds
            // on the limb, where the line of sight touches the sphere. The small allowance is for
            // pixels whose line of sight only grazes it.
            EXPECT_GE(static_cast<double>(Vec3Dot(o, p)), 1.0 - 1e-12) << x << "," << y;
            TVec2 world;
            w.ProjectPoint(p, &world);
            // Projecting the found point must lead back to the pixel it came from, to within half
            // a pixel, so a later click there would round to the same place.
            EXPECT_NEAR(static_cast<double>(w.WorldToPixelX(world.x)), x, 0.5) << x << "," << y;
            EXPECT_NEAR(static_cast<double>(w.WorldToPixelY(world.y)), y, 0.5) << x << "," << y;
        }
    }
    // The disc fills part of the area, not all of it.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 100);
    TVec3 p;
    EXPECT_FALSE(w.MouseToSphere({0, 0}, p));
}

TEST(SphereMouse, AClickOffTheDiscMakesNothingInAnyMode) {
    for (int16_t mode :
         {MouseModeSegments, MouseModeCircles, MouseModeLines, MouseModeDragPoints, MouseModeRotation}) {
        SCOPED_TRACE(mode);
        TSphMouseWin w;
        TSphMouseFrame fr(w);
        const int16_t a = w.FreePoint(fr.At(0, 0));
        w.SetMouseMode(mode);
        // The state is noted after the one free point has been made, so the checks below see only
        // what the clicks themselves change. The zero vector as rotation centre means that none
        // has been chosen.
        const int steps = w.History().Count();
        const TVec3 before = w.Figure().points3[a];
        w.RightClick({2, 2});
        w.Press({2, 2});
        w.Release({2, 2});
        // A drag that starts off the disc takes nothing with it.
        w.Drag({2, 2}, w.PixelOfPoint(a));
        EXPECT_EQ(w.History().Count(), steps);
        EXPECT_EQ(w.Figure().LastPoint(), a);
        EXPECT_EQ(w.Figure().LastSegment(), -1);
        EXPECT_EQ(w.Figure().LastCircle(), -1);
        EXPECT_EQ(Vec3TaxicabDistance(w.Figure().points3[a], before), 0);
        EXPECT_EQ(w.RotationCentre(), TVec3{});
    }
}

TEST(SphereMouse, RightClicksMakeFreePointsAndAHitPointIsNotMadeTwice) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    w.SetMouseMode(MouseModeSegments);
    const TVec3 p = fr.At(0.3L, 1);
    w.RightClick(w.PixelOf(p));
    ASSERT_EQ(w.Figure().LastPoint(), 0);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.History()[0].type, 121);
    // The point is made from a whole pixel, not from p, so it lies only near p; 0.02 leaves room
    // for that rounding.
    EXPECT_LT(Vec3TaxicabDistance(w.Figure().points3[0], p), 0.02L);
    // It is drawn where it lies: its place in the picture follows it.
    TVec2 shown;
    w.ProjectPoint(w.Figure().points3[0], &shown);
    EXPECT_NEAR(static_cast<double>(w.Figure().points[0].x), static_cast<double>(shown.x), 1e-15);
    EXPECT_NEAR(static_cast<double>(w.Figure().points[0].y), static_cast<double>(shown.y), 1e-15);
    EXPECT_EQ(w.PointClick(w.PixelOf(p)), 1000);
    w.RightClick(w.PixelOf(p));
    EXPECT_EQ(w.Figure().LastPoint(), 0);
    // The step replays the point where it was made.
    const TVec3 made = w.Figure().points3[0];
    w.ReplayHistory(nullptr, 0);
    // The distance must be exactly 0: a replay has to give back the same coordinates, not a point
    // computed again from a pixel.
    EXPECT_EQ(Vec3TaxicabDistance(w.Figure().points3[0], made), 0);
}

TEST(SphereMouse, ARightClickOnAPointDeletesItOnlyWhenAllowed) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        // The script of dialog answers is shared between runs, so what an earlier pass or test
        // left there is cleared before the window is made.
        kvtest::Script().Clear();
        TSphMouseWin w;
        TSphMouseFrame fr(w);
        const int16_t a = w.FreePoint(fr.At(0.4L, 1));
        w.SetMouseMode(MouseModeSegments);
        w.SetMouseDeleteAllowed(allowed);
        w.RightClick(w.PixelOfPoint(a));
        // Deleting a point makes it undefined but keeps its slot in the table. LastPoint() is
        // therefore still a in both runs, and the check below can tell a deletion from a new
        // point.
        EXPECT_EQ(w.Figure().IsPointDefined(a), !allowed);
        // Nothing new was made at the click.
        EXPECT_EQ(w.Figure().LastPoint(), a);
    }
}

TEST(SphereMouse, InTheFillDialogsMouseModeAClickNamesThePointAndMovesNothing) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    w.FreePoint(fr.At(0.4L, 1));
    // The second point made, so its label is B, the text expected in the dialog below. The drag
    // mode is chosen on purpose: without the dialog's mouse mode, the same gesture would move the
    // point.
    const int16_t b = w.FreePoint(fr.At(0.3L, 3));
    w.SetMouseMode(MouseModeDragPoints);
    ASSERT_TRUE(w.Command(788));
    TFillDlg* fill = w.FillDialog();
    ASSERT_NE(fill, nullptr);
    fill->UserClick(FillMouseId);
    ASSERT_TRUE(fill->WantsMouseClicks());
    const TVec3 before = w.Figure().points3[b];
    w.Drag(w.PixelOfPoint(b), w.PixelOf(fr.At(0.1L, 0)));
    EXPECT_EQ(w.Figure().points3[b], before);
    EXPECT_EQ(fill->GetItemText(FillLabelsId), "B");
    // Off every point: nothing is added.
    w.Press(w.PixelOf(fr.At(0.8L, 5)));
    w.Release(w.PixelOf(fr.At(0.8L, 5)));
    EXPECT_EQ(fill->GetItemText(FillLabelsId), "B");
}

// The click names the point on the visible side, not a hidden point behind it that
// shows at the same pixel (made first, so a search of the table in order meets it
// first).
TEST(SphereMouse, TheFillDialogsClickNamesThePointInFrontOfTheSphere) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    const TVec3 front = fr.At(0.3L, 3);
    // Where the line of sight through the front point leaves the sphere again.
    const TVec3 o = w.Camera().observer, d = front - o;
    // Points on the line of sight are o + s d, and they lie on the sphere where (d.d) s^2 + 2
    // (o.d) s + (o.o - 1) = 0. The front point is the root s = 1, so the other root is the product
    // of the two, (o.o - 1) / (d.d). For o = (0, 0, 5) and front (0, 0, 1), d.d is 16, s is 24 /
    // 16 = 1.5, and the line leaves at (0, 0, -1).
    const TVec3 behind = o + ((Vec3Dot(o, o) - 1) / Vec3Dot(d, d)) * d;
    w.FreePoint(behind);
    w.FreePoint(front);
    // The test means something only if both points really share a pixel, so this is asserted
    // before the click.
    ASSERT_EQ(w.PixelOfPoint(0).x, w.PixelOfPoint(1).x);
    ASSERT_EQ(w.PixelOfPoint(0).y, w.PixelOfPoint(1).y);
    ASSERT_TRUE(w.Command(788));
    TFillDlg* fill = w.FillDialog();
    ASSERT_NE(fill, nullptr);
    fill->UserClick(FillMouseId);
    w.Press(w.PixelOf(front));
    w.Release(w.PixelOf(front));
    EXPECT_EQ(fill->GetItemText(FillLabelsId), "B");
}

TEST(SphereMouse, EachMoveOfADragReplaysOnce) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    const int16_t a = w.FreePoint(fr.At(0.4L, 1));
    const int16_t b = w.FreePoint(fr.At(0.4L, 3));
    ASSERT_EQ(w.RunStep(111, {a, b}), 0);
    w.SetMouseMode(MouseModeDragPoints);
    w.replays = 0;
    w.Drag(w.PixelOfPoint(a), w.PixelOf(fr.At(0.6L, 1.5L)), 7);
    // Seven moves and seven replays: neither the press nor the release may add one of its own.
    EXPECT_EQ(w.replays, 7);
    // The arc follows its point.
    EXPECT_NEAR(static_cast<double>(Vec3Dot(w.Figure().segmentGreatCircles[0].start, w.Figure().points3[a])),
                1, 1e-15);
    EXPECT_TRUE(w.IsModified());
}

// The release commits the drag through the document once, as a mouse step, without
// a step of its own; a drag let go after Escape commits nothing.
TEST(SphereMouse, ADragCommitsOnceThroughTheDocument) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "released");
        TSphMouseWin w;
        TSphMouseFrame fr(w);
        const int16_t a = w.FreePoint(fr.At(0.4L, 1));
        w.FreePoint(fr.At(0.4L, 3));
        w.SetMouseMode(MouseModeDragPoints);
        w.SetModified(false);
        w.commits.clear();
        const int steps = w.History().Count();
        const TPoint from = w.PixelOfPoint(a), to = w.PixelOf(fr.At(0.6L, 1.5L));
        w.Press(from);
        w.MoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
        w.MoveTo(to);
        EXPECT_TRUE(w.commits.empty());
        // Escape comes before the release, so the release arrives with no drag left to commit. The
        // expected list is then empty; otherwise it holds a single RedrawAtOnce.
        if (cancel) w.EvKeyDown(TKeyChord{KeyEscape, 0});
        w.Release(to);
        EXPECT_EQ(w.commits, std::vector<TCommitPolicy>(cancel ? 0 : 1, TCommitPolicy::RedrawAtOnce));
        EXPECT_EQ(w.IsModified(), !cancel);
        EXPECT_EQ(w.History().Count(), steps);
    }
}

TEST(SphereMouse, TheCoordinatesModeEditsOnlyPointsMadeByCoordinates) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    const int16_t a = w.FreePoint(fr.At(0.4L, 1));
    const TVec3 w3 = fr.At(0.2L, 2);
    char x[40], y[40], z[40];
    // Each coordinate is written with 19 significant digits. Even with a sign, a decimal point and
    // a four-digit exponent that is 27 characters, so 40 are enough.
    std::snprintf(x, sizeof x, "%.19Lg", w3.x);
    std::snprintf(y, sizeof y, "%.19Lg", w3.y);
    std::snprintf(z, sizeof z, "%.19Lg", w3.z);
    ASSERT_EQ(w.RunStep(422, {-1}, x, y, z), 0);
    const int16_t typed = w.Figure().LastPoint();
    // A negative group is what sets the typed point apart from a free one, which is in group 0.
    // Without this the two clicks below would not be testing different cases.
    ASSERT_LT(w.Figure().defs[typed].group, 0);
    w.SetMouseMode(MouseModeCoordinates);
    kvtest::Script().Clear();
    // The answer is queued before either click. If the click on the free point opened the dialog
    // by mistake, it would show up in the records and fail the count of 0.
    kvtest::Script().AnswerDialog("XYZEDIT").Press(IdCancel);
    w.RightClick(w.PixelOfPoint(a));
    EXPECT_EQ(kvtest::Script().Records().size(), 0u) << "a free point has no coordinates to edit";
    w.RightClick(w.PixelOfPoint(typed));
    ASSERT_EQ(kvtest::Script().Records().size(), 1u);
    EXPECT_EQ(kvtest::Script().Records()[0].name, "XYZEDIT");
    kvtest::Script().Clear();
}

struct TSphBandCase {
    int16_t mode;
    bool startOnPoint, endOnPoint;
    int points, segments, circles; // what the drag adds
};

TEST(SphereMouse, ADrawingDragBuildsOnlyBetweenPoints) {
    // A segment or a line needs a point at both ends. A circle needs one only at its centre, where
    // the drag starts: let go on an empty spot, it makes a free point there and passes the circle
    // through it, hence one point and one circle in that row.
    const TSphBandCase cases[] = {
        {MouseModeSegments, true, true, 0, 1, 0},  {MouseModeSegments, false, true, 0, 0, 0},
        {MouseModeSegments, true, false, 0, 0, 0}, {MouseModeSegments, false, false, 0, 0, 0},
        {MouseModeLines, true, true, 0, 1, 0},     {MouseModeLines, true, false, 0, 0, 0},
        {MouseModeCircles, true, true, 0, 0, 1},   {MouseModeCircles, true, false, 1, 0, 1},
        {MouseModeCircles, false, true, 0, 0, 0},
    };
    for (const TSphBandCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.startOnPoint ? " from A" : " from empty") +
                     (c.endOnPoint ? " to B" : " to empty"));
        TSphMouseWin w;
        TSphMouseFrame fr(w);
        const int16_t a = w.FreePoint(fr.At(0.4L, 0));
        const int16_t b = w.FreePoint(fr.At(0.4L, 2.5L));
        w.SetMouseMode(c.mode);
        const TPoint from = c.startOnPoint ? w.PixelOfPoint(a) : w.PixelOf(fr.At(0.4L, -1.2L));
        const TPoint to = c.endOnPoint ? w.PixelOfPoint(b) : w.PixelOf(fr.At(0.2L, 1.3L));
        w.Drag(from, to);
        // The tables are filled in order, so the index of the last object tells how many there
        // are: with no segment LastSegment() is -1, with one it is 0, and a point made by the drag
        // comes right after b.
        EXPECT_EQ(w.Figure().LastPoint(), b + c.points);
        EXPECT_EQ(w.Figure().LastSegment(), c.segments - 1);
        EXPECT_EQ(w.Figure().LastCircle(), c.circles - 1);
        if (c.segments == 1) {
            EXPECT_GE(FindLineThrough(w.Figure(), a, b), 0);
            // Lines and segments share the segment table, so only the type of the last step, 116
            // or 111, tells which of them was drawn.
            EXPECT_EQ(w.History()[w.History().Count() - 1].type, c.mode == MouseModeLines ? 116 : 111);
        }
        if (c.circles == 1) {
            const int16_t through = c.points ? static_cast<int16_t>(b + 1) : b;
            EXPECT_EQ(FindCircleThrough(w.Figure(), a, through), 0);
            if (c.points) {
                EXPECT_LT(Vec3TaxicabDistance(w.Figure().points3[through], fr.At(0.2L, 1.3L)), 0.02L);
            }
        }
        // Nothing but what the tables show was committed.
        EXPECT_EQ(w.History().Count(), 2 + c.points + c.segments + c.circles);
    }
}

TEST(SphereMouse, RedrawingDeletesExactlyWhenAllowed) {
    for (int16_t mode : {MouseModeSegments, MouseModeCircles}) {
        for (bool allowed : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (allowed ? " allowed" : " not allowed"));
            kvtest::Script().Clear();
            TSphMouseWin w;
            TSphMouseFrame fr(w);
            const int16_t a = w.FreePoint(fr.At(0.4L, 0));
            const int16_t b = w.FreePoint(fr.At(0.4L, 2.5L));
            w.SetMouseMode(mode);
            w.SetMouseDeleteAllowed(allowed);
            w.Drag(w.PixelOfPoint(a), w.PixelOfPoint(b));
            const bool circle = mode == MouseModeCircles;
            ASSERT_EQ(circle ? FindCircleThrough(w.Figure(), a, b) : FindLineThrough(w.Figure(), a, b), 0);
            // The same drag again: with deletion allowed it removes the object, otherwise it
            // leaves it. A deleted object keeps its slot, so the last index stays 0 in both cases,
            // and an index of 1 would betray a second copy.
            w.Drag(w.PixelOfPoint(a), w.PixelOfPoint(b));
            const int16_t found =
                circle ? FindCircleThrough(w.Figure(), a, b) : FindLineThrough(w.Figure(), a, b);
            EXPECT_EQ(found < 0, allowed);
            // No second copy either way.
            EXPECT_EQ(circle ? w.Figure().LastCircle() : w.Figure().LastSegment(), 0);
        }
    }
}

TEST(SphereMouse, SlidingOntoASegmentStaysOnItsArc) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    const int16_t a = w.FreePoint(fr.At(0.5L, 0));
    const int16_t b = w.FreePoint(fr.At(0.5L, 2));
    ASSERT_EQ(w.RunStep(111, {a, b}), 0);
    const TGreatCircleRec& g = w.Figure().segmentGreatCircles[0];
    // Targets about the arc, both sides of its circle, and beyond its ends.
    int landed = 0, refused = 0;
    // The arc is cut in twentieths, with six more beyond each end. Values 0 to 20 must land, both
    // ends included, which gives 21 x 3 = 63; the other 12 x 3 = 36 targets must be refused.
    for (int i = -6; i <= 26; ++i) {
        const Real t = g.angle * static_cast<Real>(i) / 20;
        for (Real off : {-0.2L, 0.0L, 0.15L}) {
            // Moving the target along the pole takes it off the great circle without changing its
            // nearest place on it. The expected parameter is therefore i / 20 for each of the
            // three offsets; i = 5, for instance, gives 0.25.
            TVec3 q = cosl(t) * g.start + sinl(t) * g.tangent + off * g.pole;
            Vec3Normalize(q);
            TVec3 at;
            // Starts outside 0 to 1, so a call that succeeds without setting the parameter fails
            // the range checks.
            Real parameter = -7;
            if (!SlideTargetOnSegment(w.Figure(), 0, q, at, parameter)) {
                ++refused;
                EXPECT_TRUE(i < 0 || i > 20) << i;
                continue;
            }
            ++landed;
            EXPECT_NEAR(static_cast<double>(Vec3Dot(at, g.pole)), 0, 1e-15);
            EXPECT_NEAR(static_cast<double>(Vec3Dot(at, at)), 1, 1e-15);
            EXPECT_GE(parameter, 0);
            EXPECT_LE(parameter, 1);
            EXPECT_NEAR(static_cast<double>(parameter), static_cast<double>(i) / 20, 1e-12);
        }
    }
    EXPECT_EQ(landed, 21 * 3);
    EXPECT_GT(refused, 0);
}

TEST(SphereMouse, SlidingOntoACircleKeepsItsRadius) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    const int16_t c = w.FreePoint(fr.At(0.1L, 0));
    const int16_t q = w.FreePoint(fr.At(0.6L, 1));
    ASSERT_EQ(w.RunStep(91, {c, q}), 0);
    const TFigureModel& f = w.Figure();
    const Real radius = SphDistance(f.points3[c], f.points3[q]);
    TVec3 pole = f.points3[c];
    const TSphCircleFrame& frame = f.circleFrames[0];
    for (int k = 0; k < 12; ++k) {
        const Real t = 2 * 3.14159265358979323846L * k / 12;
        for (Real off : {-0.1L, 0.0L, 0.2L}) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(static_cast<double>(off)));
            // Starts from the circle's point at turn t and shifts it along the axis. The target
            // stays in the same half-plane through the axis, so the nearest point of the circle is
            // still the one at t and the parameter is k / 12: k = 3 gives a quarter turn, 0.25.
            TVec3 target = frame.centre + cosl(t) * frame.radial + sinl(t) * frame.binormal + off * pole;
            Vec3Normalize(target);
            TVec3 at;
            Real parameter = -1;
            ASSERT_TRUE(SlideTargetOnCircle(f, 0, target, at, parameter));
            EXPECT_NEAR(static_cast<double>(SphDistance(pole, at)), static_cast<double>(radius), 1e-15);
            EXPECT_NEAR(static_cast<double>(Vec3Dot(at, at)), 1, 1e-15);
            // The share of the full circle's turn from its first point.
            EXPECT_NEAR(static_cast<double>(parameter), static_cast<double>(k) / 12, 1e-12);
        }
    }
    // On the circle's axis there is no nearest point.
    TVec3 at;
    Real parameter = 0;
    // The pole is equally far from each point of the circle, so no direction is preferred and the
    // slide has to report failure.
    EXPECT_FALSE(SlideTargetOnCircle(f, 0, pole, at, parameter));
}

TEST(SphereMouse, APointOnASegmentIsDraggedAlongIt) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    const int16_t a = w.FreePoint(fr.At(0.5L, 0));
    const int16_t b = w.FreePoint(fr.At(0.5L, 2));
    ASSERT_EQ(w.RunStep(111, {a, b}), 0);
    // A copy, not a reference: the moves below replay the figure and rewrite its records, while
    // the targets must keep being measured along the arc as it was at the start.
    const TGreatCircleRec g = w.Figure().segmentGreatCircles[0];
    w.SetMouseMode(MouseModeSegments);
    TVec3 mid = cosl(g.angle / 2) * g.start + sinl(g.angle / 2) * g.tangent;
    w.RightClick(w.PixelOf(mid));
    const int16_t p = w.Figure().LastPoint();
    // The right button near the arc: a movable point on it (step 201).
    ASSERT_EQ(p, b + 1);
    ASSERT_EQ(w.Figure().defs[p].parent, 0);
    EXPECT_EQ(w.History()[w.History().Count() - 1].type, 201);
    EXPECT_NEAR(static_cast<double>(w.Figure().defs[p].parameter), 0.5, 0.05);
    w.SetMouseMode(MouseModeDragPoints);
    TPoint at = w.PixelOfPoint(p);
    w.Press(at);
    // One press, then moves without letting go. The values 1.4 and -0.3 aim past the two ends of
    // the arc, and 0.1 comes back from there; the point has to stay on the arc with its parameter
    // between 0 and 1 throughout.
    for (Real t : {0.3L, 0.7L, 0.95L, 1.4L, -0.3L, 0.1L}) {
        TVec3 q = cosl(t * g.angle) * g.start + sinl(t * g.angle) * g.tangent + 0.05L * g.pole;
        Vec3Normalize(q);
        w.MoveTo(w.PixelOf(q));
        const TVec3 now = w.Figure().points3[p];
        EXPECT_NEAR(static_cast<double>(Vec3Dot(now, w.Figure().segmentGreatCircles[0].pole)), 0, 1e-15) << t;
        EXPECT_GE(w.Figure().defs[p].parameter, 0) << t;
        EXPECT_LE(w.Figure().defs[p].parameter, 1) << t;
    }
    w.Release(w.PixelOfPoint(p));
    EXPECT_TRUE(w.IsModified());
}

// The Gram matrix of points 0..last.
std::vector<Real> SphMouseGram(const TFigureModel& f) {
    // For unit vectors the dot product fixes the distance, and a rotation leaves it as it is.
    // Comparing these products before and after a turn therefore checks each pair of points
    // without knowing the rotation; five points give 25 entries.
    std::vector<Real> g;
    for (int i = 0; i <= f.LastPoint(); ++i)
        for (int j = 0; j <= f.LastPoint(); ++j)
            g.push_back(Vec3Dot(f.points3[i], f.points3[j]));
    return g;
}

TEST(SphereMouse, ARigidDragKeepsEveryDistance) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    // Free points and a circumcentre, a point of no group: dragging it turns the whole
    // figure, and the replay finds the centre where the turn put it.
    const int16_t a = w.FreePoint(fr.At(0.5L, 0));
    const int16_t b = w.FreePoint(fr.At(0.4L, 2.2L));
    const int16_t c = w.FreePoint(fr.At(0.6L, 4));
    w.FreePoint(fr.At(0.2L, 1));
    ASSERT_EQ(w.RunStep(111, {a, b}), 0);
    ASSERT_EQ(w.RunStep(124, {a, b, c}), 0);
    const int16_t o = w.Figure().LastPoint();
    // The rigid drag is what a point of no group gets. If the circumcentre were in a group, the
    // drag would take another path and this test would check something else.
    ASSERT_LT(w.Figure().defs[o].group, 0);
    const std::vector<Real> before = SphMouseGram(w.Figure());
    w.SetMouseMode(MouseModeDragPoints);
    const TVec3 start = w.Figure().points3[o];
    w.Drag(w.PixelOfPoint(o), w.PixelOf(fr.At(0.5L, -2)), 9);
    // Unchanged distances would also be found if nothing had moved, so the drag must first be seen
    // to have carried the point a good way.
    EXPECT_GT(Vec3TaxicabDistance(w.Figure().points3[o], start), 0.2L);
    const std::vector<Real> after = SphMouseGram(w.Figure());
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(static_cast<double>(after[i]), static_cast<double>(before[i]), 1e-15) << i;
    // The segment's great circle went with its points.
    EXPECT_NEAR(static_cast<double>(Vec3Dot(w.Figure().segmentGreatCircles[0].start, w.Figure().points3[a])),
                1, 1e-15);
}

TEST(SphereMouse, TheRotationDragKeepsDistancesFromTheCentre) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    const int16_t c = w.FreePoint(fr.At(0, 0));
    const int16_t k = w.FreePoint(fr.At(0.5L, 0));
    const int16_t other = w.FreePoint(fr.At(0.5L, 2));
    w.SetMouseMode(MouseModeRotation);
    // No centre chosen yet: the zero vector, and nothing moves.
    const TVec3 kAt = w.Figure().points3[k];
    w.Drag(w.PixelOfPoint(k), w.PixelOf(fr.At(0.5L, 1)));
    EXPECT_EQ(Vec3TaxicabDistance(w.Figure().points3[k], kAt), 0);
    EXPECT_FALSE(w.IsModified() && w.Figure().points3[k] != kAt);

    // In this mode a right click on a point makes it the centre of rotation; the drag before it
    // had none and so left k where it was.
    w.RightClick(w.PixelOfPoint(c));
    EXPECT_EQ(Vec3TaxicabDistance(w.RotationCentre(), w.Figure().points3[c]), 0);
    const TVec3 centre = w.Figure().points3[c];
    const Real dk = SphDistance(centre, kAt);
    const TVec3 otherAt = w.Figure().points3[other];
    w.Drag(w.PixelOfPoint(k), w.PixelOf(fr.At(0.3L, 1.2L)), 8);
    EXPECT_GT(Vec3TaxicabDistance(w.Figure().points3[k], kAt), 0.1L);
    EXPECT_NEAR(static_cast<double>(SphDistance(centre, w.Figure().points3[k])), static_cast<double>(dk),
                1e-15);
    // k turned onto the great circle through the centre and the mouse.
    TVec3 n = Vec3Cross(centre, fr.At(0.3L, 1.2L));
    Vec3Normalize(n);
    EXPECT_NEAR(static_cast<double>(Vec3Dot(n, w.Figure().points3[k])), 0, 0.02)
        << static_cast<double>(SphAngle(w.Figure().points3[k], centre, fr.At(0.3L, 1.2L), false)) << " "
        << static_cast<double>(SphDistance(w.Figure().points3[k], fr.At(0.3L, 1.2L)));
    // A free point turns alone.
    EXPECT_EQ(Vec3TaxicabDistance(w.Figure().points3[other], otherAt), 0);
    EXPECT_EQ(Vec3TaxicabDistance(w.Figure().points3[c], centre), 0);
}

TEST(SphereMouse, EscapeDuringADragPutsEveryPointAndTheLabelBack) {
    struct TCase {
        const char* name;
        int16_t mode;
        bool rigid; // the point of no group: the whole figure turns
    };
    const TCase cases[] = {
        {"free point", MouseModeDragPoints, false},
        {"whole figure", MouseModeDragPoints, true},
        {"rotation", MouseModeRotation, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSphMouseWin w;
        TSphMouseFrame fr(w);
        const int16_t a = w.FreePoint(fr.At(0.5L, 0));
        const int16_t b = w.FreePoint(fr.At(0.4L, 2.2L));
        const int16_t k = w.FreePoint(fr.At(0.6L, 4));
        ASSERT_EQ(w.RunStep(124, {a, b, k}), 0);
        const int16_t o = w.Figure().LastPoint();
        // A rotation needs its centre before the press, or the drag would move nothing and there
        // would be nothing for Escape to put back.
        if (c.mode == MouseModeRotation) {
            w.SetMouseMode(MouseModeRotation);
            w.RightClick(w.PixelOfPoint(a));
        }
        // For the rigid case the circumcentre is held, otherwise k. As the circumcentre is built
        // from k, moving k alone also shifts it, so the comparison after Escape covers a dependent
        // point as well.
        const int16_t held = c.rigid ? o : k;
        // The label is hidden beforehand so that both changes can be seen: the press has to show
        // it and Escape has to hide it again.
        w.Figure().attrs[held].labelShown = 0;
        w.SetMouseMode(c.mode);
        w.SetModified(false);
        const std::vector<TVec3> before(w.Figure().points3.begin(),
                                        w.Figure().points3.begin() + w.Figure().LastPoint() + 1);
        const int steps = w.History().Count();
        const TPoint from = w.PixelOfPoint(held);
        w.Press(from);
        ASSERT_NE(w.CurrentMouseTool(), nullptr);
        // The held point's label shows while it moves.
        EXPECT_EQ(w.Figure().attrs[held].labelShown, 1);
        w.MoveTo({from.x + 20, from.y - 15});
        w.MoveTo({from.x + 35, from.y + 10});
        // Makes sure the drag had really moved the point before it is cancelled. After Escape the
        // distances must be exactly 0, so a position that is merely close is not accepted.
        ASSERT_GT(Vec3TaxicabDistance(w.Figure().points3[held], before[static_cast<size_t>(held)]), 0);
        w.EvKeyDown(TKeyChord{KeyEscape, 0});
        EXPECT_EQ(w.CurrentMouseTool(), nullptr);
        for (int i = 0; i <= w.Figure().LastPoint(); ++i)
            EXPECT_EQ(Vec3TaxicabDistance(w.Figure().points3[i], before[static_cast<size_t>(i)]), 0) << i;
        EXPECT_EQ(w.Figure().attrs[held].labelShown, 0);
        EXPECT_EQ(w.History().Count(), steps);
        EXPECT_FALSE(w.IsModified());
    }
}

TEST(SphereMouse, TheLabelToggleAdvancesThePointTypeOfAHiddenLabel) {
    TSphMouseWin w;
    TSphMouseFrame fr(w);
    const int16_t p = w.FreePoint(fr.At(0.3L, 0));
    w.SetMouseMode(MouseModeDragPoints);
    TPointAttr& a = w.Figure().attrs[p];
    a.labelShown = 1;
    a.mark = 4;
    // The states after four clicks, starting from a shown label and mark 4. Hiding keeps the mark,
    // and showing again moves it on by one, with 4 going round to 0; the next pair of clicks then
    // takes 0 to 1.
    const struct {
        uint8_t shown;
        int16_t mark;
    } expected[] = {{0, 4}, {1, 0}, {0, 0}, {1, 1}};
    for (const auto& e : expected) {
        w.RightClick(w.PixelOfPoint(p));
        EXPECT_EQ(a.labelShown, e.shown);
        EXPECT_EQ(a.mark, e.mark);
    }
    // Off the point: nothing.
    w.RightClick(w.PixelOf(fr.At(0.9L, 2)));
    EXPECT_EQ(a.labelShown, 1);
    EXPECT_EQ(a.mark, 1);
}

} // namespace
} // namespace kv
