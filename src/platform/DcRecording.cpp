/*
 * Turns the Do... hooks of the device context into a list of records, each with a copy of the
 * current state and a pixel box. A public call such as Rectangle has its arguments put in order by
 * the base class, arrives here as a hook and goes through Add, which appends the record the hook
 * then completes. Boxes of outlines depend on the selected pen, those of text on font, alignment
 * and escapement.
 */
#include "platform/DcRecording.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kv {

// The reference points into records_, so it holds only until the next Add or Clear. The brush
// starts as the selected one; fills that are given their own brush replace it.
TDcRecord& TRecordingDc::Add(TDcOp op) {
    TDcRecord r{op, {}, {}, {}, state_.brush, state_};
    records_.push_back(std::move(r));
    return records_.back();
}

namespace {
// Starts inverted so that the first point sets all four sides; with n = 0 it stays inverted and
// IsEmpty() holds. The point (3, 4) alone gives {3, 4, 4, 5}.
TRect BoxOf(const TPoint* p, int n) {
    TRect b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = 0; i < n; ++i) {
        b.left = std::min(b.left, p[i].x);
        b.top = std::min(b.top, p[i].y);
        b.right = std::max(b.right, p[i].x + 1);
        b.bottom = std::max(b.bottom, p[i].y + 1);
    }
    return b;
}
TRect Grow(TRect b, int d) {
    return {b.left - d, b.top - d, b.right + d, b.bottom + d};
}
TRect Union(const TRect& a, const TRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
} // namespace

// A null pen gives an empty box. A wide pen reaches half its width, rounded down, beyond the
// points: width 5 adds 2 on each side.
TRect TRecordingDc::StrokeBox(const TPoint* points, int count, bool closed) const {
    if (state_.pen.style == TPenStyle::Null) return {};
    if (count == 2 && !closed && state_.pen.width <= 1) {
        // One-pixel lines leave out their last pixel.
        TPoint a = points[0], b = points[1];
        if (a == b) return {};
        // From (0, 0) to (10, 0) the last pixel drawn is (9, 0), so the box is {0, 0, 10, 1}.
        TPoint last = PixelBeforeEnd(a, b);
        TPoint both[2] = {a, last};
        return BoxOf(both, 2);
    }
    TRect b = BoxOf(points, count);
    return state_.pen.width <= 1 ? b : Grow(b, state_.pen.width / 2);
}

void TRecordingDc::DoPolyline(const TPoint* points, int count) {
    TDcRecord& r = Add(TDcOp::Polyline);
    r.points.assign(points, points + count);
    r.box = StrokeBox(points, count, false);
}

void TRecordingDc::DoPolySegments(const TPoint* ends, int segments) {
    TDcRecord& r = Add(TDcOp::PolySegments);
    r.points.assign(ends, ends + 2 * segments);
    for (int i = 0; i < segments; ++i) {
        TRect b = StrokeBox(ends + 2 * i, 2, false);
        // An empty box is {0, 0, 0, 0} here; merging it would stretch the result to the origin.
        if (b.IsEmpty()) continue;
        r.box = r.box.IsEmpty() ? b : Union(r.box, b);
    }
}

void TRecordingDc::DoPolygon(const TPoint* points, int count) {
    TDcRecord& r = Add(TDcOp::Polygon);
    r.points.assign(points, points + count);
    // Without a pen the fill alone sets the box; with both null, StrokeBox returns an empty one.
    r.box = state_.pen.style == TPenStyle::Null && state_.brush.style != TBrushStyle::Null
                ? BoxOf(points, count)
                : StrokeBox(points, count, true);
}

void TRecordingDc::DoRectangle(const TRect& rect) {
    TDcRecord& r = Add(TDcOp::Rectangle);
    r.points = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // The outline runs through the last pixels inside the rectangle.
    r.box = state_.pen.style == TPenStyle::Null || state_.pen.width <= 1 ? rect
                                                                         : Grow(rect, state_.pen.width / 2);
    if (state_.pen.style == TPenStyle::Null && state_.brush.style == TBrushStyle::Null) r.box = {};
}

void TRecordingDc::DoEllipse(const TRect& rect) {
    TDcRecord& r = Add(TDcOp::Ellipse);
    r.points = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    r.box = state_.pen.width <= 1 ? rect : Grow(rect, state_.pen.width / 2);
}

void TRecordingDc::DoArc(int kind, const TRect& rect, TPoint start, TPoint end) {
    TDcRecord& r = Add(kind == 0 ? TDcOp::Arc : kind == 1 ? TDcOp::Pie : TDcOp::Chord);
    std::vector<TPoint> outline = ArcOutline(rect, start, end, state_.arcDirection);
    // A pie also reaches its centre, rounded like the outline's vertices: sides 0 and 10 give 4.5,
    // so 5. Being appended last, it is what outline.back() yields below.
    if (kind == 1)
        outline.push_back({static_cast<int>(std::floor((rect.left + rect.right - 1) / 2.0 + 0.5)),
                           static_cast<int>(std::floor((rect.top + rect.bottom - 1) / 2.0 + 0.5))});
    r.points = {{rect.left, rect.top}, {rect.right, rect.bottom}, start, end, outline.front(),
                outline.back()};
    TRect b = BoxOf(outline.data(), static_cast<int>(outline.size()));
    r.box = state_.pen.width <= 1 ? b : Grow(b, state_.pen.width / 2);
}

void TRecordingDc::DoFillRect(const TRect& rect, const TBrush& brush) {
    TDcRecord& r = Add(TDcOp::FillRect);
    r.brush = brush;
    r.box = brush.style == TBrushStyle::Null ? TRect{} : rect;
}

void TRecordingDc::DoSetPixel(int x, int y, TColorRef c) {
    TDcRecord& r = Add(TDcOp::SetPixel);
    r.color = c;
    r.points = {{x, y}};
    r.box = {x, y, x + 1, y + 1};
}

void TRecordingDc::DoFillRegion(const TRegion& region, const TBrush& brush) {
    TDcRecord& r = Add(TDcOp::FillRegion);
    r.brush = brush;
    r.box = brush.style == TBrushStyle::Null ? TRect{} : region.Bounds();
}

void TRecordingDc::DoClipChanged() {
    TDcRecord& r = Add(TDcOp::Clip);
    // No clip and an empty clip both leave the box empty; the clip in the record's state tells
    // them apart.
    if (state_.clip) r.box = state_.clip->Bounds();
}

TRect TextBox(int x, int y, const TDcState& state, TSize extent, int ascent) {
    // TaCenter and TaBaseline contain the bits of the other values in their groups, so they serve
    // as masks.
    uint32_t h = state.textAlign & TaCenter, v = state.textAlign & TaBaseline;
    int dx = h == TaRight ? -extent.cx : h == TaCenter ? -extent.cx / 2 : 0;
    int dy = v == TaBottom ? -extent.cy : v == TaBaseline ? -ascent : 0; // to the top
    // Escapement is in tenths of a degree, so 900 is a quarter turn and the text runs up the
    // screen. The corners are offsets from (x, y), which makes that point the centre of rotation.
    double a = state.font.escapement / 10.0 * M_PI / 180.0;
    double c = std::cos(a), s = std::sin(a);
    double xs[4], ys[4];
    int k = 0;
    for (int cx : {dx, dx + extent.cx})
        for (int cy : {dy, dy + extent.cy}) {
            // Counter-clockwise on the screen: y grows downwards.
            xs[k] = x + cx * c + cy * s;
            ys[k] = y - cx * s + cy * c;
            ++k;
        }
    return {static_cast<int>(std::floor(*std::min_element(xs, xs + 4))),
            static_cast<int>(std::floor(*std::min_element(ys, ys + 4))),
            static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))),
            static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)))};
}

void TRecordingDc::DoTextOut(int x, int y, std::string_view bytes) {
    TDcRecord& r = Add(TDcOp::TextOut);
    r.points = {{x, y}};
    r.text.assign(bytes);
    r.box = TextBox(x, y, state_, GetTextExtent(bytes), GetTextMetrics().ascent);
}

void TRecordingDc::DoTextOutUtf8(int x, int y, std::string_view utf8) {
    // Replaces the base hook, which converts to code page 1252, so the UTF-8 bytes are kept as
    // given.
    TDcRecord& r = Add(TDcOp::TextOut);
    r.points = {{x, y}};
    r.text.assign(utf8);
    r.utf8 = true;
    r.box = TextBox(x, y, state_, GetTextExtentUtf8(utf8), GetTextMetrics().ascent);
}

void TRecordingDc::DoBitBlt(int x, int y, int w, int h, const TBitmap&, int sx, int sy, TBlitRop) {
    TDcRecord& r = Add(TDcOp::BitBlt);
    r.points = {{x, y}, {sx, sy}};
    r.box = {x, y, x + w, y + h};
}

void TRecordingDc::DoDrawPicture(const TEmfPicture&, const TRect& rect) {
    TDcRecord& r = Add(TDcOp::Picture);
    r.box = rect;
}

void TRecordingDc::DoSaveRestore(bool save, int level) {
    // RestoreDC puts the saved state back before this call, so a Restore record holds that state.
    // Its level is the caller's argument and may be negative.
    TDcRecord& r = Add(save ? TDcOp::Save : TDcOp::Restore);
    r.points = {{level, 0}};
}

} // namespace kv
