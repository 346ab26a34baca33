// Traces over a real figure: a point on a circle driven by its parameter and a point
// on a segment driven by #, against their closed forms; breaks, stops, the cache's
// recomputation rules, cached against direct drawing, allocation-free painting, and
// the document block against files written by tools/golden_traces.py.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "NullDc.h"
#include "StepMix.h"
#include "engine/model/Traces.h"
#include "framework/DocHeader.h"
#include "kernel/BinaryIO.h"
#include "kernel/Codepage.h"
#include "platform/DcRecording.h"
#include "support/Files.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TextStep;

namespace {

// The ten bytes of each coordinate: a point copied by value need not copy the padding
// of its extended reals.
bool SamePointBits(const TVec2& a, const TVec2& b) {
    return std::memcmp(&a.x, &b.x, 10) == 0 && std::memcmp(&a.y, &b.y, 10) == 0;
}

// The window's side: replays the rig, polls scripted keys, draws a small figure.
struct TTestHost : TTraceHost {
    // Keeps a reference to the rig, so the rig has to outlive the host. The view starts around the
    // origin.
    explicit TTestHost(TEngineRig& r) : rig(r) { view.SetViewByCentre(0, 0, 20); }

    TFigureModel& Figure() override { return rig.model; }
    TExprEngine& Evaluator() override { return rig.evaluator; }
    const TWorldView& View() const override { return view; }
    // Replays the whole figure from its commands with the current parameters. The count is how the
    // tests measure the work a trace causes.
    void RebuildFigure() override {
        rig.Replay();
        ++rebuilds;
    }
    // Puts the colour number straight into the red part, so colour 4 can be recognised in a
    // recorded pen as Rgb(4, 0, 0).
    TPen TracePen(uint8_t colour, int16_t width) override {
        lastWidth = width;
        return TPen{TPenStyle::Solid, width, Rgb(colour, 0, 0)};
    }
    // Leaves the lookup to the base class and notes the outcome. An undefined position is kept as
    // an empty entry, so the index in visited is still the step number.
    bool TracedPosition(int16_t point, TVec2* position) override {
        const bool ok = TTraceHost::TracedPosition(point, position);
        if (record) visited.push_back(ok ? std::optional<TVec2>(*position) : std::nullopt);
        return ok;
    }
    void DrawShapes(TDeviceContext& dc) override {
        ++shapes;
        // The moving point as a small circle.
        TPoint p;
        // Reads the point as it stands at the time of the call, so each step of a whole-figure
        // trace draws the circle somewhere else.
        view.WorldToPixel(rig.model.points[watched], &p);
        dc.Ellipse(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
    }
    void DrawPointsAndLabels(TDeviceContext& dc) override {
        TPoint p;
        view.WorldToPixel(rig.model.points[watched], &p);
        dc.SetTextColor(Rgb(0, 0, 255));
        dc.TextOut(p.x, p.y, "P");
    }
    bool AnimationRunning() const override { return animation; }
    // Polls are counted from 1 and the stop key is reported at exactly one of them. With
    // stopAtPoll at -1 no poll matches.
    int PollKey() override {
        ++polls;
        return polls == stopAtPoll ? TraceStopKey : 0;
    }
    void BeginTraceDrawing() override { ++begins; }
    void EndTraceDrawing() override { ++ends; }

    TEngineRig& rig;
    TWorldView view;
    long rebuilds = 0;
    int polls = 0, stopAtPoll = -1;
    bool animation = false;
    // Switched off where a test needs just counts or must not have the host's own list grow.
    bool record = true;
    std::vector<std::optional<TVec2>> visited;
    int shapes = 0, begins = 0, ends = 0;
    int16_t lastWidth = 0;
    int16_t watched = 0;
};

// A 3-4-5 triangle ABC, the circle about A through B, the movable point D on it (at
// parameter 0.1), the segment AB and E on it at 1/(# - 0.5), F on it at #.
struct TTracedFigure {
    TEngineRig rig{7};
    int16_t a = 0, b = 1, d = -1, e = -1, f = -1;

    // The order of the commands matters: each one names points, the circle or the segment that an
    // earlier one created, and the indices are read back right after the step that made them.
    TTracedFigure() {
        EXPECT_EQ(rig.Command(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), 0);
        EXPECT_EQ(rig.Command(TStep(91, {a, b, -1, 0, 0, 0})), 0);
        // D will take the next free point index, so its parameter is put there before the step
        // that creates it.
        rig.model.defs[rig.model.LastPoint() + 1].parameter = 0.1L;
        EXPECT_EQ(rig.Command(TStep(202, {a, b, rig.model.LastCircle()})), 0);
        d = rig.model.LastPoint();
        EXPECT_EQ(rig.Command(TStep(111, {a, b, 0, 0, 0})), 0);
        const int16_t s = rig.model.LastSegment();
        // E needs a value of # for which its expression is defined when it is created: 1/(0.25 -
        // 0.5) = -4. At # = 0.5 it would divide by zero.
        rig.evaluator.AnimVar(0).value = 0.25L;
        EXPECT_EQ(rig.Command(TextStep(101, {a, b, s}, "1/(#-0.5)")), 0);
        e = rig.model.LastPoint();
        EXPECT_EQ(rig.Command(TextStep(101, {a, b, s}, "#")), 0);
        f = rig.model.LastPoint();
        rig.Replay();
    }
    TVec2 A() const { return rig.model.points[a]; }
    TVec2 B() const { return rig.model.points[b]; }
    // D at parameter t: B turned about A by a full turn times t.
    TVec2 OnCircle(Real t) const {
        // A plain rotation of AB about A. At t = 0.25 the cosine is 0 and the sine 1, so (x, y)
        // becomes (-y, x).
        const TVec2 r = B() - A();
        const Real c = std::cos(2 * Pi80 * t), s = std::sin(2 * Pi80 * t);
        return A() + TVec2(r.x * c - r.y * s, r.x * s + r.y * c);
    }
    // t may lie outside 0 to 1, which gives points on the line beyond the segment, as E needs at 4
    // or -4.
    TVec2 OnSegment(Real t) const { return A() + (B() - A()) * t; }
};

void ExpectTracePointNear(TVec2 got, TVec2 want) {
    // The tolerance grows with the size of the coordinates. EXPECT_NEAR works in double and gives
    // readable numbers on failure; the two checks after it compare in extended precision.
    const Real tol = 1e-15L * (1 + std::fabs(want.x) + std::fabs(want.y));
    EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), static_cast<double>(tol));
    EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), static_cast<double>(tol));
    EXPECT_LT(std::fabs(got.x - want.x), tol);
    EXPECT_LT(std::fabs(got.y - want.y), tol);
}

// A path trace driven by a point's parameter, with colour 4 and width byte 0.
TTrace PointTrace(int16_t control, int16_t traced, int16_t steps, Real start = 0, Real end = 1) {
    return TTrace(TraceKindPath, false, control, traced, start, end, steps, 4, 0);
}

// The same kind of trace driven by variable 0, which is #.
TTrace VariableTrace(int16_t traced, int16_t steps, Real start, Real end) {
    return TTrace(TraceKindPath, true, 0, traced, start, end, steps, 4, 0);
}

std::vector<TDcRecord> LinesOf(const TRecordingDc& dc) {
    std::vector<TDcRecord> lines;
    // Keeps the line records, so the tests can count the pieces of a path apart from other output.
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline) lines.push_back(r);
    return lines;
}

// What a device shows: every record's operation, points, box, text and pen.
void ExpectSameDrawing(const TRecordingDc& a, const TRecordingDc& b) {
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this helper
    // alone, not the test that called it.
    ASSERT_EQ(a.Records().size(), b.Records().size());
    for (size_t i = 0; i < a.Records().size(); ++i) {
        SCOPED_TRACE(i);
        const TDcRecord &r = a.Records()[i], &s = b.Records()[i];
        EXPECT_EQ(r.op, s.op);
        EXPECT_EQ(r.points, s.points);
        EXPECT_EQ(r.box, s.box);
        EXPECT_EQ(r.text, s.text);
        EXPECT_EQ(r.state.pen, s.state.pen);
        EXPECT_EQ(r.state.textColor, s.state.textColor);
    }
}

TEST(Traces, PathOfAPointOnACircleDrivenByItsParameterLiesOnTheCircle) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    const TVec2 before = fig.rig.model.points[fig.d];
    TRecordingDc dc;
    // The result says whether the trace was stopped, so false means that it ran to its end. Eight
    // steps visit nine positions, both ends included.
    EXPECT_FALSE(DrawTrace(dc, PointTrace(fig.d, fig.d, 8), host));
    ASSERT_EQ(host.visited.size(), 9u);
    for (int i = 0; i <= 8; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(host.visited[static_cast<size_t>(i)]);
        ExpectTracePointNear(*host.visited[static_cast<size_t>(i)], fig.OnCircle(static_cast<Real>(i) / 8));
    }
    // One line from each position to the next, with the trace's pen.
    const std::vector<TDcRecord> lines = LinesOf(dc);
    ASSERT_EQ(lines.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        TPoint p, q;
        host.view.WorldToPixel(fig.OnCircle(static_cast<Real>(i) / 8), &p);
        host.view.WorldToPixel(fig.OnCircle(static_cast<Real>(i + 1) / 8), &q);
        EXPECT_EQ(lines[static_cast<size_t>(i)].points, (std::vector<TPoint>{p, q}));
        EXPECT_EQ(lines[static_cast<size_t>(i)].state.pen.color, Rgb(4, 0, 0));
    }
    // Steps + 1 rebuilds and one more with the parameter back.
    EXPECT_EQ(host.rebuilds, 10);
    // The trace drives D's own parameter, so it has to put 0.1 back and rebuild once more. The
    // point is compared bit for bit, since the same replay from the same parameter must give the
    // same value.
    EXPECT_EQ(fig.rig.model.defs[fig.d].parameter, 0.1L);
    EXPECT_TRUE(SamePointBits(fig.rig.model.points[fig.d], before));
    // The trace's pen must not stay selected in the device after drawing.
    EXPECT_EQ(dc.State().pen, TPen{});
}

TEST(Traces, TwoStepsOfAVariableGiveStartMiddleAndEnd) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    TRecordingDc dc;
    DrawTrace(dc, VariableTrace(fig.f, 2, 0.2L, 0.8L), host);
    ASSERT_EQ(host.visited.size(), 3u);
    // Position i is start + (end - start) * i / steps: 0.2 + 0.6 * 1 / 2 = 0.5 for the middle one.
    const Real want[] = {0.2L, 0.5L, 0.8L};
    for (int i = 0; i < 3; ++i)
        ExpectTracePointNear(*host.visited[static_cast<size_t>(i)], fig.OnSegment(want[i]));
    EXPECT_EQ(LinesOf(dc).size(), 2u);
    // The variable is borrowed for the trace and must hold its earlier value afterwards.
    EXPECT_EQ(fig.rig.evaluator.AnimVar(0).value, 0.25L);
}

TEST(Traces, AnUndefinedPositionBreaksThePathDirectAndCached) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    // The view is wide enough for E at its farthest, four lengths of AB from A, so the path can
    // break at the undefined position alone.
    host.view.SetViewByCentre(fig.A().x, fig.A().y, 100);
    // # = 0, 0.25, 0.5, 0.75, 1: E at -2, -4, undefined, 4, 2 along AB.
    const TTrace trace = VariableTrace(fig.e, 4, 0, 1);
    TRecordingDc direct;
    DrawTrace(direct, trace, host);
    ASSERT_EQ(host.visited.size(), 5u);
    EXPECT_FALSE(host.visited[2]);
    const std::vector<TDcRecord> lines = LinesOf(direct);
    // The third of five positions is undefined, which leaves one line on each side of it: -2 to -4
    // and 4 to 2.
    ASSERT_EQ(lines.size(), 2u);
    TPoint p, q;
    host.view.WorldToPixel(fig.OnSegment(4), &p);
    host.view.WorldToPixel(fig.OnSegment(2), &q);
    EXPECT_EQ(lines[1].points, (std::vector<TPoint>{p, q}));

    // The cached way has two stages: Update runs the figure and keeps the results, DrawTraces
    // paints from them. It must break the path at the same place as the direct drawing.
    TTraceSet set;
    set.Append(trace);
    set.Update(host);
    TRecordingDc cached;
    set.DrawTraces(cached, host);
    ExpectSameDrawing(direct, cached);
}

TEST(Traces, PathsGoIntoPictexAsOnePlotPerPiece) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    host.view.SetViewByCentre(fig.A().x, fig.A().y, 100);
    TTraceSet set;
    set.Append(VariableTrace(fig.e, 4, 0, 1)); // two pieces of two positions
    set.Append(VariableTrace(fig.f, 3, 0, 1)); // one piece of four
    set.Append(TTrace(TraceKindFigure, true, 0, 0, 0, 1, 3, 4, 0));
    set.Update(host);
    TPictexWriter writer(host.view, [](Real v) { return std::to_string(static_cast<double>(v)); });
    set.WritePictex(writer, host.view);
    const std::string& text = writer.Text();
    size_t plots = 0, lines = 0;
    // Searching on from at + 1 finds each later occurrence and ends the loop at the first miss.
    for (size_t at = text.find("plot"); at != std::string::npos; at = text.find("plot", at + 1))
        ++plots;
    for (char c : text)
        lines += c == '\n';
    // Two pieces from the first trace and one from the second. The whole-figure trace writes no
    // plot.
    EXPECT_EQ(plots, 3u);
    // Each plot: its opening line, one line per position and the closing "/".
    EXPECT_EQ(lines, 3u * 2 + 2 + 2 + 4);
}

TEST(Traces, PositionsOutOfViewBreakThePath) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    // A view that shows only the start of AB: # beyond 0.5 leaves it.
    const TVec2 mid = fig.OnSegment(0.25L);
    // For a segment along an axis the view reaches from 0.25 - 0.3 = -0.05 to 0.25 + 0.3 = 0.55 of
    // its length, so # = 0.5 is inside and 0.6 is not.
    const Real half = std::fabs((fig.B() - fig.A()).x) * 0.3L + std::fabs((fig.B() - fig.A()).y) * 0.3L;
    host.view.SetViewByCentre(mid.x, mid.y, half);
    const TTrace trace = VariableTrace(fig.f, 10, 0, 1);
    TRecordingDc direct, cached;
    DrawTrace(direct, trace, host);
    TTraceSet set;
    set.Append(trace);
    set.Update(host);
    set.DrawTraces(cached, host);
    const size_t drawn = LinesOf(direct).size();
    EXPECT_GT(drawn, 0u);
    // Ten steps fully in view would draw ten lines, so fewer shows that the part outside was left
    // out.
    EXPECT_LT(drawn, 10u);
    ExpectSameDrawing(direct, cached);
}

TEST(Traces, CachedAndDirectWholeFigureDrawingsAreEqual) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    // The drawn circle has to follow D, the point that moves. With a fixed point all positions
    // would look alike and the comparison would prove little.
    host.watched = fig.d;
    for (int16_t kind : {TraceKindFigure, TraceKindFigureLabels}) {
        SCOPED_TRACE(kind);
        // Colour 9 and width 3 differ from the default pen, so the check at the end would notice
        // if either were selected.
        TTrace trace(kind, false, fig.d, 0, 0, 1, 12, 9, 3);
        TRecordingDc direct, cached;
        DrawTrace(direct, trace, host);
        TTraceSet set;
        set.Append(trace);
        set.Update(host);
        set.DrawTraces(cached, host);
        // Twelve steps give 13 positions. Each draws one ellipse, and with labels also one text,
        // which makes 26.
        EXPECT_EQ(direct.Records().size(), kind == TraceKindFigure ? 13u : 26u);
        ExpectSameDrawing(direct, cached);
        // The drawing is the figure's own: no trace pen.
        EXPECT_EQ(cached.State().pen, TPen{});
    }
}

TEST(Traces, SStopsTheCurrentAndLaterTracesAndRestoresTheFigure) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    const TVec2 before = fig.rig.model.points[fig.d];
    TTraceSet set;
    set.Append(PointTrace(fig.d, fig.d, 20));
    set.Append(VariableTrace(fig.f, 20, 0, 1));
    // The stop key arrives at the third poll, in the middle of the first trace.
    host.stopAtPoll = 3;
    EXPECT_TRUE(set.Update(host));
    // Three positions, then the control back: the second trace never ran.
    EXPECT_EQ(host.visited.size(), 3u);
    // One rebuild for each of the three positions and one to restore the figure. A stop must not
    // skip the restoring.
    EXPECT_EQ(host.rebuilds, 4);
    // Begin and end stay paired even when the run is cut short.
    EXPECT_EQ(host.begins, 1);
    EXPECT_EQ(host.ends, 1);
    EXPECT_EQ(fig.rig.model.defs[fig.d].parameter, 0.1L);
    EXPECT_TRUE(SamePointBits(fig.rig.model.points[fig.d], before));
    TRecordingDc dc;
    set.DrawTraces(dc, host);
    // The three positions reached before the stop are kept and painted as two lines.
    EXPECT_EQ(LinesOf(dc).size(), 2u);
    // The stop holds until something changes.
    EXPECT_FALSE(set.NeedsUpdate(host.view));
    set.Invalidate(TTraceChange::Figure);
    host.visited.clear();
    EXPECT_FALSE(set.Update(host));
    // The poll count has already passed 3, so this run is not stopped: two traces of 20 steps
    // visit 21 positions each.
    EXPECT_EQ(host.visited.size(), 42u);
}

TEST(Traces, NoKeyIsPolledWhileAnAnimationRuns) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    host.animation = true;
    // The very first poll would stop the trace, so the full six positions show that the keyboard
    // was left alone.
    host.stopAtPoll = 1;
    TTraceSet set;
    set.Append(PointTrace(fig.d, fig.d, 5));
    EXPECT_FALSE(set.Update(host));
    EXPECT_EQ(host.polls, 0);
    EXPECT_EQ(host.begins, 0);
    EXPECT_EQ(host.visited.size(), 6u);
}

TEST(Traces, ZeroStepsFromAFileDrawTheStartPosition) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    host.watched = fig.d;
    TRecordingDc dc;
    // With no steps there is nothing to divide the range by, so the trace consists of its start
    // value and the end 0.75 is not visited.
    DrawTrace(dc, PointTrace(fig.d, fig.d, 0, 0.25L, 0.75L), host);
    ASSERT_EQ(host.visited.size(), 1u);
    ASSERT_TRUE(host.visited[0]);
    ExpectTracePointNear(*host.visited[0], fig.OnCircle(0.25L));
    // One rebuild for the start position and one to put the parameter back.
    EXPECT_EQ(host.rebuilds, 2);
    // The whole figure once, at the start.
    TTraceSet set;
    set.Append(TTrace(TraceKindFigure, false, fig.d, 0, 0.25L, 0.75L, 0, 4, 0));
    set.Update(host);
    EXPECT_EQ(host.shapes, 1);
    TRecordingDc cached;
    set.DrawTraces(cached, host);
    ASSERT_EQ(cached.Records().size(), 1u);
    TPoint p;
    host.view.WorldToPixel(fig.OnCircle(0.25L), &p);
    // The recorded ellipse starts 3 pixels left of the point, as DrawShapes places it, so this
    // confirms the parameter value 0.25.
    EXPECT_EQ(cached.Records()[0].box.left, p.x - 3);
}

TEST(Traces, PenWidthIsOneForZeroAndAtMost128) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    host.record = false;
    const struct {
        uint8_t byte;
        int16_t width;
    } cases[] = {{0, 1}, {1, 1}, {7, 7}, {128, 128}, {129, 128}, {200, 128}, {255, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        TTrace trace = PointTrace(fig.d, fig.d, 2);
        // Sets the width byte directly, as a document could. Width 255 makes the 16-bit pen
        // negative: 4 + 65280 becomes -252.
        trace.pen = static_cast<int16_t>(4 | (c.byte << 8));
        TRecordingDc dc;
        DrawTrace(dc, trace, host);
        // The width is limited before the host is asked for a pen, so the host sees 1 to 128
        // whatever the byte holds: 0 gives 1 and 200 gives 128.
        EXPECT_EQ(host.lastWidth, c.width);
        ASSERT_FALSE(LinesOf(dc).empty());
        EXPECT_EQ(LinesOf(dc)[0].state.pen.width, c.width);
    }
}

TEST(Traces, ATraceOutsideTheCurrentTablesIsSkipped) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    const int16_t last = fig.rig.model.LastPoint();
    TTrace variable7 = VariableTrace(fig.f, 4, 0, 1);
    // Variable 7 does not exist, while the traced point of this case is sound, so the control
    // alone makes the trace unfit to run.
    variable7.control = 7;
    const TTrace cases[] = {
        PointTrace(static_cast<int16_t>(last + 1), fig.d, 4), // control point beyond the table
        PointTrace(fig.d, static_cast<int16_t>(last + 1), 4), // traced point beyond it
        PointTrace(-1, fig.d, 4),
        PointTrace(fig.d, -1, 4),
        variable7,
    };
    for (const TTrace& trace : cases) {
        TRecordingDc dc;
        // A skipped trace does not count as stopped, so the result is false and later traces still
        // get their turn.
        EXPECT_FALSE(DrawTrace(dc, trace, host));
        EXPECT_TRUE(dc.Records().empty());
        TTraceSet set;
        // The unfit trace stands first, so the sound one after it draws its four lines only if the
        // set carries on past the skip.
        set.Append(trace);
        set.Append(PointTrace(fig.d, fig.d, 4));
        set.Update(host);
        set.DrawTraces(dc, host);
        // Only the sound trace ran and drew.
        EXPECT_EQ(LinesOf(dc).size(), 4u);
    }
    // Each of the five cases costs the sound trace's five positions plus one restoring rebuild.
    // The unfit traces cost none, neither directly nor in the set.
    EXPECT_EQ(host.rebuilds, 5 * 6);
    // A figure trace with no traced point is fine.
    EXPECT_TRUE(IsTraceDrawable(TTrace(TraceKindFigure, false, fig.d, -1, 0, 1, 4, 4, 0), fig.rig.model));
}

TEST(Traces, TheCacheIsComputedOnlyAfterTheChangesThatConcernIt) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    host.record = false;
    TTraceSet set;
    // Four steps need five rebuilds and one more to restore the figure, hence 6 for each trace.
    set.Append(PointTrace(fig.d, fig.d, 4));                             // 6 rebuilds
    set.Append(VariableTrace(fig.f, 4, 0, 1));                           // 6
    set.Append(TTrace(TraceKindFigure, false, fig.d, 0, 0, 1, 4, 4, 0)); // 6
    const long all = 18;
    EXPECT_TRUE(set.NeedsUpdate(host.view));
    set.Update(host);
    EXPECT_EQ(host.rebuilds, all);
    EXPECT_EQ(set.Rebuilds(), all);

    // Makes one change, updates, paints twice and returns the rebuilds that took. The painting
    // lies inside the measured stretch, so a rebuild from DrawTraces would show in the result.
    // Changes add up from call to call, so the order of the checks below matters.
    auto rebuildsAfter = [&](auto change) {
        const long before = host.rebuilds;
        change();
        set.Update(host);
        // Painting twice computes nothing.
        TRecordingDc dc;
        set.DrawTraces(dc, host);
        set.DrawTraces(dc, host);
        return host.rebuilds - before;
    };
    EXPECT_EQ(rebuildsAfter([] {}), 0);
    EXPECT_EQ(rebuildsAfter([&] { set.Invalidate(TTraceChange::Figure); }), all);
    // The view: only the recorded whole-figure drawing.
    EXPECT_EQ(rebuildsAfter([&] { set.Invalidate(TTraceChange::View); }), 6);
    // No Invalidate here: Update notices by itself that the view differs from the one it computed
    // for. The paths are not rebuilt, as their stored positions serve any view.
    EXPECT_EQ(rebuildsAfter([&] { host.view.SetViewByCentre(1, 1, 20); }), 6);
    EXPECT_EQ(rebuildsAfter([&] { host.view.SetArea({0, 0, 400, 300, false}); }), 6);
    // D's parameter drives two traces: only the one driven by # is stale.
    EXPECT_EQ(rebuildsAfter([&] { set.ParameterChanged(false, fig.d); }), 6);
    // The opposite case: # drives trace 1, so the two traces driven by D are stale, 2 * 6 = 12.
    EXPECT_EQ(rebuildsAfter([&] { set.ParameterChanged(true, 0); }), 12);
    // Variable 3 drives none of the traces, so it may affect them all.
    EXPECT_EQ(rebuildsAfter([&] { set.ParameterChanged(true, 3); }), all);
    // The list: only the new or changed trace.
    EXPECT_EQ(rebuildsAfter([&] { set.Append(PointTrace(fig.d, fig.d, 9)); }), 11);
    // Two steps: three positions and one restoring rebuild make 4.
    EXPECT_EQ(rebuildsAfter([&] { set.Replace(1, VariableTrace(fig.f, 2, 0, 1)); }), 4);
    EXPECT_EQ(rebuildsAfter([&] { set.Remove(0); }), 0);
    // One step: two positions and one restoring rebuild make 3. The traces already in the set keep
    // their results.
    EXPECT_EQ(rebuildsAfter([&] { set.AddTraceToView(PointTrace(fig.d, fig.d, 1), host); }), 3);
    EXPECT_EQ(set.Count(), 4);
    set.FreeTraces();
    // A set without traces has nothing to compute.
    EXPECT_FALSE(set.NeedsUpdate(host.view));
}

// A window whose rebuild reports a figure change, as an undo would.
TEST(Traces, RebuildsOfTheTracesThemselvesDoNotMakeThemStale) {
    TTracedFigure fig;
    struct THost : TTestHost {
        using TTestHost::TTestHost;
        // Reports changes while the set is in the middle of its own Update. If the set took them
        // as news, each run would make its results stale again.
        void RebuildFigure() override {
            TTestHost::RebuildFigure();
            set->Invalidate(TTraceChange::Figure);
            set->ParameterChanged(true, 0);
        }
        TTraceSet* set = nullptr;
    };
    THost host(fig.rig);
    host.record = false;
    TTraceSet set;
    // RebuildFigure uses this pointer, so it must be set before the first Update.
    host.set = &set;
    set.Append(VariableTrace(fig.f, 4, 0, 1));
    set.Append(PointTrace(fig.d, fig.d, 4));
    set.Update(host);
    EXPECT_EQ(host.rebuilds, 12);
    EXPECT_FALSE(set.NeedsUpdate(host.view));
    set.Update(host);
    // The count is still the 12 of the first run, two traces at 6 each, so the second Update found
    // nothing to do.
    EXPECT_EQ(host.rebuilds, 12);
}

using kvtest::TNullDc;

TEST(Traces, PaintingTheCacheAllocatesNothing) {
    TTracedFigure fig;
    TTestHost host(fig.rig);
    host.record = false;
    host.watched = fig.d;
    TTraceSet set;
    set.Append(PointTrace(fig.d, fig.d, 50));
    set.Append(TTrace(TraceKindFigureLabels, false, fig.d, 0, 0, 1, 50, 4, 0));
    set.Update(host);
    // This device stands in for the recording one, whose growing list of records would allocate
    // and spoil the count.
    TNullDc dc;
    set.DrawTraces(dc, host); // warm-up
    // Counting starts after the first painting, so memory that is set up once and then reused is
    // not held against the later ones.
    kvtest::StartCountingAllocations();
    for (int i = 0; i < 10; ++i)
        set.DrawTraces(dc, host);
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
}

TEST(Traces, DescribeTraceNamesControlTracedPointAndColour) {
    TTracedFigure fig;
    TTrace onCircle = PointTrace(fig.d, fig.d, 4);
    onCircle.pen = 4;
    // Variables are described by a sign: 1 gives "$" and 5 gives "?". A whole-figure trace says
    // "toda figura" in place of a traced point.
    TTrace figure(TraceKindFigureLabels, true, 5, 0, 0, 1, 4, 0, 0);
    TTrace dollar = VariableTrace(fig.a, 4, 0, 1);
    dollar.control = 1;
    dollar.pen = 1;
    // The description is in code page 1252, so it is converted before it is compared with the
    // UTF-8 text here.
    EXPECT_EQ(Cp1252ToUtf8(DescribeTrace(onCircle, fig.rig.model)), "controle D; traço de D; cor rubro");
    EXPECT_EQ(Cp1252ToUtf8(DescribeTrace(figure, fig.rig.model)), "controle ?; toda figura; cor preto");
    EXPECT_EQ(Cp1252ToUtf8(DescribeTrace(dollar, fig.rig.model)), "controle $; traço de A; cor branco");
}

// --- the document block ------------------------------------------------------------------------

std::vector<uint8_t> Golden(const char* name) {
    return kvtest::DataFile(std::string("traces/") + name, "tools/golden_traces.py");
}

TEST(TracesBlock, TheIndependentlyWrittenBlockIsReadAndWrittenBackByteForByte) {
    const std::vector<uint8_t> bytes = Golden("traces.bin");
    // A two-byte count and three records of 37 bytes, 113 bytes in all.
    ASSERT_EQ(bytes.size(), 2u + 3 * 37);
    TTraceSet set;
    TBinaryReader r(bytes);
    ASSERT_EQ(set.Read(r), 0);
    // The reader must stop exactly after the last record, since a document has more than one block
    // to read.
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(set.Count(), 3);
    // Mirrors tools/golden_traces.py.
    const TTrace& path = set[0];
    EXPECT_EQ(path.kind, TraceKindPath);
    EXPECT_EQ(path.controlIsVariable, 1);
    EXPECT_EQ(path.control, 0);
    EXPECT_EQ(path.tracedPoint, 5);
    EXPECT_EQ(path.steps, 100);
    EXPECT_EQ(path.Colour(), 4);
    EXPECT_EQ(path.Width(), 2);
    EXPECT_EQ(path.start, -1.5L);
    EXPECT_EQ(path.end, 2.25L);
    const TTrace& figure = set[1];
    EXPECT_EQ(figure.kind, TraceKindFigure);
    EXPECT_EQ(figure.controlIsVariable, 0);
    EXPECT_EQ(figure.control, 7);
    EXPECT_EQ(figure.steps, 36);
    EXPECT_EQ(figure.Colour(), 12);
    // The width byte is kept as it was read, here 0 and below 200. The limits 1 and 128 apply when
    // a pen is made, and limiting here would break the byte-for-byte writing back.
    EXPECT_EQ(figure.Width(), 0);
    EXPECT_EQ(figure.end, 1.0L);
    const TTrace& labels = set[2];
    EXPECT_EQ(labels.kind, TraceKindFigureLabels);
    EXPECT_EQ(labels.control, 5);
    EXPECT_EQ(labels.steps, 0);
    EXPECT_EQ(labels.Colour(), 24);
    EXPECT_EQ(labels.Width(), 200);
    EXPECT_EQ(labels.start, 0.125L);

    TBinaryWriter w;
    ASSERT_TRUE(set.Write(w));
    EXPECT_EQ(w.Data(), bytes);

    // Links from memory are ignored and written as zeros.
    TTraceSet linked;
    const std::vector<uint8_t> linkBytes = Golden("traces_links.bin");
    TBinaryReader lr(linkBytes);
    ASSERT_EQ(linked.Read(lr), 0);
    TBinaryWriter lw;
    linked.Write(lw);
    EXPECT_EQ(lw.Data(), bytes);

    TTraceSet empty;
    // Reading replaces the contents, so the trace put in beforehand must be gone after a block
    // with count 0.
    empty.Append(path);
    const std::vector<uint8_t> emptyBytes = Golden("traces_empty.bin");
    TBinaryReader er(emptyBytes);
    ASSERT_EQ(empty.Read(er), 0);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(TracesBlock, HostileBlocksAreRefusedWith11AndChangeNothing) {
    // Read is given just the bytes and no figure, so it can refuse what no figure could make
    // valid. Whether a point exists in the current figure is decided later, when the trace is
    // about to run.
    for (const char* name :
         {"bad_count_past_data.bin", "bad_count_huge.bin", "bad_truncated_record.bin", "bad_no_count.bin",
          "bad_kind_0.bin", "bad_kind_4.bin", "bad_variable_6.bin", "bad_variable_negative.bin",
          "bad_traced_negative.bin", "bad_traced_beyond.bin", "bad_steps_negative.bin", "bad_colour_25.bin",
          "bad_start_nan.bin", "bad_end_infinite.bin", "bad_point_beyond.bin", "bad_point_negative.bin"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = Golden(name);
        // An empty buffer would be refused for having no count, which would hide that the named
        // fault was not tried.
        ASSERT_FALSE(bytes.empty());
        TTraceSet set;
        set.Append(TTrace(TraceKindFigure, true, 2, 0, 0, 1, 10, 3, 0));
        TBinaryReader r(bytes);
        EXPECT_EQ(set.Read(r), CodeCannotOpen);
        // The earlier trace survives, so a block has to be checked to its end before it replaces
        // anything, even when the fault sits in a late record.
        ASSERT_EQ(set.Count(), 1);
        EXPECT_EQ(set[0].control, 2);
    }
}

} // namespace
