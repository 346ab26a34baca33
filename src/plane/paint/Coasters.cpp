/*
 * Paints one random shape per call with colours, place and size taken from the caller's random
 * source. Both painters get their place from RandomCoasterDisk and use the same world-to-pixel
 * view. DrawRandomShape fills a disk or a regular polygon, while DrawRandomHypDisk adds two arcs
 * inside a white disk. Each puts the device's former pen and brush back before it returns.
 */
#include "plane/paint/Coasters.h"

#include <algorithm>
#include <cmath>

#include "framework/Palette.h"
#include "platform/DeviceContext.h"
#include "view/Arc.h"
#include "view/Pens.h"
#include "view/ViewState.h"

namespace kv {

namespace {

constexpr int DiskPalette = 1; // "branco"
constexpr int ArcPalette = 4;  // "rubro"
constexpr int MaxPolygonVertices = 18;

// A remainder of 0 to 149 gives 100 to 249, which keeps the fill colours off the dark end.
int Component(TRandom& random) {
    return 100 + random.Next31() % 150;
}

void Ellipse(const TWorldView& w, TDeviceContext& dc, const TCoasterDisk& d) {
    const TVec2 c = d.centre;
    // World y grows upward and pixel rows grow downward, so c.y + radius gives the top of the box.
    dc.Ellipse(w.PixelOfX(c.x - d.radius), w.PixelOfY(c.y + d.radius), w.PixelOfX(c.x + d.radius),
               w.PixelOfY(c.y - d.radius));
}

} // namespace

// In a view from 0 to 10 both ways, u = 0.5 and t = 0 give the centre (7.5, 5). The nearest edge
// is 2.5 away, so the radius falls between 1.75 and 2.25.
TCoasterDisk RandomCoasterDisk(const TViewState& v, TRandom& random) {
    const Real u = random.Uniform(-1, 1);
    const Real t = random.Uniform(-1, 1);
    const Real x = (v.xmin + v.xmax) / 2 + u * (v.xmax - v.xmin) / 2;
    const Real y = (v.ymin + v.ymax) / 2 + t * (v.ymax - v.ymin) / 2;
    const Real room = std::min(
        {std::fabs(x - v.xmax), std::fabs(x - v.xmin), std::fabs(v.ymax - y), std::fabs(v.ymin - y)});
    return {{x, y}, room * random.Uniform(0.7L, 0.9L)};
}

TColorRef CoasterOutline(int r, int g, int b) {
    if (r >= g && r >= b) return Rgb(r, 0, 0);
    if (b >= g) return Rgb(0, 0, b);
    return Rgb(0, g, 0);
}

void DrawRandomShape(const TPlanePaint& p, TRandom& random) {
    TDeviceContext& dc = p.Dc();
    const TWorldView& w = p.View();
    const int r = Component(random);
    const int g = Component(random);
    const int b = Component(random);
    const TBrush oldBrush = dc.SelectBrush(TBrush::Solid(Rgb(r, g, b)));
    const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Solid, 0, CoasterOutline(r, g, b)});
    const TCoasterDisk d = RandomCoasterDisk(p.ViewState(), random);
    // Two remainders out of ten give a disk, the other eight a polygon.
    if (random.Next31() % 10 < 2) {
        Ellipse(w, dc, d);
    } else {
        // Gives 3 to 18 vertices; the upper end must not pass MaxPolygonVertices, the size of the
        // array below.
        const int n = 3 + random.Next31() % 16;
        const Real theta = (random.Next31() % 1000) * 0.001L;
        TVec2 arm;
        Vec2FromPolar(d.radius, theta, &arm);
        const Real c = std::cos(TwoPi / n), s = std::sin(TwoPi / n);
        TPoint vertices[MaxPolygonVertices];
        for (int i = 0; i < n; ++i) {
            // One cosine and sine serve the whole polygon: the arm turns by 2π/n before each
            // vertex, so the first lies at theta + 2π/n.
            arm = {arm.x * c - arm.y * s, arm.x * s + arm.y * c};
            w.WorldToPixel(d.centre + arm, &vertices[i]);
        }
        dc.Polygon(vertices, n);
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void DrawRandomHypDisk(const TPlanePaint& p, TRandom& random) {
    TDeviceContext& dc = p.Dc();
    const TWorldView& w = p.View();
    const TBrush oldBrush = dc.SelectBrush(TBrush::Solid(PaletteColor(DiskPalette)));
    const TPen oldPen = dc.SelectPen(CreatePenRGB(p.fill->pens, Rgb(0, 0, 0), 1));
    const TCoasterDisk d = RandomCoasterDisk(p.ViewState(), random);
    Ellipse(w, dc, d);
    // A twentieth of the radius on the screen; below 20 pixels the arcs are one pixel wide.
    const int width = (w.PixelOfX(d.radius) - w.PixelOfX(0)) / 20;
    // The pen this call returns is the rim's and is dropped; oldPen still holds the caller's.
    dc.SelectPen(CreatePenRGB(p.fill->pens, PaletteColor(ArcPalette),
                              static_cast<int16_t>(std::clamp(width, 0, 32767))));
    // Circles of radius r about C ± w with |w| = r√2 cut the rim at right angles.
    const Real phi = random.Uniform(-1.57L, 1.57L);
    TVec2 arm;
    Vec2FromPolar(std::sqrt(2.0L) * d.radius, phi, &arm);
    // The arcs end on the rim: h and across are perpendicular, each r/√2 long, so C + h ± across
    // lies r from C. With r = 1 and phi = 0 the ends are (0.707, ±0.707).
    const TVec2 h = arm * 0.5L;
    const TVec2 across{-h.y, h.x};
    const TVec2 C = d.centre;
    dc.SelectBrush(TBrush::Hollow());
    DrawArcBetween(*p.fill, C + arm, C + h + across, C + h - across);
    DrawArcBetween(*p.fill, C - arm, C - h + across, C - h - across);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

} // namespace kv
