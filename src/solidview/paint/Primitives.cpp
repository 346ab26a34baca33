#include "solidview/paint/Primitives.h"

#include <algorithm>
#include <atomic>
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
template <class TDraw> void DrawHidden(const TSolidViewContext& ctx, TDeviceContext& dc, TDraw draw) {
    const bool clear = ctx.Mode() == SolidModeDotted || ctx.Mode() == SolidModeShown;
    const TBkMode old = clear ? dc.SetBkMode(TBkMode::Transparent) : dc.State().bkMode;
    draw();
    if (clear) dc.SetBkMode(old);
}

void DrawHiddenPiece(const TSolidViewContext& ctx, TDeviceContext& dc, TVec3 a, TVec3 b, const TPen& pen,
                     int hidden) {
    DrawHidden(ctx, dc, [&] { DrawProjectedSegment(ctx, dc, a, b, pen, hidden); });
}

// The same for a piece wholly beyond the near plane, its ends projected.
void DrawHiddenProjected(const TSolidViewContext& ctx, TDeviceContext& dc, TVec2 a, TVec2 b, const TPen& pen,
                         int hidden) {
    DrawHidden(ctx, dc, [&] { DrawSegmentWithPen(ctx, dc, a, b, pen, hidden); });
}

} // namespace

int SegmentSampleCount(const TSolidViewContext& ctx, TVec2 a, TVec2 b) {
    const Real n = Vec2Distance(&a, &b) * SamplesPerHalfWidth / ctx.view->State().halfWidth;
    if (!(n < MaxCurveSamples)) return MaxCurveSamples; // NaN too
    return std::max(MinSegmentSamples, static_cast<int>(n));
}

void DrawSegment3D(const TSolidViewContext& ctx, TDeviceContext& dc, TVec3 a, TVec3 b, const TPen& visible,
                   const TPen& hidden) {
    // A segment the clip left as it was is drawn from its own ends' projections: clipping
    // it again would change nothing. One it cut goes through DrawProjectedSegment, whose
    // clip of the cut end may move it once more.
    bool whole = false;
    if (!ClipToNearPlane(ctx.Camera(), a, b, whole)) return;
    const int16_t mode = ctx.Mode();
    if (ctx.ConvexShortcut()) {
        const bool v =
            IsPointVisible(ctx, a) && IsPointVisible(ctx, b) && IsPointVisible(ctx, Vec3Midpoint(a, b));
        if (!v && mode == SolidModeRayTraced) return;
        if (!whole) {
            if (v)
                DrawProjectedSegment(ctx, dc, a, b, visible, 0);
            else
                DrawHiddenPiece(ctx, dc, a, b, hidden, 1);
        } else if (v) {
            DrawSegmentWithPen(ctx, dc, Project(ctx, a), Project(ctx, b), visible, 0);
        } else {
            DrawHiddenProjected(ctx, dc, Project(ctx, a), Project(ctx, b), hidden, 1);
        }
        return;
    }
    const TVec2 pa = Project(ctx, a), pb = Project(ctx, b);
    const int n = SegmentSampleCount(ctx, pa, pb);
    const TVec3 d = b - a;
    bool seen = IsPointVisible(ctx, a);
    TVec3 start = a, prev = a;
    bool fromA = true; // the piece under way still starts at a
    for (int k = 1; k <= n; ++k) {
        // Each sample from the start, so that the last one is b itself.
        const TVec3 x = k == n ? b : a + (static_cast<Real>(k) / n) * d;
        const bool v = IsPointVisible(ctx, x);
        if (seen && !v) {
            DrawProjectedSegment(ctx, dc, start, prev, visible, 0);
            start = prev;
            seen = false;
            fromA = false;
        } else if (v && !seen) {
            if (mode == SolidModeDotted && !ctx.pictex) DrawHiddenPiece(ctx, dc, start, x, hidden, 0);
            start = x;
            seen = true;
            fromA = false;
        }
        prev = x;
    }
    const bool projected = whole && fromA;
    if (seen) {
        if (projected)
            DrawSegmentWithPen(ctx, dc, pa, pb, visible, 0);
        else
            DrawProjectedSegment(ctx, dc, start, b, visible, 0);
    } else if (mode == SolidModeDotted) {
        if (projected)
            DrawHiddenProjected(ctx, dc, pa, pb, hidden, 1);
        else
            DrawHiddenPiece(ctx, dc, start, b, hidden, 1);
    }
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

// The samples of a curve as SampleArc leaves them in arrays, read by CollectStrokesOf.
// Each inner sample ends one piece and starts the next: its place in the view and its
// pixel are worked out once, for the piece before it and the one after.
class TArraySamples {
public:
    TArraySamples(const TWorldView& view, const TVec2* points, const uint8_t* flags, const uint8_t* inView)
        : view_(view), points_(points), flags_(flags), inView_(inView) {}
    // Sample j >= 1 is reached: it takes the slot of sample j - 2.
    void Reach(int j) {
        TSamplePixel& to = cache_[j & 1];
        to = TSamplePixel{};
        if (inView_ && flags_[j] != SampleBehindEye) to.inView = static_cast<int8_t>(inView_[j]);
    }
    uint8_t Flag(int j) const { return flags_[j]; }
    bool InView(int j) { return cache_[j & 1].InView(view_, points_[j]); }
    TPoint Pixel(int j) { return cache_[j & 1].Pixel(view_, points_[j]); }
    TVec2 Point(int j) const { return points_[j]; }

private:
    const TWorldView& view_;
    const TVec2* points_;
    const uint8_t* flags_;
    const uint8_t* inView_;
    TSamplePixel cache_[2];
};

// The pieces DrawSampledPolyline draws, as pixels into `out` (the pieces of a run
// join end to start: a run ends where the curve leaves the view or a piece is left
// out). While exporting, the pieces go to the PiCTeX writer instead.
template <class TSamples>
void CollectStrokesOf(const TSolidViewContext& ctx, TSamples& samples, int n, TCurveStrokes& out) {
    out.Clear();
    const bool dotted = ctx.Mode() == SolidModeDotted;
    int run = 0;       // consecutive hidden pieces
    int lastDrawn = 0; // the last piece drawn, 0 for none
    for (int j = 1; j <= n; ++j) {
        samples.Reach(j);
        const uint8_t f0 = samples.Flag(j - 1), f1 = samples.Flag(j);
        if (f0 == SampleBehindEye || f1 == SampleBehindEye) {
            run = 0;
            continue;
        }
        if (f0 == SampleVisible || f1 == SampleVisible)
            run = 0;
        else
            ++run;
        if (!((f0 == SampleVisible && f1 == SampleVisible) || (dotted && run % 2 == 1))) continue;
        if (ctx.pictex) {
            TVec2 p = samples.Point(j - 1), q = samples.Point(j);
            if (ctx.view->ClipToView(p, q)) ctx.pictex->Segment(p, q, 0);
            continue;
        }
        TPoint a, b;
        const bool startInView = samples.InView(j - 1);
        if (startInView && samples.InView(j)) {
            // A piece wholly in view is drawn unclipped, as DrawSegment2D would draw it.
            a = samples.Pixel(j - 1);
            b = samples.Pixel(j);
        } else {
            TVec2 p = samples.Point(j - 1), q = samples.Point(j);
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

void CollectStrokes(const TSolidViewContext& ctx, const TVec2* points, const uint8_t* flags,
                    const uint8_t* inView, int n, TCurveStrokes& out) {
    TArraySamples samples(*ctx.view, points, flags, inView);
    CollectStrokesOf(ctx, samples, n, out);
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
    // Runs of a single piece (the dashes of a hidden stretch) lie end to end in the
    // points, two by two: those in a row go as one call of segments.
    const TPoint* points = strokes.points.data();
    const int32_t* ends = strokes.runEnds.data();
    const size_t runs = strokes.runEnds.size();
    int32_t begin = 0;
    for (size_t r = 0; r < runs;) {
        int32_t end = ends[r];
        if (end - begin == 2) {
            size_t last = r;
            while (last + 1 < runs && ends[last + 1] - ends[last] == 2)
                ++last;
            end = ends[last];
            dc.PolySegments(points + begin, (end - begin) / 2);
            r = last + 1;
        } else {
            dc.Polyline(points + begin, end - begin);
            ++r;
        }
        begin = end;
    }
    // Where the last piece drawn one by one would have left the current position.
    if (!strokes.points.empty()) dc.MoveTo(strokes.points.back().x, strokes.points.back().y);
}

namespace {

// A sample of an arc on the unit sphere: its flags, and its pixel once it is known.
// Small, so that the strokes read an arc's samples from a few cache lines.
struct TSphereSample {
    TPoint pixel{};
    uint8_t flag = SampleHidden;
    uint8_t inView = 0;
    bool pointKnown = false;
    bool pixelKnown = false;
};

// The rotation's cosine and sine at a sample as SampleArc has them, and its
// projection: worked out only where double leaves a doubt.
struct TSphereExactSample {
    Real c = 0, s = 0;
    TVec2 point;
};

struct TSphereSampleBuffers {
    std::vector<TSphereSample> samples = std::vector<TSphereSample>(MaxCurveSamples + 1);
    std::vector<TSphereExactSample> exact = std::vector<TSphereExactSample>(MaxCurveSamples + 1);
};

TSphereSampleBuffers& SphereSamples() {
    thread_local TSphereSampleBuffers buffers;
    return buffers;
}

// Room for the strokes of the longest arc: n pieces make at most 2n points and n runs.
struct TStrokeRoom {
    std::vector<TPoint> points = std::vector<TPoint>(2 * static_cast<size_t>(MaxCurveSamples));
    std::vector<int32_t> runEnds = std::vector<int32_t>(MaxCurveSamples);
};

// The samples of an arc on the unit sphere for the screen (SampleArc, then
// CollectStrokes), their flags, places in the view and pixels worked out in double:
// the cosine and sine by a rotation in double, and the depth, the projection's two
// dot products and O . p each as an affine form in them. Each answer is taken only
// where it lies farther from its threshold (the near plane, the limb's tolerance, the
// view's sides, a pixel's half) than a bound on how far the double value can lie from
// the extended one; a sample any of whose answers is in doubt is worked out in
// extended precision, as is any projection the strokes need (a piece cut at the
// view's side). So every answer is the one of the extended sampling, at a fraction of
// its cost. The bounds are some thirty roundings of the terms' magnitudes, plus the
// rotation's drift of a few roundings a sample, times 4.
class TSphereArcSampler {
public:
    TSphereArcSampler(const TSolidViewContext& ctx, TVec3 centre, TVec3 u, TVec3 v, Real t0, Real t1, int n,
                      TSphereSampleBuffers& buffers)
        : ctx_(ctx), centre_(centre), u_(u), v_(v), t0_(t0), t1_(t1), n_(n), samples_(buffers.samples.data()),
          exact_(buffers.exact.data()) {
        const TCameraState& camera = ctx.Camera();
        const TVec3 o = camera.observer;
        Real reach = 0, eye = 0, eyeSum = 0;
        for (int i = 0; i < 3; ++i) {
            reach = std::max(reach, fabsl(Coord(centre, i)) + fabsl(Coord(u, i)) + fabsl(Coord(v, i)));
            eye = std::max(eye, fabsl(Coord(o, i)));
            eyeSum += fabsl(Coord(o, i));
        }
        // observer - p = (observer - centre) - c u - s v, dotted with each axis.
        const TVec3 oc = o - centre;
        Form(oc, u, v, camera.view, depth_);
        Form(oc, u, v, camera.right, right_);
        Form(oc, u, v, camera.up, up_);
        Form(TVec3{} - centre, u, v, TVec3{} - o, seen_); // (-centre - c u - s v) . -O = O . p
        // |observer - p| per coordinate, and the rounding of one sample's terms.
        const Real w = reach + eye;
        const Real unit = Safety * RoundingsPerTerm * DoubleEpsilon * w;
        const Real drift = Safety * RoundingsPerStep * DoubleEpsilon * (n + 1);
        depthError_ = static_cast<double>(unit * Norm1(camera.view) + drift * Turning(depth_));
        rightError_ = static_cast<double>(unit * Norm1(camera.right) + drift * Turning(right_));
        upError_ = static_cast<double>(unit * Norm1(camera.up) + drift * Turning(up_));
        limbError_ = static_cast<double>(Safety * RoundingsPerTerm * DoubleEpsilon * eyeSum * reach +
                                         drift * Turning(seen_));
        const Real limit = NearPlaneFraction * camera.d * camera.d;
        nearLimit_ = static_cast<double>(limit);
        nearSlack_ = static_cast<double>(4 * DoubleEpsilon * fabsl(limit));
        limb_ = static_cast<double>(1 - UnitSphereLimbTolerance);
        dd_ = static_cast<double>(camera.d * camera.d);
        relativePerK_ = static_cast<double>(RelativeMargin * depthError_ / camera.d / camera.d);
        const TViewState& st = ctx.view->State();
        const TViewArea& area = ctx.view->Area();
        xmin_ = static_cast<double>(st.xmin), xmax_ = static_cast<double>(st.xmax);
        ymin_ = static_cast<double>(st.ymin), ymax_ = static_cast<double>(st.ymax);
        ppuX_ = static_cast<double>(st.pixelsPerUnitX), ppuY_ = static_cast<double>(st.pixelsPerUnitY);
        xSlack_ = static_cast<double>(4 * DoubleEpsilon * (fabsl(st.xmin) + fabsl(st.xmax)));
        ySlack_ = static_cast<double>(4 * DoubleEpsilon * (fabsl(st.ymin) + fabsl(st.ymax)));
        left_ = area.left, top_ = area.top, width_ = area.width, height_ = area.height;
        shown_ = ctx.Mode() == SolidModeShown;
        // Magnitudes that double keeps with their relative precision, or none of this.
        usable_ = w > MinMagnitude && w < MaxMagnitude && std::isfinite(depthError_) &&
                  std::isfinite(rightError_) && std::isfinite(upError_) && std::isfinite(limbError_) &&
                  std::isfinite(dd_) && dd_ > 0 && std::isfinite(relativePerK_) && std::isfinite(ppuX_) &&
                  std::isfinite(ppuY_) && Finite(depth_) && Finite(right_) && Finite(up_) && Finite(seen_);
        bounded_ = ArcBounds(bounds_);
    }

    // Every sample's flags, and the pixels known for sure. The samples go in chunks:
    // first each one's values, which depend on nothing but its cosine and sine, then
    // the answers, so that the work of one sample overlaps that of the next.
    void SampleAll() {
        const Real delta = (t1_ - t0_) / n_;
        const double cd = static_cast<double>(cosl(delta)), sd = static_cast<double>(sinl(delta));
        double c = static_cast<double>(cosl(t0_)), s = static_cast<double>(sinl(t0_));
        if (bounded_) {
            SampleWithin(bounds_, c, s, cd, sd);
            return;
        }
        for (int first = 0; first <= n_; first += Chunk) {
            const int count = std::min(Chunk, n_ + 1 - first);
            TQuickValues values[Chunk];
            for (int j = 0; j < count; ++j) {
                Measure(c, s, values[j]);
                const double next = c * cd - s * sd;
                s = c * sd + s * cd;
                c = next;
            }
            for (int j = 0; j < count; ++j) {
                const int i = first + j;
                TSphereSample& x = samples_[i];
                x.pointKnown = x.pixelKnown = false;
                if (!usable_ || !Decide(values[j], x)) Exact(i);
            }
        }
    }
    // The strokes CollectStrokes makes of an arc wholly inside the view with its pixels
    // inside the area, worked out sample by sample as they are sampled. Every sample is
    // in view and none behind the eye, so a piece is drawn by its two flags alone and
    // goes on from the one before it whenever that was drawn. A hidden arc in a mode
    // that leaves hidden pieces out draws nothing. False for any other arc, with
    // nothing done.
    bool InsideStrokes(bool dotted, TCurveStrokes& out) {
        if (!bounded_ || !bounds_.inside) return false;
        if (bounds_.flag == SampleHidden && !dotted) {
            out.Clear();
            return true;
        }
        thread_local TStrokeRoom room;
        TPoint* points = room.points.data();
        int32_t* ends = room.runEnds.data();
        int32_t count = 0, runs = 0;
        const Real delta = (t1_ - t0_) / n_;
        const double cd = static_cast<double>(cosl(delta)), sd = static_cast<double>(sinl(delta));
        double c = static_cast<double>(cosl(t0_)), s = static_cast<double>(sinl(t0_));
        const double halfX = 0.5 - bounds_.eax, halfY = 0.5 - bounds_.eay;
        const double seenAbove = limb_ + Epsilon, hiddenBelow = limb_ - Epsilon, limbError = limbError_;
        // The forms and the view in locals, which the compiler keeps in registers
        // across the writes of the strokes.
        const double t0 = depth_[0], t1 = depth_[1], t2 = depth_[2], r0 = right_[0], r1 = right_[1],
                     r2 = right_[2], u0 = up_[0], u1 = up_[1], u2 = up_[2], o0 = seen_[0], o1 = seen_[1],
                     o2 = seen_[2];
        const double negativeDD = -dd_, xmin = xmin_, ymax = ymax_, ppuX = ppuX_, ppuY = ppuY_;
        const int32_t left = left_, top = top_;
        const int uniform = bounds_.flag;
        TPoint before{};
        uint8_t flagBefore = SampleHidden;
        int run = 0;       // consecutive hidden pieces
        int lastDrawn = 0; // the last piece drawn, 0 for none
        for (int j = 0; j <= n_; ++j) {
            // As At and Decide work them out, operation for operation.
            const double k = negativeDD / (t0 + c * t1 + s * t2);
            const double ax = (k * (r0 + c * r1 + s * r2) - xmin) * ppuX;
            const double ay = (ymax - k * (u0 + c * u1 + s * u2)) * ppuY;
            uint8_t flag = static_cast<uint8_t>(uniform);
            if (uniform < 0) {
                const double seen = o0 + c * o1 + s * o2;
                if (seen - limbError > seenAbove) {
                    flag = SampleVisible;
                } else if (seen + limbError < hiddenBelow) {
                    flag = SampleHidden;
                } else {
                    Exact(j);
                    flag = samples_[j].flag;
                }
            }
            const double wx = (ax + RoundingShift) - RoundingShift, wy = (ay + RoundingShift) - RoundingShift;
            TPoint pixel;
            if (std::fabs(ax - wx) < halfX && std::fabs(ay - wy) < halfY)
                pixel = TPoint{static_cast<int32_t>(wx) + left, static_cast<int32_t>(wy) + top};
            else
                pixel = ExactPixel(j);
            if (j > 0) {
                if (flagBefore == SampleVisible || flag == SampleVisible)
                    run = 0;
                else
                    ++run;
                if ((flagBefore == SampleVisible && flag == SampleVisible) || (dotted && run % 2 == 1)) {
                    if (lastDrawn == j - 1 && lastDrawn > 0) {
                        points[count++] = pixel;
                        ends[runs - 1] = count;
                    } else {
                        points[count++] = before;
                        points[count++] = pixel;
                        ends[runs++] = count;
                    }
                    lastDrawn = j;
                }
            }
            before = pixel;
            flagBefore = flag;
            const double next = c * cd - s * sd;
            s = c * sd + s * cd;
            c = next;
        }
        out.points.assign(points, points + count);
        out.runEnds.assign(ends, ends + runs);
        return true;
    }
    // Sample k's projection and pixel in extended precision, as CollectStrokes has them.
    TVec2 Point(int k) {
        TSphereSample& x = samples_[k];
        TSphereExactSample& e = exact_[k];
        if (!x.pointKnown) {
            Turn();
            e.point = ProjectPoint(ctx_.Camera(), centre_ + e.c * u_ + e.s * v_);
            x.pointKnown = true;
        }
        return e.point;
    }
    TPoint Pixel(int k) {
        TSphereSample& x = samples_[k];
        if (!x.pixelKnown) {
            ctx_.view->WorldToPixel(Point(k), &x.pixel);
            x.pixelKnown = true;
        }
        return x.pixel;
    }
    const TSphereSample* Samples() const { return samples_; }

private:
    static constexpr Real DoubleEpsilon = 0x1p-53L;
    static constexpr Real RoundingsPerTerm = 32, RoundingsPerStep = 8, Safety = 4;
    static constexpr Real MinMagnitude = 1e-100L, MaxMagnitude = 1e100L;
    static constexpr double Epsilon = 0x1p-53;
    // A depth known to within this fraction of itself is divided by.
    static constexpr double MinDepthToError = 64;
    // Above 65/64 with room for the roundings of the bound itself.
    static constexpr Real RelativeMargin = 1.02L;

    static Real Coord(const TVec3& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }
    static Real Norm1(const TVec3& p) { return fabsl(p.x) + fabsl(p.y) + fabsl(p.z); }
    // (a - c b - s e) . axis as a0 + c a1 + s a2, its terms worked out in extended precision.
    static void Form(TVec3 a, TVec3 b, TVec3 e, TVec3 axis, double* out) {
        out[0] = static_cast<double>(Vec3Dot(a, axis));
        out[1] = -static_cast<double>(Vec3Dot(b, axis));
        out[2] = -static_cast<double>(Vec3Dot(e, axis));
    }
    static Real Turning(const double* form) { return std::fabs(form[1]) + std::fabs(form[2]); }
    static bool Finite(const double* form) {
        return std::isfinite(form[0]) && std::isfinite(form[1]) && std::isfinite(form[2]);
    }
    static double At(const double* form, double c, double s) { return form[0] + c * form[1] + s * form[2]; }

    // 1 or 0 when value surely lies inside [lo, hi] or outside it, -1 in doubt.
    static int Inside(double value, double error, double lo, double hi) {
        if (value - error > lo && value + error < hi) return 1;
        if (value + error < lo || value - error > hi) return 0;
        return -1;
    }
    // The pixel of a coordinate a pixels into an area of `size` (PixelOfChecked) when
    // it lies inside for sure and surely away from a half: its nearest whole number
    // (by adding and taking away 1.5 x 2^52, which leaves only whole numbers) lies
    // within 1/2 - error of it.
    static bool SurePixel(double a, double error, int32_t size, int32_t offset, int32_t& pixel) {
        if (!(a - error > 0 && a + error < size)) return false;
        const double whole = (a + RoundingShift) - RoundingShift;
        if (!(std::fabs(a - whole) < 0.5 - error)) return false;
        pixel = static_cast<int32_t>(whole) + offset;
        return true;
    }
    static constexpr double RoundingShift = 0x1.8p52;

    // The cosines and sines of SampleArc's rotation, once.
    void Turn() {
        if (turned_) return;
        turned_ = true;
        const Real delta = (t1_ - t0_) / n_;
        Real c = cosl(t0_), s = sinl(t0_);
        const Real cd = cosl(delta), sd = sinl(delta);
        for (int k = 0; k <= n_; ++k) {
            exact_[k].c = c;
            exact_[k].s = s;
            const Real next = c * cd - s * sd;
            s = c * sd + s * cd;
            c = next;
        }
    }
    // Sample k's pixel in extended precision, for InsideStrokes.
    TPoint ExactPixel(int k) {
        Turn();
        TPoint pixel;
        const TSphereExactSample& e = exact_[k];
        ctx_.view->WorldToPixel(ProjectPoint(ctx_.Camera(), centre_ + e.c * u_ + e.s * v_), &pixel);
        return pixel;
    }
    // A sample as SampleArc makes it, in extended precision throughout.
    void Exact(int k) {
        Turn();
        TSphereSample& x = samples_[k];
        TSphereExactSample& e = exact_[k];
        const TCameraState& camera = ctx_.Camera();
        const TVec3 p = centre_ + e.c * u_ + e.s * v_;
        e.point = ProjectPoint(camera, p);
        x.pointKnown = true;
        x.pixelKnown = false;
        if (!InFrontOfEye(camera, p)) {
            x.flag = SampleBehindEye;
            x.inView = 0;
        } else {
            x.flag = IsPointBeyondNearPlaneVisible(ctx_, p) ? SampleVisible : SampleHidden;
            x.inView = ctx_.view->IsInView(e.point) ? 1 : 0;
        }
    }

    // One bound for all samples of the arc of each error Decide works out per sample,
    // where the whole arc lies surely in front of the near plane and far enough from
    // the eye. Each per-sample bound grows with |k| and |qx| (or |qy|), and the double
    // operations that make them are monotonic, so bounds made from the arc's largest
    // |k| (from its least depth) and projection are never below a sample's own: the
    // answers they allow are the extended ones as well. A pixel is asked for only
    // inside the view, where |a| < size. From the ranges of the projection and of
    // O . p, the arc may also lie wholly inside the view with its pixels inside the
    // area, or wholly on one side of the limb: those answers then hold at every sample.
    struct TArcBounds {
        double ex = 0, ey = 0, eax = 0, eay = 0;
        bool inside = false;
        int flag = -1; // every sample's flag, -1 when it is asked per sample
    };
    // Beyond the rounding of one form's value: |c| and |s| drift from 1 by far less
    // than this fraction along the rotation.
    static constexpr double TurningSlack = 1 + 1e-9;
    static constexpr double RangeRoundings = 8;
    // Every value At gives for the form at the samples lies in [lo, hi].
    static void Range(const double* form, double& lo, double& hi) {
        const double turning = (std::fabs(form[1]) + std::fabs(form[2])) * TurningSlack;
        const double rounding = RangeRoundings * Epsilon * (std::fabs(form[0]) + turning);
        lo = form[0] - turning - rounding;
        hi = form[0] + turning + rounding;
    }
    // The least and the greatest of k a for k in [k0, k1] and a in [a0, a1], rounded as
    // the samples round the product.
    static void ProductRange(double k0, double k1, double a0, double a1, double& lo, double& hi) {
        const double p[4] = {k0 * a0, k0 * a1, k1 * a0, k1 * a1};
        lo = std::min(std::min(p[0], p[1]), std::min(p[2], p[3]));
        hi = std::max(std::max(p[0], p[1]), std::max(p[2], p[3]));
    }
    bool ArcBounds(TArcBounds& b) const {
        if (!usable_) return false;
        double tLow = 0, tHigh = 0;
        Range(depth_, tLow, tHigh);
        // Decide's tests of the near plane and the depth pass at every sample.
        if (!(tLow - (depthError_ + nearSlack_) > nearLimit_)) return false;
        const double depth = tLow - depthError_;
        if (!(depth > MinDepthToError * depthError_) || !(depth > 2 * static_cast<double>(Eps))) return false;
        // k = -d^2 / t lies in [kLow, kHigh], all below 0.
        const double kLow = -dd_ / tLow, kHigh = -dd_ / tHigh;
        const double k = -kLow;
        double rLow = 0, rHigh = 0, uLow = 0, uHigh = 0;
        Range(right_, rLow, rHigh);
        Range(up_, uLow, uHigh);
        double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
        ProductRange(kLow, kHigh, rLow, rHigh, xLow, xHigh);
        ProductRange(kLow, kHigh, uLow, uHigh, yLow, yHigh);
        const double relative = relativePerK_ * k + 8 * Epsilon;
        const double qx = std::max(std::fabs(xLow), std::fabs(xHigh));
        const double qy = std::max(std::fabs(yLow), std::fabs(yHigh));
        const TSweepEnds ends = SweepEnds();
        ProjectionOnSweep(ends, right_, k, qx, tLow, xmin_, xmax_, xLow, xHigh);
        ProjectionOnSweep(ends, up_, k, qy, tLow, ymin_, ymax_, yLow, yHigh);
        b.ex = k * rightError_ * (1 + relative) + qx * (relative + 4 * Epsilon) + xSlack_;
        b.ey = k * upError_ * (1 + relative) + qy * (relative + 4 * Epsilon) + ySlack_;
        b.eax = b.ex * ppuX_ * (1 + 1e-9) + 4 * Epsilon * width_;
        b.eay = b.ey * ppuY_ * (1 + 1e-9) + 4 * Epsilon * height_;
        if (!std::isfinite(b.eax) || !std::isfinite(b.eay)) return false;
        // Inside and the first test of SurePixel pass at both ends of the ranges, so
        // at every sample between them.
        const double axLow = (xLow - xmin_) * ppuX_, axHigh = (xHigh - xmin_) * ppuX_;
        const double ayLow = (ymax_ - yHigh) * ppuY_, ayHigh = (ymax_ - yLow) * ppuY_;
        b.inside = xLow - b.ex > xmin_ && xHigh + b.ex < xmax_ && yLow - b.ey > ymin_ &&
                   yHigh + b.ey < ymax_ && axLow - b.eax > 0 && axHigh + b.eax < width_ &&
                   ayLow - b.eay > 0 && ayHigh + b.eay < height_;
        if (shown_) {
            b.flag = SampleVisible;
        } else {
            double sLow = 0, sHigh = 0;
            Range(seen_, sLow, sHigh);
            SeenOnSweep(ends, sLow, sHigh);
            if (sLow - limbError_ > limb_ + Epsilon)
                b.flag = SampleVisible;
            else if (sHigh + limbError_ < limb_ - Epsilon)
                b.flag = SampleHidden;
        }
        return true;
    }
    // Whether angle a lies on the sweep from t0 to t1 (either way round).
    bool OnSweep(double a) const {
        const double lo = static_cast<double>(std::min(t0_, t1_)),
                     hi = static_cast<double>(std::max(t0_, t1_));
        const double turn = static_cast<double>(TwoPi80);
        if (hi - lo >= turn) return true;
        double d = std::fmod(a - lo, turn);
        if (d < 0) d += turn;
        return d <= hi - lo;
    }
    // The cosines and sines of the sweep's ends.
    struct TSweepEnds {
        double c0 = 0, s0 = 0, c1 = 0, s1 = 0;
    };
    TSweepEnds SweepEnds() const {
        const double a = static_cast<double>(t0_), b = static_cast<double>(t1_);
        return TSweepEnds{std::cos(a), std::sin(a), std::cos(b), std::sin(b)};
    }
    // The least and the greatest of f (of a cosine and a sine) at the sweep's ends and
    // at those of the given angles that lie on it: the ends and the angles where f
    // turns.
    template <class TFunction>
    void SweepExtremes(const TFunction& f, const TSweepEnds& ends, const double* turns, int count, double& lo,
                       double& hi) const {
        lo = hi = f(ends.c0, ends.s0);
        const auto take = [&](double v) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        };
        take(f(ends.c1, ends.s1));
        for (int i = 0; i < count; ++i)
            if (OnSweep(turns[i])) take(f(std::cos(turns[i]), std::sin(turns[i])));
    }
    // Narrows [lo, hi] about O . p to where it lies on the arc (not the whole circle):
    // a sine wave in the angle, whose extremes are where it turns or at the ends. The
    // margin (a billionth of its terms) is far beyond the roundings of the samples'
    // values and of their angles along the rotation.
    void SeenOnSweep(const TSweepEnds& ends, double& lo, double& hi) const {
        const double top = std::atan2(seen_[2], seen_[1]);
        const double turns[2] = {top, top + static_cast<double>(Pi80)};
        double a = 0, b = 0;
        SweepExtremes([this](double c, double s) { return At(seen_, c, s); }, ends, turns, 2, a, b);
        const double margin = 1e-9 * (std::fabs(seen_[0]) + std::fabs(seen_[1]) + std::fabs(seen_[2]));
        lo = std::max(lo, a - margin);
        hi = std::min(hi, b + margin);
    }
    // Narrows [lo, hi] about a projected coordinate q = -d^2 (w . axis) / t to where it
    // lies on the arc. Where it turns, (w . axis)' t - (w . axis) t' = 0, which for
    // two sine waves is A sin + B cos + C = 0. The margin (a ten-millionth of the
    // coordinate and the view's sides, and a billionth of a radian's change) is far
    // beyond the roundings of the samples' values and of their angles along the
    // rotation. k is the arc's greatest |k|, q its greatest |q|.
    void ProjectionOnSweep(const TSweepEnds& ends, const double* axis, double k, double q, double tLow,
                           double sideLow, double sideHigh, double& lo, double& hi) const {
        const double* t = depth_;
        const double A = axis[0] * t[1] - axis[1] * t[0], B = axis[2] * t[0] - axis[0] * t[2];
        const double C = axis[2] * t[1] - axis[1] * t[2];
        const double rho = std::hypot(A, B);
        double turns[2];
        int count = 0;
        if (rho > 0 && std::fabs(C) <= rho) {
            const double phase = std::atan2(A, B), spread = std::acos(-C / rho);
            turns[count++] = phase + spread;
            turns[count++] = phase - spread;
        }
        double a = 0, b = 0;
        SweepExtremes([this, axis](double c, double s) { return -dd_ * At(axis, c, s) / At(depth_, c, s); },
                      ends, turns, count, a, b);
        const double change =
            k * (std::fabs(axis[1]) + std::fabs(axis[2])) + q * (std::fabs(t[1]) + std::fabs(t[2])) / tLow;
        const double margin = 1e-7 * (q + std::fabs(sideLow) + std::fabs(sideHigh)) + 1e-9 * change;
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(margin)) return;
        lo = std::max(lo, a - margin);
        hi = std::min(hi, b + margin);
    }
    // SampleAll's loop under the arc's bounds: per sample only the projection, O . p
    // where the flag is asked, and the answers.
    void SampleWithin(const TArcBounds& b, double c, double s, double cd, double sd) {
        const bool askSeen = b.flag < 0;
        for (int first = 0; first <= n_; first += Chunk) {
            const int count = std::min(Chunk, n_ + 1 - first);
            double qx[Chunk], qy[Chunk], seen[Chunk];
            for (int j = 0; j < count; ++j) {
                const double k = -dd_ / At(depth_, c, s);
                qx[j] = k * At(right_, c, s);
                qy[j] = k * At(up_, c, s);
                if (askSeen) seen[j] = At(seen_, c, s);
                const double next = c * cd - s * sd;
                s = c * sd + s * cd;
                c = next;
            }
            for (int j = 0; j < count; ++j) {
                const int i = first + j;
                TSphereSample& x = samples_[i];
                x.pointKnown = x.pixelKnown = false;
                if (!DecideWithin(b, qx[j], qy[j], askSeen ? seen[j] : 0, x)) Exact(i);
            }
        }
    }
    // Decide's answers under the arc's bounds (its near and depth tests hold), for an
    // arc not wholly inside the view (InsideStrokes takes those).
    bool DecideWithin(const TArcBounds& b, double qx, double qy, double seen, TSphereSample& x) const {
        uint8_t flag = 0;
        if (b.flag >= 0)
            flag = static_cast<uint8_t>(b.flag);
        else if (seen - limbError_ > limb_ + Epsilon)
            flag = SampleVisible;
        else if (seen + limbError_ < limb_ - Epsilon)
            flag = SampleHidden;
        else
            return false;
        const int inX = Inside(qx, b.ex, xmin_, xmax_), inY = Inside(qy, b.ey, ymin_, ymax_);
        if (inX == 0 || inY == 0) {
            x.inView = 0;
        } else if (inX == 1 && inY == 1) {
            x.inView = 1;
            const double ax = (qx - xmin_) * ppuX_, ay = (ymax_ - qy) * ppuY_;
            x.pixelKnown = SurePixel(ax, b.eax, width_, left_, x.pixel.x) &&
                           SurePixel(ay, b.eay, height_, top_, x.pixel.y);
        } else {
            return false;
        }
        x.flag = flag;
        return true;
    }

    // A sample's values in double, worked out whatever they come to: Decide reads
    // each only where the ones before it allow.
    struct TQuickValues {
        double t, seen, depth, qx, qy, ex, ey;
    };
    static constexpr int Chunk = 16;

    void Measure(double c, double s, TQuickValues& v) const {
        v.t = At(depth_, c, s);
        v.seen = At(seen_, c, s);
        // The projection: k = -d^2 / t, then k (w . right) and k (w . up).
        v.depth = std::fabs(v.t) - depthError_;
        const double k = -dd_ / v.t;
        // depthError_ / depth without a division: where Decide reads it, the depth is
        // over 64 errors, so 1 / depth < 65/64 / |t| <= 65/64 |k| / d^2 (1 + Epsilon).
        const double relative = relativePerK_ * std::fabs(k) + 8 * Epsilon;
        v.qx = k * At(right_, c, s), v.qy = k * At(up_, c, s);
        v.ex = std::fabs(k) * rightError_ * (1 + relative) + std::fabs(v.qx) * (relative + 4 * Epsilon) +
               xSlack_;
        v.ey =
            std::fabs(k) * upError_ * (1 + relative) + std::fabs(v.qy) * (relative + 4 * Epsilon) + ySlack_;
    }

    // The sample's answers in double; false when one of them is in doubt.
    bool Decide(const TQuickValues& v, TSphereSample& x) const {
        const double depthError = depthError_ + nearSlack_;
        if (v.t + depthError < nearLimit_) {
            x.flag = SampleBehindEye;
            x.inView = 0;
            return true;
        }
        if (!(v.t - depthError > nearLimit_)) return false;
        uint8_t flag = SampleVisible;
        if (!shown_) {
            // Seen where O . p > 1 - tolerance.
            if (v.seen - limbError_ > limb_ + Epsilon)
                flag = SampleVisible;
            else if (v.seen + limbError_ < limb_ - Epsilon)
                flag = SampleHidden;
            else
                return false;
        }
        if (!(v.depth > MinDepthToError * depthError_) || !(v.depth > 2 * static_cast<double>(Eps)))
            return false;
        const int inX = Inside(v.qx, v.ex, xmin_, xmax_), inY = Inside(v.qy, v.ey, ymin_, ymax_);
        if (inX == 0 || inY == 0) {
            x.inView = 0;
        } else if (inX == 1 && inY == 1) {
            x.inView = 1;
            const double ax = (v.qx - xmin_) * ppuX_, ay = (ymax_ - v.qy) * ppuY_;
            const double eax = v.ex * ppuX_ * (1 + 1e-9) + 4 * Epsilon * std::fabs(ax);
            const double eay = v.ey * ppuY_ * (1 + 1e-9) + 4 * Epsilon * std::fabs(ay);
            x.pixelKnown =
                SurePixel(ax, eax, width_, left_, x.pixel.x) && SurePixel(ay, eay, height_, top_, x.pixel.y);
        } else {
            return false;
        }
        x.flag = flag;
        return true;
    }

    const TSolidViewContext& ctx_;
    TVec3 centre_, u_, v_;
    Real t0_, t1_;
    int n_;
    TSphereSample* samples_;
    TSphereExactSample* exact_;
    bool turned_ = false;
    TArcBounds bounds_;
    bool bounded_ = false;
    double depth_[3], right_[3], up_[3], seen_[3];
    double depthError_ = 0, rightError_ = 0, upError_ = 0, limbError_ = 0;
    double nearLimit_ = 0, nearSlack_ = 0, limb_ = 0, dd_ = 0, relativePerK_ = 0;
    double xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0, ppuX_ = 0, ppuY_ = 0, xSlack_ = 0, ySlack_ = 0;
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool shown_ = false;
    bool usable_ = false;
};

// CollectStrokesOf over the sampler's samples (never while exporting): the runs are
// written into room made once and copied into the strokes whole.
void CollectSphereStrokes(const TSolidViewContext& ctx, TSphereArcSampler& sampler, int n,
                          TCurveStrokes& out) {
    thread_local TStrokeRoom room;
    TPoint* points = room.points.data();
    int32_t* ends = room.runEnds.data();
    int32_t count = 0, runs = 0;
    const TSphereSample* x = sampler.Samples();
    const bool dotted = ctx.Mode() == SolidModeDotted;
    int run = 0;       // consecutive hidden pieces
    int lastDrawn = 0; // the last piece drawn, 0 for none
    for (int j = 1; j <= n; ++j) {
        const uint8_t f0 = x[j - 1].flag, f1 = x[j].flag;
        if (f0 == SampleBehindEye || f1 == SampleBehindEye) {
            run = 0;
            continue;
        }
        if (f0 == SampleVisible || f1 == SampleVisible)
            run = 0;
        else
            ++run;
        if (!((f0 == SampleVisible && f1 == SampleVisible) || (dotted && run % 2 == 1))) continue;
        TPoint a, b;
        const bool startInView = x[j - 1].inView != 0;
        if (startInView && x[j].inView != 0) {
            a = sampler.Pixel(j - 1);
            b = sampler.Pixel(j);
        } else {
            TVec2 p = sampler.Point(j - 1), q = sampler.Point(j);
            if (!ctx.view->ClipToView(p, q)) continue;
            ctx.view->WorldToPixel(p, &a);
            ctx.view->WorldToPixel(q, &b);
        }
        if (lastDrawn == j - 1 && lastDrawn > 0 && startInView && points[count - 1] == a) {
            points[count++] = b;
            ends[runs - 1] = count;
        } else {
            points[count++] = a;
            points[count++] = b;
            ends[runs++] = count;
        }
        lastDrawn = j;
    }
    out.points.assign(points, points + count);
    out.runEnds.assign(ends, ends + runs);
}

// SampleArc and CollectStrokes of an arc on the unit sphere (n >= 1), the samples
// mostly worked out in double with the same answers.
void CollectSphereArcStrokes(const TSolidViewContext& ctx, TVec3 centre, TVec3 u, TVec3 v, Real t0, Real t1,
                             int n, TCurveStrokes& out) {
    TSphereArcSampler sampler(ctx, centre, u, v, t0, t1, n, SphereSamples());
    if (sampler.InsideStrokes(ctx.Mode() == SolidModeDotted, out)) return;
    sampler.SampleAll();
    CollectSphereStrokes(ctx, sampler, n, out);
}

} // namespace

void UpdateKeptView(const TSolidViewContext& ctx, TKeptView& kept) {
    TKeptView::TKey k;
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
    if (kept.generation != 0 && kept.key == k) return;
    kept.key = k;
    // Generations are counted for the whole program, so that an arc kept under one
    // view record is never taken for drawn under another.
    static std::atomic<uint64_t> generations{0};
    kept.generation = ++generations;
}

void DrawKeptArc3D(const TSolidViewContext& ctx, TDeviceContext& dc, const TKeptView& view, TKeptArc& kept,
                   TVec3 centre, TVec3 u, TVec3 v, Real t0, Real t1, int n, TPenAttr pen) {
    const int16_t mode = ctx.Mode();
    if (!ctx.unitSphere || ctx.pictex || n < 1 || view.generation == 0) {
        kept.generation = 0;
        DrawArc3D(ctx, dc, centre, u, v, t0, t1, n, pen, 0, true);
        return;
    }
    n = std::min(n, MaxCurveSamples);
    // As DrawArc3D: no outline, nothing drawn.
    if (!(ctx.options.highlights || (mode != SolidModePainted && mode != SolidModeRayTraced))) return;
    TKeptArc::TKey key;
    key.centre = centre, key.u = u, key.v = v;
    key.t0 = t0, key.t1 = t1, key.n = n;
    if (kept.generation != view.generation || !(kept.key == key)) {
        CollectSphereArcStrokes(ctx, centre, u, v, t0, t1, n, kept.strokes);
        kept.key = key;
        kept.generation = view.generation;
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
