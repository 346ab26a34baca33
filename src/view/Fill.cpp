#include "view/Fill.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/DeviceContext.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// Screen fills take pixel polygons; a vertex further out than this from the
// drawing area is brought in by clipping first, which keeps every coordinate
// far inside 32 bits without changing a pixel of the fill.
constexpr Real ScreenGuardPixels = 30000;

TRealRect ViewRect(const TWorldView& view, Real marginX, Real marginY) {
    const TViewState& s = view.State();
    return {s.xmin - marginX, s.xmax + marginX, s.ymin - marginY, s.ymax + marginY};
}

bool Inside(const TRealRect& r, TVec2 p) {
    return p.x >= r.xmin && p.x <= r.xmax && p.y >= r.ymin && p.y <= r.ymax;
}

void ToPixels(const TWorldView& view, const TVec2* points, int n, std::vector<TPoint>& out) {
    out.resize(static_cast<size_t>(std::max(n, 0)));
    TPoint* pixel = out.data();
    for (int i = 0; i < n; ++i)
        pixel[i] = PixelOfPoint(view, points[i]);
}

// One pass of the polygon clipper: keeps the side of the line where
// side(p) >= 0, with the crossing points on the line itself.
template <class TSide, class TCross>
void ClipPass(const std::vector<TVec2>& in, std::vector<TVec2>& out, TSide side, TCross cross) {
    out.clear();
    const size_t n = in.size();
    if (n == 0) return;
    TVec2 a = in[n - 1];
    bool aIn = side(a) >= 0;
    for (size_t i = 0; i < n; ++i) {
        TVec2 b = in[i];
        bool bIn = side(b) >= 0;
        if (bIn != aIn) out.push_back(cross(a, b));
        if (bIn) out.push_back(b);
        a = b;
        aIn = bIn;
    }
}

// The radius of an arc whose start is d from its centre: 0 below Eps of its square.
Real ArcRadius(TVec2 d) {
    Real rr = d.x * d.x + d.y * d.y;
    return rr < Eps ? 0 : std::sqrt(rr);
}

// How many points sample an arc of radius rho through the sweep s, u units to a pixel.
int ArcPointCount(Real u, Real rho, Real s) {
    int k = 2;
    if (rho >= u + EpsFine) {
        // Chords whose sagitta is half a pixel subtend 2 acos(1 - u / (2 rho));
        // k points make k - 1 chords, so at least that many chords are needed.
        Real chords = (std::fabs(s) * 0.5L) / std::acos(1 - (u * 0.5L) / rho);
        k = chords < MaxArcPoints ? static_cast<int>(std::ceil(chords)) + 1 : MaxArcPoints;
        if (k < 5) k = 5;
        if (k + 2 > 100) k = MaxArcPoints;
    }
    return k;
}

// Points of the arc appended to out; the count, negated when one is outside the view.
int AppendArc(const TWorldView& view, TVec2 C, TVec2 d, Real s, std::vector<TVec2>* out) {
    const int k = ArcPointCount(view.State().unitsPerPixelX, ArcRadius(d), s);
    if (!out) return k;
    Real step = s / (k - 1);
    Real cs = std::cos(step), sn = std::sin(step);
    bool allIn = true;
    for (int i = 0; i < k; ++i) {
        TVec2 p = C + d;
        allIn = allIn && view.IsInView(p);
        out->push_back(p);
        d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
    return allIn ? k : -k;
}

} // namespace

int16_t CheckPrintThickness(long long value) {
    if (value < 0) return CodePositiveValue;
    if (value > MaxPrintThickness) return CodeOutOfRange;
    return 0;
}

int16_t TFillContext::SetPrintThickness(long long value) {
    if (int16_t code = CheckPrintThickness(value)) return code;
    pens.printThickness = static_cast<int16_t>(value);
    return 0;
}

TPoint PixelOfPoint(const TWorldView& view, TVec2 p) {
    return {RoundToInt(view.WorldToPixelX(p.x)), RoundToInt(view.WorldToPixelY(p.y))};
}

// --- clipping ---------------------------------------------------------------------------------

void ClipPolygonToRect(const TVec2* points, int n, const TRealRect& r, std::vector<TVec2>& out,
                       std::vector<TVec2>& work) {
    out.assign(points, points + std::max(n, 0));
    auto atX = [](TVec2 a, TVec2 b, Real x) {
        Real t = (x - a.x) / (b.x - a.x);
        return TVec2{x, a.y + t * (b.y - a.y)};
    };
    auto atY = [](TVec2 a, TVec2 b, Real y) {
        Real t = (y - a.y) / (b.y - a.y);
        return TVec2{a.x + t * (b.x - a.x), y};
    };
    ClipPass(
        out, work, [&](TVec2 p) { return p.x - r.xmin; },
        [&](TVec2 a, TVec2 b) { return atX(a, b, r.xmin); });
    ClipPass(
        work, out, [&](TVec2 p) { return r.xmax - p.x; },
        [&](TVec2 a, TVec2 b) { return atX(a, b, r.xmax); });
    ClipPass(
        out, work, [&](TVec2 p) { return p.y - r.ymin; },
        [&](TVec2 a, TVec2 b) { return atY(a, b, r.ymin); });
    ClipPass(
        work, out, [&](TVec2 p) { return r.ymax - p.y; },
        [&](TVec2 a, TVec2 b) { return atY(a, b, r.ymax); });
    // A polygon that only runs along the rectangle's edges covers nothing of it;
    // left in, the printer's pen would draw it along the frame.
    bool onEdge = true;
    for (TVec2 p : out)
        if (p.x != r.xmin && p.x != r.xmax && p.y != r.ymin && p.y != r.ymax) {
            onEdge = false;
            break;
        }
    if (onEdge) {
        Real twiceArea = 0;
        for (size_t i = 0, m = out.size(); i < m; ++i)
            twiceArea += Vec2Cross(out[i], out[(i + 1) % m]);
        if (twiceArea == 0) out.clear();
    }
}

void ClipPolygonToView(const TWorldView& view, const TVec2* points, int n, std::vector<TVec2>& out,
                       std::vector<TVec2>& work) {
    Real e = view.State().halfWidth * 1e-5L;
    ClipPolygonToRect(points, n, ViewRect(view, -e, -e), out, work);
}

void ViewEdgeFlags(const TWorldView& view, TVec2 p, bool flags[4]) {
    const TViewState& s = view.State();
    flags[0] = std::fabs(p.x - s.xmin) < s.unitsPerPixelX;
    flags[1] = std::fabs(p.x - s.xmax) < s.unitsPerPixelX;
    flags[2] = std::fabs(p.y - s.ymin) < s.unitsPerPixelY;
    flags[3] = std::fabs(p.y - s.ymax) < s.unitsPerPixelY;
}

// --- polygons ---------------------------------------------------------------------------------

bool FillPolygonScreen(TFillContext& ctx, const TVec2* points, int n) {
    if (n < 3) return false;
    const TWorldView& view = *ctx.view;
    TDeviceContext& dc = *ctx.dc;
    const TViewState& s = view.State();
    if (ctx.target == TDrawTarget::Metafile) {
        ClipPolygonToRect(points, n, ViewRect(view, 0, 0), ctx.clipped, ctx.clipWork);
        if (ctx.clipped.size() < 3) return false;
        ToPixels(view, ctx.clipped.data(), static_cast<int>(ctx.clipped.size()), ctx.pixels);
        TPen pen = dc.SelectPen(TPen{TPenStyle::Null, 0, 0});
        TFillMode mode = dc.SetPolyFillMode(TFillMode::Winding);
        dc.Polygon(ctx.pixels.data(), static_cast<int>(ctx.pixels.size()));
        dc.SetPolyFillMode(mode);
        dc.SelectPen(pen);
        return true;
    }
    // A polygon wholly beside the view paints nothing: a large tiling has thousands of
    // them, each of which would otherwise become a region.
    const TRealRect guard =
        ViewRect(view, ScreenGuardPixels * s.unitsPerPixelX, ScreenGuardPixels * s.unitsPerPixelY);
    TVec2 low = points[0], high = points[0];
    bool far = !Inside(guard, points[0]);
    for (int i = 1; i < n; ++i) {
        low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
        high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
        far = far || !Inside(guard, points[i]);
    }
    if (high.x < s.xmin || low.x > s.xmax || high.y < s.ymin || low.y > s.ymax) return false;
    if (far) {
        ClipPolygonToRect(points, n, ViewRect(view, 4 * s.unitsPerPixelX, 4 * s.unitsPerPixelY), ctx.clipped,
                          ctx.clipWork);
        if (ctx.clipped.size() < 3) return false;
        points = ctx.clipped.data();
        n = static_cast<int>(ctx.clipped.size());
    }
    ToPixels(view, points, n, ctx.pixels);
    const TViewArea& a = view.Area();
    dc.PaintPolygonRegion(ctx.pixels.data(), n, TFillMode::Winding,
                          TRect{a.left, a.top, a.left + a.width, a.top + a.height});
    return true;
}

void ScreenCornersOf(const TWorldView& view, const TVec2* points, int count,
                     std::vector<TScreenCorner>& out) {
    const TViewState& s = view.State();
    const TViewArea& area = view.Area();
    const TRealRect guard =
        ViewRect(view, ScreenGuardPixels * s.unitsPerPixelX, ScreenGuardPixels * s.unitsPerPixelY);
    out.resize(static_cast<size_t>(std::max(count, 0)));
    TScreenCorner* const to = out.data();
    // PixelOfPoint's arithmetic written out: a large tiling has thousands of corners.
    const Real xmin = s.xmin, xmax = s.xmax, ymin = s.ymin, ymax = s.ymax;
    const Real perX = s.pixelsPerUnitX, perY = s.pixelsPerUnitY;
    const Real left = area.left, top = area.top;
    for (int i = 0; i < count; ++i) {
        const TVec2 p = points[i];
        const auto beside =
            static_cast<uint8_t>((p.x < xmin ? PointLeft : 0) | (p.x > xmax ? PointRight : 0) |
                                 (p.y < ymin ? PointBelow : 0) | (p.y > ymax ? PointAbove : 0));
        to[i] = {{RoundToInt((p.x - xmin) * perX + left), RoundToInt((ymax - p.y) * perY + top)},
                 beside,
                 !Inside(guard, p)};
    }
}

bool FillPolygonScreenCorners(TFillContext& ctx, const TVec2* points, const TScreenCorner* corners,
                              const int16_t* index, int n) {
    if (n < 3 || n > MaxScreenCorners) return false;
    const auto screen = [&] {
        TVec2 q[MaxScreenCorners];
        for (int i = 0; i < n; ++i)
            q[i] = points[index[i]];
        return FillPolygonScreen(ctx, q, n);
    };
    if (ctx.target == TDrawTarget::Metafile) return screen();
    uint8_t common = PointBeside;
    bool far = false;
    TPoint pixels[MaxScreenCorners];
    for (int i = 0; i < n; ++i) {
        const TScreenCorner& c = corners[index[i]];
        common &= c.beside;
        far = far || c.far;
        pixels[i] = c.pixel;
    }
    // FillPolygonScreen's tests, made from the corners' flags: beside the view, nothing;
    // far out, its clipping first.
    if (common != 0) return false;
    if (far) return screen();
    const TViewArea& a = ctx.view->Area();
    ctx.dc->PaintPolygonRegion(pixels, n, TFillMode::Winding,
                               TRect{a.left, a.top, a.left + a.width, a.top + a.height});
    return true;
}

bool FillPolygonPrinter(TFillContext& ctx, const TVec2* points, int n) {
    if (n < 3) return false;
    ToPixels(*ctx.view, points, n, ctx.pixels);
    ctx.dc->Polygon(ctx.pixels.data(), n);
    return true;
}

bool FillPolygon(TFillContext& ctx, const TVec2* points, int n, int colour, bool clip) {
    if (ctx.target == TDrawTarget::Screen || ctx.target == TDrawTarget::Metafile)
        return FillPolygonScreen(ctx, points, n);
    if (clip) {
        ClipPolygonToView(*ctx.view, points, n, ctx.clipped, ctx.clipWork);
        points = ctx.clipped.data();
        n = static_cast<int>(ctx.clipped.size());
    }
    if (ctx.target == TDrawTarget::Printer) return FillPolygonPrinter(ctx, points, n);
    if (!ctx.pictex || n < 3) return false;
    return ctx.pictex->Shade(points, n, true, colour) || ctx.pictex->Shade(points, n, false, colour);
}

bool PointsFromCodes(const TPointTableRef& table, std::span<const int16_t> list, std::vector<TVec2>& out) {
    out.clear();
    for (int16_t code : list) {
        if (code < 0 || code >= table.count || !table.defined[code]) return false;
        out.push_back(table.points[code]);
    }
    return true;
}

namespace {

std::span<const int16_t> UpToTerminator(std::span<const int16_t> list) {
    size_t n = 0;
    while (n < list.size() && list[n] >= 0)
        ++n;
    return list.first(n);
}

} // namespace

namespace {

// Whether the screen fill of the listed points would paint nothing for lying wholly
// beside the view, or would refuse a point: FillPolygonScreen's own first tests, on
// the table itself. A large tiling has thousands of fills beside a close view.
bool CodesBesideView(const TFillContext& ctx, const TPointTableRef& table, std::span<const int16_t> list) {
    if (list.size() < 3) return true;
    if (ctx.pointSidesOf == table.points && ctx.pointSidesOf) {
        const int32_t flagged = static_cast<int32_t>(ctx.pointSides.size());
        // The flags are the comparisons below, made once per point.
        uint8_t common = PointBeside;
        bool flaggedAll = true;
        for (int16_t code : list) {
            if (code < 0 || code >= table.count || !table.defined[code]) return true;
            if (code < flagged)
                common &= ctx.pointSides[code];
            else
                flaggedAll = false;
        }
        // A corner beyond the flags may lie in the view whatever the others share.
        if (flaggedAll) return common != 0;
    }
    const TViewState& s = ctx.view->State();
    bool left = true, right = true, below = true, above = true;
    for (int16_t code : list) {
        if (code < 0 || code >= table.count || !table.defined[code]) return true;
        const TVec2& p = table.points[code];
        left = left && p.x < s.xmin;
        right = right && p.x > s.xmax;
        below = below && p.y < s.ymin;
        above = above && p.y > s.ymax;
    }
    return left || right || below || above;
}

} // namespace

namespace {

// Per axis: the view's sides and its far lines, flags for beyond each.
struct TSideLines {
    Real low, farLow, farHigh, high;
};

// The far lines of the view for a table whose largest coordinate magnitudes are
// maxX, maxY: ClippedSegmentBesideView's box and FarBeside's margin for any two
// points of the table, doubled, so that a point beyond one is beyond theirs whatever
// its partner.
void FarLines(const TViewState& v, Real maxX, Real maxY, TSideLines& x, TSideLines& y) {
    const Real left = v.xmin + v.unitsPerPixelX, right = v.xmax - v.unitsPerPixelX;
    const Real bottom = v.ymin + v.unitsPerPixelY, top = v.ymax - v.unitsPerPixelY;
    const Real marginX = 128 * LDBL_EPSILON * (2 * maxX + std::fabs(left) + std::fabs(right));
    const Real marginY = 128 * LDBL_EPSILON * (2 * maxY + std::fabs(bottom) + std::fabs(top));
    x = {v.xmin, left - marginX, right + marginX, v.xmax};
    y = {v.ymin, bottom - marginY, top + marginY, v.ymax};
}

// With the far lines between the view's sides (any view wider than two pixels), a
// point beyond a side is beyond that far line and short of the other two lines.
bool FarLinesInside(const TSideLines& a) {
    return a.low <= a.farLow && a.low <= a.farHigh && a.farLow <= a.high && a.farHigh <= a.high;
}

} // namespace

void LargestCoordinates(const TVec2* points, int32_t count, Real& maxX, Real& maxY) {
    // Two maxima an axis, the even and the odd points, so that each step waits for
    // the one before the last; a NaN leaves either as it was.
    Real mx0 = 0, mx1 = 0, my0 = 0, my1 = 0;
    int32_t k = 0;
    for (; k + 1 < count; k += 2) {
        mx0 = std::max(mx0, std::fabs(points[k].x));
        mx1 = std::max(mx1, std::fabs(points[k + 1].x));
        my0 = std::max(my0, std::fabs(points[k].y));
        my1 = std::max(my1, std::fabs(points[k + 1].y));
    }
    if (k < count) {
        mx0 = std::max(mx0, std::fabs(points[k].x));
        my0 = std::max(my0, std::fabs(points[k].y));
    }
    maxX = std::max(mx0, mx1), maxY = std::max(my0, my1);
}

namespace {

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && defined(__SSE2__)
constexpr bool ShortKeysReadable = true;

// The 32 bits of an extended value that hold its sign, exponent and the first 16 bits
// of its significand (the explicit integer bit and 15 of the fraction).
inline uint32_t TopWord(const Real& v) {
    uint32_t w;
    std::memcpy(&w, reinterpret_cast<const char*>(&v) + 6, sizeof w);
    return w;
}

// A short key of an extended value that orders as the values do, loosely: a < b gives
// key(a) <= key(b), so unequal keys order their values and equal ones say nothing.
// Exact for every encoding the processor takes for a number (normal, denormal, zero).
inline int32_t ShortKey(uint32_t top) {
    const int32_t magnitude = static_cast<int32_t>(top & 0x7FFFFFFFu);
    const int32_t sign = static_cast<int32_t>(top) >> 31;
    return (magnitude ^ sign) - sign;
}

// The short keys of the points' coordinates (x, y, x, y, ...) into `keys`, with the
// largest biased exponent of each axis: every finite coordinate is below
// 2^(exponent - 16381) whatever its encoding. False when a coordinate is no plain
// number (an infinity, a NaN, an encoding the processor refuses or reads otherwise
// than its bits order), for which the keys do not hold.
bool ShortKeysAndExponents(const TVec2* points, int32_t count, int32_t* keys, unsigned& ex, unsigned& ey) {
    unsigned x = 0, y = 0, odd = 0;
    const auto take = [&odd](uint32_t top, unsigned& largest, int32_t& key) {
        const unsigned exponent = (top >> 16) & 0x7FFFu;
        largest = std::max(largest, exponent);
        // A set integer bit goes with a nonzero exponent, and the other way round.
        odd |= ((top >> 15) & 1u) ^ static_cast<unsigned>(exponent != 0);
        key = ShortKey(top);
    };
    for (int32_t k = 0; k < count; ++k) {
        take(TopWord(points[k].x), x, keys[2 * k]);
        take(TopWord(points[k].y), y, keys[2 * k + 1]);
    }
    ex = x, ey = y;
    return odd == 0 && x < 0x7FFFu && y < 0x7FFFu;
}
#else
constexpr bool ShortKeysReadable = false;
bool ShortKeysAndExponents(const TVec2*, int32_t, int32_t*, unsigned&, unsigned&) {
    return false;
}
#endif

// The flags of every point in the common case, the far lines inside the view's sides.
// The far lines are known only to lie between `sure` (furthest out) and `unsure`
// (furthest in): a coordinate between the two leaves its flag in doubt, and the
// answer is false (the flags must then be made with the lines themselves). With
// sure == unsure nothing is ever in doubt.
bool FlagsBetweenLines(const TVec2* points, int32_t count, uint8_t* out, const TSideLines& sureX,
                       const TSideLines& unsureX, const TSideLines& sureY, const TSideLines& unsureY) {
    bool doubt = false;
    // One or two comparisons an axis for the many points off a close view.
    const auto axis = [&doubt](Real c, const TSideLines& sure, const TSideLines& unsure, unsigned lowBits,
                               unsigned highBits, unsigned farLowBit, unsigned farHighBit) -> unsigned {
        if (c < sure.low) return lowBits;
        if (c > sure.high) return highBits;
        const bool farLow = c<sure.farLow, farHigh = c> sure.farHigh;
        doubt |= (!farLow && c < unsure.farLow) || (!farHigh && c > unsure.farHigh);
        return (farLow ? farLowBit : 0) | (farHigh ? farHighBit : 0);
    };
    for (int32_t i = 0; i < count; ++i) {
        const TVec2& p = points[i];
        out[i] = static_cast<uint8_t>(axis(p.x, sureX, unsureX, PointLeft | PointFarLeft,
                                           PointRight | PointFarRight, PointFarLeft, PointFarRight) |
                                      axis(p.y, sureY, unsureY, PointBelow | PointFarBelow,
                                           PointAbove | PointFarAbove, PointFarBelow, PointFarAbove));
    }
    return !doubt;
}

// Whether the lines are numbers whose short keys order them (finite, and as the
// processor encodes a result).
bool PlainNumbers(const TSideLines& a) {
    for (Real v : {a.low, a.farLow, a.farHigh, a.high})
        if (!std::isfinite(v)) return false;
    return true;
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && defined(__SSE2__)
// The flags by the short keys, two points at a time (lanes x, y, x, y), for the
// common case as FlagsBetweenLines: a key that meets a line's, or lies within a far
// line's band of doubt, sends its two points to FlagsBetweenLines.
bool FlagsByShortKeys(const TVec2* points, const int32_t* keys, int32_t count, uint8_t* out,
                      const TSideLines& sureX, const TSideLines& unsureX, const TSideLines& sureY,
                      const TSideLines& unsureY) {
    const auto key = [](Real v) { return ShortKey(TopWord(v)); };
    const auto lanes = [&key](Real x, Real y) { return _mm_setr_epi32(key(x), key(y), key(x), key(y)); };
    const __m128i low = lanes(sureX.low, sureY.low), high = lanes(sureX.high, sureY.high);
    const __m128i farLowOut = lanes(sureX.farLow, sureY.farLow),
                  farLowIn = lanes(unsureX.farLow, unsureY.farLow);
    const __m128i farHighIn = lanes(unsureX.farHigh, unsureY.farHigh),
                  farHighOut = lanes(sureX.farHigh, sureY.farHigh);
    const __m128i lowBit = _mm_setr_epi32(PointLeft, PointBelow, PointLeft, PointBelow);
    const __m128i highBit = _mm_setr_epi32(PointRight, PointAbove, PointRight, PointAbove);
    const __m128i farLowBit = _mm_setr_epi32(PointFarLeft, PointFarBelow, PointFarLeft, PointFarBelow);
    const __m128i farHighBit = _mm_setr_epi32(PointFarRight, PointFarAbove, PointFarRight, PointFarAbove);
    int32_t i = 0;
    for (; i + 1 < count; i += 2) {
        __m128i k;
        std::memcpy(&k, keys + 2 * i, sizeof k);
        const __m128i below = _mm_cmpgt_epi32(low, k), beyond = _mm_cmpgt_epi32(k, high);
        const __m128i farBelow = _mm_cmpgt_epi32(farLowOut, k), farBeyond = _mm_cmpgt_epi32(k, farHighOut);
        // In doubt: a key equal to a side's, or from a far line's sure key to its
        // unsure one, both included.
        const __m128i doubt =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(k, low), _mm_cmpeq_epi32(k, high)),
                         _mm_or_si128(_mm_andnot_si128(_mm_or_si128(farBelow, _mm_cmpgt_epi32(k, farLowIn)),
                                                       _mm_set1_epi32(-1)),
                                      _mm_andnot_si128(_mm_or_si128(farBeyond, _mm_cmpgt_epi32(farHighIn, k)),
                                                       _mm_set1_epi32(-1))));
        if (_mm_movemask_epi8(doubt) != 0) {
            if (!FlagsBetweenLines(points + i, 2, out + i, sureX, unsureX, sureY, unsureY)) return false;
            continue;
        }
        // Beyond a side is beyond its far line too (the far lines lie between the sides).
        const __m128i bits =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(below, lowBit), _mm_and_si128(beyond, highBit)),
                         _mm_or_si128(_mm_and_si128(_mm_or_si128(below, farBelow), farLowBit),
                                      _mm_and_si128(_mm_or_si128(beyond, farBeyond), farHighBit)));
        const __m128i both = _mm_or_si128(bits, _mm_srli_epi64(bits, 32));
        out[i] = static_cast<uint8_t>(_mm_cvtsi128_si32(both));
        out[i + 1] = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(both, 8)));
    }
    if (i < count && !FlagsBetweenLines(points + i, 1, out + i, sureX, unsureX, sureY, unsureY)) return false;
    return true;
}
#else
bool FlagsByShortKeys(const TVec2*, const int32_t*, int32_t, uint8_t*, const TSideLines&, const TSideLines&,
                      const TSideLines&, const TSideLines&) {
    return false;
}
#endif

} // namespace

TPointSidesScope::TPointSidesScope(TFillContext& ctx, const TVec2* points, int32_t count) : ctx_(ctx) {
    std::vector<uint8_t>& sides = ctx.pointSides;
    sides.assign(static_cast<size_t>(std::max(count, 0)), 0);
    ctx.pointSidesOf = points;
    ctx.pointSidesListed = false;
    // No point is flagged far: a box no point lies beyond.
    const Real huge = std::numeric_limits<Real>::infinity();
    ctx.farSides = {-huge, huge, -huge, huge};
    if (count <= 0) return;
    const TViewState& v = ctx.view->State();
    // The margins grow with the table's largest coordinates. Their exponents bound
    // them: far lines for no coordinate at all and for the bound enclose the true
    // ones, and only a coordinate between the two (within a few units in the last
    // place of the largest) needs the largest coordinates themselves.
    unsigned ex = 0x7FFFu, ey = 0x7FFFu;
    std::vector<int32_t>& keys = ctx.pointKeys;
    if (ShortKeysReadable) keys.resize(2 * static_cast<size_t>(count));
    if (ShortKeysReadable && ShortKeysAndExponents(points, count, keys.data(), ex, ey)) {
        TSideLines nearX, nearY, farX, farY;
        FarLines(v, 0, 0, nearX, nearY);
        FarLines(v, std::ldexp(Real{1}, static_cast<int>(ex) - 16381),
                 std::ldexp(Real{1}, static_cast<int>(ey) - 16381), farX, farY);
        if (FarLinesInside(nearX) && FarLinesInside(nearY) && FarLinesInside(farX) && FarLinesInside(farY) &&
            PlainNumbers(nearX) && PlainNumbers(nearY) && PlainNumbers(farX) && PlainNumbers(farY) &&
            FlagsByShortKeys(points, keys.data(), count, sides.data(), farX, nearX, farY, nearY)) {
            // The true far lines lie between these and the view's sides.
            ctx.farSides = {farX.farLow, farX.farHigh, farY.farLow, farY.farHigh};
            return;
        }
    }
    Real maxX = 0, maxY = 0;
    LargestCoordinates(points, count, maxX, maxY);
    TSideLines x, y;
    FarLines(v, maxX, maxY, x, y);
    ctx.farSides = {x.farLow, x.farHigh, y.farLow, y.farHigh};
    if (FarLinesInside(x) && FarLinesInside(y)) {
        FlagsBetweenLines(points, count, sides.data(), x, x, y, y);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const TVec2& p = points[i];
        sides[i] = static_cast<uint8_t>(
            (p.x < x.low ? PointLeft : 0) | (p.x > x.high ? PointRight : 0) | (p.y < y.low ? PointBelow : 0) |
            (p.y > y.high ? PointAbove : 0) | (p.x < x.farLow ? PointFarLeft : 0) |
            (p.x > x.farHigh ? PointFarRight : 0) | (p.y < y.farLow ? PointFarBelow : 0) |
            (p.y > y.farHigh ? PointFarAbove : 0));
    }
}

TRealRect FarSidesBox(const TWorldView& view, Real maxX, Real maxY) {
    TSideLines x, y;
    FarLines(view.State(), maxX, maxY, x, y);
    return {x.farLow, x.farHigh, y.farLow, y.farHigh};
}

TPointSidesScope::TPointSidesScope(TFillContext& ctx, const TVec2* points, int32_t count,
                                   std::span<const int32_t> listed, Real maxX, Real maxY)
    : ctx_(ctx) {
    std::vector<uint8_t>& sides = ctx.pointSides;
    sides.assign(static_cast<size_t>(std::max(count, 0)), 0);
    ctx.pointSidesOf = points;
    ctx.pointSidesListed = true;
    ctx.pointSidesOnly = listed;
    TSideLines x, y;
    FarLines(ctx.view->State(), maxX, maxY, x, y);
    ctx.farSides = {x.farLow, x.farHigh, y.farLow, y.farHigh};
    // The flags' definition, point by point: the few points a close view asks about.
    for (const int32_t i : listed) {
        if (i < 0 || i >= count) continue;
        const TVec2& p = points[i];
        sides[static_cast<size_t>(i)] = static_cast<uint8_t>(
            (p.x < x.low ? PointLeft : 0) | (p.x > x.high ? PointRight : 0) | (p.y < y.low ? PointBelow : 0) |
            (p.y > y.high ? PointAbove : 0) | (p.x < x.farLow ? PointFarLeft : 0) |
            (p.x > x.farHigh ? PointFarRight : 0) | (p.y < y.farLow ? PointFarBelow : 0) |
            (p.y > y.farHigh ? PointFarAbove : 0));
    }
}

bool PolygonCodesPaintNothing(const TFillContext& ctx, const TPointTableRef& table,
                              std::span<const int16_t> list) {
    if (ctx.hyperbolic || ctx.target != TDrawTarget::Screen) return false;
    return CodesBesideView(ctx, table, UpToTerminator(list));
}

bool PrepareCodeSides(TFillContext& ctx, const TPointTableRef& table) {
    if (ctx.hyperbolic || ctx.target != TDrawTarget::Screen || !ctx.pointSidesOf ||
        ctx.pointSidesOf != table.points)
        return false;
    const size_t n = std::min(ctx.pointSides.size(), static_cast<size_t>(std::max(table.count, 0)));
    if (ctx.pointSidesListed) {
        // Only the listed points are asked about; no flag refuses nothing.
        ctx.codeSides.assign(n, 0);
        for (const int32_t i : ctx.pointSidesOnly)
            if (i >= 0 && static_cast<size_t>(i) < n)
                ctx.codeSides[static_cast<size_t>(i)] =
                    table.defined[i] ? ctx.pointSides[static_cast<size_t>(i)] & PointBeside : CodeUndefined;
        return true;
    }
    ctx.codeSides.resize(n);
    for (size_t i = 0; i < n; ++i)
        ctx.codeSides[i] = table.defined[i] ? ctx.pointSides[i] & PointBeside : CodeUndefined;
    return true;
}

bool FillPolygonByCodes(TFillContext& ctx, const TPointTableRef& table, std::span<const int16_t> list,
                        int colour) {
    if (ctx.hyperbolic) return FillHypPolygon(ctx, table, list, colour);
    list = UpToTerminator(list);
    if (ctx.target == TDrawTarget::Screen && CodesBesideView(ctx, table, list)) return false;
    if (!PointsFromCodes(table, list, ctx.vertices)) return false;
    return FillPolygon(ctx, ctx.vertices.data(), static_cast<int>(ctx.vertices.size()), colour, true);
}

namespace {

using TSide = THypSideArcs::TSide;

// The box of the side's outline: its first end alone, or the arc from it through the
// sweep with the points where it passes the circle's leftmost, lowest, rightmost and
// highest points, grown by far more than the turned points' rounding.
void BoundSide(TSide& side) {
    TRealRect& box = side.box;
    box = {side.from.x, side.from.x, side.from.y, side.from.y};
    if (!side.arc) return;
    const auto take = [&box](TVec2 p) {
        box = {std::min(box.xmin, p.x), std::max(box.xmax, p.x), std::min(box.ymin, p.y),
               std::max(box.ymax, p.y)};
    };
    const Real r = side.radius, start = std::atan2(side.d.y, side.d.x);
    take(side.centre + TVec2(r * std::cos(start + side.sweep), r * std::sin(start + side.sweep)));
    const Real low = std::min(start, start + side.sweep), high = std::max(start, start + side.sweep);
    const TVec2 extremes[4] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    for (long q = std::lround(std::ceil(low / HalfPiDouble)); q * HalfPiDouble <= high; ++q)
        take(side.centre + extremes[((q % 4) + 4) % 4]);
    const Real margin = 1e-9L * (r + std::fabs(side.centre.x) + std::fabs(side.centre.y));
    box = {box.xmin - margin, box.xmax + margin, box.ymin - margin, box.ymax + margin};
}

// The side from A to B: the circle of its geodesic and the sweep about it from A to B,
// or no arc (a straight side, or A at B).
void FindSide(THypModel model, TVec2 A, TVec2 B, TSide& side) {
    side.from = A;
    side.to = B;
    side.model = model;
    TGeodesic g;
    side.arc = HypGeodesic(model, A, B, g) == 0 && !g.straight;
    if (!side.arc) return;
    side.centre = g.centre;
    side.d = A - g.centre;
    side.sweep = Vec2SignedAngle(A, g.centre, B);
    side.radius = ArcRadius(side.d);
    BoundSide(side);
}

// The side's points but its last (B, which the next side starts with): its first is A
// itself rather than centre + (A - centre), then the arc's points as AppendArc makes
// them for the view.
void AppendSide(const TWorldView& view, const TSide& side, std::vector<TVec2>& out) {
    const size_t first = out.size();
    if (!side.arc) {
        out.push_back(side.from);
        return;
    }
    const int k = ArcPointCount(view.State().unitsPerPixelX, side.radius, side.sweep);
    out.resize(first + static_cast<size_t>(k - 1));
    TVec2* p = out.data() + first;
    p[0] = side.from;
    const Real step = side.sweep / (k - 1);
    const Real cs = std::cos(step), sn = std::sin(step);
    TVec2 d = side.d;
    for (int i = 1; i < k - 1; ++i) {
        d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
        p[i] = side.centre + d;
    }
}

// A long double's value bytes, without the padding of its storage.
constexpr size_t RealValueBytes = std::numeric_limits<Real>::digits == 64 ? 10 : sizeof(Real);

bool SameBits(TVec2 a, TVec2 b) {
    return std::memcmp(&a.x, &b.x, RealValueBytes) == 0 && std::memcmp(&a.y, &b.y, RealValueBytes) == 0;
}

// The table starts with this many slots and doubles while at most half of them are
// taken; beyond the largest it starts again empty rather than grow.
constexpr size_t FirstSideSlots = 256, MostSideSlots = size_t{1} << 17;

size_t SideSlot(int32_t key, size_t mask) {
    return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

} // namespace

const TSide& THypSideArcs::Side(THypModel model, int16_t a, int16_t b, TVec2 A, TVec2 B) {
    if (slots_.empty()) MakeRoom(1);
    // Never -1, the free slot's key, whatever the codes.
    const int32_t key = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(a)) << 16) |
                                             static_cast<uint16_t>(b)) &
                        0x7FFFFFFF;
    size_t i = SideSlot(key, slots_.size() - 1);
    while (slots_[i].key != -1 && slots_[i].key != key)
        i = (i + 1) & (slots_.size() - 1);
    if (slots_[i].key != key) {
        if (2 * (used_ + 1) > slots_.size()) {
            MakeRoom(1);
            i = SideSlot(key, slots_.size() - 1);
            while (slots_[i].key != -1)
                i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i].key = key;
        ++used_;
    } else if (slots_[i].model == model && SameBits(slots_[i].from, A) && SameBits(slots_[i].to, B)) {
        return slots_[i];
    }
    FindSide(model, A, B, slots_[i]);
    ++finds_;
    return slots_[i];
}

void THypSideArcs::MakeRoom(size_t sides) {
    if (slots_.empty()) slots_.resize(FirstSideSlots);
    while (2 * (used_ + sides) > slots_.size()) {
        if (slots_.size() >= MostSideSlots) {
            for (TSide& side : slots_)
                side.key = -1;
            used_ = 0;
            return;
        }
        Grow();
    }
}

void THypSideArcs::Grow() {
    std::vector<TSide> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const TSide& side : old) {
        if (side.key == -1) continue;
        size_t i = SideSlot(side.key, mask);
        while (slots_[i].key != -1)
            i = (i + 1) & mask;
        slots_[i] = side;
    }
}

void HypPolygonOutline(const TWorldView& view, THypModel model, const TVec2* vertices, int n,
                       std::vector<TVec2>& out) {
    out.clear();
    TSide side;
    for (int e = 0; e < n; ++e) {
        FindSide(model, vertices[e], vertices[e + 1 == n ? 0 : e + 1], side);
        AppendSide(view, side, out);
    }
}

bool FillHypPolygon(TFillContext& ctx, const TPointTableRef& table, std::span<const int16_t> list,
                    int colour) {
    list = UpToTerminator(list);
    if (!PointsFromCodes(table, list, ctx.vertices)) return false;
    const TVec2* v = ctx.vertices.data();
    const int n = static_cast<int>(ctx.vertices.size());
    ctx.outline.clear();
    if (n > FillRegionSlots) {
        for (int e = 0; e < n; ++e) {
            const int f = e + 1 == n ? 0 : e + 1;
            AppendSide(*ctx.view, ctx.hypSides.Side(ctx.model, list[e], list[f], v[e], v[f]), ctx.outline);
        }
        return FillPolygon(ctx, ctx.outline.data(), static_cast<int>(ctx.outline.size()), colour, true);
    }
    // The sides first (with room for them all, so that none moves): a polygon whose
    // sides' boxes all lie beyond one side of the view paints nothing on the screen.
    ctx.hypSides.MakeRoom(static_cast<size_t>(n));
    const TSide* sides[FillRegionSlots];
    bool left = true, right = true, below = true, above = true;
    const TViewState& s = ctx.view->State();
    for (int e = 0; e < n; ++e) {
        const int f = e + 1 == n ? 0 : e + 1;
        const TSide& side = ctx.hypSides.Side(ctx.model, list[e], list[f], v[e], v[f]);
        sides[e] = &side;
        left = left && side.box.xmax < s.xmin;
        right = right && side.box.xmin > s.xmax;
        below = below && side.box.ymax < s.ymin;
        above = above && side.box.ymin > s.ymax;
    }
    if (ctx.target == TDrawTarget::Screen && n >= 3 && (left || right || below || above)) return false;
    for (int e = 0; e < n; ++e)
        AppendSide(*ctx.view, *sides[e], ctx.outline);
    return FillPolygon(ctx, ctx.outline.data(), static_cast<int>(ctx.outline.size()), colour, true);
}

// --- arcs and discs ---------------------------------------------------------------------------

int ArcPoints(const TWorldView& view, TVec2 C, TVec2 d, Real s, std::vector<TVec2>* out) {
    if (out) out->clear();
    return AppendArc(view, C, d, s, out);
}

bool FillArcRegion(TFillContext& ctx, TVec2 C, TVec2 P, Real degrees, int colour) {
    const TWorldView& view = *ctx.view;
    TVec2 d = P - C;
    if (degrees < 0) {
        Vec2Rotate(&d, degrees * DegToRad);
        degrees = -degrees;
    }
    bool full = degrees > 359.999999L;
    if (full) degrees = 360;
    Real rr = d.x * d.x + d.y * d.y;
    Real rho = rr < Eps ? 0 : std::sqrt(rr);
    if (rho < Eps) return false;
    // A disc too large for pixel coordinates goes the polygon way, clipped.
    bool small = rho * view.State().pixelsPerUnitX < 1e6L && rho * view.State().pixelsPerUnitY < 1e6L;
    if (full && ctx.target != TDrawTarget::Pictex && small) {
        TPoint a = PixelOfPoint(view, {C.x - rho, C.y + rho});
        TPoint b = PixelOfPoint(view, {C.x + rho, C.y - rho});
        ctx.dc->Ellipse(a.x, a.y, b.x, b.y);
        return true;
    }
    if (!full && std::fabs(degrees) < EpsFine) return false;
    std::vector<TVec2>& points = ctx.outline;
    points.clear();
    bool clip = AppendArc(view, C, d, degrees * DegToRad, &points) < 0;
    if (!full) {
        points.push_back(C);
        clip = clip || !view.IsInView(C);
    }
    return FillPolygon(ctx, points.data(), static_cast<int>(points.size()), colour, clip);
}

bool FillUpperHalfPlane(TFillContext& ctx) {
    if (ctx.target == TDrawTarget::Pictex) return false;
    const TWorldView& view = *ctx.view;
    const TViewArea& a = view.Area();
    const TViewState& s = view.State();
    // The row of the x-axis counted from the area's top, -1 above it and
    // height + 1 below it.
    Real row = s.ymax * s.pixelsPerUnitY;
    int32_t r = row > a.height ? a.height + 1 : !(row >= 0) ? -1 : RoundToInt(row);
    int32_t y0 = a.top + std::min<int32_t>(a.height, r);
    if (y0 <= a.top) return false; // the axis is above the area: nothing of it is upper
    const TPoint corners[4] = {
        {a.left, y0}, {a.left + a.width, y0}, {a.left + a.width, a.top}, {a.left, a.top}};
    ctx.dc->Polygon(corners, 4);
    return true;
}

int SphericalPolygonOutline(TVec3 O, TVec3 P, TVec3 Q, std::vector<TVec3>* out) {
    TVec3 u = P - O, v = Q - O;
    Real theta = Vec3Angle(P, O, Q);
    int k = static_cast<int>(std::fabs(theta) * 50 / PiDouble);
    if (k < 2) k = 2;
    if (!out) return k;
    out->clear();
    TVec3 n = Vec3Cross(u, v);
    if (!Vec3Normalize(n)) return 1;
    TVec3 w = Vec3Cross(n, u);
    Real step = theta / (k - 1);
    for (int i = 0; i < k; ++i) {
        Real t = step * i;
        out->push_back(O + u * std::cos(t) + w * std::sin(t));
    }
    return k;
}

} // namespace kv
