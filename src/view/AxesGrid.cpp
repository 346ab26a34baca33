/*
 * Draws the coordinate axes with their ticks, labels, names and arrowheads, the rectangular or
 * polar grid and the grid points, on a device context or as PiCTeX commands. DrawAxesAndGrid
 * builds a painter for one paint, whose Draw first lets TickRange settle the tick intervals in the
 * view and the index ranges that the later steps share. On a device the straight strokes collect
 * in one buffer per pen and go out in batches, while rings, filled arrowheads and texts are drawn
 * at once; with a writer, strokes become commands immediately. The painter reads tick, arrow and
 * cross sizes in world units, so UpdateDerivedScales has to run after a change of scale and before
 * the paint.
 */
#include "view/AxesGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "framework/Palette.h"
#include "framework/StyleSlots.h"
#include "kernel/NumberText.h"
#include "platform/DeviceContext.h"
#include "view/Clip.h"
#include "view/Pens.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace kv {

namespace {

constexpr Real InversePi = 1 / Pi80;
// A tick this close to 0 is the tick at the origin.
constexpr Real ZeroTick = 1e-13L;
// The largest 32-bit index. TickRange tests its quotients against it before casting, because
// converting a larger real to int32_t is undefined.
constexpr Real IndexLimit = 2147483647.0L;
// Rings whose pixel box goes beyond this are drawn as short polylines: the
// device's integer boxes would overflow.
constexpr Real ArcPixelLimit = 268435456.0L;
// The number of chords; the loop in WorldArc visits one point more than this.
constexpr int HugeRingPoints = 64;
// Beyond this many ring steps from the origin the radii can no longer be told apart.
constexpr Real RingIndexLimit = 1e15L;
// With more rings than this between the nearest and farthest point of the view, none is drawn; the
// loop would take too long.
constexpr Real RingCountLimit = 100000;

bool FitsIndex(Real q) {
    return q >= -IndexLimit && q <= IndexLimit; // false for NaN
}

// At most about 101 intervals across the view; with tick marks on, never an
// interval wider than the view (shrunk once per paint until it fits).
void AdjustInterval(Real& interval, Real half, bool tickMarks) {
    // The number of intervals across the view. With half = 5 and an interval of 0.01 it is 1000;
    // one pass makes the interval 0.1 and the count 100, and the loop stops.
    Real n = 2 * half / interval;
    // A count that is not finite (an interval of 0 from a file) would never shrink.
    while (std::isfinite(n) && n > 101) {
        interval *= 10;
        n *= 0.1L;
    }
    // A single step, not a loop: in a view 10 wide an interval of 500 becomes 50 now and 5 at the
    // next paint, since TickRange stores the result in the view.
    if (tickMarks && interval > 2 * half) interval *= 0.1L;
}

// A derived world size back in whole pixels, truncated. The way through world
// units must not turn 5 pixels into 4.999... and then 4.
int32_t WholePixels(Real worldSize, Real pixelsPerUnit) {
    return static_cast<int32_t>(std::trunc(worldSize * pixelsPerUnit + 1e-6L));
}

// Label frequencies below 1 come only from damaged files; they mean every tick.
int Frequency(int16_t f) {
    // The result is used as a divisor in index % f, so it must not be 0.
    return f < 1 ? 1 : f;
}

// Far anchors would overflow the text box's pixel arithmetic.
constexpr Real TextPixelLimit = 1e9L;

// The state of one paint. It holds references, so the context, view, settings, pens, look and
// buffers must outlive it. The range, margins, pens and pi text have no useful values until Draw
// has set them.
class TAxesPainter {
public:
    TAxesPainter(TDeviceContext& dc, TWorldView& view, TAxesGridSettings& s, const TPenContext& pens,
                 const TAxesLook& look, TPictexWriter* pictex, TAxesGridBuffers& buffers)
        : dc_(dc), view_(view), v_(view.State()), s_(s), pens_(pens), look_(look), pictex_(pictex),
          buf_(buffers) {}

    void Draw();

private:
    // --- geometry helpers ---
    TPoint Pixel(TVec2 p) const {
        TPoint a;
        view_.WorldToPixel(p, &a);
        return a;
    }
    void Add(std::vector<TPoint>& batch, TVec2 p, TVec2 q) const {
        batch.push_back(Pixel(p));
        batch.push_back(Pixel(q));
    }
    // A grid or axis line: a rule while exporting, else into the pen's batch.
    void Line(std::vector<TPoint>& batch, TVec2 p, TVec2 q) const {
        if (pictex_)
            pictex_->Rule(p, q);
        else
            Add(batch, p, q);
    }
    // With a frequency of 5 the lines -5, 0, 5, 10 are strong, the same indices that carry labels.
    // With a frequency of 1 that rule would pick every line, so there the choice depends on
    // printing alone.
    bool StrongLine(int32_t index, int frequency) const {
        if (frequency > 1) return index % frequency == 0;
        return pens_.printing;
    }

    // --- parts of the layer ---
    void MakePens();
    void GridLines();
    void GridLine(bool vertical, int32_t index, bool lowOn, bool highOn);
    void PolarGrid();
    void WorldArc(Real r, Real a0, Real a1);
    void GridPoints();
    void Axis(bool y);
    void AxisNames();
    void ArrowHead(TVec2 barb1, TVec2 tip, TVec2 barb2);
    void TickLabel(Real value, TVec2 anchor, int h, int v, bool yAxis);
    void AxisText(std::string_view text, TVec2 anchor, int h, int v);
    // Compares the five low flag bits as a whole: a second quadrant makes this false, while flags
    // above those bits do not matter. When true, both axes start at the origin instead of the
    // view's edge.
    bool QuadrantIOnly() const { return (s_.gridFlags & 31) == (GridQuadrantI | GridRectangular); }

    TDeviceContext& dc_;
    TWorldView& view_;
    const TViewState& v_;
    TAxesGridSettings& s_;
    const TPenContext& pens_;
    const TAxesLook& look_;
    TPictexWriter* pictex_;
    TAxesGridBuffers& buf_;

    // Index ranges from TickRange. While valid is false, grid lines, grid points, ticks and labels
    // are all skipped.
    TTickRange range_;
    // Margins in world units, 0.2 percent of the half-width and half-height, that keep lines off
    // the view's border.
    Real mx_ = 0, my_ = 0;
    TPen axisPen_, normalPen_, strongPen_;
    TBrush axisBrush_;
    // The text for pi in labels: a TeX command in an export, otherwise the single character
    // piChar.
    std::string pi_;
};

// Widths grow by the high-resolution factor only while a metafile is recorded. A printer without
// colour gets black for axes and grid alike.
void TAxesPainter::MakePens() {
    const int factor = pens_.recordingMetafile ? pens_.highResolutionFactor : 1;
    const bool black = pens_.printing && !pens_.colorPrinter;
    const TColorRef axisColor = black ? Rgb(0, 0, 0) : look_.axisColor;
    const TColorRef gridColor = black ? Rgb(0, 0, 0) : look_.gridColor;
    axisPen_ = {TPenStyle::Solid, (pens_.printing ? s_.axisWidthPrint : s_.axisWidthScreen) * factor,
                axisColor};
    axisBrush_ = TBrush::Solid(axisColor);
    // Whatever their names say, the first width serves the normal lines on all devices, and the
    // second the strong lines on a printer or in a metafile. On the screen both pens have the same
    // width.
    const int32_t w = s_.gridWidthScreen * factor, wide = s_.gridWidthPrint * factor;
    normalPen_ = {(s_.gridFlags & GridDotted) ? TPenStyle::Dot : TPenStyle::Solid, w, gridColor};
    strongPen_ = {TPenStyle::Solid, pens_.printing || pens_.recordingMetafile ? wide : w, gridColor};
}

// The order of the steps decides what covers what: grid, then points, then axes and labels, then
// names. With nothing switched on it returns before TickRange, so the view's intervals stay as
// they are.
void TAxesPainter::Draw() {
    if (!s_.axesShown && !s_.gridPoints && s_.gridFlags == 0) return;
    MakePens();
    // Must come before all drawing: it may change the tick intervals in the view, which the later
    // steps read through v_, and it may switch off s_.tickMarks.
    range_ = TickRange(view_, s_);
    mx_ = 0.002L * v_.halfWidth;
    my_ = 0.002L * v_.halfHeight;
    if (pictex_)
        pi_ = pictex_->CommandPrefix() + "pi";
    else
        pi_.assign(1, static_cast<char>(s_.piChar));
    // The caller may pass the same buffers to every paint. Clearing drops the old strokes but
    // keeps the allocated memory.
    buf_.normal.clear();
    buf_.strong.clear();
    buf_.axis.clear();

    int saved = 0;
    if (!pictex_) {
        // The steps below change pens, brush, font, text colours and arc direction; RestoreDC at
        // the end puts back the caller's. With a writer the context is not touched at all.
        saved = dc_.SaveDC();
        dc_.SetTextAlign(TaLeft | TaTop);
    }
    const bool dotted = (s_.gridFlags & GridDotted) != 0;
    // The two LineStyle calls enclose the grid lines only, so points and axes follow after the
    // second one.
    if (pictex_ && dotted) pictex_->LineStyle(1, false);
    GridLines();
    PolarGrid();
    if (pictex_ && dotted) pictex_->LineStyle(1, true);
    GridPoints();
    if (!pictex_) {
        // Every grid stroke of a pen in one call.
        dc_.SelectPen(normalPen_);
        // Two points make one segment, hence half the size as the count.
        dc_.PolySegments(buf_.normal.data(), static_cast<int>(buf_.normal.size() / 2));
        dc_.SelectPen(strongPen_);
        dc_.PolySegments(buf_.strong.data(), static_cast<int>(buf_.strong.size() / 2));
        // Selected before Axis runs, because filled arrowheads and tick labels are drawn inside it
        // at once with the current pen, brush and font.
        dc_.SelectPen(axisPen_);
        dc_.SelectBrush(axisBrush_);
        dc_.SelectFont(look_.tickLabelFont);
    }
    Axis(false);
    Axis(true);
    // Sent after both axes have drawn their labels, so the axis and tick strokes lie over the
    // label boxes.
    if (!pictex_) dc_.PolySegments(buf_.axis.data(), static_cast<int>(buf_.axis.size() / 2));
    AxisNames();
    if (!pictex_) dc_.RestoreDC(saved);
    view_.SetAxesChanged(false);
}

// --- rectangular grid -----------------------------------------------------------------------

void TAxesPainter::GridLines() {
    if (!(s_.gridFlags & GridRectangular) || !range_.valid) return;
    const int16_t f = s_.gridFlags;
    const bool q1 = f & GridQuadrantI, q2 = f & GridQuadrantII, q3 = f & GridQuadrantIII,
               q4 = f & GridQuadrantIV;
    // Each half runs from the axis, but only over the indices in view: a view far
    // from the origin would otherwise walk up to two billion lines that are not drawn.
    const TTickRange& r = range_;
    if (r.yFirst < 0 && (q3 || q4))
        for (int32_t j = r.yFirst; j <= std::min(0, r.yLast); ++j)
            GridLine(false, j, q3, q4);
    if (r.yLast > 0 && (q1 || q2))
        for (int32_t j = std::max(0, r.yFirst); j <= r.yLast; ++j)
            GridLine(false, j, q2, q1);
    if (r.xFirst < 0 && (q2 || q3))
        for (int32_t i = r.xFirst; i <= std::min(0, r.xLast); ++i)
            GridLine(true, i, q3, q2);
    if (r.xLast > 0 && (q1 || q4))
        for (int32_t i = std::max(0, r.xFirst); i <= r.xLast; ++i)
            GridLine(true, i, q4, q1);
}

// A horizontal grid line (or with `vertical` set, its twin) at index `index`
// stops at the axis it crosses where the quadrant beyond is off; lines are kept
// inside the view's margins (a cut beyond the view would run backwards).
void TAxesPainter::GridLine(bool vertical, int32_t index, bool lowOn, bool highOn) {
    const Real at = index * (vertical ? v_.tickIntervalX : v_.tickIntervalY);
    // The lower bound is strict, so a line exactly on the left or bottom edge is left out, and the
    // negated test also rejects NaN.
    if (!(at > (vertical ? v_.xmin : v_.ymin)) || at > (vertical ? v_.xmax : v_.ymax)) return;
    const Real lo = vertical ? v_.ymin + my_ : v_.xmin + mx_, hi = vertical ? v_.ymax - my_ : v_.xmax - mx_;
    // In a view from -2 to 3 with the low side off, the line runs from 0 to about 3. In a view
    // from 4 to 9 with the high side off, the end becomes 0, which lies before the start, and the
    // test below drops the line.
    const Real from = lowOn ? lo : std::max<Real>(0, lo);
    const Real to = highOn ? hi : std::min<Real>(0, hi);
    if (!(from < to)) return;
    // A vertical line stands at an x tick, so it goes by the x label frequency, and a horizontal
    // one by the y frequency: strong lines meet the labelled ticks.
    const bool strong = StrongLine(index, Frequency(vertical ? s_.labelFrequencyX : s_.labelFrequencyY));
    if (vertical)
        Line(strong ? buf_.strong : buf_.normal, {at, from}, {at, to});
    else
        Line(strong ? buf_.strong : buf_.normal, {from, at}, {to, at});
}

// --- polar grid -----------------------------------------------------------------------------

// Device drawing only: the polar grid is not part of an export.
void TAxesPainter::PolarGrid() {
    // Rings go to the device at once, so pen, brush and direction are selected here; spokes and
    // the chords of huge rings join the normal batch that Draw sends later.
    if (!(s_.gridFlags & GridPolar) || pictex_) return;
    Real a0, a1, rmin, rmax;
    AngleRangeOfRect(v_.xmin, v_.xmax, v_.ymin, v_.ymax, &a0, &a1);
    RadiusRangeOfRect(v_.xmin, v_.xmax, v_.ymin, v_.ymax, &rmin, &rmax);

    dc_.SelectPen(normalPen_);
    // A full ring is drawn as an ellipse, which would otherwise be filled and cover what lies
    // inside it.
    dc_.SelectBrush(TBrush::Hollow());
    dc_.SetArcDirection(TArcDirection::CounterClockwise);
    const Real step = v_.tickIntervalX;
    if (step > 0 && std::isfinite(step)) {
        // The first multiple of the step beyond rmin, and one past the last. For radii from 2.5 to
        // 6 and a step of 1, k runs from 3 to 7 and the strict test in the loop keeps 3, 4 and 5.
        const Real kFirst = std::floor(rmin / step) + 1, kLast = std::floor(rmax / step) + 1;
        // The counter is a Real because k may exceed any int; the first limit keeps k += 1 exact,
        // the second bounds the work.
        if (kFirst < RingIndexLimit && kLast - kFirst < RingCountLimit)
            for (Real k = kFirst; k <= kLast; k += 1) {
                const Real r = k * step;
                if (rmin < r && r < rmax) WorldArc(r, a0, a1);
            }
    }

    if (s_.polarSectors <= 0) return;
    const Real theta = TwoPi / s_.polarSectors;
    // The first spoke strictly after a0. With 12 sectors theta is 30 degrees, so a view from 40 to
    // 100 degrees gets the spokes 2 and 3.
    Real first = std::floor(a0 / theta) + 1;
    const Real last = std::floor(a1 / theta);
    // For an a0 of 0 the line above starts at index 1; an even axesKind adds the spoke of index 0,
    // along the positive x axis.
    if (first == 1 && s_.axesKind % 2 == 0) first = 0;
    for (Real i = first; i <= last; i += 1) {
        // Each spoke reaches out to the distance of the farthest corner, so that clipping, one
        // pixel inside the view, decides where it ends.
        TVec2 p{0, 0}, q{rmax * std::cos(i * theta), rmax * std::sin(i * theta)};
        if (ClipSegment(v_.xmin + v_.unitsPerPixelX, v_.xmax - v_.unitsPerPixelX, v_.ymin + v_.unitsPerPixelY,
                        v_.ymax - v_.unitsPerPixelY, p, q, false))
            Add(buf_.normal, p, q);
    }
}

// A ring about the origin from angle a0 to a1 (counter-clockwise); a whole
// ellipse for a full turn.
void TAxesPainter::WorldArc(Real r, Real a0, Real a1) {
    // The box is kept in reals until its size has been checked; rounding a huge value to an
    // integer first would spoil the test.
    const Real l = view_.WorldToPixelX(-r), t = view_.WorldToPixelY(r);
    const Real rt = view_.WorldToPixelX(r), b = view_.WorldToPixelY(-r);
    if (std::max({std::fabs(l), std::fabs(t), std::fabs(rt), std::fabs(b)}) > ArcPixelLimit) {
        // Only a short, almost straight piece of such a ring can be in view.
        TPoint prev{};
        for (int k = 0; k <= HugeRingPoints; ++k) {
            const Real a = a0 + (a1 - a0) * k / HugeRingPoints;
            const TPoint p{RoundToInt(view_.WorldToPixelX(r * std::cos(a))),
                           RoundToInt(view_.WorldToPixelY(r * std::sin(a)))};
            // The batch holds separate segments, so each inner point is stored twice, as the end
            // of one chord and the start of the next.
            if (k > 0) buf_.normal.push_back(prev), buf_.normal.push_back(p);
            prev = p;
        }
        return;
    }
    // The device leaves out the right and bottom edge of a box, so both are moved out by one
    // pixel.
    const int32_t left = RoundToInt(l), top = RoundToInt(t), right = RoundToInt(rt) + 1,
                  bottom = RoundToInt(b) + 1;
    // For a full turn the start and end rays coincide and could not tell a whole ring from an
    // empty arc.
    if (std::fabs(a1 - a0 - TwoPi) < Eps) {
        dc_.Ellipse(left, top, right, bottom);
        return;
    }
    // Exact pixels of the end points: the arc's rays go through them.
    dc_.Arc(left, top, right, bottom, RoundToInt(view_.WorldToPixelX(r * std::cos(a0))),
            RoundToInt(view_.WorldToPixelY(r * std::sin(a0))),
            RoundToInt(view_.WorldToPixelX(r * std::cos(a1))),
            RoundToInt(view_.WorldToPixelY(r * std::sin(a1))));
}

// --- grid points ----------------------------------------------------------------------------

void TAxesPainter::GridPoints() {
    if (!s_.gridPoints || !range_.valid) return;
    // Half a cross in whole pixels: a cross size of 5 gives 2.5 and so 2.
    const int32_t cx = WholePixels(s_.halfCross.x, v_.pixelsPerUnitX);
    const int32_t cy = WholePixels(s_.halfCross.y, v_.pixelsPerUnitY);
    for (int32_t i = range_.xFirst; i <= range_.xLast; ++i)
        for (int32_t j = range_.yFirst; j <= range_.yLast; ++j) {
            const TVec2 p{i * v_.tickIntervalX, j * v_.tickIntervalY};
            if (pictex_) {
                pictex_->Point(p, 0, false);
                continue;
            }
            const TPoint c = Pixel(p);
            // A device line omits its last pixel, hence the + 1 at the far ends. With cx = 2 the
            // stroke covers c.x - 2 to c.x + 2, five pixels centred on the point.
            buf_.normal.push_back({c.x - cx, c.y});
            buf_.normal.push_back({c.x + cx + 1, c.y});
            buf_.normal.push_back({c.x, c.y - cy});
            buf_.normal.push_back({c.x, c.y + cy + 1});
        }
}

// --- axes -----------------------------------------------------------------------------------

void TAxesPainter::ArrowHead(TVec2 barb1, TVec2 tip, TVec2 barb2) {
    // An export gets outlines only: a solid arrowhead there is the two barbs plus a closing side.
    // On the device a solid one is filled with the selected axis brush, and an open one waits in
    // the axis batch.
    if (pictex_) {
        pictex_->Segment(barb1, tip, 0);
        pictex_->Segment(barb2, tip, 0);
        if (s_.solidArrows) pictex_->Segment(barb1, barb2, 0);
    } else if (s_.solidArrows) {
        const TPoint triangle[3] = {Pixel(barb1), Pixel(tip), Pixel(barb2)};
        dc_.Polygon(triangle, 3);
    } else {
        Add(buf_.axis, barb1, tip);
        Add(buf_.axis, barb2, tip);
    }
}

// The x axis, or with `y` set its twin with x and y exchanged. Points are given
// along the axis and across it.
void TAxesPainter::Axis(bool y) {
    // Builds a world point from its place along the axis and its distance across it: on(3, -1) is
    // (3, -1) for the x axis and (-1, 3) for the y axis. This lets the rest of the method treat
    // both axes alike.
    auto on = [y](Real along, Real across) { return y ? TVec2{across, along} : TVec2{along, across}; };
    const int16_t kind = s_.axesKind;
    const Real lo = y ? v_.ymin : v_.xmin, hi = y ? v_.ymax : v_.xmax;
    const Real crossLo = y ? v_.xmin : v_.ymin, crossHi = y ? v_.xmax : v_.ymax;
    const Real margin = y ? my_ : mx_, crossMargin = y ? mx_ : my_;
    const Real unitsPerPixel = y ? v_.unitsPerPixelY : v_.unitsPerPixelX;
    // The minor tick size serves as the size of the arrowhead: its length along the axis and half
    // its width across.
    const Real minorAlong = y ? s_.minorTick.y : s_.minorTick.x,
               minorAcross = y ? s_.minorTick.x : s_.minorTick.y;
    const Real halfMajor = y ? s_.halfMajorTick.x : s_.halfMajorTick.y;
    const Real interval = y ? v_.tickIntervalY : v_.tickIntervalX;

    Real a0 = lo + margin;
    const Real a1 = hi - margin;
    if (((!y && kind == AxesPolar) || QuadrantIOnly()) && a0 < 0) a0 = 0;
    const bool kindDrawn =
        y ? kind == AxesY || kind == AxesBoth : kind == AxesX || kind == AxesBoth || kind == AxesPolar;
    // A half-axis beyond the view is not drawn (nor its ticks).
    const bool drawn = s_.axesShown && crossLo <= 0 && 0 <= crossHi && kindDrawn && a0 < a1;
    if (drawn) {
        Line(buf_.axis, on(a0, 0), on(a1, 0));
        if (s_.arrows) {
            // The tip lies one pixel short of the end of the axis line. The sign of side is
            // flipped for the y axis so that both arrowheads list their corners in the same
            // turning sense.
            const Real tip = hi - margin - unitsPerPixel, back = tip - minorAlong;
            const Real side = y ? -minorAcross : minorAcross;
            ArrowHead(on(back, side), on(tip, 0), on(back, -side));
        }
    }
    const bool ticks = s_.tickMarks && drawn;
    const bool onEdge = s_.tickLabelFlags & TickLabelsOnEdge;
    // Labels at the view's edge do not need the axis: they appear even when it is out of view or
    // not shown.
    const bool labels = (s_.tickLabelFlags & (y ? TickLabelsY : TickLabelsX)) && (drawn || onEdge);
    if (!range_.valid || (!ticks && !labels)) return;
    int32_t first = y ? range_.yFirst : range_.xFirst;
    const int32_t last = y ? range_.yLast : range_.xLast;
    if (!y && kind == AxesPolar && first < 0) first = 1;
    if (QuadrantIOnly() && first < 0) first = 0;
    // The origin is a special case. Its tick is left out on a polar axis, and its label wherever
    // the settings show the crossing axis, whose line would run through the text.
    const bool tickAtZero = kind == (y ? AxesY : AxesX) || kind == AxesBoth;
    const bool labelAtZero = kind != (y ? AxesX : AxesY) && kind != AxesBoth;
    const int f = Frequency(y ? s_.labelFrequencyY : s_.labelFrequencyX);
    // Pixel rows grow downward: the stroke runs from below the axis to above it.
    const TPoint origin = Pixel({0, 0});
    // For the y axis dir is -1, so the same formula runs from left to right. With h = 3 and the
    // axis at row 100, an x tick goes from 103 to 96; the last pixel is not drawn, which leaves 7
    // pixels centred on the axis.
    const int32_t across = y ? origin.x : origin.y, dir = y ? -1 : 1;
    const int32_t h = WholePixels(halfMajor, y ? v_.pixelsPerUnitX : v_.pixelsPerUnitY);
    // At the edge the text goes above or to the right of its anchor, into the view; at the axis it
    // goes below or to the left of the tick.
    const int code = onEdge ? 1 : -1;
    for (int32_t i = first; i <= last; ++i) {
        const Real a = i * interval;
        const bool atZero = std::fabs(a) <= ZeroTick;
        if (ticks && (!atZero || tickAtZero)) {
            if (pictex_) {
                pictex_->Rule(on(a, -halfMajor), on(a, halfMajor));
            } else {
                const TPoint p = Pixel(on(a, 0));
                const int32_t along = y ? p.y : p.x, from = across + dir * h, to = across - dir * (h + 1);
                buf_.axis.push_back(y ? TPoint{from, along} : TPoint{along, from});
                buf_.axis.push_back(y ? TPoint{to, along} : TPoint{along, to});
            }
        }
        if (labels && i % f == 0 && (!atZero || labelAtZero)) {
            const TVec2 anchor = onEdge ? on(a, crossLo + crossMargin) : on(a, -halfMajor);
            TickLabel(a, anchor, y ? code : 0, y ? 0 : code, y);
        }
    }
}

// h and v count on the device only. An export places the text by its right side for the y axis and
// by its top for the x axis, also for labels on the edge.
void TAxesPainter::TickLabel(Real value, TVec2 anchor, int h, int v, bool yAxis) {
    const std::string text = TickLabelText(value, yAxis ? s_.decimalsY : s_.decimalsX,
                                           yAxis ? s_.piMultiplesY : s_.piMultiplesX, pi_);
    if (pictex_)
        pictex_->Put(text, yAxis ? "[r]" : "[t]", anchor, true);
    else
        AxisText(text, anchor, h, v);
}

void TAxesPainter::AxisNames() {
    if (!s_.axisNamesShown || !s_.axesShown) return;
    const Real upx = v_.unitsPerPixelX, upy = v_.unitsPerPixelY;
    const TVec2 major = s_.halfMajorTick;
    const int16_t flags = s_.tickLabelFlags;
    // Beside an arrowhead the name goes to the side without tick labels.
    Real y0 = upy;
    int vx = 0;
    if (s_.arrows) {
        // The whole flag word is compared, so a further flag such as the edge one leads to the
        // other branch. The offset clears half a tick and four pixels more.
        if (flags == 1 || flags == 3)
            y0 = 4 * upy + major.y, vx = 1;
        else
            y0 = -major.y - 4 * upy, vx = -1;
    }
    Real x0 = 0;
    int hy = 0;
    if (s_.arrows) {
        if (flags == 2 || flags == 3)
            x0 = 4 * upx + major.x, hy = 1;
        else
            x0 = -major.x - 4 * upx, hy = -1;
    }
    const TVec2 xAnchor{v_.xmax - 4 * upx, y0}, yAnchor{x0, v_.ymax - 2 * upy};
    if (pictex_) {
        // The names are the user's TeX.
        pictex_->Put(s_.axisNames[0], "[t]", xAnchor, true);
        pictex_->Put(s_.axisNames[1], "[t]", yAnchor, true);
        return;
    }
    dc_.SelectFont(look_.axisNameFont);
    AxisText(s_.axisNames[0], xAnchor, -1, vx);
    AxisText(s_.axisNames[1], yAnchor, hy, -1);
}

// h: 1 the text starts at the anchor, 0 centred, -1 ends at it; v: 1 the text
// above the anchor, 0 centred, -1 below it.
void TAxesPainter::AxisText(std::string_view text, TVec2 anchor, int h, int v) {
    const Real ax = view_.WorldToPixelX(anchor.x), ay = view_.WorldToPixelY(anchor.y);
    if (!(std::fabs(ax) < TextPixelLimit && std::fabs(ay) < TextPixelLimit)) return;
    // Measured with the font selected at the moment, so the caller has to select the right one
    // first: Draw does so for tick labels, AxisNames for the names.
    const TSize extent = dc_.GetTextExtent(text);
    // For a text 30 pixels wide, h = 1, 0 and -1 shift the left side by 0, -15 and -30 pixels.
    const int32_t left = RoundToInt(ax) + extent.cx * (h - 1) / 2;
    const int32_t top = RoundToInt(ay) - (v + 1) * extent.cy / 2;
    // A text that would begin left of or above the device's origin is dropped whole, not cut.
    if (left < 0 || top < 0) return;
    dc_.SetTextColor(look_.axisColor);
    if (look_.labelBoxes) {
        dc_.FillRect({left, top, left + extent.cx, top + extent.cy}, TBrush::Solid(look_.labelBoxColor));
        dc_.SetBkMode(TBkMode::Opaque);
        dc_.SetBkColor(look_.labelBoxColor);
    } else {
        dc_.SetBkMode(TBkMode::Transparent);
    }
    dc_.TextOut(left, top, text);
}

} // namespace

// --- settings and look ------------------------------------------------------------------------

int16_t GridColorIndex(const TColorSlots& colors) {
    // The result is a palette index, not a slot: a grid colour equal to the one in slot 0 is
    // replaced by palette entry 0.
    return colors.indices[GridColorSlot] == colors.indices[0] ? 0 : colors.indices[GridColorSlot];
}

// Axis and grid colours come from the pen context's own table as long as the index lies within the
// palette. The label box takes its colour from the palette directly, and a slot out of range
// counts as slot 0.
TAxesLook AxesLookFrom(const TFontSlots& fonts, const TColorSlots& colors, const TPenContext& pens,
                       const TAxesGridSettings& settings, bool boxesAllowed) {
    auto item = [&](int index) {
        return index >= 0 && index < PaletteColorCount ? pens.itemColors[index] : PaletteColor(index);
    };
    TAxesLook look;
    look.tickLabelFont = fonts.logFonts[TickLabelFontSlot];
    look.axisNameFont = fonts.logFonts[AxisNameFontSlot];
    look.axisColor = item(colors.indices[AxisColorSlot]);
    look.gridColor = item(GridColorIndex(colors));
    const int slot = settings.labelColorSlot >= 0 && settings.labelColorSlot < ColorSlotCount
                         ? settings.labelColorSlot
                         : 0;
    look.labelBoxColor = PaletteColor(colors.indices[slot]);
    look.labelBoxes = settings.opaqueLabels && boxesAllowed;
    return look;
}

// Turns pixel lengths into world lengths: a major tick of 6 pixels at 0.01 units per pixel gives a
// half of 0.03. The painter converts them back with the view's current scale, so values from an
// older scale give wrong sizes.
void UpdateDerivedScales(TAxesGridSettings& s, const TViewState& v) {
    s.halfMajorTick = {v.unitsPerPixelX * s.majorTickLength * 0.5L,
                       v.unitsPerPixelY * s.majorTickLength * 0.5L};
    s.minorTick = {v.unitsPerPixelX * s.minorTickLength, v.unitsPerPixelY * s.minorTickLength};
    s.halfCross = {v.unitsPerPixelX * s.crossSize * 0.5L, v.unitsPerPixelY * s.crossSize * 0.5L};
}

// --- tick ranges ----------------------------------------------------------------------------

TTickRange TickRange(TWorldView& view, TAxesGridSettings& s) {
    // More than a query: it writes the adjusted intervals to the view and may change the settings.
    const TViewState& v = view.State();
    Real ix = v.tickIntervalX, iy = v.tickIntervalY;
    AdjustInterval(ix, v.halfWidth, s.tickMarks);
    AdjustInterval(iy, v.halfHeight, s.tickMarks);
    view.SetTickIntervals(ix, iy);

    const Real x0 = (v.xmin - v.gridOrigin.x) / ix, x1 = (v.xmax - v.gridOrigin.x) / ix;
    const Real y0 = (v.ymin - v.gridOrigin.y) / iy, y1 = (v.ymax - v.gridOrigin.y) / iy;
    TTickRange r;
    if (!FitsIndex(x0) || !FitsIndex(x1) || !FitsIndex(y0) || !FitsIndex(y1)) {
        // Nothing of the grid, ticks or labels is drawn from indices that do not fit.
        s.tickMarks = false;
        return r;
    }
    // Truncation goes towards 0. A view from -2.7 to 3.9 steps gives the indices -2 to 3, all
    // inside, but one that starts at 2.3 gives 2, just outside; GridLine drops such a line.
    r.xFirst = static_cast<int32_t>(std::trunc(x0));
    r.xLast = static_cast<int32_t>(std::trunc(x1));
    r.yFirst = static_cast<int32_t>(std::trunc(y0));
    r.yLast = static_cast<int32_t>(std::trunc(y1));
    r.valid = true;
    return r;
}

// --- angles and ranges ------------------------------------------------------------------------

Real PolarAngle(Real x, Real y) {
    // atan covers only the right half-plane, so for negative x half a turn is added or taken off:
    // (-1, 1) gives -45 + 180 = 135 degrees and (-1, -1) gives 45 - 180 = -135. Near x = 0 the
    // quotient is avoided, and the origin itself gives 90 degrees.
    if (std::fabs(x) >= Eps) {
        Real a = std::atan(y / x);
        if (x < 0) a += y >= 0 ? PiDouble : -PiDouble;
        return a;
    }
    return y >= 0 ? HalfPi : -HalfPi;
}

// Finds the two corners that bound the rectangle as seen from the origin, in counter-clockwise
// order. For x from 1 to 2 and y from 1 to 3 these are (2, 1) and (1, 3), about 27 to 72 degrees.
// An origin inside or on the border that meets none of the strict tests gives the full turn.
void AngleRangeOfRect(Real xmin, Real xmax, Real ymin, Real ymax, Real* a0, Real* a1) {
    const bool left = 0 < xmin, right = 0 > xmax; // where the origin lies
    const bool above = 0 > ymax, below = 0 < ymin;
    auto A = PolarAngle;
    // A view across the negative x axis needs the added turn, because PolarAngle jumps there: for
    // x from -2 to -1 and y from -1 to 1 the range is 135 to -135 + 360 = 225 degrees, which keeps
    // a0 below a1.
    if (left && above)
        *a0 = A(xmin, ymin), *a1 = A(xmax, ymax);
    else if (left && below)
        *a0 = A(xmax, ymin), *a1 = A(xmin, ymax);
    else if (left)
        *a0 = A(xmin, ymin), *a1 = A(xmin, ymax);
    else if (right && above)
        *a0 = A(xmin, ymax), *a1 = A(xmax, ymin);
    else if (right && below)
        *a0 = A(xmax, ymax), *a1 = A(xmin, ymin);
    else if (right)
        *a0 = A(xmax, ymax), *a1 = A(xmax, ymin) + TwoPi;
    else if (below)
        *a0 = A(xmax, ymin), *a1 = A(xmin, ymin);
    else if (above)
        *a0 = A(xmin, ymax), *a1 = A(xmax, ymax);
    else
        *a0 = 0, *a1 = TwoPi;
}

void RadiusRangeOfRect(Real xmin, Real xmax, Real ymin, Real ymax, Real* rmin, Real* rmax) {
    // Clamping 0 into both ranges gives the point nearest the origin, which is the origin itself
    // when it lies inside. For x from 3 to 6 and y from 4 to 8 the radii are 5 and 10. The minima
    // must not exceed the maxima, as std::clamp requires.
    const Real nx = std::clamp<Real>(0, xmin, xmax), ny = std::clamp<Real>(0, ymin, ymax);
    *rmin = std::hypot(nx, ny);
    *rmax =
        std::hypot(std::max(std::fabs(xmin), std::fabs(xmax)), std::max(std::fabs(ymin), std::fabs(ymax)));
}

// --- label texts ------------------------------------------------------------------------------

TRational RationalApprox(Real v, int limit) {
    // Also keeps the tolerance below from dividing by 0.
    if (limit < 1) limit = 1;
    const Real a = std::fabs(v);
    const Real tolerance = 0.5L / limit;
    TRational best{RoundToInt(a), 1};
    Real bestError = std::fabs(a - best.p);
    // Denominators are tried upwards, so the smallest one that fits wins. For 0.75 and a limit of
    // 10 the tolerance is 0.05; q = 1, 2 and 3 miss by 0.25, 0.5 and 0.25, and q = 4 hits 3
    // exactly, giving 3/4.
    for (int q = 1; q <= limit; ++q) {
        const int32_t p = RoundToInt(a * q);
        const Real distance = std::fabs(a * q - p);
        if (distance < tolerance) {
            best = {p, q};
            break;
        }
        // None may fit: keep the closest fraction.
        if (distance / q < bestError) best = {p, q}, bestError = distance / q;
    }
    const int32_t g = std::gcd(best.p, best.q);
    if (g > 1) best.p /= g, best.q /= g;
    // The search works on the absolute value; the sign goes to the numerator, so q stays positive.
    if (v < 0) best.p = -best.p;
    return best;
}

// The factor 1 is not written: pi itself gives just the symbol, and minus pi a sign before it.
// Minus three quarters of pi gives -3, the symbol and /4.
std::string PiFraction(Real value, int limit, std::string_view pi) {
    const TRational r = RationalApprox(value * InversePi, limit);
    std::string text;
    text.reserve(24 + pi.size());
    if (r.p == -1)
        text.push_back('-');
    else if (r.p != 1)
        text.append(std::to_string(r.p));
    text.append(pi.data(), pi.size());
    if (r.q >= 2) {
        text.push_back('/');
        text.append(std::to_string(r.q));
    }
    return text;
}

std::string TickLabelText(Real value, int decimals, bool piMultiples, std::string_view pi) {
    // Pi multiples ignore the number of decimals. Without decimals a plain value is cut, not
    // rounded: 2.7 is shown as 2.
    if (piMultiples) return PiFraction(value, PiFractionLimit, pi);
    // Adding 0 turns the integer part -0 of a small negative value into 0.
    if (decimals <= 0) return FormatReal(std::trunc(value) + 0.0L, 0, 0);
    decimals = std::min(decimals, 18); // all an 80-bit real holds
    return FormatReal(value, decimals + 2, decimals);
}

// Turns d by plus and minus 150 degrees (cosine -0.866, sine 0.5), keeping its length to within
// rounding. For d = (1, 0) the barbs are (-0.866, 0.5) and (-0.866, -0.5), offsets that point back
// from the tip.
std::array<TVec2, 2> ArrowBarbs(TVec2 d) {
    constexpr Real c = -0.866L, s = 0.5L;
    return {TVec2{c * d.x - s * d.y, s * d.x + c * d.y}, TVec2{c * d.x + s * d.y, -s * d.x + c * d.y}};
}

// --- the layer ----------------------------------------------------------------------------------

void DrawAxesAndGrid(TDeviceContext& dc, TWorldView& view, TAxesGridSettings& settings,
                     const TPenContext& pens, const TAxesLook& look, TPictexWriter* pictex,
                     TAxesGridBuffers* buffers) {
    // Used when the caller passes no buffers; it then allocates afresh on each call.
    TAxesGridBuffers local;
    TAxesPainter(dc, view, settings, pens, look, pictex, buffers ? *buffers : local).Draw();
}

// --- view helpers -------------------------------------------------------------------------------

TVec2 RandomPointInView(const TViewState& v, const std::function<int32_t()>& random31) {
    // As RandomReal(0, 1) draws, from the given generator.
    auto unit = [&] {
        // The remainder of a negative number is negative in C++: -1 becomes 999999 and so
        // 0.999999. The result is at least 0 and below 1, so the right and top edges are not
        // drawn.
        int32_t r = random31() % 1000000;
        if (r < 0) r += 1000000;
        return r * 1e-6L;
    };
    // x takes the first number and y the second; swapping them would give other points from the
    // same generator sequence.
    const Real x = v.xmin + 2 * v.halfWidth * unit();
    const Real y = v.ymin + 2 * v.halfHeight * unit();
    return {x, y};
}

int16_t EqualScales(TWorldView& view) {
    const TViewState& v = view.State();
    if (!v.cornerMode) return 0;
    const Real ratio = v.unitsPerPixelY / v.unitsPerPixelX;
    // The factor is at least 1, so the half-width is not reduced: with 0.01 units per pixel in x
    // and 0.02 in y it doubles, and in the opposite case it stays as it is.
    const Real f = ratio >= 1 ? ratio : 1;
    return view.SetViewByCentre(v.centre.x, v.centre.y, v.halfWidth * f);
}

} // namespace kv
