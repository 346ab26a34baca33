#include "solidview/paint/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/DeviceContext.h"
#include "solid/model/Camera.h"
#include "solidview/paint/Visibility.h"
#include "view/AxesGrid.h"
#include "view/Fill.h"
#include "view/Pictex.h"

namespace kv {

namespace {

// Samples of a segment per view width: 40 per half-width.
constexpr Real SamplesPerHalfWidth = 40;
constexpr int MinSegmentSamples = 2;

TVec2 Project(const TSolidViewContext& ctx, TVec3 p) {
    return ProjectPoint(ctx.Camera(), p);
}

// The samples of the arc being drawn, room for the most an arc takes. A repaint
// draws hundreds of arcs: they share these rather than each allocating its own.
struct TArcSamples {
    std::vector<TVec2> points = std::vector<TVec2>(MaxCurveSamples + 1);
    std::vector<uint8_t> flags = std::vector<uint8_t>(MaxCurveSamples + 1);
    std::vector<uint8_t> inView = std::vector<uint8_t>(MaxCurveSamples + 1);
};

TArcSamples& ArcSamples() {
    thread_local TArcSamples samples;
    return samples;
}

// A polyline sample's place in the view and pixel, each found when first asked
// (the place is known beforehand when the sampling found it).
struct TSamplePixel {
    int8_t inView = -1; // not asked yet
    bool converted = false;
    TPoint pixel{};

    bool InView(const TWorldView& view, TVec2 p) {
        if (inView < 0) inView = view.IsInView(p) ? 1 : 0;
        return inView == 1;
    }
    TPoint Pixel(const TWorldView& view, TVec2 p) {
        if (!converted) view.WorldToPixel(p, &pixel);
        converted = true;
        return pixel;
    }
};

} // namespace

void DrawSegment2D(const TSolidViewContext& ctx, TDeviceContext& dc, TVec2 a, TVec2 b) {
    if (ctx.pictex) {
        if (ctx.view->ClipToView(a, b)) ctx.pictex->Segment(a, b, 0);
        return;
    }
    ctx.view->DrawSegment(dc, a, b, true);
}

void DrawSegmentWithPen(const TSolidViewContext& ctx, TDeviceContext& dc, TVec2 a, TVec2 b, const TPen& pen,
                        int hidden) {
    if (TPictexWriter* out = ctx.pictex) {
        if (hidden >= 1) {
            if (ctx.Mode() == SolidModePainted) return;
            out->LineStyle(1, false);
            out->SegmentInset(a, b);
            out->LineStyle(1, true);
        } else if (ctx.view->ClipToView(a, b)) {
            out->Segment(a, b, 0);
        }
        return;
    }
    const TPen old = dc.SelectPen(pen);
    ctx.view->DrawSegment(dc, a, b, true);
    dc.SelectPen(old);
}

void DrawProjectedSegment(const TSolidViewContext& ctx, TDeviceContext& dc, TVec3 a, TVec3 b, const TPen& pen,
                          int hidden) {
    if (!ClipToNearPlane(ctx.Camera(), a, b)) return;
    DrawSegmentWithPen(ctx, dc, Project(ctx, a), Project(ctx, b), pen, hidden);
}

namespace {

// A hidden piece with the hidden pen. In the modes that draw every edge as lines its
// style's gaps leave what is beneath them: a visible edge lying along the same screen
// line (a hidden edge behind it seen edge-on) keeps all its pixels whichever is drawn
// first.
void DrawHiddenPiece(const TSolidViewContext& ctx, TDeviceContext& dc, TVec3 a, TVec3 b, const TPen& pen,
                     int hidden) {
    const bool clear = ctx.Mode() == SolidModeDotted || ctx.Mode() == SolidModeShown;
    const TBkMode old = clear ? dc.SetBkMode(TBkMode::Transparent) : dc.State().bkMode;
    DrawProjectedSegment(ctx, dc, a, b, pen, hidden);
    if (clear) dc.SetBkMode(old);
}

} // namespace

int SegmentSampleCount(const TSolidViewContext& ctx, TVec2 a, TVec2 b) {
    const Real n = Vec2Distance(&a, &b) * SamplesPerHalfWidth / ctx.view->State().halfWidth;
    if (!(n < MaxCurveSamples)) return MaxCurveSamples; // NaN too
    return std::max(MinSegmentSamples, static_cast<int>(n));
}

void DrawSegment3D(const TSolidViewContext& ctx, TDeviceContext& dc, TVec3 a, TVec3 b, const TPen& visible,
                   const TPen& hidden) {
    if (!ClipToNearPlane(ctx.Camera(), a, b)) return;
    const int16_t mode = ctx.Mode();
    if (ctx.ConvexShortcut()) {
        if (IsPointVisible(ctx, a) && IsPointVisible(ctx, b) && IsPointVisible(ctx, Vec3Midpoint(a, b)))
            DrawProjectedSegment(ctx, dc, a, b, visible, 0);
        else if (mode != SolidModeRayTraced)
            DrawHiddenPiece(ctx, dc, a, b, hidden, 1);
        return;
    }
    const int n = SegmentSampleCount(ctx, Project(ctx, a), Project(ctx, b));
    const TVec3 d = b - a;
    bool seen = IsPointVisible(ctx, a);
    TVec3 start = a, prev = a;
    for (int k = 1; k <= n; ++k) {
        // Each sample from the start, so that the last one is b itself.
        const TVec3 x = k == n ? b : a + (static_cast<Real>(k) / n) * d;
        const bool v = IsPointVisible(ctx, x);
        if (seen && !v) {
            DrawProjectedSegment(ctx, dc, start, prev, visible, 0);
            start = prev;
            seen = false;
        } else if (v && !seen) {
            if (mode == SolidModeDotted && !ctx.pictex) DrawHiddenPiece(ctx, dc, start, x, hidden, 0);
            start = x;
            seen = true;
        }
        prev = x;
    }
    if (seen)
        DrawProjectedSegment(ctx, dc, start, b, visible, 0);
    else if (mode == SolidModeDotted)
        DrawHiddenPiece(ctx, dc, start, b, hidden, 1);
}

namespace {

// SampleArc3D, also keeping whether each sample in front of the eye lies in the view
// (when inView is given), which the drawing would otherwise ask again.
bool SampleArc(const TSolidViewContext& ctx, TVec3 centre, TVec3 u, TVec3 v, Real t0, Real t1, int n,
               TVec2* points, uint8_t* flags, uint8_t* inView, bool testVisibility) {
    if (n == 0) return false;
    const Real delta = (t1 - t0) / n;
    const Real first = n > 0 ? t0 : t1;
    Real c = cosl(first), s = sinl(first);
    const Real cd = cosl(delta), sd = sinl(delta);
    bool out = false;
    const TCameraState& camera = ctx.Camera();
    const int count = n > 0 ? n : -n;
    for (int k = 0; k <= count; ++k) {
        const TVec3 p = centre + c * u + s * v;
        points[k] = ProjectPoint(camera, p);
        if (!InFrontOfEye(camera, p)) {
            flags[k] = SampleBehindEye;
            out = true;
            if (inView) inView[k] = 0;
        } else {
            flags[k] =
                !testVisibility || IsPointBeyondNearPlaneVisible(ctx, p) ? SampleVisible : SampleHidden;
            const bool seen = ctx.view->IsInView(points[k]);
            if (!seen) out = true;
            if (inView) inView[k] = seen ? 1 : 0;
        }
        const Real next = c * cd - s * sd;
        s = c * sd + s * cd;
        c = next;
    }
    return out;
}

// The pieces DrawSampledPolyline draws, as pixels into `out` (the pieces of a run
// join end to start: a run ends where the curve leaves the view or a piece is left
// out). While exporting, the pieces go to the PiCTeX writer instead.
void CollectStrokes(const TSolidViewContext& ctx, const TVec2* points, const uint8_t* flags,
                    const uint8_t* inView, int n, TCurveStrokes& out) {
    out.Clear();
    const bool dotted = ctx.Mode() == SolidModeDotted;
    int run = 0;       // consecutive hidden pieces
    int lastDrawn = 0; // the last piece drawn, 0 for none
    // Each inner sample ends one piece and starts the next: its place in the view and
    // its pixel are worked out once, for the piece before it and the one after.
    TSamplePixel cache[2];
    for (int j = 1; j <= n; ++j) {
        TSamplePixel& from = cache[(j - 1) & 1];
        TSamplePixel& to = cache[j & 1];
        to = TSamplePixel{};
        if (inView && flags[j] != SampleBehindEye) to.inView = static_cast<int8_t>(inView[j]);
        const uint8_t f0 = flags[j - 1], f1 = flags[j];
        if (f0 == SampleBehindEye || f1 == SampleBehindEye) {
            run = 0;
            continue;
        }
        if (f0 == SampleVisible || f1 == SampleVisible)
            run = 0;
        else
            ++run;
        if (!((f0 == SampleVisible && f1 == SampleVisible) || (dotted && run % 2 == 1))) continue;
        TVec2 p = points[j - 1], q = points[j];
        if (ctx.pictex) {
            if (ctx.view->ClipToView(p, q)) ctx.pictex->Segment(p, q, 0);
            continue;
        }
        TPoint a, b;
        const bool startInView = from.InView(*ctx.view, points[j - 1]);
        if (startInView && to.InView(*ctx.view, points[j])) {
            // A piece wholly in view is drawn unclipped, as DrawSegment2D would draw it.
            a = from.Pixel(*ctx.view, points[j - 1]);
            b = to.Pixel(*ctx.view, points[j]);
        } else {
            if (!ctx.view->ClipToView(p, q)) continue;
            ctx.view->WorldToPixel(p, &a);
            ctx.view->WorldToPixel(q, &b);
        }
        // The piece goes on from the last one where the curve stays in view between them.
        if (lastDrawn == j - 1 && lastDrawn > 0 && startInView && out.points.back() == a) {
            out.points.push_back(b);
            out.runEnds.back() = static_cast<int32_t>(out.points.size());
        } else {
            out.points.push_back(a);
            out.points.push_back(b);
            out.runEnds.push_back(static_cast<int32_t>(out.points.size()));
        }
        lastDrawn = j;
    }
}

// The pieces of the strokes with the selected pen, each as its own line.
void DrawPieces(TDeviceContext& dc, const TCurveStrokes& strokes) {
    int32_t begin = 0;
    for (const int32_t end : strokes.runEnds) {
        for (int32_t k = begin + 1; k < end; ++k) {
            const TPoint a = strokes.points[static_cast<size_t>(k - 1)],
                         b = strokes.points[static_cast<size_t>(k)];
            dc.MoveTo(a.x, a.y);
            dc.LineTo(b.x, b.y);
        }
        begin = end;
    }
}

// The samples' strokes, kept here between calls so that drawing allocates nothing.
TCurveStrokes& StrokeBuffer() {
    thread_local TCurveStrokes strokes;
    return strokes;
}

// DrawSampledPolyline with the samples' places in the view when the sampling kept them.
void DrawSamples(const TSolidViewContext& ctx, TDeviceContext& dc, const TVec2* points, const uint8_t* flags,
                 const uint8_t* inView, int n) {
    TCurveStrokes& strokes = StrokeBuffer();
    CollectStrokes(ctx, points, flags, inView, n, strokes);
    DrawPieces(dc, strokes);
}

} // namespace

bool SampleArc3D(const TSolidViewContext& ctx, TVec3 centre, TVec3 u, TVec3 v, Real t0, Real t1, int n,
                 TVec2* points, uint8_t* flags, bool testVisibility) {
    return SampleArc(ctx, centre, u, v, t0, t1, n, points, flags, nullptr, testVisibility);
}

void DrawSampledPolyline(const TSolidViewContext& ctx, TDeviceContext& dc, const TVec2* points,
                         const uint8_t* flags, int n) {
    DrawSamples(ctx, dc, points, flags, nullptr, n);
}

void FillProjectedPolygon(const TSolidViewContext& ctx, TDeviceContext& dc, const TVec2* points, int count,
                          int16_t colour, bool clip) {
    if (count < 3) return;
    const int index = std::clamp<int>(colour, 0, PaletteColorCount - 1);
    std::vector<TVec2> cut, work;
    const TVec2* poly = points;
    int n = count;
    if (clip) {
        ClipPolygonToView(*ctx.view, points, count, cut, work);
        poly = cut.data();
        n = static_cast<int>(cut.size());
        if (n < 3) return;
    }
    if (TPictexWriter* out = ctx.pictex) {
        if (!out->Shade(poly, n, true, index)) out->Shade(poly, n, false, index);
    }
    std::vector<TPoint> pixels(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        ctx.view->WorldToPixel(poly[k], &pixels[static_cast<size_t>(k)]);
    const TBrush old = dc.SelectBrush(TBrush::Solid(ctx.fillColors[static_cast<size_t>(index)]));
    dc.Polygon(pixels.data(), n);
    dc.SelectBrush(old);
}

void DrawArc3D(const TSolidViewContext& ctx, TDeviceContext& dc, TVec3 centre, TVec3 u, TVec3 v, Real t0,
               Real t1, int n, TPenAttr pen, int16_t fillColour, bool noFill) {
    if (n < 1) return;
    n = std::min(n, MaxCurveSamples);
    const int16_t mode = ctx.Mode();
    const bool outline = ctx.options.highlights || (mode != SolidModePainted && mode != SolidModeRayTraced);
    if (mode == SolidModeRayTraced && !ctx.options.highlights) return;
    const bool full = fabsl(t1 - t0 - TwoPi) < EpsFine;
    const bool fill = !noFill && mode == SolidModePainted && full;
    // Pieces drawn with the null pen show nothing: not even sampled.
    if (!fill && !outline) return;
    TArcSamples& samples = ArcSamples();
    TVec2* points = samples.points.data();
    uint8_t* flags = samples.flags.data();
    // A fill needs no visibility; its samples are asked only when it cannot be filled.
    uint8_t* inView = samples.inView.data();
    bool out = SampleArc(ctx, centre, u, v, t0, t1, n, points, flags, inView, !fill);
    const bool behind = std::find(flags, flags + n + 1, SampleBehindEye) != flags + n + 1;
    if (fill && behind) out = SampleArc(ctx, centre, u, v, t0, t1, n, points, flags, inView, true);
    const TPen old = dc.SelectPen(outline ? CreateItemPen(ctx.pens, pen) : TPen{TPenStyle::Null, 0, 0});
    // A circle that reaches behind the eye has no polygon to fill: its outline only.
    if (fill && !behind)
        FillProjectedPolygon(ctx, dc, points, n, fillColour, out);
    else
        DrawSamples(ctx, dc, points, flags, inView, n);
    dc.SelectPen(old);
}

void DrawCurveStrokes(TDeviceContext& dc, const TCurveStrokes& strokes) {
    const TPen& pen = dc.State().pen;
    // A thin solid line leaves out its last pixel, which the next piece of the run
    // sets as its first: the run sets what its pieces set. Styled and wide pens
    // would carry their pattern or join their pieces differently.
    if (pen.style != TPenStyle::Solid || pen.width > 1) {
        DrawPieces(dc, strokes);
        return;
    }
    int32_t begin = 0;
    for (const int32_t end : strokes.runEnds) {
        dc.Polyline(strokes.points.data() + begin, end - begin);
        begin = end;
    }
    // Where the last piece drawn one by one would have left the current position.
    if (!strokes.points.empty()) dc.MoveTo(strokes.points.back().x, strokes.points.back().y);
}

namespace {

// Everything the strokes of an arc follow from.
TKeptArc::TKey KeptArcKey(const TSolidViewContext& ctx, TVec3 centre, TVec3 u, TVec3 v, Real t0, Real t1,
                          int n) {
    TKeptArc::TKey k;
    k.centre = centre, k.u = u, k.v = v;
    k.t0 = t0, k.t1 = t1, k.n = n;
    k.mode = ctx.Mode();
    const TCameraState& camera = ctx.Camera();
    k.observer = camera.observer, k.view = camera.view, k.right = camera.right, k.up = camera.up;
    k.d = camera.d;
    const TViewState& state = ctx.view->State();
    k.xmin = state.xmin, k.xmax = state.xmax, k.ymin = state.ymin, k.ymax = state.ymax;
    k.pixelsPerUnitX = state.pixelsPerUnitX, k.pixelsPerUnitY = state.pixelsPerUnitY;
    k.unitsPerPixelX = state.unitsPerPixelX, k.unitsPerPixelY = state.unitsPerPixelY;
    const TViewArea& area = ctx.view->Area();
    k.left = area.left, k.top = area.top, k.width = area.width, k.height = area.height;
    return k;
}

} // namespace

void DrawKeptArc3D(const TSolidViewContext& ctx, TDeviceContext& dc, TKeptArc& kept, TVec3 centre, TVec3 u,
                   TVec3 v, Real t0, Real t1, int n, TPenAttr pen) {
    const int16_t mode = ctx.Mode();
    if (!ctx.unitSphere || ctx.pictex || n < 1) {
        kept.valid = false;
        DrawArc3D(ctx, dc, centre, u, v, t0, t1, n, pen, 0, true);
        return;
    }
    n = std::min(n, MaxCurveSamples);
    // As DrawArc3D: no outline, nothing drawn.
    if (!(ctx.options.highlights || (mode != SolidModePainted && mode != SolidModeRayTraced))) return;
    const TKeptArc::TKey key = KeptArcKey(ctx, centre, u, v, t0, t1, n);
    if (!kept.valid || !(kept.key == key)) {
        TArcSamples& samples = ArcSamples();
        SampleArc(ctx, centre, u, v, t0, t1, n, samples.points.data(), samples.flags.data(),
                  samples.inView.data(), true);
        CollectStrokes(ctx, samples.points.data(), samples.flags.data(), samples.inView.data(), n,
                       kept.strokes);
        kept.key = key;
        kept.valid = true;
    }
    const TPen old = dc.SelectPen(CreateItemPen(ctx.pens, pen));
    DrawCurveStrokes(dc, kept.strokes);
    dc.SelectPen(old);
}

void DrawProjectedArrow(const TSolidViewContext& ctx, TDeviceContext& dc, TVec2 a, TVec2 b, Real head) {
    DrawSegment2D(ctx, dc, a, b);
    const Real dx = b.x - a.x, dy = b.y - a.y, length = sqrtl(dx * dx + dy * dy);
    if (!ctx.view->IsInView(b) || !(length > 0)) return;
    const std::array<TVec2, 2> barbs = ArrowBarbs(TVec2{dx / length, dy / length});
    const TVec2 p1{b.x + head * barbs[0].x, b.y + head * barbs[0].y};
    const TVec2 p2{b.x + head * barbs[1].x, b.y + head * barbs[1].y};
    if (TPictexWriter* out = ctx.pictex) {
        out->Segment(b, p1, 0);
        out->Segment(b, p2, 0);
        return;
    }
    TPoint pts[3];
    ctx.view->WorldToPixel(b, &pts[0]);
    ctx.view->WorldToPixel(p1, &pts[1]);
    ctx.view->WorldToPixel(p2, &pts[2]);
    dc.Polygon(pts, 3);
}

} // namespace kv
