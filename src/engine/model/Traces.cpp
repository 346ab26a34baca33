/*
 * Draws what a figure leaves behind while one control, a point's parameter or an animation
 * variable, runs through a range of values. For each value the figure is rebuilt, and either one
 * point's position is collected or the whole figure is recorded as drawing calls. TTraceSet keeps
 * these results: Update computes the stale ones, and DrawTraces only replays current ones, so
 * Update has to run first. Paths are kept in world coordinates and survive a change of view, while
 * recorded figures are tied to the view they were made in. Drawing, PiCTeX output and the document
 * block all work from the same list.
 */
#include "engine/model/Traces.h"

#include <algorithm>
#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/model/FigureModel.h"
#include "framework/DocHeader.h"
#include "kernel/BinaryIO.h"
#include "kernel/Codepage.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace kv {

// Only 0 and widths above TraceMaxPenWidth are altered; 0 becomes 1.
int16_t TracePenWidth(const TTrace& trace) {
    const int width = trace.Width();
    if (width == 0) return 1;
    return static_cast<int16_t>(std::min(width, TraceMaxPenWidth));
}

// On false *position is left untouched. Callers treat that as a gap in the path, so hiding the
// point or making it undefined interrupts the line.
bool TTraceHost::TracedPosition(int16_t point, TVec2* position) {
    const TFigureModel& m = Figure();
    if (!m.IsPointDefined(point) || !m.visible[point]) return false;
    *position = m.points[point];
    return true;
}

// With these two empty bodies a whole-figure trace still runs through its positions but draws and
// records nothing.
void TTraceHost::DrawShapes(TDeviceContext&) {}
void TTraceHost::DrawPointsAndLabels(TDeviceContext&) {}

// Has to succeed before ControlSlot is used, which indexes by t.control without a check. The
// traced point matters for paths only, so other kinds may hold any value there. The kind test
// relies on TraceKindPath being the lowest kind and TraceKindFigureLabels the highest.
bool IsTraceDrawable(const TTrace& t, const TFigureModel& model) {
    if (t.kind < TraceKindPath || t.kind > TraceKindFigureLabels) return false;
    const bool controlOk = t.controlIsVariable ? t.control >= 0 && t.control < TraceVariableCount
                                               : model.IsPointIndex(t.control);
    if (!controlOk) return false;
    return t.kind != TraceKindPath || model.IsPointIndex(t.tracedPoint);
}

namespace {

// Returns a reference into the evaluator or the figure, not a copy, so writing to it moves the
// control. RunPositions holds it across rebuilds, so a rebuild must not move that storage.
Real& ControlSlot(const TTrace& t, TTraceHost& host) {
    if (t.controlIsVariable) return host.Evaluator().AnimVar(t.control).value;
    return host.Figure().defs[t.control].parameter;
}

// Runs the positions of a trace: the control takes each value, the figure is
// rebuilt and `visit` sees it. Afterwards the control and the figure are as before.
// Returns true when the user stopped.
template <class Visit> bool RunPositions(const TTrace& t, TTraceHost& host, long& rebuilds, Visit visit) {
    Real& slot = ControlSlot(t, host);
    const Real saved = slot;
    // While an animation runs, the stop key is not polled here and the run goes to its end.
    const bool poll = !host.AnimationRunning();
    // A record read from a file may hold 0 steps: then only the start is drawn, and
    // the step is never divided by zero.
    const int steps = std::max<int>(t.steps, 0);
    // From 0 to 1 in 4 steps d is 0.25, which gives five positions: 0, 0.25, 0.5, 0.75 and 1. An
    // end below the start gives a negative d and runs downwards.
    const Real d = steps > 0 ? (t.end - t.start) / steps : 0;
    bool stopped = false;
    for (int i = 0; i <= steps && !stopped; ++i) {
        // Each value is computed afresh from i; adding d repeatedly would let rounding errors pile
        // up towards the end.
        slot = t.start + static_cast<Real>(i) * d;
        host.RebuildFigure();
        ++rebuilds;
        visit();
        // Polled after the visit, so the position at which the user stops is still part of the
        // trace.
        if (poll && host.PollKey() == TraceStopKey) stopped = true;
    }
    // Runs after a stop too. Restoring the value alone would leave the figure at the last
    // position, hence one more rebuild: 4 steps cost 5 + 1 = 6.
    slot = saved;
    host.RebuildFigure();
    ++rebuilds;
    return stopped;
}

// Draws a path: a segment between consecutive positions in view, a break at each
// flagged or out-of-view position.
void DrawPath(TDeviceContext& dc, const TWorldView& view, const std::vector<TVec2>& positions,
              const std::vector<uint8_t>& breakBefore) {
    // breakBefore[i] belongs to positions[i], so both vectors must have the same length. Positions
    // A, B, C, D with a flag at C draw A-B and C-D but not B-C.
    bool havePrevious = false;
    TVec2 previous;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (breakBefore[i]) havePrevious = false;
        // The view is tested while drawing, not while collecting, which lets the same stored path
        // serve after zooming or scrolling. A segment with one end out of view is left out
        // entirely.
        if (!view.IsInView(positions[i])) {
            havePrevious = false;
            continue;
        }
        if (havePrevious) view.DrawSegment(dc, previous, positions[i], false);
        previous = positions[i];
        havePrevious = true;
    }
}

// Collects the traced positions of the current figure, with the breaks.
struct TPathCollector {
    std::vector<TVec2>& positions;
    std::vector<uint8_t>& breakBefore;
    // Remembers a gap until the next valid position carries it. Several missing positions in a row
    // thus make one break, and a gap at the end leaves no mark.
    bool pendingBreak = false;

    void Visit(TTraceHost& host, int16_t point) {
        TVec2 p;
        if (host.TracedPosition(point, &p)) {
            positions.push_back(p);
            breakBefore.push_back(pendingBreak ? 1 : 0);
            pendingBreak = false;
        } else {
            pendingBreak = true;
        }
    }
};

void DrawWholeFigure(TDeviceContext& dc, const TTrace& t, TTraceHost& host) {
    host.DrawShapes(dc);
    if (t.kind == TraceKindFigureLabels) host.DrawPointsAndLabels(dc);
}

} // namespace

// Draws straight to dc and stores nothing. False means "not stopped", which includes a trace that
// was refused as not drawable.
bool DrawTrace(TDeviceContext& dc, const TTrace& t, TTraceHost& host) {
    if (!IsTraceDrawable(t, host.Figure())) return false;
    long rebuilds = 0;
    if (t.kind != TraceKindPath)
        return RunPositions(t, host, rebuilds, [&] { DrawWholeFigure(dc, t, host); });
    const TPen old = dc.SelectPen(host.TracePen(t.Colour(), TracePenWidth(t)));
    const TWorldView& view = host.View();
    bool havePrevious = false;
    TVec2 previous;
    const bool stopped = RunPositions(t, host, rebuilds, [&] {
        TVec2 p;
        if (host.TracedPosition(t.tracedPoint, &p) && view.IsInView(p)) {
            if (havePrevious) view.DrawSegment(dc, previous, p, false);
            previous = p;
            havePrevious = true;
        } else {
            // Without this the next visible position would be joined to the last one before the
            // gap.
            havePrevious = false;
        }
    });
    dc.SelectPen(old);
    return stopped;
}

namespace {

std::string StringCp1252(int id) {
    return Utf8ToCp1252(LoadString(id));
}

} // namespace

// Builds three parts separated by "; ": the control with its name, the traced point or the
// whole-figure text, and the colour. The texts from the string table are converted to Windows-1252
// first, so that the result is in one encoding.
std::string DescribeTrace(const TTrace& t, const TFigureModel& model) {
    std::string out = StringCp1252(StringTraceControl);
    out += ' ';
    if (t.controlIsVariable)
        out += TExprEngine::AnimVarName(t.control);
    else
        model.LabelOf(t.control, out);
    out += "; ";
    if (t.kind == TraceKindPath) {
        out += StringCp1252(StringTraceOf);
        out += ' ';
        model.LabelOf(t.tracedPoint, out);
    } else {
        out += StringCp1252(StringTraceWholeFigure);
    }
    out += "; ";
    out += StringCp1252(StringColour);
    out += ' ';
    // Colour names have consecutive ids: colour 3 is found at StringColourNameFirst + 3.
    out += StringCp1252(StringColourNameFirst + t.Colour());
    return out;
}

// --- recorded drawings ------------------------------------------------------------------------

void TRecordedDrawing::Clear() {
    // The entries hold indices into the other lists, so all of them must be emptied together.
    entries_.clear();
    states_.clear();
    points_.clear();
    text_.clear();
    regions_.clear();
    clipOn_.clear();
}

namespace {

// The values are matched to TState's fields by position, so the order here must follow its
// declaration. The clip region is left out; it travels as Clip entries of its own.
TRecordedDrawing::TState StateOf(const TDcState& s) {
    return {s.pen,       s.brush,     s.font,     s.bkMode,       s.bkColor,
            s.textColor, s.textAlign, s.fillMode, s.arcDirection, s.rop2};
}

void Apply(TDeviceContext& dc, const TRecordedDrawing::TState& s) {
    dc.SelectPen(s.pen);
    dc.SelectBrush(s.brush);
    dc.SelectFont(s.font);
    dc.SetBkMode(s.bkMode);
    dc.SetBkColor(s.bkColor);
    dc.SetTextColor(s.textColor);
    // The text positions were recorded where the text went.
    dc.SetTextAlign(s.textAlign & ~TaUpdateCp);
    dc.SetPolyFillMode(s.fillMode);
    dc.SetArcDirection(s.arcDirection);
    dc.SetRop2(s.rop2);
}

} // namespace

void TRecordedDrawing::Play(TDeviceContext& dc) const {
    // The target's state is put back field by field: saving it whole would copy its
    // clip region, and the calls are the same as drawing straight into it.
    const TState saved = StateOf(dc.State());
    // The target's clip is copied only if some entry will change it.
    const bool clips =
        std::any_of(entries_.begin(), entries_.end(), [](const TEntry& e) { return e.op == TOp::Clip; });
    std::optional<TRegion> savedClip;
    if (clips) savedClip = dc.State().clip;
    // No state has index -1, so the first entry always sets its state; after that, calls are made
    // only when the index changes.
    int32_t current = -1;
    for (const TEntry& e : entries_) {
        if (e.state != current) {
            Apply(dc, states_[static_cast<size_t>(e.state)]);
            current = e.state;
        }
        // Only the point entries index the points: for the others `first` counts regions
        // or text bytes, and offsetting an empty list's pointer by it is undefined.
        const auto pts = [&] { return points_.data() + e.first; };
        switch (e.op) {
        case TOp::Polyline:
            dc.Polyline(pts(), e.count);
            break;
        case TOp::PolySegments:
            dc.PolySegments(pts(), e.count);
            break;
        case TOp::Polygon:
            dc.Polygon(pts(), e.count);
            break;
        case TOp::Rectangle:
            dc.Rectangle(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom);
            break;
        case TOp::Ellipse:
            dc.Ellipse(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom);
            break;
        case TOp::Arc: {
            const TRect& r = e.rect;
            if (e.kind == 0)
                dc.Arc(r.left, r.top, r.right, r.bottom, e.p.x, e.p.y, e.q.x, e.q.y);
            else if (e.kind == 1)
                dc.Pie(r.left, r.top, r.right, r.bottom, e.p.x, e.p.y, e.q.x, e.q.y);
            else
                dc.Chord(r.left, r.top, r.right, r.bottom, e.p.x, e.p.y, e.q.x, e.q.y);
            break;
        }
        case TOp::FillRect:
            dc.FillRect(e.rect, e.brush);
            break;
        case TOp::SetPixel:
            dc.SetPixel(e.p.x, e.p.y, e.color);
            break;
        case TOp::FillRegion:
            dc.FillRegion(regions_[static_cast<size_t>(e.first)], e.brush);
            break;
        case TOp::Clip:
            // A cleared flag means that clipping was off at this point; the stored region is then
            // just a placeholder and null is passed instead.
            dc.SelectClipRegion(
                clipOn_[static_cast<size_t>(e.first)] ? &regions_[static_cast<size_t>(e.first)] : nullptr);
            break;
        case TOp::Text:
            dc.TextOut(
                e.p.x, e.p.y,
                std::string_view(text_).substr(static_cast<size_t>(e.first), static_cast<size_t>(e.count)));
            break;
        }
    }
    Apply(dc, saved);
    // An empty savedClip means the target had no clip before, and null restores that.
    if (clips) dc.SelectClipRegion(savedClip ? &*savedClip : nullptr);
}

// Appends an entry tied to the drawing state of this moment. The reference points into entries_,
// so it is good only until the next Add.
TRecordedDrawing::TEntry& TDrawingRecorder::Add(TRecordedDrawing::TOp op) {
    using TState = TRecordedDrawing::TState;
    const TState now = StateOf(State());
    // Fonts are compared byte by byte; a difference in unused bytes costs at most an additional
    // stored state.
    auto same = [&](const TState& a) {
        return a.pen == now.pen && a.brush == now.brush &&
               std::memcmp(&a.font, &now.font, sizeof a.font) == 0 && a.bkMode == now.bkMode &&
               a.bkColor == now.bkColor && a.textColor == now.textColor && a.textAlign == now.textAlign &&
               a.fillMode == now.fillMode && a.arcDirection == now.arcDirection && a.rop2 == now.rop2;
    };
    // Only the last state is compared. The sequence A, A, B, A stores three states, A, B, A, and
    // its entries get the indices 0, 0, 1, 2.
    if (into_.states_.empty() || !same(into_.states_.back())) into_.states_.push_back(now);
    TRecordedDrawing::TEntry& e = into_.entries_.emplace_back();
    e.op = op;
    e.state = static_cast<int32_t>(into_.states_.size() - 1);
    return e;
}

// Returns an index, not a pointer, because points_ may move as it grows. After a first polyline of
// 3 points the next figure starts at 3.
int32_t TDrawingRecorder::AddPoints(const TPoint* points, int count) {
    const auto first = static_cast<int32_t>(into_.points_.size());
    into_.points_.insert(into_.points_.end(), points, points + count);
    return first;
}

void TDrawingRecorder::DoPolyline(const TPoint* points, int count) {
    auto& e = Add(TRecordedDrawing::TOp::Polyline);
    e.first = AddPoints(points, count);
    e.count = count;
}

void TDrawingRecorder::DoPolySegments(const TPoint* ends, int segments) {
    auto& e = Add(TRecordedDrawing::TOp::PolySegments);
    e.first = AddPoints(ends, 2 * segments);
    // Counts segments, not points: 3 segments occupy 6 points.
    e.count = segments;
}

void TDrawingRecorder::DoPolygon(const TPoint* points, int count) {
    auto& e = Add(TRecordedDrawing::TOp::Polygon);
    e.first = AddPoints(points, count);
    e.count = count;
}

void TDrawingRecorder::DoRectangle(const TRect& r) {
    Add(TRecordedDrawing::TOp::Rectangle).rect = r;
}

void TDrawingRecorder::DoEllipse(const TRect& r) {
    Add(TRecordedDrawing::TOp::Ellipse).rect = r;
}

void TDrawingRecorder::DoArc(int kind, const TRect& r, TPoint start, TPoint end) {
    auto& e = Add(TRecordedDrawing::TOp::Arc);
    e.kind = kind;
    e.rect = r;
    e.p = start;
    e.q = end;
}

void TDrawingRecorder::DoFillRect(const TRect& r, const TBrush& brush) {
    auto& e = Add(TRecordedDrawing::TOp::FillRect);
    e.rect = r;
    e.brush = brush;
}

void TDrawingRecorder::DoSetPixel(int x, int y, TColorRef c) {
    auto& e = Add(TRecordedDrawing::TOp::SetPixel);
    e.p = {x, y};
    e.color = c;
}

void TDrawingRecorder::DoFillRegion(const TRegion& region, const TBrush& brush) {
    auto& e = Add(TRecordedDrawing::TOp::FillRegion);
    e.first = static_cast<int32_t>(into_.regions_.size());
    e.brush = brush;
    into_.regions_.push_back(region);
    // regions_ and clipOn_ share one index. Without a flag for a filled region, a later Clip entry
    // would read the flag of another region.
    into_.clipOn_.push_back(1);
}

void TDrawingRecorder::DoClipChanged() {
    auto& e = Add(TRecordedDrawing::TOp::Clip);
    e.first = static_cast<int32_t>(into_.regions_.size());
    const std::optional<TRegion>& clip = State().clip;
    // The region is copied, since the clip may have changed again by the time the drawing is
    // played. With no clip an empty region fills the slot and keeps the indices aligned.
    into_.regions_.push_back(clip ? *clip : TRegion{});
    into_.clipOn_.push_back(clip ? 1 : 0);
}

void TDrawingRecorder::DoTextOut(int x, int y, std::string_view bytes) {
    auto& e = Add(TRecordedDrawing::TOp::Text);
    e.p = {x, y};
    // Texts lie end to end in one string, so the start must be taken before appending; start and
    // length recover the piece.
    e.first = static_cast<int32_t>(into_.text_.size());
    e.count = static_cast<int32_t>(bytes.size());
    into_.text_.append(bytes);
}

// --- the set ----------------------------------------------------------------------------------

void TTraceSet::Append(const TTrace& trace) {
    TEntry& e = traces_.emplace_back();
    e.trace = trace;
    // The order is kept by the vector, so a link copied along with the record is dropped.
    e.trace.next = nullptr;
}

void TTraceSet::Replace(int i, const TTrace& trace) {
    if (i < 0 || i >= Count()) return;
    TEntry& e = traces_[static_cast<size_t>(i)];
    e.trace = trace;
    e.trace.next = nullptr;
    // Only the replaced trace is computed again; the results of the others stay valid.
    e.computed = false;
}

void TTraceSet::Remove(int i) {
    if (i < 0 || i >= Count()) return;
    traces_.erase(traces_.begin() + i);
}

void TTraceSet::FreeTraces() {
    traces_.clear();
}

void TTraceSet::Invalidate(TTraceChange change) {
    // Update itself moves controls and rebuilds the figure. Changes reported meanwhile are
    // ignored, or they would mark results stale that are just being made.
    if (computing_) return;
    for (TEntry& e : traces_)
        if (change == TTraceChange::Figure || e.trace.kind != TraceKindPath) e.computed = false;
}

// A trace driven by the changed control stays valid, because it sets that control to its own
// values anyway. When variable 2 changes, a trace run by variable 2 is kept and one run by
// variable 1 is marked stale.
void TTraceSet::ParameterChanged(bool isVariable, int16_t control) {
    if (computing_) return;
    for (TEntry& e : traces_)
        if ((e.trace.controlIsVariable != 0) != isVariable || e.trace.control != control) e.computed = false;
}

namespace {

// Takes the world bounds and the drawing area; a change in either would put recorded device
// coordinates in the wrong place.
void MakeViewKey(const TWorldView& view, Real key[8]) {
    const TViewState& s = view.State();
    const TViewArea& a = view.Area();
    key[0] = s.xmin;
    key[1] = s.xmax;
    key[2] = s.ymin;
    key[3] = s.ymax;
    key[4] = a.left;
    key[5] = a.top;
    key[6] = a.width;
    key[7] = a.height;
}

} // namespace

// A computed path fits any view, as it is stored in world coordinates. A recorded figure counts
// only if all eight key values are exactly equal.
bool TTraceSet::IsCurrent(const TEntry& e, const TWorldView& view) const {
    if (!e.computed) return false;
    if (e.trace.kind == TraceKindPath) return true;
    Real key[8];
    MakeViewKey(view, key);
    return e.hasViewKey && std::equal(key, key + 8, e.viewKey);
}

bool TTraceSet::NeedsUpdate(const TWorldView& view) const {
    for (const TEntry& e : traces_)
        if (!IsCurrent(e, view)) return true;
    return false;
}

bool TTraceSet::Compute(TEntry& e, TTraceHost& host) {
    const TTrace& t = e.trace;
    e.positions.clear();
    e.breakBefore.clear();
    e.drawing.Clear();
    e.hasViewKey = false;
    // Set before the drawable test, so that a refused trace counts as done with an empty result.
    // Otherwise NeedsUpdate would report it on every call.
    e.computed = true;
    // A trace that points outside the tables (a damaged document) is skipped.
    if (!IsTraceDrawable(t, host.Figure())) return false;
    if (t.kind == TraceKindPath) {
        TPathCollector collect{e.positions, e.breakBefore};
        return RunPositions(t, host, rebuilds_, [&] { collect.Visit(host, t.tracedPoint); });
    }
    MakeViewKey(host.View(), e.viewKey);
    e.hasViewKey = true;
    // The recorder stands in for a device context: the same drawing code runs, but its calls end
    // up in e.drawing.
    TDrawingRecorder recorder(e.drawing);
    return RunPositions(t, host, rebuilds_, [&] { DrawWholeFigure(recorder, t, host); });
}

// Returns true only when the user stopped. The stopped trace keeps the positions gathered so far.
bool TTraceSet::Update(TTraceHost& host) {
    if (!NeedsUpdate(host.View())) return false;
    const bool announce = !host.AnimationRunning();
    if (announce) host.BeginTraceDrawing();
    computing_ = true;
    bool stopped = false;
    for (TEntry& e : traces_) {
        if (IsCurrent(e, host.View())) continue;
        if (stopped) {
            // Stopped: the later traces stay empty until the next change.
            e.positions.clear();
            e.breakBefore.clear();
            e.drawing.Clear();
            e.hasViewKey = false;
            e.computed = true;
            // A whole-figure trace also needs the view key to count as current; without it the
            // next Update would start the stopped work again.
            if (e.trace.kind != TraceKindPath) {
                MakeViewKey(host.View(), e.viewKey);
                e.hasViewKey = true;
            }
            continue;
        }
        stopped = Compute(e, host);
    }
    computing_ = false;
    if (announce) host.EndTraceDrawing();
    return stopped;
}

bool TTraceSet::AddTraceToView(const TTrace& trace, TTraceHost& host) {
    Append(trace);
    return Update(host);
}

// Stale traces are skipped, not computed, so painting never rebuilds the figure.
void TTraceSet::DrawTraces(TDeviceContext& dc, TTraceHost& host) const {
    const TWorldView& view = host.View();
    for (const TEntry& e : traces_) {
        if (!IsCurrent(e, view)) continue;
        if (e.trace.kind == TraceKindPath) {
            if (e.positions.size() < 2) continue;
            const TPen old = dc.SelectPen(host.TracePen(e.trace.Colour(), TracePenWidth(e.trace)));
            DrawPath(dc, view, e.positions, e.breakBefore);
            dc.SelectPen(old);
        } else {
            e.drawing.Play(dc);
        }
    }
}

// Needs only computed paths, whatever the view; whole-figure traces are not written.
void TTraceSet::WritePictex(TPictexWriter& writer, const TWorldView& view) const {
    for (const TEntry& e : traces_) {
        if (!e.computed || e.trace.kind != TraceKindPath) continue;
        bool open = false;
        for (size_t i = 0; i < e.positions.size(); ++i) {
            const bool inView = view.IsInView(e.positions[i]);
            // Closes the plot before a gap, and the next position in view opens a new one. A, B, a
            // break and then C give one plot with A and B and a second with C alone.
            if ((e.breakBefore[i] || !inView) && open) {
                writer.EndPlot();
                open = false;
            }
            if (!inView) continue;
            if (!open) writer.BeginPlot();
            open = true;
            writer.PlotPoint(e.positions[i]);
        }
        // Closes the plot when the path ends in view, so each BeginPlot has its EndPlot.
        if (open) writer.EndPlot();
    }
}

// --- the document block -----------------------------------------------------------------------

bool TTraceSet::Write(TBinaryWriter& w) const {
    // The count is stored as a signed 16-bit number, whose maximum is 32767; a larger set writes
    // nothing.
    if (traces_.size() > 32767) return false;
    w.I16(static_cast<int16_t>(traces_.size()));
    for (const TEntry& e : traces_)
        WriteRecord(w, e.trace);
    return true;
}

// Returns 0 on success, otherwise CodeCannotOpen. A negative count is read as an empty set.
uint16_t TTraceSet::Read(TBinaryReader& r) {
    const int16_t n = r.I16();
    if (!r.Ok()) return CodeCannotOpen;
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    // A count the bytes cannot hold is refused before anything is allocated.
    if (count > r.Remaining() / TraceBytes) return CodeCannotOpen;
    // Records go into a temporary list first, so a failure halfway leaves the present traces as
    // they were.
    std::vector<TTrace> read(count);
    for (TTrace& t : read)
        if (!ReadRecord(r, &t)) return CodeCannotOpen;
    traces_.clear();
    for (const TTrace& t : read)
        Append(t);
    return 0;
}

} // namespace kv
