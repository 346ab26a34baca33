#include "view/Arc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/DeviceContext.h"
#include "view/Fill.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace kv {

namespace {

constexpr Real FullTurn = 2 * PiDouble;

Real Radius(const TVec2& C, const TVec2& P) {
    TVec2 d = P - C;
    Real rr = d.x * d.x + d.y * d.y;
    return rr < Eps ? 0 : std::sqrt(rr);
}

// The angle from P to X about C, counter-clockwise in [0, 2 pi), in double:
// it only orders the arc's marks. Angles within the kernel's tolerance of 0 or
// pi are taken as those, as Vec2SignedAngle takes them.
Real TurnFromStart(const TVec2& P, const TVec2& C, const TVec2& X) {
    const double ux = static_cast<double>(P.x - C.x), uy = static_cast<double>(P.y - C.y);
    const double wx = static_cast<double>(X.x - C.x), wy = static_cast<double>(X.y - C.y);
    const double n = (ux * ux + uy * uy) * (wx * wx + wy * wy);
    if (n < static_cast<double>(Eps)) return 0;
    const double cross = ux * wy - uy * wx, c = (ux * wx + uy * wy) / std::sqrt(n);
    double a;
    if (c > 0.9999999999999)
        a = 0;
    else if (c < -0.9999999999999)
        a = PiDouble;
    else
        a = std::atan2(std::fabs(cross), c * std::sqrt(n)) * (cross < 0 ? -1 : 1);
    return a < 0 ? a + FullTurn : a;
}

// Whether the arc from P about C through s, ending at E, lies inside the box
// with a margin of 4e-4 radii, for a sweep of at most half a turn. A crossing of
// the circle with the box's sides is then more than 2e-4 of a turn (in radians)
// from every point of the arc, well clear of the tolerances (1e-4 beyond the end,
// under 1e-6 at the start) by which the crossings' angles split an arc into
// pieces, and the arc from P through s is one piece.
bool ArcWellInside(const TVec2& C, const TVec2& P, const TVec2& E, Real s, Real rho, Real xmin, Real xmax,
                   Real ymin, Real ymax) {
    const Real rr = rho * rho;
    if (!(s >= 0 && s <= PiDouble)) return false;
    const TVec2 d0 = P - C, d1 = E - C;
    // P and E on the circle of radius rho (E where P turned by s ends, within the
    // angles' tolerance): an end off it is left to the pieces.
    if (!(std::fabs(d0.x * d0.x + d0.y * d0.y - rr) <= 1e-9L * rr)) return false;
    if (!(std::fabs(d1.x * d1.x + d1.y * d1.y - rr) <= 1e-9L * rr)) return false;
    Real left = std::min(P.x, E.x), right = std::max(P.x, E.x);
    Real bottom = std::min(P.y, E.y), top = std::max(P.y, E.y);
    // The circle's extreme points within the sweep from d0 to d1 (a turn of at
    // most half a turn); near an end they count, whichever side they lie.
    const Real slack = 1e-6L * rho;
    if (d0.y <= slack && d1.y >= -slack) right = C.x + rho;
    if (d0.y >= -slack && d1.y <= slack) left = C.x - rho;
    if (d0.x >= -slack && d1.x <= slack) top = C.y + rho;
    if (d0.x <= slack && d1.x >= -slack) bottom = C.y - rho;
    const Real m = 4e-4L * rho;
    return left - m > xmin && right + m < xmax && bottom - m > ymin && top + m < ymax;
}

// The number of chords for a sweep of `sweep` radians on a circle where half a
// pixel is `t` radii: none strays more than half a pixel from the arc, and there
// are at least 10.
int ChordCount(double sweep, double t, bool* uncertain = nullptr) {
    // Most arcs need no more than the 10 chords, and acos(1 - t) >= sqrt(2 t)
    // shows it without the arc cosine: 9.99 leaves room for every rounding,
    // and t >= 1e-10 for that of 1 - t.
    const double ten = 9.99 * std::sqrt(2 * t);
    if (uncertain && t >= 1e-10 && std::fabs(sweep * 0.5 - ten) <= 1e-12 * ten) *uncertain = true;
    if (t >= 1e-10 && sweep * 0.5 <= ten) return 10;
    const double chords = (sweep * 0.5) / std::acos(1 - t);
    if (uncertain && std::fabs(chords - std::round(chords)) <= 1e-12 * chords) *uncertain = true;
    const int k = chords < MaxArcChords ? static_cast<int>(std::ceil(chords)) : MaxArcChords;
    return k < 10 ? 10 : k;
}

#if defined(__SSE2__)
// The rotation from one chord's end to the next and the ends' pixels, x and y side
// by side and without a branch (the chords of a figure's arcs are most of a
// repaint's work before the device's). A coordinate `a` in pixels from the area's
// edge is rounded with halves towards zero, and goes one pixel beyond the area when
// outside it, as TWorldView's pixel mapping; in double: a chord's end needs no more.
class TChordSteps {
public:
    // The turn by cs and sn about the centre at (cx, cy) pixels from the area's
    // edges, px and py pixels a world unit.
    TChordSteps(double cs, double sn, double cx, double cy, double px, double py, int32_t width,
                int32_t height, int32_t left, int32_t top, double slack)
        : cs_(_mm_set1_pd(cs)), sn_(_mm_set_pd(sn, -sn)), c_(_mm_set_pd(cy, cx)), p_(_mm_set_pd(-py, px)),
          size_(_mm_set_pd(height, width)), beyond_(_mm_set_epi32(0, 0, height + 1 + top, width + 1 + left)),
          before_(_mm_set_epi32(0, 0, top - 1, left - 1)), offset_(_mm_set_epi32(0, 0, top, left)),
          slack_(_mm_set1_pd(slack)), oneMinusSlack_(_mm_set1_pd(1 - slack)) {}

    // The next end of the chords from the offset {dx, dy} (world units), turned in
    // place.
    void Next(__m128d& d, TPoint* out) const {
        const __m128d a = Turn(d);
        const __m128d over = _mm_cmpgt_pd(a, size_);
        const __m128d inside =
            _mm_andnot_pd(over, _mm_cmpge_pd(a, _mm_setzero_pd())); // not a number: outside
        __m128d t, nd;
        const __m128i n = Round(a, t, nd);
        const __m128i in32 = Low32(inside), over32 = Low32(over);
        const __m128i outside =
            _mm_or_si128(_mm_and_si128(over32, beyond_), _mm_andnot_si128(over32, before_));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                         _mm_or_si128(_mm_and_si128(in32, n), _mm_andnot_si128(in32, outside)));
    }
    // The same for an arc that should lie inside the area: whether a coordinate
    // came within the slack of where its pixel changes, or of a side of the area,
    // joins `near`, and a coordinate outside the area clears a lane of `inside`
    // (its end is then not the pixel Next gives, and the chords are not drawn).
    void NextInside(__m128d& d, TPoint* out, __m128d& near, __m128d& inside) const {
        const __m128d a = Turn(d);
        inside = _mm_and_pd(inside, _mm_andnot_pd(_mm_cmpgt_pd(a, size_), _mm_cmpge_pd(a, _mm_setzero_pd())));
        __m128d t, nd;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), Round(a, t, nd));
        const __m128d f = _mm_sub_pd(t, nd); // a + 0.5's fraction
        near = _mm_or_pd(
            near, _mm_or_pd(_mm_or_pd(_mm_cmple_pd(f, slack_), _mm_cmple_pd(oneMinusSlack_, f)),
                            _mm_or_pd(_mm_cmple_pd(a, slack_), _mm_cmple_pd(_mm_sub_pd(size_, a), slack_))));
    }

private:
    // x' = dx cs - dy sn and y' = dy cs + dx sn (a product's sign changes nothing
    // but its sign, and adding a negated term is subtracting it), then the pixels
    // from the area's edges, cx + x' px and cy - y' py.
    __m128d Turn(__m128d& d) const {
        d = _mm_add_pd(_mm_mul_pd(d, cs_), _mm_mul_pd(_mm_shuffle_pd(d, d, 1), sn_));
        return _mm_add_pd(c_, _mm_mul_pd(d, p_));
    }
    // Nearest to a with halves towards zero, plus the offsets, for a within the
    // area; t = a + 0.5 and nd its whole part.
    __m128i Round(__m128d a, __m128d& t, __m128d& nd) const {
        const __m128d half = _mm_set1_pd(0.5);
        t = _mm_add_pd(a, half);
        const __m128i n = _mm_cvttpd_epi32(t);
        nd = _mm_cvtepi32_pd(n);
        return _mm_add_epi32(_mm_add_epi32(n, Low32(_mm_cmpeq_pd(_mm_sub_pd(nd, a), half))), offset_);
    }
    // The low halves of two 64-bit lanes, as the first two 32-bit lanes.
    static __m128i Low32(__m128d mask) {
        return _mm_shuffle_epi32(_mm_castpd_si128(mask), _MM_SHUFFLE(3, 3, 2, 0));
    }
    __m128d cs_, sn_, c_, p_, size_;
    __m128i beyond_, before_, offset_;
    __m128d slack_, oneMinusSlack_;
};
#else
// One coordinate of TWorldView's pixel mapping, for a distance `a` in pixels from
// the area's edge: rounded with halves towards zero, one pixel beyond the area when
// outside it. In double: a chord's end needs no more, and this runs for every one.
int32_t ChordPixel(double a, int32_t size, int32_t offset) {
    if (a > size) return size + 1 + offset;
    if (!(a >= 0)) return offset - 1; // also a point that is not a number
    auto n = static_cast<int32_t>(a + 0.5);
    if (n - a == 0.5) --n;
    return n + offset;
}

// ChordPixel, also telling (in near) whether `a` lies within `slack` of where its
// answer changes: a half pixel, or the edges of the area.
inline int32_t ChordPixelNear(double a, int32_t size, int32_t offset, double slack, bool& near) {
    if (a > size) {
        near |= a - size <= slack;
        return size + 1 + offset;
    }
    if (!(a >= 0)) {
        near |= !(a < -slack); // also a point that is not a number
        return offset - 1;
    }
    const double t = a + 0.5;
    auto n = static_cast<int32_t>(t);
    const double d = t - n;
    near |= (d <= slack) | (d >= 1 - slack) | (a <= slack) | (size - a <= slack);
    if (n - a == 0.5) --n;
    return n + offset;
}
#endif

// The chords of the arc from P about C through s, on the screen. A rough sweep
// may be off by a few units in the last place of a double: then nothing is drawn
// and false returned where that could move a chord's end to another pixel or change
// the number of chords (and, two coordinates at a time, where an end leaves the
// area, which such an arc does not).
bool DrawChords(TFillContext& ctx, const TVec2& C, const TVec2& P, Real s, Real rho, bool rough = false) {
    const TWorldView& view = *ctx.view;
    const TViewState& v = view.State();
    const TViewArea& area = view.Area();
    const Real u = v.unitsPerPixelX;
    if (!(rho >= u)) return true;
    bool uncertain = false;
    const int k = ChordCount(std::fabs(static_cast<double>(s)), static_cast<double>((u * 0.5L) / rho),
                             rough ? &uncertain : nullptr);
    if (uncertain) return false;
    const double step = static_cast<double>(s) / k;
    const double cs = std::cos(step), sn = std::sin(step);
    // Pixels from the area's left and top edges: the centre's, and a world unit's.
    const double cx = static_cast<double>((C.x - v.xmin) * v.pixelsPerUnitX);
    const double cy = static_cast<double>((v.ymax - C.y) * v.pixelsPerUnitY);
    const double px = static_cast<double>(v.pixelsPerUnitX), py = static_cast<double>(v.pixelsPerUnitY);
    const int32_t left = area.left, top = area.top, width = area.width, height = area.height;
    double dx = static_cast<double>(P.x - C.x), dy = static_cast<double>(P.y - C.y);
    std::vector<TPoint>& pixels = ctx.pixels;
    pixels.resize(static_cast<size_t>(k) + 1);
    TPoint* out = pixels.data();
    view.WorldToPixel(P, out);
    // The ends of the two ways' chords lie within this many pixels of each other:
    // the sweeps differ by under 1e-14 radians, and each turn by cs and sn may
    // change the radius by a few units in the last place, k times over.
    const double slack =
        rough ? 1e-7 + static_cast<double>(rho * std::max(v.pixelsPerUnitX, v.pixelsPerUnitY)) *
                           (1e-14 + 1e-15 * k)
              : 0;
#if defined(__SSE2__)
    const TChordSteps steps(cs, sn, cx, cy, px, py, width, height, left, top, slack);
    __m128d d = _mm_set_pd(dy, dx);
    if (rough) {
        __m128d near = _mm_setzero_pd(), inside = _mm_castsi128_pd(_mm_set1_epi32(-1));
        for (int i = 1; i <= k; ++i)
            steps.NextInside(d, out + i, near, inside);
        if (_mm_movemask_pd(_mm_andnot_pd(near, inside)) != 3) return false;
    } else {
        for (int i = 1; i <= k; ++i)
            steps.Next(d, out + i);
    }
#else
    if (rough) {
        bool near = false;
        for (int i = 1; i <= k; ++i) {
            const double x = dx * cs - dy * sn;
            dy = dx * sn + dy * cs;
            dx = x;
            out[i] = {ChordPixelNear(cx + dx * px, width, left, slack, near),
                      ChordPixelNear(cy - dy * py, height, top, slack, near)};
        }
        if (near) return false;
    } else {
        for (int i = 1; i <= k; ++i) {
            const double x = dx * cs - dy * sn;
            dy = dx * sn + dy * cs;
            dx = x;
            out[i] = {ChordPixel(cx + dx * px, width, left), ChordPixel(cy - dy * py, height, top)};
        }
    }
#endif
    ctx.dc->Polyline(pixels.data(), k + 1);
    return true;
}

} // namespace

void PictexArcWithPen(TPictexWriter& writer, TVec2 C, TVec2 P, Real degrees, int penWidth) {
    if (writer.ArcAsPlot(C, P, degrees)) return;
    const std::string& p = writer.CommandPrefix();
    if (penWidth == 2)
        writer.Line("setplotsymbol({" + p + "sevenrm .})");
    else if (penWidth > 2)
        writer.Line("setplotsymbol({" + p + "tenrm .})");
    writer.Arc(P, C, degrees);
    if (penWidth > 1) writer.Line("setplotsymbol({" + p + "fiverm .})");
}

namespace {

// DrawArc for a caller that has the radius, Radius(C, P), at hand.
void DrawArcOfRadius(TFillContext& ctx, const TVec2& C, const TVec2& P, const TVec2& Q, Real s, int penWidth,
                     Real rho) {
    if (ctx.target == TDrawTarget::Pictex) {
        if (ctx.pictex) PictexArcWithPen(*ctx.pictex, C, P, s * RadToDeg, penWidth);
        return;
    }
    const TWorldView& view = *ctx.view;
    if (ctx.target == TDrawTarget::Printer) {
        if (rho < Eps) return;
        TPoint a = PixelOfPoint(view, {C.x - rho, C.y + rho});
        TPoint b = PixelOfPoint(view, {C.x + rho, C.y - rho});
        TPoint from = PixelOfPoint(view, P), to = PixelOfPoint(view, Q);
        // The device draws counter-clockwise from its start: a clockwise sweep
        // is the same arc from its other end.
        if (s < 0) std::swap(from, to);
        // Equal end pixels mean the whole circle to the device.
        if (from == to && std::fabs(s) < PiDouble) return;
        ctx.dc->Arc(a.x, a.y, b.x, b.y, from.x, from.y, to.x, to.y);
        return;
    }
    DrawChords(ctx, C, P, s, rho);
}

} // namespace

void DrawArc(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 Q, Real s, int penWidth) {
    DrawArcOfRadius(ctx, C, P, Q, s, penWidth, Radius(C, P));
}

void DrawArcClipped(TFillContext& ctx, TVec2 C, TVec2 P, Real s, int penWidth) {
    if (std::fabs(s) + 1e-6L > FullTurn) s = FullTurn;
    TVec2 d = P - C;
    if (s == FullTurn) {
        // Whole circles (most of them) take the turn's cosine and sine once, as
        // Vec2Rotate gives them and in its arithmetic.
        static const TVec2 turn = [] {
            TVec2 u{1, 0};
            Vec2Rotate(&u, FullTurn);
            return u;
        }();
        const Real x = d.x * turn.x - d.y * turn.y;
        d.y = d.x * turn.y + d.y * turn.x;
        d.x = x;
    } else {
        Vec2Rotate(&d, s);
    }
    DrawArcClippedTo(ctx, C, P, C + d, s, penWidth);
}

namespace {

// The view shrunk by a hair, whose sides cut the arcs.
struct TArcBox {
    Real xmin, xmax, ymin, ymax;
    explicit TArcBox(const TViewState& v) {
        const Real e = 1e-5L * (v.xmax - v.xmin);
        xmin = v.xmin + e, xmax = v.xmax - e, ymin = v.ymin + e, ymax = v.ymax - e;
    }
    bool StrictlyInside(TVec2 p) const { return p.x > xmin && p.x < xmax && p.y > ymin && p.y < ymax; }
};

// The pieces of the arc from P through s >= 0 about C (radius rho) inside the
// box, from its crossings with the box's sides; `full` for a whole turn.
void DrawPieces(TFillContext& ctx, const TVec2& C, const TVec2& P, const TVec2& E, Real s, bool full,
                Real rho, const TArcBox& box, int penWidth) {
    // Crossings with the sides of the box, then the ends inside it: at most 10.
    // Plain members, so that the array is left unset: the marks are written
    // before they are read (and zeroing ten of them cost as much as the rest of
    // an arc's clipping).
    struct TMark {
        Real x, y, angle;
        TVec2 P() const { return {x, y}; }
    };
    TMark marks[10];
    int count = 0;
    const Real rr = rho * rho;
    // The crossings with one side: on the line (y = at when horizontal, else
    // x = at), strictly between lo and hi along it.
    auto crossings = [&](bool horizontal, Real at, Real lo, Real hi) {
        Real delta = at - (horizontal ? C.y : C.x);
        if (!(rr - delta * delta > Eps)) return;
        Real h = std::sqrt(rr - delta * delta), foot = horizontal ? C.x : C.y;
        for (Real t : {foot - h, foot + h}) {
            if (!(t > lo && t < hi)) continue;
            TVec2 X = horizontal ? TVec2{t, at} : TVec2{at, t};
            marks[count++] = {X.x, X.y, TurnFromStart(P, C, X)};
        }
    };
    crossings(true, box.ymax, box.xmin, box.xmax);
    crossings(true, box.ymin, box.xmin, box.xmax);
    crossings(false, box.xmin, box.ymin, box.ymax);
    crossings(false, box.xmax, box.ymin, box.ymax);
    const bool crossed = count > 0;
    const bool startIn = box.StrictlyInside(P);
    if (startIn) marks[count++] = {P.x, P.y, 0};
    if (box.StrictlyInside(E)) marks[count++] = {E.x, E.y, s};
    // Ascending angles; equal angles keep their order.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && marks[j].angle < marks[j - 1].angle; --j)
            std::swap(marks[j], marks[j - 1]);
    if (startIn && full && count > 2) {
        // The piece through the start is one arc.
        marks[0] = {marks[count - 2].x, marks[count - 2].y, marks[count - 2].angle - FullTurn};
        count -= 2;
    }
    if (!crossed) {
        if (startIn) DrawArc(ctx, C, P, E, s, penWidth);
        return;
    }
    for (int i = 0; i + 1 < count; i += 2) {
        const TMark& x = marks[i];
        const TMark& y = marks[i + 1];
        if (y.angle < s + 1e-4L) DrawArc(ctx, C, x.P(), y.P(), y.angle - x.angle, penWidth);
    }
}

} // namespace

void DrawArcClippedTo(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 E, Real s, int penWidth) {
    const bool full = s + 1e-6L > FullTurn;
    Real rho = Radius(C, P);
    if (rho < Eps) return;
    const TViewState& v = ctx.view->State();
    if (C.x - rho > v.xmin && C.x + rho < v.xmax && C.y - rho > v.ymin && C.y + rho < v.ymax) {
        DrawArcOfRadius(ctx, C, P, E, s, penWidth, rho);
        return;
    }
    const bool turned = s < 0;
    if (turned) {
        s = -s;
        std::swap(P, E);
    }
    const TArcBox box(v);
    if (ArcWellInside(C, P, E, s, rho, box.xmin, box.xmax, box.ymin, box.ymax)) {
        // Every crossing lies so far beyond the arc's ends that the pieces
        // would be the whole arc (and rho is still P's radius unless the ends
        // were swapped).
        DrawArcOfRadius(ctx, C, P, E, s, penWidth, turned ? Radius(C, P) : rho);
        return;
    }
    DrawPieces(ctx, C, P, E, s, full, rho, box, penWidth);
}

void DrawArcPieces(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 E, Real s, int penWidth) {
    const bool full = s + 1e-6L > FullTurn;
    Real rho = Radius(C, P);
    if (rho < Eps) return;
    if (s < 0) {
        s = -s;
        std::swap(P, E);
    }
    DrawPieces(ctx, C, P, E, s, full, rho, TArcBox(ctx.view->State()), penWidth);
}

namespace {

// Vec2SignedAngle(P, C, Q) for drawing. Where the cosine lies well inside
// (-0.999, 0.999) and clear of 0 the angle is taken in double (quick is set): there
// both ways are well conditioned and agree within a few units in the last place of
// a double, and the sign of the cross product is certain. A vanishing radius and
// angles near 0, a right angle or pi, which that routine settles by its tolerances,
// go to it.
Real SweepBetween(const TVec2& P, const TVec2& C, const TVec2& Q, bool& quick) {
    const TVec2 u = P - C, w = Q - C;
    const double ux = static_cast<double>(u.x), uy = static_cast<double>(u.y);
    const double wx = static_cast<double>(w.x), wy = static_cast<double>(w.y);
    const double n = (ux * ux + uy * uy) * (wx * wx + wy * wy);
    const double dot = ux * wx + uy * wy, cross = ux * wy - uy * wx;
    const double root = std::sqrt(n), c = std::fabs(dot);
    quick = n > 1e-12 && n < 1e280 && c < 0.999 * root && c > 1e-6 * root;
    if (!quick) return Vec2SignedAngle(P, C, Q);
    const double theta = std::atan2(std::fabs(cross), dot);
    return cross < 0 ? -theta : theta;
}

// DrawArcClippedTo on the screen for a sweep s in (0, pi) that may be off by a few
// units in the last place of a double: the arcs it draws whole, where the chords'
// pixels cannot tell such a sweep from the exact one. False (nothing drawn) for the
// arcs cut into pieces and where a chord's end lies too near a pixel's boundary.
bool DrawWholeArcQuickly(TFillContext& ctx, const TVec2& C, const TVec2& P, const TVec2& E, Real s) {
    const Real rho = Radius(C, P);
    if (rho < Eps) return true;
    const TViewState& v = ctx.view->State();
    const bool inside = C.x - rho > v.xmin && C.x + rho < v.xmax && C.y - rho > v.ymin && C.y + rho < v.ymax;
    if (!inside) {
        const TArcBox box(v);
        if (!ArcWellInside(C, P, E, s, rho, box.xmin, box.xmax, box.ymin, box.ymax)) return false;
    }
    return DrawChords(ctx, C, P, s, rho, true);
}

} // namespace

void DrawArcBetween(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 Q) {
    bool quick = false;
    Real theta = SweepBetween(P, C, Q, quick);
    if (theta < 0) std::swap(P, Q);
    if (quick) {
        // Only the screen's chords may take the quick sweep; the exact one else.
        if (ctx.target == TDrawTarget::Screen && !ctx.pictex &&
            DrawWholeArcQuickly(ctx, C, P, Q, std::fabs(theta)))
            return;
        theta = Vec2SignedAngle(P, C, Q);
    }
    // The arc's end is Q itself (never a whole turn: the sweep is at most half one).
    DrawArcClippedTo(ctx, C, P, Q, std::fabs(theta), 0);
}

void DrawArcOrdered(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 Q) {
    if (Q.x > P.x) std::swap(P, Q);
    DrawArcBetween(ctx, C, P, Q);
}

} // namespace kv
