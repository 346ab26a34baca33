// Region fills: the polygon clipper measured by area against a rasterisation of
// the input, arc sampling against the circle, sectors, the half-plane fill, the
// outlines of hyperbolic and spherical polygons and the print-thickness bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DcRecording.h"
#include "platform/PaintDc.h"
#include "view/Fill.h"
#include "view/Hyperbolic.h"
#include "view/Pictex.h"
#include "view/Strokes.h"
#include "view/ViewState.h"

namespace {

using namespace kv;

// The view [-5, 5] x [-5, 5] on 500 x 500 pixels: 0.02 units per pixel.
TWorldView View(int width = 500, int height = 500) {
    TWorldView view;
    view.SetArea(TViewArea{0, 0, width, height, false});
    view.Sync();
    return view;
}

// Winding number of the closed polygon about q.
int Winding(const std::vector<TVec2>& poly, TVec2 q) {
    int w = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        TVec2 a = poly[i], b = poly[(i + 1) % n];
        Real side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        if (a.y <= q.y) {
            if (b.y > q.y && side > 0) ++w;
        } else if (b.y <= q.y && side < 0) {
            --w;
        }
    }
    return w;
}

Real ShoelaceArea(const std::vector<TVec2>& poly) {
    Real twice = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        TVec2 a = poly[i], b = poly[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

struct TClipCase {
    const char* name;
    std::vector<TVec2> polygon;
    // The area of polygon ∩ view by a closed form, -1 where only the raster counts.
    Real area;
};

// The view shrunk by e = 5e-5 on each side: its width 10 - 2e.
constexpr Real Shrink = 5e-5L;
constexpr Real Side = 10 - 2 * Shrink;

TEST(ClipPolygonToView, FillsWhatTheWindingRuleFillsInsideTheView) {
    const TWorldView view = View();
    const std::vector<TClipCase> cases = {
        // The strip above y = 1: printing the strip below it is the old fault.
        {"top strip", {{-10, 1}, {10, 1}, {10, 10}, {-10, 10}}, Side * (5 - Shrink - 1)},
        {"top strip clockwise", {{-10, 10}, {10, 10}, {10, 1}, {-10, 1}}, Side * (5 - Shrink - 1)},
        {"covers the view", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, Side * Side},
        {"L round the top-left corner",
         {{-10, 10}, {0, 10}, {0, 3}, {-3, 3}, {-3, -10}, {-10, -10}},
         (-3 - (-5 + Shrink)) * Side + 3 * (5 - Shrink - 3)},
        {"round three corners",
         {{-10, -10}, {10, -10}, {10, -3}, {-2, -3}, {-2, 3}, {2, 3}, {2, 10}, {-10, 10}},
         Side * (2 - Shrink) + (3 - Shrink) * (8 - Shrink) + 4 * (2 - Shrink)},
        {"outside", {{6, 6}, {9, 6}, {6, 9}}, 0},
        {"outside round a corner", {{6, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, 6}, {6, 6}}, 0},
        {"crossing left and right", {{-10, -1}, {10, -1}, {10, 1}, {-10, 1}}, 2 * Side},
        {"crossing top and bottom", {{-1, -10}, {1, -10}, {1, 10}, {-1, 10}}, 2 * Side},
        {"inside", {{-1, -1}, {2, -1}, {2, 3}}, 6},
        // Winding rule: the pentagram's centre counts twice and is filled.
        {"pentagram over the right edge", {}, -1},
    };
    std::vector<TVec2> out, work;
    for (TClipCase c : cases) {
        if (c.polygon.empty())
            for (int i = 0; i < 5; ++i) {
                double a = 0.3 + i * 4 * M_PI / 5;
                c.polygon.push_back({2 + 6 * std::cos(a), 6 * std::sin(a)});
            }
        ClipPolygonToView(view, c.polygon.data(), static_cast<int>(c.polygon.size()), out, work);
        for (TVec2 p : out) {
            EXPECT_GE(p.x, -5 + Shrink - 1e-12L) << c.name;
            EXPECT_LE(p.x, 5 - Shrink + 1e-12L) << c.name;
            EXPECT_GE(p.y, -5 + Shrink - 1e-12L) << c.name;
            EXPECT_LE(p.y, 5 - Shrink + 1e-12L) << c.name;
        }
        // A fine grid over the shrunk view, offset so that no sample lies on an edge.
        const int n = 400;
        int inInput = 0, mismatches = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                TVec2 q{-5 + Shrink + (i + 0.5L + 1e-7L) * Side / n,
                        -5 + Shrink + (j + 0.5L + 3e-7L) * Side / n};
                bool input = Winding(c.polygon, q) != 0;
                bool output = !out.empty() && Winding(out, q) != 0;
                inInput += input;
                mismatches += input != output;
            }
        EXPECT_EQ(mismatches, 0) << c.name;
        if (c.area >= 0) {
            EXPECT_NEAR(static_cast<double>(ShoelaceArea(out)), static_cast<double>(c.area), 1e-9) << c.name;
            EXPECT_NEAR(inInput * (Side / n) * (Side / n), static_cast<double>(c.area), 0.2) << c.name;
        }
        if (c.area == 0) {
            EXPECT_TRUE(out.empty()) << c.name;
        }
    }
}

TEST(ViewEdgeFlags, TellTheEdgesWithinAPixel) {
    const TWorldView view = View();
    struct {
        TVec2 p;
        bool flags[4];
    } cases[] = {
        {{-5, 0}, {true, false, false, false}},     {{4.99L, 0}, {false, true, false, false}},
        {{0, -5.01L}, {false, false, true, false}}, {{0, 5}, {false, false, false, true}},
        {{-5, 5}, {true, false, false, true}},      {{5, -5}, {false, true, true, false}},
        {{0, 0}, {false, false, false, false}},     {{-4.97L, 0}, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        bool f[4];
        ViewEdgeFlags(view, c.p, f);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f[i], c.flags[i]) << double(c.p.x) << "," << double(c.p.y) << " " << i;
    }
}

// --- arcs -------------------------------------------------------------------------------------

TEST(ArcPoints, ChordsStayWithinHalfAPixelOfTheCircle) {
    const TWorldView view = View();
    const Real u = view.State().unitsPerPixelX;
    struct {
        TVec2 C, d;
        Real s;
        int count; // expected count, 0: only the sagitta rule
    } cases[] = {
        {{0, 0}, {1, 0}, PiDouble / 2, 0},     {{0, 0}, {3, 0}, -PiDouble / 2, 0},
        {{1, 1}, {0, 2}, 2 * PiDouble, 0},     {{0, 0}, {4.5L, 0}, 2 * PiDouble, 0},
        {{0, 0}, {0.3L, 0.4L}, 0.1L, 5},       // few chords needed: at least 5 points
        {{0, 0}, {0.01L, 0}, PiDouble, 2},     // below one pixel
        {{0, 0}, {1000, 0}, 2 * PiDouble, 98}, // the cap
    };
    std::vector<TVec2> out;
    for (const auto& c : cases) {
        int k = ArcPoints(view, c.C, c.d, c.s, &out);
        EXPECT_EQ(std::abs(k), ArcPoints(view, c.C, c.d, c.s, nullptr));
        ASSERT_EQ(out.size(), static_cast<size_t>(std::abs(k)));
        if (c.count) {
            EXPECT_EQ(std::abs(k), c.count);
        }
        const Real rho = std::sqrt(c.d.x * c.d.x + c.d.y * c.d.y);
        TVec2 end = c.d;
        Vec2Rotate(&end, c.s);
        EXPECT_NEAR(double(out.front().x), double(c.C.x + c.d.x), 1e-12);
        EXPECT_NEAR(double(out.front().y), double(c.C.y + c.d.y), 1e-12);
        EXPECT_NEAR(double(out.back().x), double(c.C.x + end.x), 1e-9);
        EXPECT_NEAR(double(out.back().y), double(c.C.y + end.y), 1e-9);
        bool allIn = true;
        for (size_t i = 0; i < out.size(); ++i) {
            TVec2 r = out[i] - c.C;
            EXPECT_NEAR(double(std::sqrt(r.x * r.x + r.y * r.y)), double(rho), 1e-9);
            allIn = allIn && std::fabs(out[i].x) <= 5 && std::fabs(out[i].y) <= 5;
            if (i == 0 || std::abs(k) >= 98 || std::abs(k) == 2) continue;
            // Sagitta of the chord from its length.
            TVec2 ch = out[i] - out[i - 1];
            Real half = std::sqrt(ch.x * ch.x + ch.y * ch.y) / 2;
            Real sagitta = rho - std::sqrt(rho * rho - half * half);
            EXPECT_LE(double(sagitta), double(u / 2) * (1 + 1e-9)) << "radius " << double(rho);
        }
        EXPECT_EQ(k > 0, allIn) << "radius " << double(rho);
    }
}

// Pixels of a screen fill drawn into a bitmap.
struct TScreen {
    TWorldView view = View(200, 200); // 0.05 units per pixel
    TBitmap bitmap{200, 200};
    std::unique_ptr<TDeviceContext> bitmapDc = MakeBitmapDc(bitmap);
    TDeviceContext& dc = *bitmapDc;
    TFillContext ctx;
    TScreen() {
        ctx.view = &view;
        ctx.dc = &dc;
        dc.SelectBrush(TBrush::Solid(Rgb(0, 0, 255)));
        dc.SelectPen(TPen{TPenStyle::Null, 0, 0});
    }
    bool Filled(int x, int y) const { return bitmap.Pixel(x, y) == Rgb(0, 0, 255); }
    bool FilledAt(TVec2 p) const {
        TPoint q = PixelOfPoint(view, p);
        return Filled(q.x, q.y);
    }
};

TEST(FillArcRegion, NegativeAngleFillsTheSameSectorFromItsOtherEnd) {
    TScreen plus, minus;
    ASSERT_TRUE(FillArcRegion(plus.ctx, {0, 0}, {3, 0}, 90, 5));
    ASSERT_TRUE(FillArcRegion(minus.ctx, {0, 0}, {0, 3}, -90, 5));
    int differences = 0, filled = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            differences += plus.Filled(x, y) != minus.Filled(x, y);
            filled += plus.Filled(x, y);
        }
    EXPECT_EQ(differences, 0);
    // A quarter of a disc of 60 pixels' radius.
    EXPECT_NEAR(filled, M_PI * 60 * 60 / 4, 60);
    EXPECT_TRUE(plus.FilledAt({1, 1}));
    EXPECT_FALSE(plus.FilledAt({-1, 1}));
    EXPECT_FALSE(plus.FilledAt({1, -1}));
    EXPECT_FALSE(plus.FilledAt({2.5L, 2.5L})); // beyond the radius
}

TEST(FillArcRegion, FullTurnIsADiscAndZeroRadiusNothing) {
    TRecordingDc dc;
    TWorldView view = View();
    TFillContext ctx;
    ctx.view = &view;
    ctx.dc = &dc;
    EXPECT_FALSE(FillArcRegion(ctx, {1, 1}, {1, 1}, 90, 5));
    EXPECT_TRUE(dc.Records().empty());
    for (Real degrees : {360.0L, 359.9999995L, -360.0L, 720.0L}) {
        dc.Clear();
        ASSERT_TRUE(FillArcRegion(ctx, {1, 1}, {3, 1}, degrees, 5));
        ASSERT_EQ(dc.Records().size(), 1u) << double(degrees);
        EXPECT_EQ(dc.Records()[0].op, TDcOp::Ellipse);
        EXPECT_EQ(dc.Records()[0].box,
                  (TRect{250 + 50 - 100, 250 - 50 - 100, 250 + 50 + 100, 250 - 50 + 100}));
    }
}

TEST(FillArcRegion, PrinterClipsSectorsLeavingTheView) {
    TRecordingDc dc;
    TWorldView view = View();
    TFillContext ctx{&view, &dc, TDrawTarget::Printer};
    // Centre outside: the sector is cut to the view.
    ASSERT_TRUE(FillArcRegion(ctx, {-8, 0}, {0, 0}, 30, 5));
    ASSERT_EQ(dc.Records().size(), 1u);
    ASSERT_EQ(dc.Records()[0].op, TDcOp::Polygon);
    for (TPoint p : dc.Records()[0].points) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 500);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 500);
    }
}

TEST(FillUpperHalfPlane, AxisAboveInsideAndBelowTheArea) {
    struct {
        Real centreY;
        int filledRows; // rows of the 200-pixel area above the axis
    } cases[] = {{-6, 0}, {0, 100}, {2, 140}, {6, 200}};
    for (const auto& c : cases) {
        TScreen s;
        ASSERT_EQ(s.view.SetViewCentreHalf(0, c.centreY, 5, 5, false), 0);
        s.view.Sync();
        s.dc.SelectPen(TPen{TPenStyle::Null, 0, 0});
        EXPECT_EQ(FillUpperHalfPlane(s.ctx), c.filledRows > 0) << double(c.centreY);
        int rows = 0;
        for (int y = 0; y < 200; ++y)
            rows += s.Filled(100, y);
        EXPECT_EQ(rows, c.filledRows) << double(c.centreY);
        for (int y = 0; y < 200; ++y)
            EXPECT_EQ(s.Filled(0, y), s.Filled(199, y)) << y;
    }
}

// --- polygons by point codes ----------------------------------------------------------------

struct TTable {
    std::vector<TVec2> points;
    std::vector<uint8_t> defined;
    TPointTableRef Ref() const {
        return {points.data(), defined.data(), static_cast<int32_t>(points.size())};
    }
};

TEST(FillPolygonByCodes, RefusesUndefinedAndOutOfRangePoints) {
    TTable table{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {1, 1, 1, 0}};
    TRecordingDc dc;
    TWorldView view = View();
    TFillContext ctx{&view, &dc, TDrawTarget::Printer};
    struct {
        std::vector<int16_t> list;
        bool drawn;
    } cases[] = {
        {{0, 1, 2, -1}, true},  {{0, 1, 2, -1, 3}, true}, // stops at the terminator
        {{0, 1, 2}, true},                                // or at the list's end
        {{0, 1, 3, -1}, false},                           // undefined
        {{0, 1, 4, -1}, false},                           // beyond the table
        {{0, 1, -1}, false},                              // two points
    };
    for (const auto& c : cases) {
        dc.Clear();
        EXPECT_EQ(FillPolygonByCodes(ctx, table.Ref(), c.list, 5), c.drawn);
        EXPECT_EQ(dc.Records().size(), c.drawn ? 1u : 0u);
    }
    dc.Clear();
    ASSERT_TRUE(FillPolygonByCodes(ctx, table.Ref(), std::vector<int16_t>{0, 1, 2, -1}, 5));
    const std::vector<TPoint> expected = {{250, 250}, {350, 250}, {350, 150}};
    EXPECT_EQ(dc.Records()[0].points, expected);
}

// Points on and about the sides of the view and of the view shrunk by a pixel, a few
// units in the last place either way and about the segment test's margin for
// partners of every size, with partners far out and of large magnitude.
std::vector<TVec2> PointsAboutTheSides(const TWorldView& view) {
    const TViewState& v = view.State();
    const Real ix = v.unitsPerPixelX, iy = v.unitsPerPixelY;
    const Real xs[] = {v.xmin, v.xmax, v.xmin + ix, v.xmax - ix};
    const Real ys[] = {v.ymin, v.ymax, v.ymin + iy, v.ymax - iy};
    const Real scale = std::fabs(v.xmin) + std::fabs(v.xmax) + std::fabs(v.ymin) + std::fabs(v.ymax);
    std::vector<Real> offsets = {0, 1e-3L, -1e-3L, 7, -7, 1e7L, -1e7L};
    for (Real m : {scale, scale + 2e3L, scale + 2e7L})
        for (Real f : {0.5L, 1.0L, 1.5L, 2.0L, 3.0L, 4.5L})
            offsets.push_back(64 * LDBL_EPSILON * m * f), offsets.push_back(-64 * LDBL_EPSILON * m * f);
    std::vector<TVec2> out;
    const TVec2 centre{(v.xmin + v.xmax) / 2, (v.ymin + v.ymax) / 2};
    for (Real x : xs)
        for (Real d : offsets) {
            for (int ulps = -1; ulps <= 1; ++ulps) {
                Real at = x + d;
                for (int k = 0; k < std::abs(ulps); ++k)
                    at = std::nextafter(at, ulps < 0 ? -HUGE_VALL : HUGE_VALL);
                out.push_back({at, centre.y});
                out.push_back({at, v.ymax + 3});
            }
        }
    for (Real y : ys)
        for (Real d : offsets)
            out.push_back({centre.x, y + d}), out.push_back({v.xmin - 2, y + d});
    return out;
}

TEST(PointSides, TheLayersFlagsRefuseNothingTheViewTestsKeep) {
    // A close view of a large figure and one far from the origin, where the margins
    // of the tests grow with the coordinates.
    for (const auto& [cx, cy, half] : {std::tuple<Real, Real, Real>{0, 0, 5}, {1e6L, -3e5L, 0.125L}}) {
        TWorldView view = View();
        ASSERT_EQ(view.SetViewByCentre(cx, cy, half), 0);
        view.Sync();
        const std::vector<TVec2> points = PointsAboutTheSides(view);
        const int32_t n = static_cast<int32_t>(points.size());
        const std::vector<uint8_t> defined(points.size(), 1);
        const TPointTableRef table{points.data(), defined.data(), n};
        TBitmap flaggedPicture(500, 500), plainPicture(500, 500);
        std::unique_ptr<TDeviceContext> flagged = MakeBitmapDc(flaggedPicture),
                                        plain = MakeBitmapDc(plainPicture);
        plain->SelectBrush(TBrush::Solid(Rgb(0, 0, 255)));
        flagged->SelectBrush(TBrush::Solid(Rgb(0, 0, 255)));
        TFillContext ctx{&view, plain.get()};
        // Fills of three points drawn with the flags and without them.
        std::mt19937 rng(27);
        std::uniform_int_distribution<int> pick(0, n - 1);
        std::vector<std::vector<int16_t>> fills;
        for (int k = 0; k < 4000; ++k)
            fills.push_back({static_cast<int16_t>(pick(rng)), static_cast<int16_t>(pick(rng)),
                             static_cast<int16_t>(pick(rng)), -1});
        std::vector<bool> plainDrawn, flaggedDrawn;
        for (const auto& list : fills)
            plainDrawn.push_back(FillPolygonByCodes(ctx, table, list, 1));
        int refused = 0;
        {
            TPointSidesScope scope(ctx, points.data(), n);
            ctx.dc = flagged.get();
            for (const auto& list : fills)
                flaggedDrawn.push_back(FillPolygonByCodes(ctx, table, list, 1));
            // Each point with a sample of the others and with every partner of large
            // magnitude, whose size widens the segment test's margin.
            std::vector<int> large;
            for (int b = 0; b < n; ++b)
                if (std::fabs(points[b].x) + std::fabs(points[b].y) > 1e6L + std::fabs(cx) + std::fabs(cy))
                    large.push_back(b);
            ASSERT_FALSE(large.empty());
            int kept = 0, first = -1, second = -1;
            auto check = [&](int a, int b) {
                if (!(CommonPointSides(ctx, points.data(), a, b) & PointFarBeside)) return;
                ++refused;
                if (!ClippedSegmentBesideView(ctx, points[a], points[b]) && kept++ == 0)
                    first = a, second = b;
            };
            for (int a = 0; a < n; ++a) {
                for (int b : large)
                    check(a, b), check(b, a);
                for (int k = 0; k < 24; ++k)
                    check(a, pick(rng));
            }
            EXPECT_EQ(kept, 0) << "the flags refused segments the view test keeps, first points " << first
                               << " and " << second << " about (" << static_cast<double>(cx) << ", "
                               << static_cast<double>(cy) << ")";
        }
        EXPECT_GT(refused, n) << "the flags refused almost nothing";
        EXPECT_EQ(flaggedDrawn, plainDrawn);
        EXPECT_NE(std::count(plainDrawn.begin(), plainDrawn.end(), true), 0);
        EXPECT_NE(std::count(plainDrawn.begin(), plainDrawn.end(), false), 0);
        flagged.reset(), plain.reset();
        int differing = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x)
                differing += flaggedPicture.Pixel(x, y) != plainPicture.Pixel(x, y);
        EXPECT_EQ(differing, 0);
        // Out of the scope nothing is flagged.
        EXPECT_EQ(CommonPointSides(ctx, points.data(), 0, 0), 0);
    }
}

// The flags by their definition, one comparison a bit: beyond the view's sides, and
// beyond the sides brought a pixel in and pushed out again by the margin that grows
// with the table's largest coordinates.
uint8_t SidesByDefinition(const TViewState& v, const std::vector<TVec2>& table, TVec2 p) {
    Real mx = 0, my = 0;
    for (TVec2 q : table)
        mx = std::max(mx, std::fabs(q.x)), my = std::max(my, std::fabs(q.y));
    const Real left = v.xmin + v.unitsPerPixelX, right = v.xmax - v.unitsPerPixelX;
    const Real bottom = v.ymin + v.unitsPerPixelY, top = v.ymax - v.unitsPerPixelY;
    const Real marginX = 128 * LDBL_EPSILON * (2 * mx + std::fabs(left) + std::fabs(right));
    const Real marginY = 128 * LDBL_EPSILON * (2 * my + std::fabs(bottom) + std::fabs(top));
    uint8_t sides = 0;
    if (p.x < v.xmin) sides |= PointLeft;
    if (p.x > v.xmax) sides |= PointRight;
    if (p.y < v.ymin) sides |= PointBelow;
    if (p.y > v.ymax) sides |= PointAbove;
    if (p.x < left - marginX) sides |= PointFarLeft;
    if (p.x > right + marginX) sides |= PointFarRight;
    if (p.y < bottom - marginY) sides |= PointFarBelow;
    if (p.y > top + marginY) sides |= PointFarAbove;
    return sides;
}

TEST(PointSides, EachPointsFlagsAreItsComparisonsWithTheLines) {
    // A close view, one far from the origin, a view narrower than a pixel (its lines
    // a pixel in cross over) and a table whose huge point pushes the far lines
    // outside the view's sides.
    // A table of points spread over and about the view, none close to a line, with
    // no infinity or NaN, is flagged without its largest coordinates being sought;
    // the same with a point a unit in the last place inside a far line is not.
    struct TCase {
        Real cx, cy, half;
        int width;
        bool huge;
        bool spread = false, oneNearALine = false;
    };
    for (const TCase& c : {TCase{0, 0, 5, 500, false}, TCase{1e6L, -3e5L, 0.125L, 500, false},
                           TCase{0, 0, 5, 1, false}, TCase{0, 0, 5, 500, true},
                           TCase{0, 0, 5, 500, false, true}, TCase{1e6L, -3e5L, 0.125L, 500, true, true},
                           TCase{3, 4, 5, 500, false, true, true}, TCase{0, 0, 5, 500, true, true, true}}) {
        TWorldView view = View(c.width, 500);
        ASSERT_EQ(view.SetViewByCentre(c.cx, c.cy, c.half), 0);
        view.Sync();
        std::vector<TVec2> points;
        if (c.spread) {
            std::mt19937 rng(11);
            std::uniform_real_distribution<double> offset(-3.0, 3.0);
            for (int i = 0; i < 2000; ++i)
                points.push_back({c.cx + c.half * static_cast<Real>(offset(rng)),
                                  c.cy + c.half * static_cast<Real>(offset(rng))});
            // On the view's sides and a unit in the last place either side.
            const TViewState& v = view.State();
            for (Real side : {v.xmin, v.xmax})
                for (Real at : {std::nextafter(side, -HUGE_VALL), side, std::nextafter(side, HUGE_VALL)})
                    points.push_back({at, c.cy}), points.push_back({at, v.ymax + 1});
            for (Real side : {v.ymin, v.ymax})
                for (Real at : {std::nextafter(side, -HUGE_VALL), side, std::nextafter(side, HUGE_VALL)})
                    points.push_back({c.cx, at}), points.push_back({v.xmin - 1, at});
        } else {
            points = PointsAboutTheSides(view);
            const Real inf = HUGE_VALL, nan = std::nanl("");
            for (TVec2 p : {TVec2{nan, 0}, TVec2{0, nan}, TVec2{-inf, c.cy}, TVec2{inf, inf}, TVec2{c.cx, c.cy}})
                points.push_back(p);
        }
        if (c.huge) points.push_back({1e17L, -1e17L});
        if (c.oneNearALine) {
            // The far line right of the view for this very table, and the point just
            // short of it and just beyond it.
            std::vector<TVec2> with = points;
            with.push_back({0, 0});
            const TViewState& v = view.State();
            const auto far = [&](Real x) { return (SidesByDefinition(v, with, {x, c.cy}) & PointFarRight) != 0; };
            Real shortOf = v.xmax - v.unitsPerPixelX, beyond = 1e30L;
            ASSERT_FALSE(far(shortOf));
            ASSERT_TRUE(far(beyond));
            while (std::nextafter(shortOf, HUGE_VALL) < beyond) {
                const Real mid = shortOf / 2 + beyond / 2;
                (far(mid) ? beyond : shortOf) = mid;
            }
            points.push_back({shortOf, c.cy});
            points.push_back({beyond, c.cy});
        }
        TFillContext ctx{&view, nullptr};
        TPointSidesScope scope(ctx, points.data(), static_cast<int32_t>(points.size()));
        ASSERT_EQ(ctx.pointSides.size(), points.size());
        int wrong = 0, first = -1;
        for (size_t i = 0; i < points.size(); ++i)
            if (ctx.pointSides[i] != SidesByDefinition(view.State(), points, points[i]) && wrong++ == 0)
                first = static_cast<int>(i);
        EXPECT_EQ(wrong, 0) << "first at point " << first << " of the view about ("
                            << static_cast<double>(c.cx) << ", " << static_cast<double>(c.cy) << "), "
                            << c.width << " pixels wide";
    }
}

TEST(PointSides, ManyPolygonsAreRefusedAsEachAlone) {
    // The view [-5, 5] x [-5, 5]; the flags cover the first seven points only.
    const TWorldView view = View();
    const std::vector<TVec2> points = {{-7, 0}, {-8, 1}, {-7, 2}, {0, 0}, {1, 0},
                                       {0, 1},  {-9, 9}, {-7, 3}, {2, 2}};
    const std::vector<uint8_t> defined = {1, 1, 1, 1, 1, 1, 0, 1, 1};
    const TPointTableRef table{points.data(), defined.data(), static_cast<int32_t>(points.size())};
    struct TCase {
        std::vector<int16_t> codes; // the first slots, the rest end marks; empty: drawn otherwise
        bool nothing;
    };
    std::vector<int16_t> everySlot;
    for (int k = 0; k < FillRegionSlots; ++k)
        everySlot.push_back(static_cast<int16_t>(k % 3));
    const std::vector<TCase> cases = {
        {{0, 1, 2}, true},    // wholly left of the view
        {{0, 1, 3}, false},   // reaches into it
        {{3, 4, 5}, false},   // inside
        {{3, 4, 6}, true},    // a corner not defined
        {{3, 4}, true},       // two corners
        {{3, 4, 5, 9}, true}, // a corner outside the table
        {{0, 1, 7}, true},    // a corner the flags do not cover, all left
        {{0, 1, 8}, false},   // the same reaching into the view
        {everySlot, true},    // no end mark: every slot a corner, all left
        {{}, false},          // a region drawn another way
    };
    std::vector<std::vector<int16_t>> lists;
    for (const TCase& c : cases) {
        lists.push_back(c.codes);
        lists.back().resize(FillRegionSlots, -1);
    }
    TFillContext ctx{&view, nullptr};
    TPointSidesScope scope(ctx, points.data(), 7);
    std::vector<uint8_t> nothing(cases.size(), 2);
    PolygonsCodesPaintNothing(
        ctx, table, cases.size(),
        [&](size_t i) -> const int16_t* { return cases[i].codes.empty() ? nullptr : lists[i].data(); },
        nothing);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(nothing[i], cases[i].nothing) << "case " << i;
        if (!cases[i].codes.empty())
            EXPECT_EQ(PolygonCodesPaintNothing(ctx, table, lists[i]), cases[i].nothing) << "case " << i;
    }
}

TEST(HypPolygonOutline, SidesLieOnTheirGeodesics) {
    const TWorldView view = View();
    for (THypModel model : {THypModel::Disk, THypModel::HalfPlane}) {
        std::vector<TVec2> v = model == THypModel::Disk
                                   ? std::vector<TVec2>{{0.6L, 0}, {-0.3L, 0.52L}, {-0.3L, -0.52L}}
                                   : std::vector<TVec2>{{-1, 1}, {1, 1}, {1, 3}, {-1, 3.5L}};
        std::vector<TVec2> out;
        HypPolygonOutline(view, model, v.data(), static_cast<int>(v.size()), out);
        size_t at = 0;
        for (size_t e = 0; e < v.size(); ++e) {
            TVec2 A = v[e], B = v[(e + 1) % v.size()];
            TGeodesic g;
            ASSERT_EQ(HypGeodesic(model, A, B, g), 0);
            ASSERT_LT(at, out.size());
            EXPECT_NEAR(double(out[at].x), double(A.x), 1e-15);
            EXPECT_NEAR(double(out[at].y), double(A.y), 1e-15);
            if (g.straight) {
                ++at;
                continue;
            }
            // The circle through A and B orthogonal to the model's boundary, found here
            // from its definition rather than from the geodesic record.
            Real rA =
                std::sqrt((A.x - g.centre.x) * (A.x - g.centre.x) + (A.y - g.centre.y) * (A.y - g.centre.y));
            if (model == THypModel::Disk) {
                TVec2 c = g.centre;
                EXPECT_NEAR(double(c.x * c.x + c.y * c.y), double(1 + rA * rA), 1e-12);
            } else {
                EXPECT_NEAR(double(g.centre.y), 0, 1e-15);
            }
            size_t stop = out.size();
            if (e + 1 < v.size())
                for (size_t i = at + 1; i < out.size(); ++i)
                    if (out[i].x == B.x && out[i].y == B.y) {
                        stop = i;
                        break;
                    }
            const size_t first = at;
            for (; at < stop; ++at) {
                TVec2 p = out[at];
                Real r = std::sqrt((p.x - g.centre.x) * (p.x - g.centre.x) +
                                   (p.y - g.centre.y) * (p.y - g.centre.y));
                EXPECT_NEAR(double(r), double(rA), 1e-12);
                if (model == THypModel::Disk)
                    EXPECT_LT(double(p.x * p.x + p.y * p.y), 1.0);
                else
                    EXPECT_GT(double(p.y), 0.0);
            }
            EXPECT_GE(at - first, 4u) << "a circular side has at least 5 points";
        }
        EXPECT_EQ(at, out.size());
    }
}

TEST(FillHypPolygon, CurvedSidesOnTheScreen) {
    // A triangle about the disk's centre: midway between a side's chord and its arc
    // lies outside the polygon.
    TScreen s;
    s.view.SetViewCentreHalf(0, 0, 1.1L, 1.1L, false);
    s.view.Sync();
    s.ctx.hyperbolic = true;
    TTable table;
    for (int i = 0; i < 3; ++i)
        table.points.push_back(
            {0.8L * std::cos(i * 2 * PiDouble / 3), 0.8L * std::sin(i * 2 * PiDouble / 3)});
    table.defined = {1, 1, 1};
    ASSERT_TRUE(FillPolygonByCodes(s.ctx, table.Ref(), std::vector<int16_t>{0, 1, 2, -1}, 5));
    TVec2 A = table.points[0], B = table.points[1];
    TGeodesic g;
    ASSERT_EQ(HypGeodesic(THypModel::Disk, A, B, g), 0);
    TVec2 mid = Vec2Midpoint(&A, &B);
    TVec2 dir = mid - g.centre;
    Vec2SetLength(
        &dir, std::sqrt((A.x - g.centre.x) * (A.x - g.centre.x) + (A.y - g.centre.y) * (A.y - g.centre.y)));
    TVec2 onArc = g.centre + dir;
    EXPECT_TRUE(s.FilledAt({0, 0}));
    EXPECT_FALSE(s.FilledAt(Vec2Midpoint(&mid, &onArc)));
    EXPECT_TRUE(s.FilledAt(0.5L * onArc));
}

// A hyperbolic context drawing polygons of a point table onto a white 200 x 200
// picture; its sides are kept from picture to picture.
struct THypFills {
    TWorldView view = View(200, 200);
    TBitmap bitmap{200, 200};
    std::unique_ptr<TDeviceContext> bitmapDc = MakeBitmapDc(bitmap);
    TFillContext ctx;
    THypFills(Real cx, Real cy, Real half, THypModel model) {
        ctx.view = &view;
        ctx.dc = bitmapDc.get();
        ctx.hyperbolic = true;
        ctx.model = model;
        SetView(cx, cy, half);
    }
    void SetView(Real cx, Real cy, Real half) {
        view.SetViewCentreHalf(cx, cy, half, half, false);
        view.Sync();
    }
    std::vector<uint32_t> Picture(const TTable& table, const std::vector<std::vector<int16_t>>& polygons) {
        TDeviceContext& dc = *bitmapDc;
        dc.FillRect(TRect{0, 0, 200, 200}, TBrush::Solid(Rgb(255, 255, 255)));
        dc.SelectBrush(TBrush::Solid(Rgb(0, 0, 255)));
        dc.SelectPen(TPen{TPenStyle::Null, 0, 0});
        for (const std::vector<int16_t>& list : polygons)
            FillPolygonByCodes(ctx, table.Ref(), list, 5);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                pixels.push_back(bitmap.Pixel(x, y));
        return pixels;
    }
};

TEST(FillHypPolygon, KeepsItsSidesAcrossViewsAndFindsThemAgainWhenTheFigureChanges) {
    TTable table{{{0, 0}, {0.7L, 0.1L}, {0.2L, 0.75L}, {-0.6L, 0.3L}, {-0.3L, -0.65L}, {0.5L, -0.5L}},
                 {1, 1, 1, 1, 1, 1}};
    std::vector<std::vector<int16_t>> polygons = {{0, 1, 2, -1}, {0, 2, 3, -1}, {0, 3, 4, 5, -1}, {0, 5, 1}};
    // The directed sides of the polygons that start or end at the point.
    auto sidesAt = [&](int16_t point) {
        long n = 0;
        for (const auto& list : polygons) {
            size_t count = 0;
            while (count < list.size() && list[count] >= 0)
                ++count;
            for (size_t e = 0; e < count; ++e)
                n += list[e] == point || list[(e + 1) % count] == point;
        }
        return n;
    };
    const long allSides = 3 + 3 + 4 + 3;
    struct TViewAt {
        Real cx, cy, half;
    } at{0, 0, 1.1L};
    THypModel model = THypModel::Disk;
    THypFills kept(at.cx, at.cy, at.half, model);
    auto fresh = [&] {
        THypFills f(at.cx, at.cy, at.half, model);
        return f.Picture(table, polygons);
    };
    std::vector<uint32_t> first = kept.Picture(table, polygons);
    EXPECT_EQ(kept.ctx.hypSides.Finds(), allSides);
    EXPECT_EQ(first, fresh());
    const auto none = [] {};
    const auto moveVertex = [&] { table.points[2] = {0.25L, 0.7L}; };
    const auto nudgeVertex = [&] { table.points[3].x = std::nextafter(table.points[3].x, Real(1)); };
    const auto reroute = [&] { polygons[3] = {0, 4, 1}; };
    const auto otherModel = [&] {
        HypConvertPoints(table.points.data(), static_cast<int32_t>(table.points.size()), THypModel::Disk,
                         THypModel::HalfPlane);
        model = THypModel::HalfPlane;
        kept.ctx.model = model;
    };
    struct {
        const char* name;
        TViewAt view;
        std::function<void()> change;
        long finds;
    } cases[] = {
        {"the view panned", {0.3L, -0.2L, 1.1L}, none, 0},
        {"the view zoomed in", {0.3L, 0.2L, 0.4L}, none, 0},
        {"the view beside all polygons but two", {1, 0.1L, 0.35L}, none, 0},
        {"a vertex moved", {0, 0, 1.1L}, moveVertex, sidesAt(2)},
        {"a vertex moved by its last bit", {0, 0, 1.1L}, nudgeVertex, sidesAt(3)},
        // 0 -> 4 and 4 -> 1 are new; 1 -> 0 is the polygon's side still.
        {"a polygon through another point", {0, 0, 1.1L}, reroute, 2},
        {"the other model", {0, 1.5L, 2}, otherModel, allSides},
    };
    for (const auto& c : cases) {
        c.change();
        at = c.view;
        kept.SetView(at.cx, at.cy, at.half);
        const long before = kept.ctx.hypSides.Finds();
        const std::vector<uint32_t> picture = kept.Picture(table, polygons);
        EXPECT_EQ(kept.ctx.hypSides.Finds() - before, c.finds) << c.name;
        EXPECT_EQ(picture, fresh()) << c.name;
    }
}

TEST(SphericalPolygonOutline, RunsFromPToQAtTheRadius) {
    struct {
        TVec3 O, P, Q;
        int count;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 25},
        {{1, 2, 3}, {1, 2, 5}, {1, 3.7320508075688772L, 4}, 16}, // 60 degrees, radius 2
        {{0, 0, 0}, {0, 0, 2}, {0, 2 * std::sin(0.01L), 2 * std::cos(0.01L)}, 2},
    };
    std::vector<TVec3> out;
    for (const auto& c : cases) {
        int k = SphericalPolygonOutline(c.O, c.P, c.Q, &out);
        EXPECT_EQ(k, c.count);
        EXPECT_EQ(SphericalPolygonOutline(c.O, c.P, c.Q, nullptr), k);
        ASSERT_EQ(out.size(), static_cast<size_t>(k));
        const Real radius = Vec3Distance(c.O, c.P);
        EXPECT_NEAR(double(Vec3Distance(out.front(), c.P)), 0, 1e-15);
        EXPECT_NEAR(double(Vec3Distance(out.back(), c.Q)), 0, 1e-12);
        const TVec3 normal = Vec3Cross(c.P - c.O, c.Q - c.O);
        Real previous = -1;
        for (TVec3 p : out) {
            EXPECT_NEAR(double(Vec3Distance(p, c.O)), double(radius), 1e-12);
            EXPECT_NEAR(double(Vec3Dot(p - c.O, normal)), 0, 1e-12); // in the plane of O, P, Q
            Real fromP = Vec3Distance(p, c.P);
            EXPECT_GT(fromP, previous); // moving steadily away from P
            previous = fromP;
        }
    }
    EXPECT_EQ(SphericalPolygonOutline({0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, &out), 1);
}

TEST(PrintThickness, BoundedToAHundred) {
    TFillContext ctx;
    struct {
        long long value;
        int16_t code;
        int16_t kept;
    } cases[] = {{3, 0, 3}, {-1, 14, 3}, {0, 0, 0}, {100, 0, 100}, {101, 17, 100}, {5000000000LL, 17, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(ctx.SetPrintThickness(c.value), c.code) << c.value;
        EXPECT_EQ(ctx.PrintThickness(), c.kept) << c.value;
    }
}

// --- targets ----------------------------------------------------------------------------------

TEST(FillPolygon, EachTargetGetsItsShape) {
    const TWorldView view = View();
    // Crosses the right edge of the view.
    const TVec2 poly[] = {{0, 0}, {8, 0}, {8, 2}, {0, 2}};
    TRecordingDc dc;
    dc.SelectPen(TPen{TPenStyle::Solid, 1, Rgb(255, 0, 0)});
    TFillContext ctx{&view, &dc, TDrawTarget::Screen};

    ASSERT_TRUE(FillPolygon(ctx, poly, 4, 5, true));
    ASSERT_EQ(dc.Records().size(), 1u);
    EXPECT_EQ(dc.Records()[0].op, TDcOp::FillRegion);
    EXPECT_EQ(dc.Records()[0].box, (TRect{250, 150, 500, 250})); // cut to the area

    dc.Clear();
    ctx.target = TDrawTarget::Printer;
    ASSERT_TRUE(FillPolygon(ctx, poly, 4, 5, true));
    ASSERT_EQ(dc.Records().size(), 1u);
    EXPECT_EQ(dc.Records()[0].op, TDcOp::Polygon);
    EXPECT_EQ(dc.Records()[0].state.pen.style, TPenStyle::Solid);
    for (TPoint p : dc.Records()[0].points)
        EXPECT_LE(p.x, 500);

    dc.Clear();
    ctx.target = TDrawTarget::Metafile;
    ASSERT_TRUE(FillPolygon(ctx, poly, 4, 5, false));
    ASSERT_EQ(dc.Records().size(), 1u);
    const TDcRecord& m = dc.Records()[0];
    EXPECT_EQ(m.op, TDcOp::Polygon);
    EXPECT_EQ(m.state.pen.style, TPenStyle::Null);
    EXPECT_EQ(m.state.fillMode, TFillMode::Winding);
    for (TPoint p : m.points)
        EXPECT_LE(p.x, 500);
    // The caller's pen and fill mode come back.
    EXPECT_EQ(dc.State().pen.style, TPenStyle::Solid);
    EXPECT_EQ(dc.State().fillMode, TFillMode::Alternate);

    // Far beyond 32-bit pixels the screen fill keeps its shape and finishes: a
    // region over billions of rows would take minutes, and corners cut to the
    // largest pixel would open the wedge to 45 degrees.
    dc.Clear();
    ctx.target = TDrawTarget::Screen;
    const TVec2 wedge[] = {{0, 0}, {1e12L, 1e11L}, {1e12L, -1e11L}}; // slope 0.1
    ASSERT_TRUE(FillPolygon(ctx, wedge, 3, 5, false));
    const TRect box = dc.Records()[0].box;
    EXPECT_EQ(box.left, 250);
    EXPECT_EQ(box.right, 500);
    EXPECT_GE(box.top, 250 - 26);
    EXPECT_LE(box.bottom, 250 + 26);

    // PiCTeX: a shading inside the view.
    TPictexWriter writer(view, [](Real v) { return FormatReal(v, 1, 4); });
    ctx.target = TDrawTarget::Pictex;
    ctx.pictex = &writer;
    ASSERT_TRUE(FillPolygon(ctx, poly, 4, 0, true));
    EXPECT_NE(writer.Text().find("vshade"), std::string::npos) << writer.Text();
    EXPECT_EQ(writer.Text().find("8.0000"), std::string::npos) << writer.Text();
}

} // namespace
