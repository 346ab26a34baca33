// The plane window's mouse tools driven by synthesised presses, moves and releases:
// the rubber band of the drawing modes, the right-button point tool, the point and
// rotation drags and where a dragged point may go on its object, in the Euclidean
// plane and in both models of the hyperbolic plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/dialogs/FillDlg.h"
#include "engine/model/Lookups.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "support/ScriptedMessages.h"
#include "view/Hyperbolic.h"

using namespace kv;
using kvtest::Cross;
using kvtest::InModel;

namespace {

// Drives the window's mouse handlers directly with synthesised events. Positions are given in
// plane coordinates but travel as pixels, so they are rounded on the way: exact comparisons must
// use Seen(p) and not p. The message script is emptied when the window is made, so the message
// counts belong to one window.
class TMouseWin : public kvtest::TPlaneTestWin {
public:
    explicit TMouseWin(bool hyperbolic = false, bool halfPlane = false)
        : TPlaneTestWin(hyperbolic, halfPlane) {
        kvtest::Script().Clear();
    }

    // Counts the rebuilds of the figure. Setup steps may add to it, so tests that check a number
    // of replays set it to 0 just before the drag.
    int replays = 0;
    // Off, the tables stay as the test made them (a figure put in by hand).
    bool replayTables = true;
    // The call is counted even when replayTables is off; only the rebuilding is left out then.
    // Tests that fill the tables by hand need that, as their points have no steps to be rebuilt
    // from.
    void ReplayHistory(std::string* listing, int flag) override {
        ++replays;
        if (replayTables) TPlaneTestWin::ReplayHistory(listing, flag);
    }

    // Where the window sees the mouse when it is put over p.
    TVec2 Seen(TVec2 p) const {
        // Goes to the pixel and back, the same rounding an event suffers. A point placed by the
        // mouse equals this value exactly, which is why the tests can compare with EXPECT_EQ.
        TVec2 w;
        PixelToWorld(PixelOf(p), &w);
        return w;
    }
    void Press(TVec2 p) { EvLButtonDown(Info(PixelOf(p), TMouseButton::Left, true)); }
    void MoveTo(TVec2 p) { EvMouseMove(Info(PixelOf(p), TMouseButton::None, true)); }
    void Release(TVec2 p) { EvLButtonUp(Info(PixelOf(p), TMouseButton::Left, false)); }
    // Makes evenly spaced moves, the last of them at the target, and then releases there. With
    // moves = 4 the mouse is seen at 1/4, 2/4, 3/4 and 4/4 of the way. Replay counts are compared
    // with this number, so the release must not add a replay of its own.
    void Drag(TVec2 from, TVec2 to, int moves = 4) {
        Press(from);
        for (int i = 1; i <= moves; ++i)
            MoveTo(from + (to - from) * (static_cast<Real>(i) / moves));
        Release(to);
    }
    void RightClick(TVec2 p) { EvRButtonDown(Info(PixelOf(p), TMouseButton::Right, false, true)); }
    void Mode(int16_t mode) { OptionCommands().CmMouseMode(mode); }

    // A free point made by its step, its position waiting in its slot.
    int16_t FreePoint(Real x, Real y) {
        // The position has to be in the slot after the last point before step 121 runs, because
        // the step takes it from there. Point() leaves no step in the history; points made here
        // do, and so they survive a replay. Use this one for figures that are dragged.
        TFigureModel& f = Figure();
        f.points[f.LastPoint() + 1] = {x, y};
        EXPECT_EQ(RunStep(121, {FreeLabelCode()}), 0);
        return f.LastPoint();
    }
    TVec2 At(int i) const { return Figure().points[i]; }
};

Real Norm(TVec2 v) {
    // A plain length in the drawing's coordinates, in the hyperbolic models too. Hyperbolic
    // lengths go through HypDistance.
    return sqrtl(v.x * v.x + v.y * v.y);
}

// The distance of p from the line through a and b.
Real DistanceFromLine(TVec2 a, TVec2 b, TVec2 p) {
    // The cross product is the area of the parallelogram on ab and ap; divided by the base ab it
    // gives the height. a and b must differ, or this divides by zero.
    return fabsl(Cross(b - a, p - a)) / Norm(b - a);
}

THypModel ModelOf(const TMouseWin& w) {
    // Answers Disk for a Euclidean window as well, so callers look at IsHyperbolic() or their own
    // flag before they use the result.
    return w.IsHalfPlane() ? THypModel::HalfPlane : THypModel::Disk;
}

// The hyperbolic distance of p from the line ab, from the kernel's foot.
Real HypDistanceToLine(THypModel model, TVec2 a, TVec2 b, TVec2 p) {
    // Asks the kernel for the foot of the perpendicular from p and measures the way to it, so the
    // result has no sign and does not tell the two sides of the line apart.
    TVec2 foot;
    HypPerpendicular(model, a, b, p, foot, HypPerpFoot);
    return HypDistance(model, p, foot);
}

int StepsOfType(TMouseWin& w, int16_t type) {
    int n = 0;
    for (const TStep& s : w.History().Steps())
        n += s.type == type;
    return n;
}

} // namespace

// --- the rubber band ----------------------------------------------------------------------------

TEST(PlaneMouseBand, DrawingModesMakeTheirLineKindFromPointToPoint) {
    // first and last tell whether the finished line runs on beyond the point listed first and
    // beyond the one listed last: neither for a segment, the last for a ray, both for a line.
    struct Case {
        int16_t mode, type;
        bool first, last;
    };
    const Case cases[] = {{MouseModeSegments, 111, false, false},
                          {MouseModeRays, 117, false, true},
                          {MouseModeLines, 116, true, true}};
    for (bool hyperbolic : {false, true})
        for (const Case& c : cases) {
            TMouseWin w(hyperbolic);
            // Shrinks the figure for the disk: the ends become (-0.4, 0) and (0.4, 0.2), well
            // inside the unit circle. The line between them misses the centre, so it is drawn as
            // an arc.
            const Real s = hyperbolic ? 0.1L : 1;
            const int16_t a = w.Point(-4 * s, 0), b = w.Point(4 * s, 2 * s);
            w.Mode(c.mode);
            w.Drag(w.At(a), w.At(b));
            ASSERT_EQ(w.History().Count(), 1) << c.mode << hyperbolic;
            EXPECT_EQ(w.History()[0].type, c.type);
            const int16_t line = FindLineThrough(w.Figure(), a, b);
            ASSERT_GE(line, 0);
            EXPECT_EQ(w.Figure().segments[line].extendedFirst != 0, c.first);
            EXPECT_EQ(w.Figure().segments[line].extendedLast != 0, c.last);
            EXPECT_EQ(w.replays, 0) << "a new line needs no replay";
            if (hyperbolic) {
                // The model curve runs through both points.
                const TModelCurve& curve = w.Figure().segmentCurves[line];
                // Kind 0 is a circle with its centre in points[2] and a point of it in points[0].
                // Both ends must be at that radius from the centre. A straight curve has no centre
                // to measure from, so it is passed over.
                if (curve.kind == 0) {
                    const Real r = Norm(curve.points[0] - curve.points[2]);
                    EXPECT_NEAR(Norm(w.At(a) - curve.points[2]), r, 1e-12L);
                    EXPECT_NEAR(Norm(w.At(b) - curve.points[2]), r, 1e-12L);
                }
            }
        }
}

TEST(PlaneMouseBand, ANewLineTakesTheStyleBoxPen) {
    TMouseWin w;
    const int16_t a = w.Point(-2, 0), b = w.Point(2, 0);
    w.Mode(MouseModeSegments);
    w.Drag(w.At(a), w.At(b));
    ASSERT_EQ(w.History().Count(), 1);
    const TPenAttr box = w.StyleBoxPen();
    const TPenAttr drawn = w.Figure().segments[0].pen;
    EXPECT_EQ(drawn.colour, box.colour);
    EXPECT_EQ(drawn.width, box.width);
    EXPECT_EQ(drawn.style, box.style);
}

TEST(PlaneMouseBand, NoLineFromAPointToItselfOrToEmptySpaceOrFromEmptySpace) {
    TMouseWin w;
    const int16_t a = w.Point(-2, 0);
    w.Point(2, 0);
    w.Mode(MouseModeSegments);
    // Three ways to end without a line: back on the start point, over empty space, and from empty
    // space to a point. (0, 3) is far from both points, so no point is picked up there. An index
    // of -1 below means an empty line table.
    w.Drag(w.At(a), w.At(a));
    w.Drag(w.At(a), {0, 3});
    w.Drag({0, 3}, w.At(a));
    EXPECT_EQ(w.History().Count(), 0);
    EXPECT_EQ(w.Figure().LastSegment(), -1);
    EXPECT_FALSE(w.MouseToolActive());
}

TEST(PlaneMouseBand, AnExistingLineIsMadeToMatchTheDraggedKind) {
    struct Case {
        int16_t mode;
        bool fromFirst;   // dragged from the first listed point towards the last
        bool first, last; // the extensions afterwards
        int retractions;
    };
    // Over a segment AB (A listed first).
    const Case cases[] = {
        {MouseModeLines, true, true, true, 2},
        {MouseModeRays, true, false, true, 1},
        {MouseModeRays, false, true, false, 1},
    };
    for (const Case& c : cases) {
        TMouseWin w;
        const int16_t a = w.Point(-2, 0), b = w.Point(2, 1);
        w.Mode(MouseModeSegments);
        w.Drag(w.At(a), w.At(b));
        ASSERT_EQ(w.History().Count(), 1);
        w.Mode(c.mode);
        // The direction matters for a ray, which runs on past the point where the drag ends. From
        // A to B the existing segment is extended at its last point, from B to A at its first.
        c.fromFirst ? w.Drag(w.At(a), w.At(b)) : w.Drag(w.At(b), w.At(a));
        const TSegmentRec& r = w.Figure().segments[0];
        EXPECT_EQ(r.extendedFirst != 0, c.first) << c.mode << c.fromFirst;
        EXPECT_EQ(r.extendedLast != 0, c.last) << c.mode << c.fromFirst;
        // Each end that gets extended costs one step of type 112, so turning a segment into a full
        // line takes two and turning it into a ray takes one. The line keeps its slot 0
        // throughout.
        EXPECT_EQ(StepsOfType(w, 112), c.retractions);
        EXPECT_EQ(w.Figure().LastSegment(), 0) << "no second line";
        if (c.retractions == 2) {
            // Step 0 is the segment itself, so index 1 is the first extension. A positive refs[0]
            // marks the last end.
            EXPECT_GT(w.History()[1].refs[0], 0) << "the last end first";
        }
    }
}

TEST(PlaneMouseBand, DraggingTheSameSegmentAgainDeletesItOnlyWhenAllowed) {
    TMouseWin w;
    const int16_t a = w.Point(-2, 0), b = w.Point(2, 1);
    w.Mode(MouseModeSegments);
    w.Drag(w.At(a), w.At(b));
    w.Drag(w.At(a), w.At(b));
    EXPECT_EQ(w.History().Count(), 1) << "deleting by the mouse is off";
    EXPECT_TRUE(w.Figure().segments[0].shown);
    w.SetMouseDeleteAllowed(true);
    // Dragged the other way round this time: the direction plays no part when a segment is
    // recognised for deletion. The deletion is a step of its own, and the segment keeps its slot
    // with shown switched off.
    w.Drag(w.At(b), w.At(a));
    ASSERT_EQ(w.History().Count(), 2);
    EXPECT_FALSE(w.Figure().segments[0].shown);
}

TEST(PlaneMouseBand, ACircleFromCentreToPointAndItsDeletion) {
    TMouseWin w;
    const int16_t c = w.Point(0, 0), p = w.Point(2, 0);
    w.Mode(MouseModeCircles);
    w.Drag(w.At(c), w.At(p));
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.History()[0].type, 91);
    EXPECT_EQ(FindCircleThrough(w.Figure(), c, p), 0);
    // The same pair as before, centre first. While deletion is off the drag must neither remove
    // the circle nor put a second one on top; once allowed, it adds a step and hides the circle in
    // slot 0.
    w.Drag(w.At(c), w.At(p));
    EXPECT_EQ(w.History().Count(), 1) << "deleting by the mouse is off";
    w.SetMouseDeleteAllowed(true);
    w.Drag(w.At(c), w.At(p));
    EXPECT_EQ(w.History().Count(), 2);
    EXPECT_FALSE(w.Figure().circles[0].shown);
}

TEST(PlaneMouseBand, ACircleDraggedToEmptySpaceMakesItsPointThere) {
    for (bool hyperbolic : {false, true}) {
        TMouseWin w(hyperbolic);
        const Real s = hyperbolic ? 0.2L : 1;
        const int16_t c = w.FreePoint(0, 0);
        w.Mode(MouseModeCircles);
        const TVec2 to{2 * s, 1 * s};
        w.Drag(w.At(c), to);
        // Three steps: the centre's own 121 from FreePoint, then a 121 for the new point and a 91
        // for the circle. The point must come before the circle, which refers to it.
        ASSERT_EQ(w.History().Count(), 3) << hyperbolic;
        EXPECT_EQ(w.History()[1].type, 121);
        EXPECT_EQ(w.History()[2].type, 91);
        const int16_t p = w.Figure().LastPoint();
        EXPECT_EQ(w.At(p).x, w.Seen(to).x);
        EXPECT_EQ(FindCircleThrough(w.Figure(), c, p), 0);
        if (hyperbolic) {
            // Released outside the model: nothing.
            w.Drag(w.At(c), {0.9L, 0.9L});
            EXPECT_EQ(w.History().Count(), 3);
        }
    }
}

// The band used to commit its step whatever the executor answered, so a refused step
// stayed in the history and failed again at every replay.
TEST(PlaneMouseBand, ARefusedStepIsShownAndNothingIsKept) {
    TMouseWin w;
    TFigureModel& f = w.Figure();
    const int16_t a = w.Point(-2, 0), b = w.Point(2, 1);
    const int16_t c = w.Point(-3, -3), d = w.Point(3, -3);
    // Fills the line table with copies of the line CD. A and B still have no line between them, so
    // the drag below has to ask for a new one and meets the full table, instead of changing a line
    // that exists.
    while (f.LastSegment() < f.SegmentCap())
        f.AddSegment(c, d);
    const int lines = f.LastSegment();
    w.Mode(MouseModeSegments);
    w.Drag(w.At(a), w.At(b));
    EXPECT_EQ(w.History().Count(), 0);
    // The refusal has to clear everything: no stored step, none pending, the line count as before
    // and message 4 shown once.
    EXPECT_FALSE(w.History().HasPending());
    EXPECT_EQ(f.LastSegment(), lines) << "the reserved line is given back";
    EXPECT_EQ(kvtest::CountMessages(4), 1);
}

TEST(PlaneMouseBand, ThePreviewFollowsTheMouseAndGoesAtTheRelease) {
    for (bool hyperbolic : {false, true}) {
        TMouseWin w(hyperbolic);
        const Real s = hyperbolic ? 0.15L : 1;
        const int16_t a = w.Point(-3 * s, -1 * s);
        w.Mode(MouseModeSegments);
        w.Press(w.At(a));
        const TVec2 q = w.Seen({3 * s, 2 * s});
        w.MoveTo(q);
        // The recording context keeps the drawing calls instead of painting them. Reading the
        // polylines back and turning their pixels into plane coordinates shows where the preview
        // really runs.
        TRecordingDc dc;
        w.DrawTopLayer(dc, -1);
        std::vector<TVec2> drawn;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::Polyline)
                for (TPoint p : r.points)
                    drawn.push_back({w.PixelToWorldX(p.x), w.PixelToWorldY(p.y)});
        ASSERT_FALSE(drawn.empty()) << hyperbolic;
        // It reaches from the start point to the mouse, no further.
        Real nearS = 1e9, nearQ = 1e9, far = 0;
        for (TVec2 p : drawn) {
            nearS = std::min(nearS, Norm(p - w.At(a)));
            nearQ = std::min(nearQ, Norm(p - q));
            // For each vertex the distance to the nearer end counts, and the largest of these is
            // kept. On a segment it stays at about half the length or less; a preview running far
            // past an end would exceed the full length tested below.
            far = std::max(far, std::min(Norm(p - w.At(a)), Norm(p - q)));
        }
        const Real pixel = w.ViewState().unitsPerPixelX;
        EXPECT_LT(nearS, 3 * pixel);
        EXPECT_LT(nearQ, 3 * pixel);
        EXPECT_LT(far, Norm(q - w.At(a))) << "a segment does not run beyond its ends";
        // Released over empty space, so no line is made. A polyline in the next recording could
        // only be the preview itself, left behind.
        w.Release({4 * s, -4 * s});
        TRecordingDc after;
        w.DrawTopLayer(after, -1);
        for (const TDcRecord& r : after.Records())
            EXPECT_NE(r.op, TDcOp::Polyline);
    }
}

TEST(PlaneMouseBand, TheCirclePreviewIsTheCircleOfTheGeometry) {
    // The three rounds are 0 for the Euclidean plane, 1 for the disk and 2 for the half plane.
    // Later tests with a model loop use the same numbers. The half plane gets its own positions
    // because its points need y above 0.
    for (int model = 0; model < 3; ++model) {
        TMouseWin w(model > 0, model == 2);
        const bool hyperbolic = model > 0;
        if (hyperbolic) w.SetDefaultHyperbolicView();
        const TVec2 centre = model == 2 ? TVec2{0.2L, 1} : hyperbolic ? TVec2{0.3L, 0.1L} : TVec2{1, 1};
        const TVec2 through = model == 2 ? TVec2{0.6L, 0.7L} : hyperbolic ? TVec2{0.5L, 0.4L} : TVec2{3, 2};
        const int16_t c = w.Point(centre.x, centre.y);
        w.Mode(MouseModeCircles);
        w.Press(w.At(c));
        const TVec2 q = w.Seen(through);
        w.MoveTo(q);
        TRecordingDc dc;
        w.DrawTopLayer(dc, -1);
        // The drawing has been recorded by now, so what this release does has no bearing on the
        // checks below.
        w.Release({-10, -10});
        const THypModel hm = ModelOf(w);
        const Real radius = hyperbolic ? HypDistance(hm, w.At(c), q) : Norm(q - w.At(c));
        const Real pixel = w.ViewState().unitsPerPixelX;
        int seen = 0;
        for (const TDcRecord& r : dc.Records()) {
            if (r.op != TDcOp::Polyline) continue;
            for (TPoint p : r.points) {
                const TVec2 at{w.PixelToWorldX(p.x), w.PixelToWorldY(p.y)};
                // Rounding to pixels can push a vertex just outside the model, where a hyperbolic
                // distance has no meaning, so such vertices are left out.
                if (hyperbolic && w.IsOutsideDomain(at)) continue;
                ++seen;
                if (hyperbolic) {
                    // A pixel's error, measured in the geometry at that place.
                    const Real scale = HypDistance(hm, at, at + TVec2{2 * pixel, 0}) + 1e-12L;
                    EXPECT_NEAR(HypDistance(hm, w.At(c), at), radius, 2 * scale) << model;
                } else {
                    EXPECT_NEAR(Norm(at - w.At(c)), radius, 2 * pixel);
                }
            }
        }
        // Makes sure that enough vertices were really measured; without it a preview that drew
        // nothing would pass.
        EXPECT_GT(seen, 8) << model;
    }
}

// --- the right button ----------------------------------------------------------------------------

TEST(PlaneMouseRight, AClickMakesAFreePointWithTheNextLabel) {
    for (int model = 0; model < 3; ++model) {
        TMouseWin w(model > 0, model == 2);
        const TVec2 where = model == 2 ? TVec2{0.3L, 0.8L} : TVec2{0.3L, 0.2L};
        w.Mode(MouseModeSegments);
        w.RightClick(where);
        ASSERT_EQ(w.Figure().LastPoint(), 0) << model;
        EXPECT_EQ(w.History().Count(), 1);
        EXPECT_EQ(w.History()[0].type, 121);
        const TVec2 seen = w.Seen(where);
        EXPECT_EQ(w.At(0).x, seen.x);
        EXPECT_EQ(w.At(0).y, seen.y);
        std::string label;
        w.LabelOf(0, label);
        EXPECT_EQ(label, "A");
        // The point stays where it was made when the figure is rebuilt.
        w.ReplayHistory(nullptr, 0);
        EXPECT_EQ(w.At(0).x, seen.x);
    }
}

TEST(PlaneMouseRight, OutsideTheHyperbolicModelNothingIsMade) {
    struct Case {
        bool halfPlane;
        TVec2 at;
    };
    // (0.8, 0.8) lies inside the square around the disk but about 1.13 from its centre, so testing
    // each coordinate against 1 would wrongly let it in. (1.2, 0) is plainly outside, and the half
    // plane ends at y = 0.
    const Case cases[] = {{false, {0.8L, 0.8L}}, {false, {1.2L, 0}}, {true, {0.5L, -0.2L}}};
    for (const Case& c : cases) {
        TMouseWin w(true, c.halfPlane);
        for (int16_t mode : {MouseModeSegments, MouseModeCircles, MouseModeRays, MouseModeLines}) {
            w.Mode(mode);
            w.RightClick(c.at);
        }
        EXPECT_EQ(w.Figure().LastPoint(), -1) << c.at.x << "," << c.at.y;
        EXPECT_EQ(w.History().Count(), 0);
        EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    }
}

TEST(PlaneMouseRight, AClickOnASegmentPutsAMovablePointOnIt) {
    TMouseWin w;
    const int16_t a = w.Point(-2, 0), b = w.Point(2, 2);
    w.Line(a, b);
    w.Mode(MouseModeSegments);
    // At x = 1 the segment passes through y = 1.5, so this click is 0.02 above it: close enough to
    // pick the segment, yet off it. The new point must be moved onto the line and not stay under
    // the mouse.
    const TVec2 click = w.Seen({1, 1.52L});
    w.RightClick(click);
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.History()[0].type, 201);
    const int16_t p = w.Figure().LastPoint();
    ASSERT_EQ(p, 2);
    EXPECT_TRUE(w.Figure().IsPointDefined(p));
    EXPECT_LT(DistanceFromLine(w.At(a), w.At(b), w.At(p)), 1e-15L);
    EXPECT_EQ(w.Figure().defs[p].parent, 0);
    EXPECT_GE(w.Figure().segments[0].IndexOf(p), 0) << "listed on the segment";
    // The stored parameter reproduces the position.
    const Real t = w.Figure().defs[p].parameter;
    const TVec2 back = w.At(a) + t * (w.At(b) - w.At(a));
    EXPECT_NEAR(back.x, w.At(p).x, 1e-15L);
    EXPECT_NEAR(back.y, w.At(p).y, 1e-15L);
}

TEST(PlaneMouseRight, AClickOnACirclePutsAMovablePointOnIt) {
    TMouseWin w;
    const int16_t c = w.Point(0, 0), q = w.Point(2, 0);
    w.Circle(c, q);
    w.Mode(MouseModeCircles);
    // The click is at distance 2.02 from the centre of a circle of radius 2, so the point has to
    // be drawn in to the radius.
    w.RightClick(w.Seen({0, 2.02L}));
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.History()[0].type, 202);
    const int16_t p = w.Figure().LastPoint();
    EXPECT_NEAR(Norm(w.At(p)), 2, 1e-15L);
    EXPECT_NEAR(w.At(p).x, 0, 1e-3L);
    EXPECT_EQ(w.Figure().defs[p].secondParent, 0);
}

TEST(PlaneMouseRight, WithinFourPixelsOfAPointNoNewPointIsMade) {
    TMouseWin w;
    const int16_t a = w.FreePoint(1, 1);
    w.Mode(MouseModeSegments);
    const Real pixel = w.ViewState().unitsPerPixelX;
    // 3 pixels away: the point itself, which no coordinates step made (message 18);
    // deleting by the mouse is off.
    w.RightClick({1 + 3 * pixel, 1});
    EXPECT_EQ(w.Figure().LastPoint(), a);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(kvtest::CountMessages(18), 1);
    // Allowed, the click deletes it.
    w.SetMouseDeleteAllowed(true);
    // The same click as before, now with deletion allowed: it adds step 141 that names the point,
    // and no second message 18 appears.
    w.RightClick({1 + 3 * pixel, 1});
    ASSERT_EQ(w.History().Count(), 2);
    EXPECT_EQ(w.History()[1].type, 141);
    EXPECT_EQ(w.History()[1].refs[0], a);
    // Five pixels away a new point is made.
    w.RightClick({1 + 5 * pixel, 1});
    // The deleted point keeps its slot, so the new one gets the next index, a + 1.
    EXPECT_EQ(w.Figure().LastPoint(), a + 1);
    EXPECT_EQ(kvtest::CountMessages(18), 1);
}

TEST(PlaneMouseRight, APointMadeByCoordinatesIsEditedInItsDialog) {
    TMouseWin w;
    ASSERT_EQ(w.RunStep(122, {}, "1", "2"), 0);
    const int16_t p = w.Figure().LastPoint();
    ASSERT_EQ(p, 0);
    w.Mode(MouseModeSegments);
    // The answers are queued before the click because the dialog is opened and closed inside the
    // handler of that click.
    kvtest::Script().AnswerDialog("XYEDIT").Type(211, "1.5").Type(212, "-0.5").Press(IdOk);
    w.RightClick(w.At(p));
    // The edit rewrites the two texts of the existing step 122 and the point moves to match; no
    // step is added, as the count of 1 further down confirms.
    EXPECT_EQ(w.History()[0].FieldText(0), "1.5");
    EXPECT_EQ(w.History()[0].FieldText(1), "-0.5");
    EXPECT_NEAR(w.At(p).x, 1.5L, 1e-15L);
    EXPECT_NEAR(w.At(p).y, -0.5L, 1e-15L);
    // An expression that does not evaluate changes nothing and is shown; the point
    // is not deleted.
    w.SetMouseDeleteAllowed(true);
    // "1+" lacks its second operand. The old text has to remain in the step, one message box
    // appears, and the failed edit must not fall through to the deletion that has just been
    // allowed.
    kvtest::Script().AnswerDialog("XYEDIT").Type(211, "1+").Type(212, "0").Press(IdOk);
    w.RightClick(w.At(p));
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.History()[0].FieldText(0), "1.5");
    EXPECT_NEAR(w.At(p).x, 1.5L, 1e-15L);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 1);
    // No point has this index, so the call has to answer with a code and must not touch another
    // point's step.
    EXPECT_EQ(w.EditPointCoordinates(p + 1), CodeNotEditable);
}

TEST(PlaneMouseRight, TheOtherModesHandTheButtonsToTheirTools) {
    TMouseWin w;
    const int16_t a = w.FreePoint(1, 1);
    // Drag mode: the right button shows or hides the label.
    w.Mode(MouseModeDragPoints);
    const uint8_t shown = w.Figure().attrs[a].labelShown;
    w.RightClick(w.At(a));
    EXPECT_NE(w.Figure().attrs[a].labelShown, shown);
    // Coordinates mode: the left button shows the point's coordinates while held, the
    // right one moves the view's centre there.
    w.Mode(MouseModeCoordinates);
    w.Press(w.At(a));
    EXPECT_EQ(w.CoordsShownPoint(), a);
    // Showing the coordinates is not a drag: the window keeps the index of the shown point while
    // the button is down and sets it back to -1 at the release.
    EXPECT_FALSE(w.MouseToolActive());
    w.Release(w.At(a));
    EXPECT_EQ(w.CoordsShownPoint(), -1);
    w.RightClick({2, -1});
    EXPECT_NEAR(w.ViewState().centre.x, 2, 0.02L);
    EXPECT_NEAR(w.ViewState().centre.y, -1, 0.02L);
    // The one step is the point's own from FreePoint. Changes to labels and to the view are not
    // recorded in the history.
    EXPECT_EQ(w.History().Count(), 1) << "no step from either";
}

TEST(PlaneMouseRight, TheRotationModeMovesTheCentre) {
    TMouseWin w;
    const int16_t a = w.Point(1, 2);
    w.Mode(MouseModeRotation);
    // A click 0.04 beside the point takes the point's exact position as the centre. The next
    // click, far from any point, uses the place under the mouse.
    w.RightClick(w.At(a) + TVec2{0.04L, 0});
    EXPECT_EQ(w.RotationCentre().x, 1);
    EXPECT_EQ(w.RotationCentre().y, 2);
    w.RightClick({-3, 1});
    EXPECT_EQ(w.RotationCentre().x, w.Seen({-3, 1}).x);
}

// --- dragging points ------------------------------------------------------------------------------

TEST(PlaneMouseDrag, AFreePointFollowsTheMouseWithOneReplayPerMove) {
    for (int model = 0; model < 3; ++model) {
        TMouseWin w(model > 0, model == 2);
        const bool hyperbolic = model > 0;
        const TVec2 start = model == 2 ? TVec2{0.2L, 1} : model == 1 ? TVec2{0.2L, 0.1L} : TVec2{1, 1};
        const int16_t p = w.FreePoint(start.x, start.y);
        const int16_t q = w.FreePoint(start.x - 0.3L, start.y + 0.2L);
        // A segment between the two points makes the replays matter: it has to be rebuilt after
        // each move so that its curve follows the dragged end. With the two free points this makes
        // the three steps counted below.
        ASSERT_EQ(w.RunStep(111, {p, q}), 0);
        w.Mode(MouseModeDragPoints);
        w.replays = 0;
        const TVec2 to = start + TVec2{0.3L, -0.2L};
        w.Drag(w.At(p), to, 5);
        // Five moves, five replays: pressing and releasing add none. The step keeps its place in
        // the history and the point's new position is what the replay uses.
        EXPECT_EQ(w.replays, 5) << model;
        EXPECT_EQ(w.At(p).x, w.Seen(to).x);
        EXPECT_EQ(w.At(p).y, w.Seen(to).y);
        EXPECT_EQ(w.History().Count(), 3) << "a drag adds no step";
        EXPECT_TRUE(w.IsModified());
        EXPECT_FALSE(w.Dragging());
        if (hyperbolic) {
            // The line follows its point.
            const TModelCurve& curve = w.Figure().segmentCurves[0];
            if (curve.kind == 0) {
                const Real r = Norm(curve.points[0] - curve.points[2]);
                EXPECT_NEAR(Norm(w.At(p) - curve.points[2]), r, 1e-12L);
            }
        }
    }
}

TEST(PlaneMouseDrag, AFreePointDoesNotLeaveTheHyperbolicModel) {
    for (bool halfPlane : {false, true}) {
        TMouseWin w(true, halfPlane);
        const TVec2 start = halfPlane ? TVec2{0, 0.5L} : TVec2{0, 0.5L};
        const int16_t p = w.FreePoint(start.x, start.y);
        w.Mode(MouseModeDragPoints);
        w.Press(w.At(p));
        // A permitted move comes first, so that there is a last good position different from the
        // start. The move outside must leave the point exactly there, neither following the mouse
        // nor returning to the start.
        w.MoveTo(halfPlane ? TVec2{0.1L, 0.3L} : TVec2{0.1L, 0.6L});
        const TVec2 inside = w.At(p);
        w.MoveTo(halfPlane ? TVec2{0.2L, -0.3L} : TVec2{0.9L, 0.9L});
        EXPECT_EQ(w.At(p).x, inside.x) << halfPlane;
        EXPECT_EQ(w.At(p).y, inside.y);
        w.Release({0, 0});
    }
}

TEST(PlaneMouseDrag, OrderedPointModeRoundsTheFreePointAtTheRelease) {
    TMouseWin w;
    const int16_t p = w.FreePoint(1, 1);
    w.CmOrderedPointMode();
    w.Mode(MouseModeDragPoints);
    w.Press(w.At(p));
    // During the drag the point follows the mouse to about (1.3, 2.62); the release then rounds
    // each coordinate to the nearest whole number, giving (1, 3).
    w.MoveTo({1.3L, 2.62L});
    EXPECT_NEAR(w.At(p).x, 1.3L, 0.02L) << "not while it moves";
    w.Release({1.3L, 2.62L});
    EXPECT_EQ(w.At(p).x, 1);
    EXPECT_EQ(w.At(p).y, 3);
}

// A constructed point on no object moves the whole figure: the view in the Euclidean
// plane, a motion of every point in the hyperbolic one.
TEST(PlaneMouseDrag, DraggingAConstructedPointMovesTheWholeFigure) {
    for (int model = 0; model < 3; ++model) {
        TMouseWin w(model > 0, model == 2);
        const bool hyperbolic = model > 0;
        const Real s = hyperbolic ? 0.2L : 1;
        const TVec2 o = model == 2 ? TVec2{0, 1} : TVec2{0, 0};
        const int16_t a = w.FreePoint(o.x - 2 * s, o.y - s), b = w.FreePoint(o.x + 2 * s, o.y + s);
        const int16_t c = w.FreePoint(o.x - 2 * s, o.y + s), d = w.FreePoint(o.x + 2 * s, o.y - s);
        ASSERT_EQ(w.RunStep(116, {a, b}), 0);
        ASSERT_EQ(w.RunStep(116, {c, d}), 0);
        // Crosses the lines AB and CD, which are the diagonals of a rectangle, so they do meet.
        // The result is accepted when it is 0 or negative; a positive code would be a failure.
        ASSERT_LE(w.RunStep(103, {a, b, c, d, 0, 1}), 0);
        const int16_t x = w.Figure().LastPoint();
        // A negative group marks the constructed point, which belongs to no movable group;
        // dragging it therefore has to move everything.
        ASSERT_LT(w.Figure().defs[x].group, 0);
        const THypModel hm = ModelOf(w);
        auto dist = [&](int i, int j) {
            return hyperbolic ? HypDistance(hm, w.At(i), w.At(j)) : Norm(w.At(i) - w.At(j));
        };
        const Real ab = dist(a, b), ac = dist(a, c), bd = dist(b, d);
        const TVec2 centre = w.ViewState().centre, before = w.At(x);
        w.Mode(MouseModeDragPoints);
        const TVec2 to = before + TVec2{0.1L * s, 0.05L * s};
        if (!hyperbolic) {
            // The mouse moves on the screen while the view moves under it.
            const TPoint from = w.PixelOf(before), end{from.x + 30, from.y - 12};
            w.EvLButtonDown(TMouseWin::Info(from, TMouseButton::Left, true));
            for (int k = 1; k <= 3; ++k)
                w.EvMouseMove(TMouseWin::Info({from.x + 10 * k, from.y - 4 * k}, TMouseButton::None, true));
            w.EvLButtonUp(TMouseWin::Info(end, TMouseButton::Left, false));
            EXPECT_EQ(w.At(x).x, before.x) << "the figure stays in the plane";
            EXPECT_EQ(w.At(x).y, before.y);
            // The view went the other way: the figure follows the mouse.
            EXPECT_NEAR(w.ViewState().centre.x, centre.x - 30 * w.ViewState().unitsPerPixelX, 1e-12L);
            EXPECT_NEAR(w.ViewState().centre.y, centre.y - 12 * w.ViewState().unitsPerPixelY, 1e-12L);
        } else {
            w.Drag(before, to);
            // Here the points themselves move and the view stays. Equal distances before and after
            // show that the figure was carried along as a whole and not bent.
            EXPECT_LT(Norm(w.At(x) - w.Seen(to)), 1e-12L) << model;
            EXPECT_NEAR(dist(a, b), ab, 1e-12L);
            EXPECT_NEAR(dist(a, c), ac, 1e-12L);
            EXPECT_NEAR(dist(b, d), bd, 1e-12L);
            EXPECT_EQ(w.ViewState().centre.x, centre.x);
        }
    }
}

TEST(PlaneMouseDrag, APointOnASegmentStaysOnItAndItsParameterReproducesIt) {
    struct Case {
        bool autoExtend;
        int16_t lineType;
        TVec2 mouse;
        bool moves; // beyond an end
    };
    // The line is y = x / 2 with A at parameter 0 and B at 1. The feet of the three mouse
    // positions are at about 0.79, 1.45 and -0.35. A segment allows just the first, unless
    // AutoExtend is on; a ray also allows values above 1, and a full line allows both sides.
    const Case cases[] = {
        {false, 111, {0.52L, 1.9L}, true},   {false, 111, {3.5L, 2.5L}, false},
        {false, 111, {-3.5L, -1.5L}, false}, {true, 111, {3.5L, 2.5L}, true},
        {false, 117, {3.5L, 2.5L}, true},    {false, 117, {-3.5L, -1.5L}, false},
        {false, 116, {-3.5L, -1.5L}, true},
    };
    for (const Case& c : cases) {
        TMouseWin w;
        if (c.autoExtend) w.CmAutoExtend();
        const int16_t a = w.FreePoint(-2, -1), b = w.FreePoint(2, 1);
        ASSERT_EQ(w.RunStep(c.lineType, {a, b}), 0);
        // The starting parameter has to be put into the slot after the last point before step 201
        // runs, because the step reads it there. With 0.25 the point begins at (-1, -0.5).
        w.Figure().defs[w.Figure().LastPoint() + 1].parameter = 0.25L;
        ASSERT_EQ(w.RunStep(201, {a, b, 0}), 0);
        const int16_t p = w.Figure().LastPoint();
        const TVec2 before = w.At(p);
        w.Mode(MouseModeDragPoints);
        w.Drag(before, c.mouse, 3);
        const TVec2 A = w.At(a), B = w.At(b), P = w.At(p);
        const Real size = Norm(B - A);
        EXPECT_LT(DistanceFromLine(A, B, P), 1e-12L * size) << c.lineType << c.autoExtend;
        const Real t = w.Figure().defs[p].parameter;
        const TVec2 back = A + t * (B - A);
        EXPECT_LT(Norm(back - P), 1e-12L * size);
        if (c.moves) {
            // The foot of the perpendicular from where the mouse was seen.
            const TVec2 m = w.Seen(c.mouse);
            // The dot product of AM and AB over the squared length of AB gives the parameter of
            // the foot of the perpendicular. For the mouse at (3.5, 2.5) that is (5.5 * 4 + 3.5 *
            // 2) / 20 = 1.45.
            const Real expected = ((m.x - A.x) * (B.x - A.x) + (m.y - A.y) * (B.y - A.y)) / (size * size);
            EXPECT_NEAR(t, expected, 1e-12L);
        } else {
            // Where the mouse ends beyond a closed end the point may have moved on the way, so its
            // exact place is left open; it must still be between A and B.
            EXPECT_GE(t, 0);
            EXPECT_LE(t, 1);
        }
    }
}

TEST(PlaneMouseDrag, APointOnACircleStaysOnItAndItsParameterReproducesIt) {
    TMouseWin w;
    const int16_t c = w.FreePoint(0.5L, 0.5L), q = w.FreePoint(2.5L, 0.5L);
    ASSERT_EQ(w.RunStep(91, {c, q}), 0);
    // For a circle the parameter is the fraction of a full turn, counter-clockwise from Q as seen
    // from the centre, so 0.1 stands for 36 degrees.
    w.Figure().defs[w.Figure().LastPoint() + 1].parameter = 0.1L;
    ASSERT_EQ(w.RunStep(202, {c, q, 0}), 0);
    const int16_t p = w.Figure().LastPoint();
    w.Mode(MouseModeDragPoints);
    // Straight above the centre the fraction is about 0.25. The last position is very close to the
    // centre: however short the way from there to the mouse, its direction still decides and the
    // point stays at distance 2.
    for (TVec2 mouse : {TVec2{0.5L, 3}, TVec2{-3, -0.1L}, TVec2{0.6L, -1}, TVec2{0.5L, 0.52L}}) {
        w.Drag(w.At(p), mouse, 3);
        const TVec2 C = w.At(c), Q = w.At(q), P = w.At(p);
        EXPECT_NEAR(Norm(P - C), 2, 1e-12L * 2) << mouse.x << "," << mouse.y;
        const Real turn = w.Figure().defs[p].parameter * 2 * Pi80;
        // Turns the arm from C to Q by the stored fraction, as a replay has to do, and compares
        // the result with the dragged position.
        const TVec2 back = C + TVec2{(Q - C).x * cosl(turn) - (Q - C).y * sinl(turn),
                                     (Q - C).x * sinl(turn) + (Q - C).y * cosl(turn)};
        EXPECT_LT(Norm(back - P), 1e-12L * 2);
        // On the ray from the centre through the mouse.
        const TVec2 m = w.Seen(mouse);
        EXPECT_LT(fabsl(Cross(m - C, P - C)), 1e-12L * Norm(m - C) * 2);
    }
}

TEST(PlaneMouseConstraint, AnArcPointStaysOnTheArcUnlessAutoExtendIsOn) {
    TMouseWin w;
    TFigureModel& f = w.Figure();
    const int16_t c = w.Point(0, 0), q = w.Point(2, 0);
    const int16_t arc = w.Circle(c, q, 90);
    const int16_t p = w.Point(2, 0);
    // Ties the point to its object by hand. The second argument names a line or one of the special
    // curves, the third a circle or arc and the fourth, in the polygon test below, a polygon; -1
    // stands for none.
    f.defs[p].Set(-1, -1, arc, c, q);
    struct Case {
        Real degrees;
        bool autoExtend, moves;
        Real fraction;
    };
    // On an arc the fraction counts arcs, not full turns: 45 of 90 degrees give 0.5. With
    // AutoExtend on it may pass 1, so 135 degrees give 1.5, and -30 degrees is taken as 330, which
    // gives 330 / 90.
    const Case cases[] = {{45, false, true, 0.5L}, {89, false, true, 89 / 90.0L},
                          {135, false, false, 0},  {-30, false, false, 0},
                          {135, true, true, 1.5L}, {-30, true, true, 330 / 90.0L}};
    for (const Case& k : cases) {
        w.SetAutoExtend(k.autoExtend);
        const Real r = k.degrees * Pi80 / 180;
        TVec2 at;
        Real fraction = 0;
        // The mouse is put at radius 3 while the arc has radius 2, so the answer has to be
        // projected. When the move is refused the outputs mean nothing, and the row ends after
        // this check.
        ASSERT_EQ(w.ConstrainedTarget(p, {3 * cosl(r), 3 * sinl(r)}, at, fraction), k.moves) << k.degrees;
        if (!k.moves) continue;
        EXPECT_NEAR(fraction, k.fraction, 1e-15L) << k.degrees;
        EXPECT_NEAR(at.x, 2 * cosl(r), 1e-15L);
        EXPECT_NEAR(at.y, 2 * sinl(r), 1e-15L);
    }
}

// The constraints alone, in both hyperbolic models (the placements of points on
// hyperbolic objects are the executors' business).
TEST(PlaneMouseConstraint, AHyperbolicLinePointStaysOnTheLineAtItsParameter) {
    for (bool halfPlane : {false, true}) {
        TMouseWin w(true, halfPlane);
        TFigureModel& f = w.Figure();
        const int16_t a = w.Point(InModel(halfPlane, {-0.5L, 0.1L}).x, InModel(halfPlane, {-0.5L, 0.1L}).y);
        const int16_t b = w.Point(InModel(halfPlane, {0.4L, 0.3L}).x, InModel(halfPlane, {0.4L, 0.3L}).y);
        const int16_t line = w.Line(a, b);
        const TVec2 mid = InModel(halfPlane, {0, 0.25L});
        const int16_t p = w.Point(mid.x, mid.y);
        f.defs[p].Set(-1, line, -1, a, b);
        const THypModel model = ModelOf(w);
        for (TVec2 disk : {TVec2{0, 0.4L}, TVec2{-0.3L, 0}, TVec2{0.2L, 0.5L}}) {
            TVec2 at;
            Real t = 0;
            // ConstrainedTarget changes neither the point nor its parameter; it answers whether
            // the move is allowed and gives the place and the parameter. The positions are written
            // in disk coordinates and InModel carries them over, so both models are tested with
            // the same figure.
            ASSERT_TRUE(w.ConstrainedTarget(p, InModel(halfPlane, disk), at, t)) << halfPlane;
            EXPECT_LT(HypDistanceToLine(model, f.points[a], f.points[b], at), 1e-12L);
            TVec2 back;
            // Places a point from the returned parameter and compares it with the returned
            // position. The two have to agree, or the point would jump at the next replay.
            HypPointOnSegment(model, f.points[a], f.points[b], t, back);
            EXPECT_LT(Norm(back - at), 1e-12L * Norm(f.points[b] - f.points[a])) << t;
        }
        // Beyond B on a segment, with AutoExtend off: no move.
        TVec2 at;
        Real t = 0;
        // (0.8, 0.45) is still inside the disk, about 0.92 from its centre, so the refusal comes
        // from the end B of the segment and not from the edge of the model.
        EXPECT_FALSE(w.ConstrainedTarget(p, InModel(halfPlane, {0.8L, 0.45L}), at, t));
        w.SetAutoExtend(true);
        EXPECT_TRUE(w.ConstrainedTarget(p, InModel(halfPlane, {0.8L, 0.45L}), at, t));
        EXPECT_GT(t, 1);
    }
}

TEST(PlaneMouseConstraint, AHyperbolicCirclePointKeepsItsDistanceFromTheCentre) {
    for (bool halfPlane : {false, true}) {
        TMouseWin w(true, halfPlane);
        TFigureModel& f = w.Figure();
        const TVec2 cm = InModel(halfPlane, {0.2L, 0.1L}), qm = InModel(halfPlane, {0.5L, 0.1L});
        const int16_t c = w.Point(cm.x, cm.y), q = w.Point(qm.x, qm.y);
        const int16_t circle = w.Circle(c, q);
        const int16_t p = w.Point(qm.x, qm.y);
        f.defs[p].Set(-1, -1, circle, c, q);
        const THypModel model = ModelOf(w);
        // Measured with the hyperbolic distance: in the model's own coordinates a hyperbolic
        // circle's centre is in general not the middle of the drawn circle, so Norm would not stay
        // constant.
        const Real radius = HypDistance(model, cm, qm);
        for (TVec2 disk : {TVec2{0.2L, 0.6L}, TVec2{-0.5L, -0.2L}, TVec2{0.3L, -0.1L}}) {
            TVec2 at;
            Real fraction = 0;
            ASSERT_TRUE(w.ConstrainedTarget(p, InModel(halfPlane, disk), at, fraction));
            EXPECT_NEAR(HypDistance(model, cm, at), radius, 1e-12L) << halfPlane;
            TVec2 back;
            // The fraction is part of a full hyperbolic turn about the centre, starting at the
            // point that defines the circle.
            HypRotateAbout(model, cm, qm, fraction * 2 * Pi80, back);
            EXPECT_LT(Norm(back - at), 1e-12L) << fraction;
        }
    }
}

TEST(PlaneMouseConstraint, AHypercyclePointKeepsItsDistanceToTheBaseLine) {
    for (bool halfPlane : {false, true}) {
        TMouseWin w(true, halfPlane);
        TFigureModel& f = w.Figure();
        const TVec2 am = InModel(halfPlane, {-0.4L, -0.1L}), bm = InModel(halfPlane, {0.4L, 0.05L});
        const TVec2 hm = InModel(halfPlane, {0, 0.35L});
        const int16_t a = w.Point(am.x, am.y), b = w.Point(bm.x, bm.y), h = w.Point(hm.x, hm.y);
        const int16_t base = w.Line(a, b);
        // Reserves slot 0 of the hypercycle table before anything is written to it.
        // HypercycleCurve then works out the curve from the base line and the point h, so both
        // have to exist already.
        ASSERT_TRUE(f.ReserveObjects(0, 0, 0, 1, 0));
        f.hypercycles[0].shown = 1;
        f.HypercycleCurve(0, base, h);
        const int16_t p = w.Point(hm.x, hm.y);
        // Special curves share the parent field with lines and are told apart by a base value; the
        // base itself stands for hypercycle 0.
        f.defs[p].Set(-1, ParentHypercycleBase, -1, -1, -1);
        const THypModel model = ModelOf(w);
        const Real distance = HypDistanceToLine(model, am, bm, hm);
        // The places range from close to the base line to close to the edge of the model. Wherever
        // the mouse is, the point must keep the distance that h has.
        for (TVec2 disk : {TVec2{0.3L, 0.4L}, TVec2{-0.6L, 0.2L}, TVec2{0, 0.9L}, TVec2{0.1L, 0}}) {
            TVec2 at;
            Real parameter = 0;
            ASSERT_TRUE(w.ConstrainedTarget(p, InModel(halfPlane, disk), at, parameter)) << halfPlane;
            EXPECT_NEAR(HypDistanceToLine(model, am, bm, at), distance, 1e-11L) << disk.x << "," << disk.y;
        }
    }
}

TEST(PlaneMouseConstraint, AHorocyclePointCannotCrossItsIdealPoint) {
    // The disk's horocycle about (0.5, 0) through the centre; its ideal point (1, 0).
    TMouseWin w(true);
    TFigureModel& f = w.Figure();
    ASSERT_TRUE(f.ReserveObjects(0, 0, 0, 0, 1));
    f.horocycles[0].shown = 1;
    TModelCurve& m = f.horocycleCurves[0];
    m.kind = 0;
    // As the model lays a horocycle out: its ideal point, a point of it, the centre.
    m.points[0] = {1, 0};
    m.points[1] = {0, 0};
    m.points[2] = {0.5L, 0};
    // At a quarter turn from the own point: (0.5, -0.5) (turns run counter-clockwise).
    const int16_t p = w.Point(0.5L, -0.5L);
    f.defs[p].Set(-1, ParentHorocycleBase, -1, -1, -1);
    f.defs[p].parameter = 0.25L;
    // Creeping towards the ideal point and past it, in small moves.
    Real last = 0.25L;
    for (int k = 1; k <= 20; ++k) {
        // The mouse goes from 0.275 to 0.75 of a turn in steps of 0.025. It reaches the ideal
        // point at k = 10, so k = 9 with 0.475 is the last place short of it.
        const Real turn = (0.25L + 0.025L * k) * 2 * Pi80;
        const TVec2 mouse{0.5L - 0.5L * cosl(turn), -0.5L * sinl(turn)};
        TVec2 at;
        Real fraction = 0;
        if (w.ConstrainedTarget(p, mouse, at, fraction)) {
            EXPECT_NEAR(Norm(at - TVec2{0.5L, 0}), 0.5L, 1e-15L);
            // Writes an accepted move back, as a drag does, so the next move is judged from where
            // the point now is.
            f.points[p] = at;
            f.defs[p].parameter = fraction;
            last = fraction;
        }
        EXPECT_LT(f.defs[p].parameter, 0.5L) << k;
    }
    EXPECT_GT(last, 0.45L) << "it came close";
    // The other way round, through the own point, it may go on.
    TVec2 at;
    Real fraction = 0;
    const Real back = 0.9L * 2 * Pi80;
    // 0.9 can be reached backwards through the own point without touching the ideal point, so it
    // is allowed, although it is more than 0.5.
    EXPECT_TRUE(w.ConstrainedTarget(p, {0.5L - 0.5L * cosl(back), -0.5L * sinl(back)}, at, fraction));
    EXPECT_NEAR(fraction, 0.9L, 1e-15L);
    // Just past the ideal point it may not.
    EXPECT_FALSE(w.ConstrainedTarget(p, {0.5L + 0.5L * cosl(0.2L), 0.5L * sinl(0.2L)}, at, fraction));
}

TEST(PlaneMouseConstraint, APolygonPointMovesAlongThePerimeter) {
    TMouseWin w;
    TFigureModel& f = w.Figure();
    const int16_t v0 = w.Point(-1, -1), v1 = w.Point(1, -1), v2 = w.Point(1, 1), v3 = w.Point(-1, 1);
    TFaceRec face;
    face.count = 4;
    face.vertices[0] = v0;
    face.vertices[1] = v1;
    face.vertices[2] = v2;
    face.vertices[3] = v3;
    // The first vertex is repeated after the last to close the outline; count stays 4 and does not
    // include the repetition.
    face.vertices[4] = v0;
    const int16_t polygon = f.AddFace(face);
    ASSERT_GE(polygon, 0);
    const int16_t p = w.Point(0, -1);
    f.defs[p].Set(-1, -1, -1, polygon, -1);
    struct Case {
        TVec2 mouse, at;
        Real parameter;
    };
    // The ray from the centre (0, 0) through the mouse meets the sides; perimeter 8.
    const Case cases[] = {{{3, 0.5L}, {1, 1.0L / 6}, (2 + 1 + 1.0L / 6) / 8},
                          {{0, 5}, {0, 1}, 5.0L / 8},
                          {{-2, -1}, {-1, -0.5L}, 7.5L / 8},
                          {{0.2L, -0.4L}, {0.5L, -1}, 1.5L / 8}};
    for (const Case& c : cases) {
        TVec2 at;
        Real parameter = 0;
        ASSERT_TRUE(w.ConstrainedTarget(p, c.mouse, at, parameter));
        EXPECT_NEAR(at.x, c.at.x, 1e-15L);
        EXPECT_NEAR(at.y, c.at.y, 1e-15L);
        EXPECT_NEAR(parameter, c.parameter, 1e-15L);
    }
    TVec2 at;
    Real parameter = 0;
    // From the centre to itself there is no direction and so no ray to follow; the move has to be
    // refused.
    EXPECT_FALSE(w.ConstrainedTarget(p, {0, 0}, at, parameter)) << "the mouse at the centre";
}

// --- groups and rotation ------------------------------------------------------------------------

namespace {

// A parallelogram (one step, one group of four points); its six distances.
std::vector<Real> GroupDistances(TMouseWin& w, int first) {
    // Takes the pairs in a fixed order (01, 02, 03, 12, 13, 23), so entry k before a motion and
    // entry k after it belong to the same two points.
    std::vector<Real> out;
    const THypModel model = ModelOf(w);
    for (int i = first; i < first + 4; ++i)
        for (int j = i + 1; j < first + 4; ++j)
            out.push_back(w.IsHyperbolic() ? HypDistance(model, w.At(i), w.At(j)) : Norm(w.At(i) - w.At(j)));
    return out;
}

} // namespace

namespace {

// Four points of one group and a free point beside them. The Euclidean window makes
// them by a parallelogram step and its free-point step; in the hyperbolic models they
// are put into the tables by hand, and the figure is not rebuilt from the history
// (the tool's motions are what is checked there).
int16_t MakeGroup(TMouseWin& w) {
    if (!w.IsHyperbolic()) {
        // The parallelogram step uses random numbers, so a fixed seed makes the same figure in
        // each run. Its four points get the indices 0 to 3, and the point returned is the
        // outsider.
        w.SetRandomSeed(7);
        EXPECT_EQ(w.RunStep(56, {}, "2", "70", "1.5"), 0);
        return w.FreePoint(4, 4);
    }
    w.replayTables = false;
    const TVec2 disk[] = {{-0.2L, -0.1L}, {0.3L, -0.15L}, {0.35L, 0.25L}, {-0.1L, 0.3L}, {0.6L, 0.6L}};
    for (int i = 0; i < 5; ++i) {
        const TVec2 p = InModel(w.IsHalfPlane(), disk[i]);
        // Equal positive group numbers tie the first four points together; 0 leaves the fifth on
        // its own. The function returns its index, 4, as the Euclidean branch does with the free
        // point.
        w.Figure().AddPoint(p.x, p.y, i < 4 ? 7 : 0, -1);
    }
    return 4;
}

} // namespace

TEST(PlaneMouseDrag, AGroupMovesAsAWholeAndKeepsItsDistances) {
    for (int model = 0; model < 3; ++model) {
        TMouseWin w(model > 0, model == 2);
        const bool hyperbolic = model > 0;
        const int16_t outsider = MakeGroup(w);
        ASSERT_GT(w.Figure().defs[0].group, 0);
        const TVec2 left = w.At(outsider);
        const std::vector<Real> before = GroupDistances(w, 0);
        w.Mode(MouseModeDragPoints);
        const TVec2 start = w.At(0);
        const TVec2 to = start + (hyperbolic ? TVec2{0.1L, 0.06L} : TVec2{1, 0.5L});
        w.replays = 0;
        w.Drag(start, to, 4);
        EXPECT_EQ(w.replays, 4);
        EXPECT_LT(Norm(w.At(0) - w.Seen(to)), 1e-12L) << model;
        const std::vector<Real> after = GroupDistances(w, 0);
        // The tolerance grows with the distance it is applied to, so long and short distances are
        // held to the same relative accuracy.
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_NEAR(after[k], before[k], 1e-12L * before[k]) << model << " " << k;
        EXPECT_EQ(w.At(outsider).x, left.x) << "a point of no group stays";
        EXPECT_EQ(w.At(outsider).y, left.y);
    }
}

TEST(PlaneMouseDrag, RotationTurnsTheGroupAboutTheCentreKeepingDistances) {
    for (int model = 0; model < 3; ++model) {
        TMouseWin w(model > 0, model == 2);
        const bool hyperbolic = model > 0;
        const int16_t outsider = MakeGroup(w);
        const TVec2 left = w.At(outsider);
        const TVec2 centre = model == 2 ? TVec2{0, 1} : TVec2{0, 0};
        w.SetRotationCentre(centre);
        const THypModel hm = ModelOf(w);
        auto dist = [&](TVec2 a, TVec2 b) { return hyperbolic ? HypDistance(hm, a, b) : Norm(a - b); };
        const std::vector<Real> before = GroupDistances(w, 0);
        std::vector<Real> radii;
        for (int i = 0; i < 4; ++i)
            radii.push_back(dist(centre, w.At(i)));
        w.Mode(MouseModeRotation);
        int16_t p = 0;
        // A vertex away from the centre.
        while (p < 3 && dist(centre, w.At(p)) < 0.1L)
            ++p;
        ASSERT_GE(dist(centre, w.At(p)), 0.1L) << model;
        const TVec2 start = w.At(p);
        // A quarter turn about the centre (the mouse's direction is what counts).
        const TVec2 d = (start - centre) * (hyperbolic ? 0.5L : 1);
        const TVec2 mouse = w.Seen(centre + TVec2{-d.y, d.x});
        w.replays = 0;
        w.Drag(start, mouse, 3);
        EXPECT_EQ(w.replays, 3);
        const std::vector<Real> after = GroupDistances(w, 0);
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_NEAR(after[k], before[k], 1e-12L * before[k]) << model << " " << k;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(dist(centre, w.At(i)), radii[static_cast<size_t>(i)], 1e-12L) << model << " " << i;
        // P now lies in the mouse's direction from the centre.
        const Real turned =
            hyperbolic ? HypAngle(hm, mouse, centre, w.At(p)) : Vec2SignedAngle(mouse, centre, w.At(p));
        // The angle at the centre between the mouse and the dragged vertex must vanish. It is
        // compared with the mouse as seen through its pixel, since that is the direction the tool
        // was given.
        EXPECT_NEAR(turned, 0, 1e-12L) << model;
        EXPECT_GT(Norm(w.At(p) - start), 0.01L) << "it turned";
        EXPECT_EQ(w.At(outsider).x, left.x);
    }
}

TEST(PlaneMouseDrag, RotationRefusesPointsOnObjectsAndAtTheCentre) {
    TMouseWin w;
    const int16_t a = w.FreePoint(-2, -1), b = w.FreePoint(2, 1);
    ASSERT_EQ(w.RunStep(111, {a, b}), 0);
    w.Figure().defs[w.Figure().LastPoint() + 1].parameter = 0.5L;
    ASSERT_EQ(w.RunStep(201, {a, b, 0}), 0);
    const int16_t p = w.Figure().LastPoint();
    w.Mode(MouseModeRotation);
    // The point on the segment is at its middle, (0, 0). Putting the centre slightly beside it
    // makes sure that the refusal comes from the segment and not from the point being at the
    // centre.
    w.SetRotationCentre({0.02L, 0.02L});
    w.Press(w.At(p));
    EXPECT_FALSE(w.MouseToolActive()) << "on a segment";
    w.SetRotationCentre(w.At(a));
    w.Press(w.At(a));
    EXPECT_FALSE(w.MouseToolActive()) << "at the centre";
    // The same centre and the same mode, but a free point away from the centre: this press does
    // start a rotation, which shows that the two refusals above were not general.
    w.Press(w.At(b));
    EXPECT_TRUE(w.MouseToolActive());
    w.Release(w.At(b));
}

TEST(PlaneMouseDrag, InTheFillDialogsMouseModeAClickNamesThePointAndMovesNothing) {
    TMouseWin w;
    const int16_t a = w.FreePoint(1, 1);
    w.Mode(MouseModeDragPoints);
    // Opens the fill dialog, which stays open beside the window. Its mouse button then turns
    // clicks in the figure into labels for the dialog.
    ASSERT_TRUE(w.Command(788));
    TFillDlg* fill = w.FillDialog();
    ASSERT_NE(fill, nullptr);
    fill->UserClick(FillMouseId);
    ASSERT_TRUE(fill->WantsMouseClicks());
    const TVec2 before = w.At(a);
    w.Press(before);
    EXPECT_FALSE(w.MouseToolActive());
    // The press started no tool, so this move and the release have nothing to drag and the point
    // stays where it was.
    w.MoveTo({2, 2});
    w.Release({2, 2});
    EXPECT_EQ(w.At(a).x, before.x);
    EXPECT_EQ(fill->GetItemText(FillLabelsId), "A");
    // The same button switches the dialog's mouse mode off again; the dialog is still open, yet
    // the next press starts a drag.
    fill->UserClick(FillMouseId);
    w.Press(before);
    EXPECT_TRUE(w.MouseToolActive()) << "out of its mouse mode the click drags again";
    w.Release(before);
}
