#include "view/Arc.h"

#include <cmath>
#include <utility>

#include "platform/DeviceContext.h"
#include "view/Fill.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace kv {

namespace {

constexpr Real FullTurn = 2 * PiDouble;

Real Radius(TVec2 C, TVec2 P) {
    TVec2 d = P - C;
    Real rr = d.x * d.x + d.y * d.y;
    return rr < Eps ? 0 : std::sqrt(rr);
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

void DrawArc(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 Q, Real s, int penWidth) {
    if (ctx.target == TDrawTarget::Pictex) {
        if (ctx.pictex) PictexArcWithPen(*ctx.pictex, C, P, s * RadToDeg, penWidth);
        return;
    }
    const TWorldView& view = *ctx.view;
    Real rho = Radius(C, P);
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
    Real u = view.State().unitsPerPixelX;
    if (!(rho >= u)) return;
    // No chord strays more than half a pixel from the arc.
    Real chords = (std::fabs(s) * 0.5L) / std::acos(1 - (u * 0.5L) / rho);
    int k = chords < MaxArcChords ? static_cast<int>(std::ceil(chords)) : MaxArcChords;
    if (k < 10) k = 10;
    Real step = s / k;
    Real cs = std::cos(step), sn = std::sin(step);
    TVec2 d = P - C;
    std::vector<TPoint>& pixels = ctx.pixels;
    pixels.clear();
    TPoint pixel;
    view.WorldToPixel(P, &pixel);
    pixels.push_back(pixel);
    for (int i = 0; i < k; ++i) {
        d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
        view.WorldToPixel(C + d, &pixel);
        pixels.push_back(pixel);
    }
    ctx.dc->Polyline(pixels.data(), static_cast<int>(pixels.size()));
}

void DrawArcClipped(TFillContext& ctx, TVec2 C, TVec2 P, Real s, int penWidth) {
    if (std::fabs(s) + 1e-6L > FullTurn) s = FullTurn;
    const bool full = s + 1e-6L > FullTurn;
    TVec2 d = P - C;
    Vec2Rotate(&d, s);
    TVec2 E = C + d;
    Real rho = Radius(C, P);
    if (rho < Eps) return;
    const TViewState& v = ctx.view->State();
    if (C.x - rho > v.xmin && C.x + rho < v.xmax && C.y - rho > v.ymin && C.y + rho < v.ymax) {
        DrawArc(ctx, C, P, E, s, penWidth);
        return;
    }
    if (s < 0) {
        s = -s;
        std::swap(P, E);
    }
    const Real e = 1e-5L * (v.xmax - v.xmin);
    const Real xmin = v.xmin + e, xmax = v.xmax - e, ymin = v.ymin + e, ymax = v.ymax - e;

    // Crossings with the sides of the shrunk view, then the ends inside it: at most 10.
    struct TMark {
        TVec2 p;
        Real angle;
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
            Real a = Vec2SignedAngle(P, C, X);
            if (a < 0) a += FullTurn;
            marks[count++] = {X, a};
        }
    };
    crossings(true, ymax, xmin, xmax);
    crossings(true, ymin, xmin, xmax);
    crossings(false, xmin, ymin, ymax);
    crossings(false, xmax, ymin, ymax);
    const bool crossed = count > 0;
    auto strictlyInside = [&](TVec2 p) { return p.x > xmin && p.x < xmax && p.y > ymin && p.y < ymax; };
    const bool startIn = strictlyInside(P);
    if (startIn) marks[count++] = {P, 0};
    if (strictlyInside(E)) marks[count++] = {E, s};
    // Ascending angles; equal angles keep their order.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && marks[j].angle < marks[j - 1].angle; --j)
            std::swap(marks[j], marks[j - 1]);
    if (startIn && full && count > 2) {
        // The piece through the start is one arc.
        marks[0] = {marks[count - 2].p, marks[count - 2].angle - FullTurn};
        count -= 2;
    }
    if (!crossed) {
        if (startIn) DrawArc(ctx, C, P, E, s, penWidth);
        return;
    }
    for (int i = 0; i + 1 < count; i += 2) {
        const TMark& x = marks[i];
        const TMark& y = marks[i + 1];
        if (y.angle < s + 1e-4L) DrawArc(ctx, C, x.p, y.p, y.angle - x.angle, penWidth);
    }
}

void DrawArcBetween(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 Q) {
    Real theta = Vec2SignedAngle(P, C, Q);
    if (theta < 0) std::swap(P, Q);
    DrawArcClipped(ctx, C, P, std::fabs(theta), 0);
}

void DrawArcOrdered(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 Q) {
    if (Q.x > P.x) std::swap(P, Q);
    DrawArcBetween(ctx, C, P, Q);
}

} // namespace kv
