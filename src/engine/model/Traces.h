#pragma once
// The traces of a construction window: how the figure moves while one control (an
// animation variable or the parameter of a point on an object) runs from a start
// to an end value. Each trace is drawn by rebuilding the figure steps + 1 times,
// which is far too slow for every paint, so the set keeps each trace's geometry:
// the path of the traced point as world polylines (valid in any view), the whole
// figure as a recorded drawing of the view it was made for. The window computes
// what is stale outside painting (Update, which polls the keyboard) and painting
// draws the cache.
//
// Nothing here knows a window: the window answers through TTraceHost.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/StepText.h"
#include "kernel/Records.h"
#include "kernel/Vec2.h"
#include "platform/DcRegion.h"
#include "platform/DeviceContext.h"

namespace kv {

class TBinaryReader;
class TBinaryWriter;
class TExprEngine;
class TFigureModel;
class TPictexWriter;
class TWorldView;

// Strings of the trace list.
inline constexpr int StringTraceControl = 143;     // "controle"
inline constexpr int StringTraceWholeFigure = 144; // "toda figura"
inline constexpr int StringTraceOf = 145;          // "traço de"

// Pen widths beyond this are drawn with it.
inline constexpr int TraceMaxPenWidth = 128;
// What the key poll answers when the user asks to stop.
inline constexpr int TraceStopKey = 'S';

// The pen width a trace draws with: 1 for a width byte of 0, at most 128.
int16_t TracePenWidth(const TTrace& trace);

// What a trace needs of its window.
class TTraceHost {
public:
    virtual ~TTraceHost() = default;
    // The figure: the point tables with the control points' parameters.
    virtual TFigureModel& Figure() = 0;
    // The animation variables.
    virtual TExprEngine& Evaluator() = 0;
    // The view the traces are drawn in.
    virtual const TWorldView& View() const = 0;
    // Rebuilds the figure from the history, without any listing.
    virtual void RebuildFigure() = 0;
    // The pen of a path trace: the palette colour's device colour and the width.
    virtual TPen TracePen(uint8_t colour, int16_t width) = 0;
    // Where the traced point stands in the view's plane, false when it is undefined
    // or hidden. The default reads the plane position of a defined point; windows
    // of space project it and test its visibility.
    virtual bool TracedPosition(int16_t point, TVec2* position);
    // The figure's curved shapes or faces (whole-figure traces); none by default.
    virtual void DrawShapes(TDeviceContext& dc);
    // Every point with its label (whole-figure traces with labels); none by default.
    virtual void DrawPointsAndLabels(TDeviceContext& dc);
    // While an animation runs no key is polled and the title stays.
    virtual bool AnimationRunning() const { return false; }
    // The key pressed since the last poll, 0 for none; TraceStopKey stops.
    virtual int PollKey() { return 0; }
    // Around a drawing that polls: the window takes the focus and its title shows
    // string 601, then the title comes back.
    virtual void BeginTraceDrawing() {}
    virtual void EndTraceDrawing() {}
};

// Whether the trace can be drawn over the current tables: a variable control
// 0..5, or a control point and (for a path) a traced point that exist.
bool IsTraceDrawable(const TTrace& trace, const TFigureModel& model);

// Draws one trace straight into the device context (steps + 1 rebuilds): the path
// of the traced point with the trace's pen, or the whole figure at every step. The
// control gets its value back and the figure is rebuilt once more. Returns true when
// the user stopped it. A trace that cannot be drawable draws nothing.
bool DrawTrace(TDeviceContext& dc, const TTrace& trace, TTraceHost& host);

// The line of the trace list: "controle #; traço de A; cor preto", in Windows-1252.
std::string DescribeTrace(const TTrace& trace, const TFigureModel& model);

// --- a drawing kept to be drawn again ---------------------------------------------

// Device-context calls with the state they were made in, in pixels. Drawing it
// again allocates nothing of its own (a clip region is copied by the target).
// Bit blits and pictures are not kept.
class TRecordedDrawing {
public:
    // Empties the drawing; its buffers stay for the next recording.
    void Clear();
    bool Empty() const { return entries_.empty(); }
    size_t CallCount() const { return entries_.size(); }
    // Makes the calls again on the target, then gives the target back its state.
    void Play(TDeviceContext& dc) const;

    // The stored form.
    enum class TOp : uint8_t {
        Polyline,
        PolySegments,
        Polygon,
        Rectangle,
        Ellipse,
        Arc,
        FillRect,
        SetPixel,
        FillRegion,
        Clip,
        Text
    };
    struct TState {
        TPen pen;
        TBrush brush;
        TLogFont font;
        TBkMode bkMode;
        TColorRef bkColor;
        TColorRef textColor;
        uint32_t textAlign;
        TFillMode fillMode;
        TArcDirection arcDirection;
        TRop2 rop2;
    };
    struct TEntry {
        TOp op;
        int32_t state = 0; // index into states_
        int32_t first = 0; // points, text bytes or region index
        int32_t count = 0;
        int32_t kind = 0; // arcs: 0 arc, 1 pie, 2 chord
        TRect rect;
        TPoint p, q;
        TBrush brush;
        TColorRef color = 0;
    };

private:
    friend class TDrawingRecorder;
    std::vector<TEntry> entries_;
    std::vector<TState> states_;
    std::vector<TPoint> points_;
    std::string text_;
    std::vector<TRegion> regions_;
    std::vector<uint8_t> clipOn_; // per region: 0 removes the clipping
};

// Records what is drawn on it into a TRecordedDrawing.
class TDrawingRecorder : public TDeviceContext {
public:
    explicit TDrawingRecorder(TRecordedDrawing& into) : into_(into) {}

protected:
    void DoPolyline(const TPoint* points, int count) override;
    void DoPolySegments(const TPoint* ends, int segments) override;
    void DoPolygon(const TPoint* points, int count) override;
    void DoRectangle(const TRect& r) override;
    void DoEllipse(const TRect& r) override;
    void DoArc(int kind, const TRect& r, TPoint start, TPoint end) override;
    void DoFillRect(const TRect& r, const TBrush& brush) override;
    void DoSetPixel(int x, int y, TColorRef c) override;
    void DoFillRegion(const TRegion& region, const TBrush& brush) override;
    void DoClipChanged() override;
    void DoTextOut(int x, int y, std::string_view bytes) override;
    void DoBitBlt(int, int, int, int, const TBitmap&, int, int, TBlitRop) override {}
    void DoDrawPicture(const TEmfPicture&, const TRect&) override {}

private:
    TRecordedDrawing::TEntry& Add(TRecordedDrawing::TOp op);
    int32_t AddPoints(const TPoint* points, int count);
    TRecordedDrawing& into_;
};

// --- the window's list with its cache ------------------------------------------------

// What changed since the traces were computed.
enum class TTraceChange {
    Figure, // the history, or anything else every trace depends on
    View,   // the view: the recorded whole-figure drawings are stale
};

class TTraceSet {
public:
    int Count() const { return static_cast<int>(traces_.size()); }
    bool Empty() const { return traces_.empty(); }
    const TTrace& operator[](int i) const { return traces_[static_cast<size_t>(i)].trace; }

    // The list changes. Each marks what it touched for recomputation.
    void Append(const TTrace& trace);
    void Replace(int i, const TTrace& trace);
    void Remove(int i);
    // Frees the list (the window then invalidates its base layer).
    void FreeTraces();

    // Marks every trace stale (Figure), or the whole-figure ones (View). Ignored while
    // Update runs.
    void Invalidate(TTraceChange change);
    // A variable (isVariable) or a point's parameter moved: every trace but those
    // driven by it is stale (those set the control themselves and restore it).
    void ParameterChanged(bool isVariable, int16_t control);
    // Whether Update would compute anything for the host's view.
    bool NeedsUpdate(const TWorldView& view) const;

    // Computes every stale trace in list order. Polls the keyboard between steps
    // (unless an animation runs): S stops the current and every later trace, which
    // keep what was computed (possibly nothing) until the next change. Returns true
    // when stopped. The figure and the controls are as before.
    bool Update(TTraceHost& host);
    // AddTraceToView: appends the trace and computes it (with whatever else is stale;
    // the traces already computed stay). The window then repaints its base layer.
    bool AddTraceToView(const TTrace& trace, TTraceHost& host);

    // Draws what is computed, in list order: paths with their pens in the host's
    // view, recorded drawings made for that view. Allocates nothing.
    void DrawTraces(TDeviceContext& dc, TTraceHost& host) const;
    // The paths of the traces into an open PiCTeX picture.
    void WritePictex(TPictexWriter& writer, const TWorldView& view) const;

    // How many figure rebuilds the computations made so far.
    long Rebuilds() const { return rebuilds_; }

    // The document block: an int16 count and the 37-byte records in list order.
    // False and nothing written when the count does not fit.
    bool Write(TBinaryWriter& w) const;
    // Reads a block into the list (replacing it, every trace stale). 0, or 11 when the
    // count promises more records than the data holds or a record is refused; then
    // the list is left as it was.
    uint16_t Read(TBinaryReader& r);

private:
    struct TEntry {
        TTrace trace;
        bool computed = false;
        // Paths: the traced positions in order, a break before each flagged one.
        std::vector<TVec2> positions;
        std::vector<uint8_t> breakBefore;
        // Whole figure: the drawing and the view it was made for.
        TRecordedDrawing drawing;
        bool hasViewKey = false;
        Real viewKey[8] = {};
    };
    bool Compute(TEntry& entry, TTraceHost& host);
    bool IsCurrent(const TEntry& entry, const TWorldView& view) const;

    std::vector<TEntry> traces_;
    long rebuilds_ = 0;
    // While Update runs, the figure changes are the traces' own: a window whose
    // rebuild reports them must not make the traces stale again.
    bool computing_ = false;
};

} // namespace kv
