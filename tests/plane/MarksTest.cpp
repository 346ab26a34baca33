// Marks of the Euclidean plane window: their world sizes from the view, where each
// kind is drawn, the dialog that makes and deletes them, the size commands, their
// place in the document and what a mark naming vanished objects does.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/exec/Dispatch.h"
#include "plane/dialogs/MarkDlg.h"
#include "plane/model/Marks.h"
#include "plane/paint/MarkPaint.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"
#include "support/ScriptedMessages.h"
#include "support/TestKind.h"
#include "view/Pictex.h"

using namespace kv;
using kvtest::Script;
using kvtest::TPlaneTestWin;

namespace {

// A window whose free points are steps, so that undo and replay rebuild them.
class TMarkWin : public TPlaneTestWin {
public:
    TMarkWin() {
        SetKind(testKind_);
        Script().Clear();
    }
    int16_t FreePoint(Real x, Real y) {
        TFigureModel& f = Figure();
        const int16_t i = static_cast<int16_t>(f.LastPoint() + 1);
        f.points[i] = {x, y};
        EXPECT_EQ(RunStep(121, {-1}), 0);
        return i;
    }
    // A shown segment a-b made by a step, with its colour.
    int16_t Segment(int16_t a, int16_t b, int16_t colour = 0) {
        EXPECT_EQ(RunStep(111, {a, b, 0, 0, 0}), 0);
        const int16_t s = Figure().LastSegment();
        Figure().segments[s].shown = 1;
        Figure().segments[s].pen.colour = colour;
        return s;
    }
    void AddMark(std::array<int16_t, 3> refs, int kind, int count = 1, int sizeIndex = 0) {
        TPlaneMark m;
        m.refs = refs;
        m.code = static_cast<int16_t>(sizeIndex * 10 + kind);
        m.count = static_cast<int16_t>(count);
        PlaneModel().marks.insert(PlaneModel().marks.begin(), m);
    }
    std::array<Real, 4> World() const {
        return MarkWorldSizes(MarkSizes(), ScreenWidth(), ViewState().unitsPerPixelX);
    }
    Real Pixel() const { return ViewState().unitsPerPixelX; }

private:
    // The test's rows, in the window's value (testKind_).
    static std::span<const TExecutorRow> TestRows() {
        static constexpr TExecutorRow Rows[] = {{121, ExecLevelFigrC2Win, &FreePointStep}};
        return Rows;
    }

    static int16_t FreePointStep(TExecContext& ctx, std::string*) {
        const TVec2 at = ctx.model.points[ctx.model.LastPoint() + 1];
        return ctx.model.AddPoint(at.x, at.y, 0, ctx.Ref(0)) < 0 ? 4 : 0;
    }

    TConstructionKind testKind_ = kvtest::TestKindOf(Kind(), TestRows());
};

struct TDrawn {
    std::vector<TVec2> points; // world coordinates
    TColorRef colour;
};

// The lines drawn, in world coordinates.
std::vector<TDrawn> Drawn(const TPlaneTestWin& w, const TRecordingDc& dc) {
    std::vector<TDrawn> out;
    for (const TDcRecord& r : dc.Records()) {
        if (r.op != TDcOp::Polyline && r.op != TDcOp::Polygon) continue;
        TDrawn d{{}, r.state.pen.color};
        for (TPoint p : r.points)
            d.points.push_back({w.PixelToWorldX(p.x), w.PixelToWorldY(p.y)});
        out.push_back(d);
    }
    return out;
}

std::vector<TDrawn> DrawMarksOf(TMarkWin& w) {
    TRecordingDc dc;
    DrawMarks(w.PaintContext(dc));
    return Drawn(w, dc);
}

Real Length(TVec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Degrees between two directions, 0..180.
Real AngleBetween(TVec2 u, TVec2 v) {
    const Real c = (u.x * v.x + u.y * v.y) / (Length(u) * Length(v));
    return std::acos(std::clamp(c, Real(-1), Real(1))) * 180 / Pi80;
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

// --- sizes --------------------------------------------------------------------------------

// A tick is 1.1 % of the screen width long and an angle arc's radius is 3 % of it,
// at every zoom.
TEST(Marks, SizesKeepTheirLengthOnTheScreenAcrossZooms) {
    const Real screen = ScreenWidth();
    for (Real half : {Real(0.5), Real(5), Real(400)}) {
        TMarkWin w;
        w.SetViewByCentre(0, 0, half);
        const std::array<Real, 4> world = w.World();
        EXPECT_NEAR(2 * world[MarkTickSize] / w.Pixel(), 0.011L * screen, 1e-9L) << half;
        EXPECT_NEAR(world[MarkArcSize] / w.Pixel(), 0.030L * screen, 1e-9L) << half;
        EXPECT_NEAR(world[MarkRightAngleSize] / w.Pixel(), 0.010L * screen, 1e-9L) << half;
        EXPECT_NEAR(world[MarkArrowSize] / w.Pixel(), 0.011L * screen, 1e-9L) << half;

        // What is drawn follows: the tick across a segment spans 1.1 % of the screen.
        const Real s = half / 2;
        const int16_t a = w.FreePoint(-s, 0), b = w.FreePoint(s, 0);
        w.AddMark({a, b, w.Segment(a, b)}, MarkTick);
        const std::vector<TDrawn> ticks = DrawMarksOf(w);
        ASSERT_EQ(ticks.size(), 2u) << half;
        Real lo = 1e30L, hi = -1e30L;
        for (const TDrawn& d : ticks)
            for (TVec2 p : d.points)
                lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        EXPECT_NEAR((hi - lo) / w.Pixel(), 0.011L * screen, 1.01L) << half;
    }
}

// "5" stores 50; values outside 0.2..99.8 per cent, a cancel and no number keep the size.
TEST(Marks, SizeCommandsTakePerCentsWithinTheirBounds) {
    struct Case {
        int command;
        const char* typed; // nullptr: cancel
        int16_t expected;
    };
    const Case cases[] = {{846, "5", 50},      {847, "0.2", 2},    {848, "99.8", 998},
                          {849, "12.34", 123}, {846, "99.9", 11},  {846, "0.1", 11},
                          {847, "abc", 30},    {848, nullptr, 10}, {849, "-5", 11}};
    for (const Case& c : cases) {
        TMarkWin w;
        w.SetModified(false);
        const std::array<int16_t, 4> before = w.MarkSizes();
        kvtest::AnswerPrompt(c.typed);
        ASSERT_TRUE(w.Command(c.command));
        const TInteractionRecord* r = Script().Last();
        ASSERT_NE(r, nullptr);
        const int slot = c.command - CmMarkSizeFirstId;
        EXPECT_EQ(r->caption, LoadString(272 + slot));
        // The prompt shows the current size in per cent.
        if (!c.typed) {
            EXPECT_EQ(r->Control(211)->text, "1.0");
        }
        std::array<int16_t, 4> expected = before;
        expected[static_cast<size_t>(slot)] = c.expected;
        EXPECT_EQ(w.MarkSizes(), expected) << c.command << " " << (c.typed ? c.typed : "cancel");
        EXPECT_EQ(w.IsModified(), c.expected != before[static_cast<size_t>(slot)]) << c.typed;
    }
}

// --- drawing ------------------------------------------------------------------------------

// Ticks stand across the segment, centred on it, the first at 0.55 of the way and
// each next one half a tick further; their pen is the segment's colour.
TEST(Marks, TicksCrossTheSegmentFromFivePastTheMiddleOn) {
    TMarkWin w;
    w.SetMarkSizes({40, 30, 10, 11});
    const int16_t a = w.FreePoint(-2, -1), b = w.FreePoint(2, 2);
    w.AddMark({a, b, w.Segment(a, b, 3)}, MarkTick, 3, 10); // factor 2.0
    const std::vector<TDrawn> drawn = DrawMarksOf(w);
    ASSERT_EQ(drawn.size(), 6u);
    const TVec2 d{4, 3}, unit{0.8L, 0.6L};
    const Real half = 2 * w.World()[MarkTickSize]; // factor 2: half of the tick drawn
    const Real tolerance = 1.5L * w.Pixel();
    for (int k = 0; k < 3; ++k) {
        const TVec2 centre = TVec2{-2, -1} + d * 0.55L + unit * (half * k);
        for (int side = 0; side < 2; ++side) {
            const TDrawn& stroke = drawn[static_cast<size_t>(2 * k + side)];
            ASSERT_EQ(stroke.points.size(), 2u);
            EXPECT_NEAR(stroke.points[0].x, centre.x, tolerance) << k;
            EXPECT_NEAR(stroke.points[0].y, centre.y, tolerance) << k;
            const TVec2 arm = stroke.points[1] - stroke.points[0];
            EXPECT_NEAR(Length(arm), half, tolerance) << k;
            EXPECT_NEAR(AngleBetween(arm, d), 90, 2.5L) << k; // pixel rounding on a 32-pixel arm
            EXPECT_EQ(stroke.colour, w.CreateItemPen({3, 1, 0}).color);
        }
    }
}

// Arrowheads point to the second point: barbs at 150 degrees to the segment, the
// first tip at 0.4 of the way.
TEST(Marks, ArrowheadsHaveBarbsAtOneHundredFiftyDegrees) {
    TMarkWin w;
    w.SetMarkSizes({11, 30, 10, 300});
    const int16_t a = w.FreePoint(-3, 0), b = w.FreePoint(3, 0);
    w.AddMark({a, b, w.Segment(a, b)}, MarkArrow, 2);
    const std::vector<TDrawn> drawn = DrawMarksOf(w);
    ASSERT_EQ(drawn.size(), 4u);
    const Real length = w.World()[MarkArrowSize];
    for (int k = 0; k < 2; ++k) {
        const Real tipX = -3 + 6 * 0.4L + length * k;
        for (int side = 0; side < 2; ++side) {
            const TDrawn& barb = drawn[static_cast<size_t>(2 * k + side)];
            EXPECT_NEAR(barb.points[0].x, tipX, 1.5L * w.Pixel());
            const TVec2 arm = barb.points[1] - barb.points[0];
            EXPECT_NEAR(AngleBetween(arm, {1, 0}), 150, 0.3L);
            EXPECT_NEAR(Length(arm), length * std::hypot(0.87L, 0.5L), 1.5L * w.Pixel());
        }
    }
}

// The right-angle sign is the two far sides of a small square on the arms.
TEST(Marks, TheRightAngleSignClosesASquareOnTheArms) {
    TMarkWin w;
    w.SetMarkSizes({11, 30, 50, 11});
    const int16_t p = w.FreePoint(3, 1), v = w.FreePoint(1, 1), q = w.FreePoint(1, 4);
    w.Segment(p, v);
    w.AddMark({p, v, q}, MarkRightAngle, 5, 5); // count ignored, factor 1.5
    const std::vector<TDrawn> drawn = DrawMarksOf(w);
    ASSERT_EQ(drawn.size(), 2u);
    const Real s = w.World()[MarkRightAngleSize] * 1.5L;
    const TVec2 corner{1 + s, 1 + s};
    const TVec2 starts[2] = {{1 + s, 1}, {1, 1 + s}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(drawn[i].points.front().x, starts[i].x, 1.5L * w.Pixel()) << i;
        EXPECT_NEAR(drawn[i].points.front().y, starts[i].y, 1.5L * w.Pixel()) << i;
        EXPECT_NEAR(drawn[i].points.back().x, corner.x, 1.5L * w.Pixel()) << i;
        EXPECT_NEAR(drawn[i].points.back().y, corner.y, 1.5L * w.Pixel()) << i;
        EXPECT_EQ(drawn[i].colour, w.CreateItemPen({0, 1, 0}).color) << "angular marks are black";
    }
}

// Arcs of radii r, 1.12 r, 0.88 r, 1.24 r, 0.76 r, 1.36 r from the first arm to the second.
TEST(Marks, AngleArcsAlternateOutsideAndInside) {
    TMarkWin w;
    const int16_t p = w.FreePoint(2, 0), v = w.FreePoint(0, 0), q = w.FreePoint(0, 2);
    w.Segment(p, v);
    w.AddMark({p, v, q}, MarkAngleArc, 6);
    const std::vector<TDrawn> drawn = DrawMarksOf(w);
    ASSERT_EQ(drawn.size(), 6u);
    const Real r = w.World()[MarkArcSize];
    const Real factors[] = {1, 1.12L, 0.88L, 1.24L, 0.76L, 1.36L};
    for (size_t k = 0; k < 6; ++k) {
        const Real rk = r * factors[k];
        for (TVec2 point : drawn[k].points)
            EXPECT_NEAR(Length(point), rk, 1.5L * w.Pixel()) << k;
        EXPECT_NEAR(drawn[k].points.front().x, rk, 1.5L * w.Pixel()) << k;
        EXPECT_NEAR(drawn[k].points.back().y, rk, 1.5L * w.Pixel()) << k;
    }
}

// A clockwise angle of -60 degrees: with negative angles hidden and counter-clockwise
// angles the arc runs 300 degrees counter-clockwise and its arrowheads point that way;
// otherwise the short arc clockwise.
TEST(Marks, ADirectedClockwiseAngleRunsTheLongWayWhenNegativesAreHidden) {
    struct Case {
        bool positive, counterClockwise;
        Real sweepDegrees;
    };
    const Case cases[] = {{true, true, 300}, {false, true, -60}, {true, false, -60}};
    for (const Case& c : cases) {
        TMarkWin w;
        w.SetMarkSizes({11, 100, 10, 100});
        w.CommandState().positiveAngles = c.positive;
        w.CommandState().counterClockwise = c.counterClockwise;
        const TVec2 end{std::cos(-Pi80 / 3) * 2, std::sin(-Pi80 / 3) * 2};
        const int16_t p = w.FreePoint(2, 0), v = w.FreePoint(0, 0), q = w.FreePoint(end.x, end.y);
        w.Segment(p, v);
        w.AddMark({p, v, q}, MarkDirectedAngle, 2);
        const std::vector<TDrawn> drawn = DrawMarksOf(w);
        // Per arc: the arc, then its arrowhead's two barbs.
        ASSERT_EQ(drawn.size(), 6u) << c.sweepDegrees;
        const Real r = w.World()[MarkArcSize];
        for (int k = 0; k < 2; ++k) {
            const Real rk = r * (k == 0 ? 1 : 1.12L);
            const TDrawn& arc = drawn[static_cast<size_t>(3 * k)];
            bool left = false;
            for (TVec2 point : arc.points)
                left = left || point.x < -rk / 2;
            EXPECT_EQ(left, c.sweepDegrees > 180) << c.sweepDegrees;
            const TVec2 tip = end * (rk / 2);
            // The way the arc is swept at its end.
            const TVec2 along = c.sweepDegrees > 0 ? TVec2{-end.y, end.x} : TVec2{end.y, -end.x};
            for (int side = 1; side <= 2; ++side) {
                const TDrawn& barb = drawn[static_cast<size_t>(3 * k + side)];
                EXPECT_NEAR(barb.points[0].x, tip.x, 1.5L * w.Pixel()) << k;
                EXPECT_NEAR(barb.points[0].y, tip.y, 1.5L * w.Pixel()) << k;
                const TVec2 arm = barb.points[1] - barb.points[0];
                EXPECT_NEAR(AngleBetween(arm, along), 150, 1) << c.sweepDegrees;
                // The head keeps the plain arrow length.
                EXPECT_NEAR(Length(arm), w.World()[MarkArrowSize] * std::hypot(0.87L, 0.5L),
                            1.5L * w.Pixel());
            }
        }
    }
}

// A vector is drawn with its shaft in its line's colour; without a line joining its
// points (or with that line hidden) a tick, arrow or vector mark is not drawn.
TEST(Marks, LineMarksNeedTheirLineShown) {
    TMarkWin w;
    const int16_t a = w.FreePoint(-1, 0), b = w.FreePoint(1, 1), c = w.FreePoint(0, 2);
    const int16_t s = w.Segment(a, b, 5);
    w.AddMark({a, b, s}, MarkVector);
    std::vector<TDrawn> drawn = DrawMarksOf(w);
    ASSERT_EQ(drawn.size(), 3u) << "the shaft and two barbs";
    EXPECT_NEAR(drawn[0].points.front().x, -1, 1.5L * w.Pixel());
    EXPECT_NEAR(drawn[0].points.back().y, 1, 1.5L * w.Pixel());
    EXPECT_EQ(drawn[0].colour, w.CreateItemPen({5, 1, 0}).color);

    w.PlaneModel().marks.clear();
    for (int kind : {MarkTick, MarkArrow, MarkVector})
        w.AddMark({a, c, -1}, kind);
    EXPECT_TRUE(DrawMarksOf(w).empty());
    w.PlaneModel().marks.clear();
    w.AddMark({a, b, s}, MarkTick);
    w.Figure().segments[s].shown = 0;
    EXPECT_TRUE(DrawMarksOf(w).empty());
}

// The figure layer carries the marks, so do printing, the metafile and PiCTeX (all
// draw the whole figure); not the slow-motion replay, not the hyperbolic window.
TEST(Marks, TheFigureLayerAndTheWholeFigureCarryTheMarks) {
    TMarkWin w;
    const int16_t a = w.FreePoint(-2, -1), b = w.FreePoint(2, 2);
    const int16_t s = w.Segment(a, b);
    auto lines = [&w](bool whole) {
        TRecordingDc dc;
        if (whole)
            w.DrawFigure(dc);
        else
            w.DrawFigureLayer(dc);
        return Drawn(w, dc).size();
    };
    const size_t layer = lines(false), whole = lines(true);
    w.AddMark({a, b, s}, MarkTick, 2);
    EXPECT_EQ(lines(false), layer + 4);
    EXPECT_EQ(lines(true), whole + 4);

    auto plots = [&w]() {
        TPictexWriter writer(w.View(), [&w](Real v) { return w.FormatNumber(v); });
        w.AttachPictex(&writer);
        TRecordingDc dc;
        w.DrawFigure(dc);
        w.AttachPictex(nullptr);
        return Occurrences(writer.Text(), "plot ");
    };
    const int withMark = plots();
    w.PlaneModel().marks.clear();
    EXPECT_EQ(withMark, plots() + 4) << "two slanted ticks, two strokes each";

    w.AddMark({a, b, s}, MarkTick, 2);
    w.CommandState().slowMotion = true;
    EXPECT_EQ(lines(false), layer);
    w.CommandState().slowMotion = false;

    TPlaneTestWin h(true);
    const int16_t p = h.Point(0, 0), q = h.Point(0.5L, 0);
    h.Line(p, q);
    TPlaneMark m;
    m.refs = {p, q, 0};
    m.code = MarkTick;
    m.count = 1;
    h.PlaneModel().marks.push_back(m);
    ASSERT_EQ(h.RunStep(111, {p, q, 0, 0, 0}), 0);
    TRecordingDc dc;
    DrawMarks(h.PaintContext(dc));
    EXPECT_TRUE(dc.Records().empty());
}

// Marks are never renumbered: after an undo they may name a line that is gone; they
// are skipped, and drawn again when a redo brings it back. Marks naming a point an
// undo took away go with it (the lists follow the point table).
TEST(Marks, MarksOnObjectsAnUndoTookAwayAreSkipped) {
    TMarkWin w;
    const int16_t a = w.FreePoint(-2, 0), b = w.FreePoint(2, 0);
    const int16_t c = w.FreePoint(0, 3);
    const int16_t s = w.Segment(b, c);
    w.AddMark({a, b, c}, MarkAngleArc);
    w.AddMark({b, c, s}, MarkTick);
    w.AddMark({c, b, a}, MarkRightAngle);
    const size_t before = DrawMarksOf(w).size();
    ASSERT_GT(before, 0u);
    ASSERT_TRUE(w.UndoRedo(0)); // the segment
    ASSERT_EQ(w.Figure().LastSegment(), -1);
    const std::vector<TDrawn> withoutLine = DrawMarksOf(w);
    EXPECT_LT(withoutLine.size(), before);
    EXPECT_FALSE(withoutLine.empty()) << "the angle marks stay";
    ASSERT_TRUE(w.UndoRedo(-1));
    EXPECT_EQ(DrawMarksOf(w).size(), before);
    ASSERT_TRUE(w.UndoRedo(0)); // the segment
    ASSERT_TRUE(w.UndoRedo(0)); // c
    EXPECT_TRUE(DrawMarksOf(w).empty());
    EXPECT_TRUE(w.PlaneModel().marks.empty());

    // Indices far beyond the tables, negative ones and odd codes and counts.
    TMarkWin hostile;
    const int16_t p = hostile.FreePoint(0, 0), q = hostile.FreePoint(1, 0);
    hostile.Segment(p, q);
    hostile.AddMark({p, q, 9000}, MarkTick);
    hostile.AddMark({p, q, -2}, MarkVector);
    hostile.AddMark({-1, q, 0}, MarkTick);
    hostile.AddMark({p, 7877, 0}, MarkArrow);
    hostile.AddMark({p, q, 7000}, MarkAngleArc);
    hostile.AddMark({p, q, 0}, 9);
    TPlaneMark odd;
    odd.refs = {p, q, 0};
    odd.code = -31;
    odd.count = 32767;
    hostile.PlaneModel().marks.push_back(odd);
    EXPECT_TRUE(DrawMarksOf(hostile).empty());
    hostile.AddMark({p, q, 0}, MarkTick, 32767);
    EXPECT_EQ(DrawMarksOf(hostile).size(), 2u * MarkCountMax) << "at most six signs";
}

// --- the dialog -------------------------------------------------------------------------

TEST(Marks, MakeMarkNeedsDefinedPointsAndFindsTheLine) {
    TMarkWin w;
    const int16_t a = w.FreePoint(0, 0), b = w.FreePoint(1, 0), c = w.FreePoint(0, 1);
    const int16_t s = w.Segment(a, b);
    TFigureModel& f = w.Figure();
    struct Case {
        const char* labels;
        int kind, count;
        bool made;
        std::array<int16_t, 3> refs;
        int16_t storedCount;
    };
    const Case cases[] = {
        {"AB", MarkTick, 3, true, {a, b, s}, 3},   {"BA", MarkArrow, 2, true, {b, a, s}, 2},
        {"AC", MarkTick, 1, true, {a, c, -1}, 1},  {"ABC", MarkRightAngle, 4, true, {a, b, c}, 1},
        {"AB", MarkVector, 6, true, {a, b, s}, 1}, {"CAB", MarkDirectedAngle, 2, true, {c, a, b}, 2},
        {"AB", MarkAngleArc, 1, false, {}, 0},     {"A", MarkTick, 1, false, {}, 0},
        {"AZ", MarkTick, 1, false, {}, 0},         {"", MarkTick, 1, false, {}, 0},
    };
    for (const Case& k : cases) {
        TPlaneMark m;
        EXPECT_EQ(MakeMark(f, k.labels, k.kind, k.count, 4, &m), k.made) << k.labels << k.kind;
        if (!k.made) continue;
        EXPECT_EQ(m.refs, k.refs) << k.labels;
        EXPECT_EQ(m.code, 40 + k.kind);
        EXPECT_EQ(m.count, k.storedCount) << k.labels << k.kind;
    }
    // An undefined point is refused.
    f.defined[c] = 0;
    TPlaneMark m;
    EXPECT_FALSE(MakeMark(f, "ABC", MarkRightAngle, 1, 0, &m));
}

TEST(Marks, ListLinesNameTheKindCountPointsAndFactor) {
    TMarkWin w;
    const int16_t a = w.FreePoint(0, 0), b = w.FreePoint(1, 0), c = w.FreePoint(0, 1);
    struct Case {
        TPlaneMark mark;
        const char* line;
    };
    const Case cases[] = {
        {{{a, b, 0}, 51, 2}, "sinal (2) em AB (mult 1.5)"},
        {{{a, b, c}, 4, 1}, "sinal da perpendicular em ABC"},
        {{{a, b, c}, 203, 6}, "arco do ângulo (6) em ABC (mult 3.0)"},
        {{{b, a, -1}, 5, 1}, "raio/vetor em BA"},
        {{{c, a, b}, 16, 1}, "ângulo direcionado em CAB (mult 1.1)"},
        {{{a, c, 0}, 2, 3}, "seta (3) em AC"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DescribeMark(k.mark, w.Figure()), k.line);
}

// Making marks through the dialog: the kind, count and size boxes are taken over,
// the newest mark heads the list, undefined labels make nothing.
TEST(Marks, TheDialogMakesMarksNewestFirst) {
    TMarkWin w;
    const int16_t a = w.FreePoint(0, 0), b = w.FreePoint(1, 0), c = w.FreePoint(0, 1);
    const int16_t s = w.Segment(a, b);
    w.SetModified(false);
    EXPECT_TRUE(w.QueryCommand(CmMarksId).Enabled());
    Script()
        .AnswerDialog("ACCENTS")
        .Type(MarkWhereId, "AB")
        .Select(MarkCountBoxId, 1)
        .Select(MarkSizeBoxId, 5)
        .Press(MarkAddId)
        .Type(MarkWhereId, "AZ")
        .Press(MarkAddId)
        .Select(MarkKindBoxId, 3)
        .Type(MarkWhereId, "BAC")
        .Press(MarkAddId)
        .Press(IdOk);
    ASSERT_TRUE(w.Command(CmMarksId));
    const TInteractionRecord* r = Script().Last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "ACCENTS");
    EXPECT_EQ(r->caption, "marcas");
    EXPECT_EQ(r->Control(MarkWhereId)->text, "") << "emptied after each refill";
    const std::vector<TPlaneMark>& marks = w.PlaneModel().marks;
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(DescribeMark(marks[0], w.Figure()), "sinal da perpendicular em BAC (mult 1.5)");
    EXPECT_EQ(marks[0].count, 1);
    EXPECT_EQ(DescribeMark(marks[1], w.Figure()), "sinal (2) em AB (mult 1.5)");
    EXPECT_EQ(marks[1].refs[2], s);
    EXPECT_TRUE(w.IsModified());
    (void)c;
}

// "apagar um": nothing on an empty list, the only entry of a one-entry list, else the
// selected entry or message 15; "apagar todos" asks first.
TEST(Marks, TheDialogDeletesOneOrAll) {
    TMarkWin w;
    const int16_t a = w.FreePoint(0, 0), b = w.FreePoint(1, 0), c = w.FreePoint(0, 1);
    w.Segment(a, b);
    auto run = [&w](const std::function<void(TDialogScript&)>& steps) {
        TDialogScript& script = Script().AnswerDialog("ACCENTS");
        steps(script);
        ASSERT_TRUE(w.Command(CmMarksId));
    };
    // Empty list: nothing, no message.
    run([](TDialogScript& s) { s.Press(MarkDeleteId).Press(IdOk); });
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);

    w.AddMark({a, b, c}, MarkAngleArc);
    w.AddMark({a, b, c}, MarkRightAngle);
    w.AddMark({a, b, 0}, MarkTick);
    // Several entries and no selection: message 15, nothing deleted.
    run([](TDialogScript& s) { s.Press(MarkDeleteId).Press(IdOk); });
    EXPECT_EQ(kvtest::CountMessages(15), 1);
    ASSERT_EQ(w.PlaneModel().marks.size(), 3u);
    // The selected one goes; the entry now at its place is selected.
    run([](TDialogScript& s) { s.Select(MarkListId, 1).Press(MarkDeleteId).Press(IdOk); });
    ASSERT_EQ(w.PlaneModel().marks.size(), 2u);
    EXPECT_EQ(MarkKindOf(w.PlaneModel().marks[0]), MarkTick);
    EXPECT_EQ(MarkKindOf(w.PlaneModel().marks[1]), MarkAngleArc);
    EXPECT_EQ(Script().Last()->Control(MarkListId)->selection, 1);
    // Deleting the last entry selects the first.
    run([](TDialogScript& s) { s.Select(MarkListId, 1).Press(MarkDeleteId).Press(IdOk); });
    EXPECT_EQ(Script().Last()->Control(MarkListId)->selection, 0);
    // A one-entry list needs no selection.
    w.SetModified(false);
    run([](TDialogScript& s) { s.Press(MarkDeleteId).Press(IdOk); });
    EXPECT_TRUE(w.PlaneModel().marks.empty());
    EXPECT_TRUE(w.IsModified());

    w.AddMark({a, b, c}, MarkAngleArc);
    w.AddMark({a, b, 0}, MarkTick);
    for (int answer : {IdNo, IdYes}) {
        Script().Clear();
        w.SetModified(false);
        Script().AnswerDialog("ACCENTS").Press(MarkDeleteAllId).Press(IdOk);
        Script().AnswerMessage(answer);
        ASSERT_TRUE(w.Command(CmMarksId));
        const TInteractionRecord& question = Script().Records().at(0);
        EXPECT_EQ(question.kind, TInteractionRecord::Kind::MessageBox);
        EXPECT_EQ(question.text, "apagar todos os itens?");
        EXPECT_EQ(question.caption, "cuidado!");
        EXPECT_EQ(w.PlaneModel().marks.size(), answer == IdYes ? 0u : 2u);
        // The document lost its marks: closing it must ask to save.
        EXPECT_EQ(w.IsModified(), answer == IdYes);
    }
}

// The marks command needs a line record and a Euclidean window.
TEST(Marks, TheMarksCommandNeedsALine) {
    TMarkWin w;
    w.FreePoint(0, 0);
    w.FreePoint(1, 0);
    EXPECT_FALSE(w.QueryCommand(CmMarksId).Enabled());
    w.Segment(0, 1);
    EXPECT_TRUE(w.QueryCommand(CmMarksId).Enabled());
    TPlaneTestWin h(true);
    h.Line(h.Point(0, 0), h.Point(0.5L, 0));
    EXPECT_FALSE(h.QueryCommand(CmMarksId).Enabled());
}

// --- the document ---------------------------------------------------------------------------

// Saved and read back through the window, newest first, a tick with no line among
// them; a new document has none.
TEST(Marks, MarksGoThroughTheDocument) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("marks.kv2").toStdString();
    TMarkWin w;
    const int16_t a = w.FreePoint(0, 0), b = w.FreePoint(1, 0), c = w.FreePoint(0, 1);
    const int16_t s = w.Segment(a, b);
    w.SetMarkSizes({20, 40, 15, 25});
    w.AddMark({a, c, -1}, MarkTick, 2);
    w.AddMark({a, b, s}, MarkArrow, 3, 7);
    w.AddMark({c, a, b}, MarkDirectedAngle, 1, 20);
    const std::vector<TPlaneMark> saved = w.PlaneModel().marks;
    w.SetFileName(path);
    ASSERT_TRUE(w.WriteBody());

    TMarkWin reader;
    reader.SetFileName(path);
    ASSERT_EQ(reader.ReadDocument(), 0);
    reader.DiscardFile();
    const std::vector<TPlaneMark>& read = reader.PlaneModel().marks;
    ASSERT_EQ(read.size(), saved.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].refs, saved[i].refs) << i;
        EXPECT_EQ(read[i].code, saved[i].code) << i;
        EXPECT_EQ(read[i].count, saved[i].count) << i;
    }
    EXPECT_EQ(reader.MarkSizes(), (std::array<int16_t, 4>{20, 40, 15, 25}));
    EXPECT_EQ(DrawMarksOf(reader).size(), DrawMarksOf(w).size());

    reader.ClearDocument();
    EXPECT_TRUE(reader.PlaneModel().marks.empty());
}
