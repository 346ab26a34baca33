/*
 * Implements the public drawing calls on top of a small set of Do... hooks that derived contexts
 * override. Setters change state_ and return the old value; figure calls drop or reorder
 * unsuitable arguments and then pass pixel coordinates to a hook, which reads pen, brush and font
 * from state_. SaveDC and RestoreDC keep copies of that state on a stack. The ellipse functions at
 * the end turn a bounding rectangle and two rays into the vertices of an arc.
 */
#include "platform/DeviceContext.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "FontQt.h"
#include "kernel/Codepage.h"

namespace kv {

TDeviceContext::TDeviceContext() = default;
TDeviceContext::~TDeviceContext() = default;

namespace {
template <class T> T Exchange(T& field, T value) {
    T old = field;
    field = value;
    return old;
}
} // namespace

// StateChanged runs after the assignment, so an override sees the new value. MoveTo uses Exchange
// directly, as the position changes without this notice.
template <class T> T TDeviceContext::ChangeState(T& field, const T& value) {
    T old = Exchange(field, value);
    StateChanged();
    return old;
}

TPen TDeviceContext::SelectPen(const TPen& pen) {
    return ChangeState(state_.pen, pen);
}
TBrush TDeviceContext::SelectBrush(const TBrush& brush) {
    return ChangeState(state_.brush, brush);
}
TLogFont TDeviceContext::SelectFont(const TLogFont& font) {
    return ChangeState(state_.font, font);
}
TBkMode TDeviceContext::SetBkMode(TBkMode mode) {
    return ChangeState(state_.bkMode, mode);
}
TColorRef TDeviceContext::SetBkColor(TColorRef c) {
    return ChangeState(state_.bkColor, c);
}
TColorRef TDeviceContext::SetTextColor(TColorRef c) {
    return ChangeState(state_.textColor, c);
}
uint32_t TDeviceContext::SetTextAlign(uint32_t align) {
    return ChangeState(state_.textAlign, align);
}
TFillMode TDeviceContext::SetPolyFillMode(TFillMode mode) {
    return ChangeState(state_.fillMode, mode);
}
TArcDirection TDeviceContext::SetArcDirection(TArcDirection dir) {
    return ChangeState(state_.arcDirection, dir);
}
TRop2 TDeviceContext::SetRop2(TRop2 rop) {
    return ChangeState(state_.rop2, rop);
}

int TDeviceContext::SaveDC() {
    saved_.push_back(state_);
    int level = static_cast<int>(saved_.size());
    DoSaveRestore(true, level);
    return level;
}

bool TDeviceContext::RestoreDC(int level) {
    int n = static_cast<int>(saved_.size());
    // Levels count from 1, and negative ones count back from the newest: with 3 saved, -1 means 3
    // and -3 means 1. Level 0 becomes 4 only if negative, so it stays 0 and is refused.
    int target = level < 0 ? n + level + 1 : level; // the level to go back to
    if (target < 1 || target > n) return false;
    state_ = saved_[target - 1];
    // Drops the restored level along with the newer ones, so a level can be restored only once.
    saved_.resize(target - 1);
    DoSaveRestore(false, level);
    StateChanged();
    // The clip is part of the restored state, so hooks that follow it must be told as well.
    DoClipChanged();
    return true;
}

TPoint TDeviceContext::MoveTo(int x, int y) {
    return Exchange(state_.position, TPoint{x, y});
}

void TDeviceContext::LineTo(int x, int y) {
    // The start is taken before the position moves; the hook already sees the new position in
    // state_.
    TPoint pts[2] = {state_.position, {x, y}};
    state_.position = {x, y};
    DoPolyline(pts, 2);
}

void TDeviceContext::Polyline(const TPoint* points, int count) {
    if (points && count >= 2) DoPolyline(points, count);
}
void TDeviceContext::PolySegments(const TPoint* ends, int segments) {
    if (ends && segments > 0) DoPolySegments(ends, segments);
}
// Fallback for contexts without a hook for whole batches: each pair of ends becomes a polyline of
// two points.
void TDeviceContext::DoPolySegments(const TPoint* ends, int segments) {
    for (int i = 0; i < segments; ++i)
        DoPolyline(ends + 2 * i, 2);
}
void TDeviceContext::Polygon(const TPoint* points, int count) {
    if (points && count >= 2) DoPolygon(points, count);
}
void TDeviceContext::Rectangle(int left, int top, int right, int bottom) {
    // Corners may come in any order; the hooks receive left <= right and top <= bottom.
    TRect r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    DoRectangle(r);
}
void TDeviceContext::Ellipse(int left, int top, int right, int bottom) {
    TRect r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    DoEllipse(r);
}
void TDeviceContext::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    // The first argument tells the shared hook the figure: 0 for an arc, 1 for a pie, 2 for a
    // chord.
    DoArc(0, {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}, {xs, ys}, {xe, ye});
}
void TDeviceContext::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    DoArc(1, {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}, {xs, ys}, {xe, ye});
}
void TDeviceContext::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    DoArc(2, {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}, {xs, ys}, {xe, ye});
}
void TDeviceContext::FillRect(const TRect& r, const TBrush& brush) {
    // Corners are not swapped here, so an inverted rectangle counts as empty and draws nothing.
    if (!r.IsEmpty()) DoFillRect(r, brush);
}
void TDeviceContext::SetPixel(int x, int y, TColorRef c) {
    DoSetPixel(x, y, c);
}
TColorRef TDeviceContext::GetPixel(int, int) const {
    return InvalidColor;
}

void TDeviceContext::PaintRegion(const TRegion& region) {
    DoFillRegion(region, state_.brush);
}
void TDeviceContext::FillRegion(const TRegion& region, const TBrush& brush) {
    DoFillRegion(region, brush);
}
void TDeviceContext::PaintPolygonRegion(const TPoint* points, int count, TFillMode mode,
                                        const TRect& within) {
    if (points && count >= 3) DoPaintPolygonRegion(points, count, mode, within);
}
void TDeviceContext::DoPaintPolygonRegion(const TPoint* points, int count, TFillMode mode,
                                          const TRect& within) {
    DoFillRegion(TRegion::FromRect(within).Intersected(TRegion::FromPolygon(points, count, mode)),
                 state_.brush);
}

void TDeviceContext::SelectClipRegion(const TRegion* region) {
    // The region is copied into the state, so the caller keeps its own; null removes the clip
    // altogether.
    if (region)
        state_.clip = *region;
    else
        state_.clip.reset();
    DoClipChanged();
}

void TDeviceContext::IntersectClipRect(const TRect& r) {
    TRegion rect = TRegion::FromRect(r);
    // No clip means no limit, so the rectangle itself becomes the clip. An empty rectangle yields
    // an empty clip, which differs from none.
    state_.clip = state_.clip ? state_.clip->Intersected(rect) : rect;
    DoClipChanged();
}

// With TaUpdateCp the text starts at the current position instead of the caller's x and y, which
// are overwritten. The position then moves by the width: from 100, text 30 wide leaves 130 if left
// aligned and 70 if right aligned. Centred text leaves it in place.
void TDeviceContext::TextPosition(int& x, int& y, TSize extent) {
    if (!(state_.textAlign & TaUpdateCp)) return;
    x = state_.position.x;
    y = state_.position.y;
    uint32_t h = state_.textAlign & TaCenter;
    if (h == TaLeft)
        state_.position.x += extent.cx;
    else if (h == TaRight)
        state_.position.x -= extent.cx;
}

void TDeviceContext::TextOut(int x, int y, std::string_view bytes) {
    if (state_.textAlign & TaUpdateCp) TextPosition(x, y, GetTextExtent(bytes));
    DoTextOut(x, y, bytes);
}

TSize TDeviceContext::GetTextExtent(std::string_view bytes) const {
    QFontMetrics m(ToQFont(state_.font));
    // The height leaves out the line spacing, which makes it equal to the height in
    // GetTextMetrics.
    return {m.horizontalAdvance(DrawnQString(state_.font, bytes)), m.ascent() + m.descent()};
}

void TDeviceContext::TextOutUtf8(int x, int y, std::string_view utf8) {
    if (state_.textAlign & TaUpdateCp) TextPosition(x, y, GetTextExtentUtf8(utf8));
    DoTextOutUtf8(x, y, utf8);
}

TSize TDeviceContext::GetTextExtentUtf8(std::string_view utf8) const {
    QFontMetrics m(ToQFont(state_.font));
    return {m.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))),
            m.ascent() + m.descent()};
}

// Fallback for contexts that implement only DoTextOut, which takes code page 1252 bytes.
void TDeviceContext::DoTextOutUtf8(int x, int y, std::string_view utf8) {
    DoTextOut(x, y, Utf8ToCp1252(utf8));
}

TTextMetrics TDeviceContext::GetTextMetrics() const {
    QFont f = ToQFont(state_.font);
    QFontMetrics m(f);
    TTextMetrics t;
    t.ascent = m.ascent();
    t.descent = m.descent();
    t.height = t.ascent + t.descent;
    // The part of the height beyond the font's pixel size: height 19 at size 16 gives 3.
    t.internalLeading = std::max(0, t.height - f.pixelSize());
    t.externalLeading = std::max(0, m.leading());
    t.aveCharWidth = m.averageCharWidth();
    t.maxCharWidth = m.maxWidth();
    t.weight = state_.font.weight == 0 ? 400 : state_.font.weight;
    return t;
}

void TDeviceContext::BitBlt(int x, int y, int w, int h, const TBitmap& source, int sx, int sy, TBlitRop rop) {
    if (w > 0 && h > 0 && !source.IsNull()) DoBitBlt(x, y, w, h, source, sx, sy, rop);
}

void TDeviceContext::DrawPicture(const TEmfPicture& picture, const TRect& r) {
    if (!r.IsEmpty()) DoDrawPicture(picture, r);
}

int TDeviceContext::GetDeviceCaps(TDeviceCap cap) const {
    // Read afresh on each call, so a newly installed description takes effect at once.
    TScreenDescription s = ScreenDescription();
    switch (cap) {
    case TDeviceCap::LogPixelsX:
        return s.logPixelsX;
    case TDeviceCap::LogPixelsY:
        return s.logPixelsY;
    case TDeviceCap::HorzSize:
        return s.widthMm;
    case TDeviceCap::VertSize:
        return s.heightMm;
    case TDeviceCap::HorzRes:
        return s.widthPixels;
    case TDeviceCap::VertRes:
        return s.heightPixels;
    case TDeviceCap::PhysicalWidth:
        return s.widthPixels;
    case TDeviceCap::PhysicalHeight:
        return s.heightPixels;
    case TDeviceCap::PhysicalOffsetX:
    case TDeviceCap::PhysicalOffsetY:
        return 0;
    case TDeviceCap::NumColors:
        return -1;
    case TDeviceCap::BitsPixel:
        return s.bitsPerPixel;
    }
    return 0;
}

namespace {
struct TEllipseFrame {
    double cx, cy, a, b;
};
// For left 0 and right 10 the centre is 4.5 and the half axis 4.5, reaching pixels 0 and 9. The
// minimum of 0.5 keeps ParamOfRay from dividing by zero when the rectangle is one pixel wide or
// high.
TEllipseFrame FrameOf(const TRect& r) {
    // The ellipse touches the last pixel inside, not the excluded edge.
    double a = std::max(0.5, (r.right - 1 - r.left) / 2.0);
    double b = std::max(0.5, (r.bottom - 1 - r.top) / 2.0);
    return {(r.left + r.right - 1) / 2.0, (r.top + r.bottom - 1) / 2.0, a, b};
}
// Returns the ellipse parameter, not the plain angle: dividing by the half axes first puts the
// point (a cos t, b sin t) on the ray through p. With a = 20 and b = 10, the offset (20, 10) gives
// 45 degrees. A point at the centre has no direction and counts as pointing right.
double ParamOfRay(const TEllipseFrame& e, TPoint p) {
    double dx = p.x - e.cx, dy = p.y - e.cy;
    if (dx == 0 && dy == 0) dx = 1;
    return std::atan2(dy / e.b, dx / e.a);
}
// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int RoundHalfUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}
} // namespace

// Goes one step less than the longer side needs and rounds the other coordinate, halves towards
// the start. From (0, 0) to (10, 4) the result is (9, 4), from 3.6; to (2, 1) it is (1, 0), from
// 0.5. With at most one step only the start remains.
TPoint PixelBeforeEnd(TPoint a, TPoint b) {
    // 64-bit: the ends may be the far ends of the int range.
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    int64_t steps = std::max(std::abs(dx), std::abs(dy));
    if (steps <= 1) return a;
    auto step = [&](int64_t d) {
        auto m = static_cast<int64_t>(
            std::ceil(double(std::abs(d)) * (double(steps) - 1.0) / double(steps) - 0.5));
        return d < 0 ? -m : m;
    };
    return {static_cast<int>(a.x + step(dx)), static_cast<int>(a.y + step(dy))};
}

// Gives the unrounded point where the ray from the centre through p meets the ellipse.
void RayOnEllipse(const TRect& r, TPoint p, double* x, double* y) {
    TEllipseFrame e = FrameOf(r);
    double t = ParamOfRay(e, p);
    *x = e.cx + e.a * std::cos(t);
    *y = e.cy + e.b * std::sin(t);
}

void ArcOutline(const TRect& r, TPoint start, TPoint end, TArcDirection dir, std::vector<TPoint>& out) {
    TEllipseFrame e = FrameOf(r);
    double ts = ParamOfRay(e, start), te = ParamOfRay(e, end);
    const double twoPi = 2 * M_PI;
    // Counter-clockwise on the screen (y down) runs towards smaller parameters.
    double sweep = dir == TArcDirection::CounterClockwise ? ts - te : te - ts;
    // Brings the sweep into the range above 0 up to a full turn. From the right (0) to the top
    // (-pi/2) it is a quarter turn counter-clockwise and three quarters clockwise. Equal rays give
    // the whole ellipse.
    sweep = std::fmod(sweep, twoPi);
    if (sweep <= 1e-12) sweep += twoPi;
    double sign = dir == TArcDirection::CounterClockwise ? -1.0 : 1.0;
    double radius = std::max(e.a, e.b);
    // A chord over this step strays at most a quarter pixel from a circle of the larger radius.
    // Radius 50 gives about 0.2, so a full turn takes 32 segments. The cap of 4000 takes
    // precedence on huge ellipses.
    double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / std::max(radius, 1.0)));
    int n = std::clamp(static_cast<int>(std::ceil(sweep / step)), 4, 4000);
    out.clear();
    // Vertex k lies at parameter t = ts + sign * sweep * k / n. Its cosine and
    // sine come from rotating the previous pair; that drifts by less than
    // 1e-11 of the radius over 4000 steps, so a coordinate whose rounding it
    // could change (one within Guard of a half) is computed from t directly,
    // and so is every vertex of an ellipse too large for the guard to cover.
    const double Guard = 1e-6;
    const bool rotate = radius < 1e5;
    const double dt = sign * sweep / n, cosDt = std::cos(dt), sinDt = std::sin(dt);
    double c = std::cos(ts), s = std::sin(ts);
    auto nearHalf = [Guard](double v) {
        // The fraction of v + 0.5 is close to 0 or 1 exactly when v is close to a half, where a
        // tiny error would change the pixel.
        double f = v + 0.5 - std::floor(v + 0.5);
        return f < Guard || f > 1 - Guard;
    };
    for (int k = 0; k <= n; ++k) {
        double x = e.cx + e.a * c, y = e.cy + e.b * s;
        if (!rotate || nearHalf(x) || nearHalf(y)) {
            double t = ts + sign * sweep * k / n;
            x = e.cx + e.a * std::cos(t);
            y = e.cy + e.b * std::sin(t);
        }
        TPoint p{RoundHalfUp(x), RoundHalfUp(y)};
        // Neighbouring vertices often round to the same pixel and are kept once. The first is
        // always added, so the outline is never empty and DoArc may take its front and back.
        if (out.empty() || !(out.back() == p)) out.push_back(p);
        // Angle addition for the next vertex; nc is held back because the new sine still needs the
        // old cosine.
        const double nc = c * cosDt - s * sinDt;
        s = s * cosDt + c * sinDt;
        c = nc;
    }
}

// Convenience form; the one above lets a caller reuse the vector's memory between arcs.
std::vector<TPoint> ArcOutline(const TRect& r, TPoint start, TPoint end, TArcDirection dir) {
    std::vector<TPoint> out;
    ArcOutline(r, start, end, dir, out);
    return out;
}

} // namespace kv
