// Arcs on the recording device: chords as one polyline per visible piece, each
// piece's ends on the circle and in the view, the printer's arc in the device's
// counter-clockwise order, and the PiCTeX plot symbols of the pen widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernel/NumberText.h"
#include "platform/Bitmap.h"
#include "platform/DcRecording.h"
#include "platform/PaintDc.h"
#include "view/Arc.h"
#include "view/Fill.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace {

using namespace kv;

// The view [-5, 5] x [-5, 5] on 500 x 500 pixels.
struct TArcFixture : ::testing::Test {
    TWorldView view;
    TRecordingDc dc;
    TFillContext ctx;
    TArcFixture() {
        view.SetArea(TViewArea{0, 0, 500, 500, false});
        view.Sync();
        ctx.view = &view;
        ctx.dc = &dc;
    }
    std::vector<std::vector<TPoint>> Polylines() const {
        std::vector<std::vector<TPoint>> lines;
        for (const TDcRecord& r : dc.Records()) {
            EXPECT_EQ(r.op, TDcOp::Polyline);
            lines.push_back(r.points);
        }
        return lines;
    }
    TPoint Pixel(TVec2 p) const { return PixelOfPoint(view, p); }
    // Every point of every piece within 1.5 pixels of the circle and inside the area.
    void ExpectOnCircleInView(TVec2 C, Real rho) const {
        for (const auto& line : Polylines())
            for (TPoint p : line) {
                TVec2 w;
                view.PixelToWorld(p, &w);
                Real d = std::sqrt((w.x - C.x) * (w.x - C.x) + (w.y - C.y) * (w.y - C.y));
                EXPECT_NEAR(double(d), double(rho), 0.03) << p.x << "," << p.y;
                EXPECT_TRUE(p.x >= 0 && p.x <= 500 && p.y >= 0 && p.y <= 500) << p.x << "," << p.y;
            }
    }
};

TEST_F(TArcFixture, QuarterArcEndsWhereItsSweepSays) {
    struct {
        Real s;
        TVec2 end;
    } cases[] = {{PiDouble / 2, {0, 1}}, {-PiDouble / 2, {0, -1}}, {PiDouble, {-1, 0}}};
    for (const auto& c : cases) {
        dc.Clear();
        DrawArcClipped(ctx, {0, 0}, {1, 0}, c.s, 1);
        auto lines = Polylines();
        ASSERT_EQ(lines.size(), 1u) << double(c.s);
        EXPECT_GE(lines[0].size(), 11u) << "at least 10 chords";
        EXPECT_EQ(lines[0].front(), Pixel({1, 0}));
        EXPECT_EQ(lines[0].back(), Pixel(c.end)) << double(c.s);
        ExpectOnCircleInView({0, 0}, 1);
    }
}

TEST_F(TArcFixture, OnlyTheVisiblePiecesOfALargeCircle) {
    struct {
        const char* name;
        TVec2 C, P;
        Real s;
        size_t pieces;
        TVec2 through; // a point the drawing passes through
    } cases[] = {
        // Crosses the left and right edges once each; the start is far below.
        {"twice crossing", {0, -20}, {0, -41}, 2 * PiDouble, 1, {0, 1}},
        {"twice crossing clockwise", {0, -20}, {0, -41}, -2 * PiDouble, 1, {0, 1}},
        // The same circle started at its top, inside the view: one piece through the start.
        {"start inside", {0, -20}, {0, 1}, 2 * PiDouble, 1, {0, 1}},
        // Crosses all four sides; the piece through the start is joined into one.
        {"four pieces",
         {0, 0},
         {6 * std::cos(PiDouble / 4), 6 * std::sin(PiDouble / 4)},
         2 * PiDouble,
         4,
         {4.2426406871L, 4.2426406871L}},
        // An arc inside the view whose circle leaves it.
        {"arc inside",
         {0, -20},
         {20.5L * std::cos(PiDouble * 0.45L), -20 + 20.5L * std::sin(PiDouble * 0.45L)},
         0.1L * PiDouble,
         1,
         {0, 0.5L}},
        // A circle that passes the view by.
        {"outside", {20, 20}, {20, 30}, 2 * PiDouble, 0, {}},
    };
    for (const auto& c : cases) {
        dc.Clear();
        DrawArcClipped(ctx, c.C, c.P, c.s, 1);
        auto lines = Polylines();
        ASSERT_EQ(lines.size(), c.pieces) << c.name;
        TVec2 d = c.P - c.C;
        ExpectOnCircleInView(c.C, std::sqrt(d.x * d.x + d.y * d.y));
        if (!c.pieces) continue;
        // The pixel of `through` is within a pixel of the inner part of some piece.
        TPoint t = Pixel(c.through);
        bool found = false;
        for (const auto& line : lines)
            for (size_t i = 1; i + 1 < line.size(); ++i)
                found = found || (std::abs(line[i].x - t.x) <= 1 && std::abs(line[i].y - t.y) <= 1);
        EXPECT_TRUE(found) << c.name;
    }
}

TEST_F(TArcFixture, CrossingPiecesEndAtTheEdges) {
    // Centre (0, -20), radius 21: meets x = +-5 at y = sqrt(416) - 20.
    DrawArcClipped(ctx, {0, -20}, {0, -41}, 2 * PiDouble, 1);
    auto lines = Polylines();
    ASSERT_EQ(lines.size(), 1u);
    const Real y = std::sqrt(416.0L) - 20;
    // Counter-clockwise from the bottom: in at the right edge, out at the left.
    EXPECT_NEAR(lines[0].front().x, 500, 1);
    EXPECT_NEAR(lines[0].front().y, double(view.WorldToPixelY(y)), 1);
    EXPECT_NEAR(lines[0].back().x, 0, 1);
    EXPECT_NEAR(lines[0].back().y, double(view.WorldToPixelY(y)), 1);
}

TEST_F(TArcFixture, OrderedArcIsTheUpperHalfEitherWay) {
    DrawArcOrdered(ctx, {0, 0}, {-1, 0}, {1, 0});
    auto first = Polylines();
    dc.Clear();
    DrawArcOrdered(ctx, {0, 0}, {1, 0}, {-1, 0});
    auto second = Polylines();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first, second);
    for (TPoint p : first[0])
        EXPECT_LE(p.y, 250);
    EXPECT_EQ(first[0].front(), Pixel({1, 0}));
    EXPECT_EQ(first[0].back(), Pixel({-1, 0}));
    // DrawArcBetween takes the shorter arc whichever point comes first.
    for (int order = 0; order < 2; ++order) {
        dc.Clear();
        TVec2 P{1, 0}, Q{0, -1};
        if (order) std::swap(P, Q);
        DrawArcBetween(ctx, {0, 0}, P, Q);
        auto lines = Polylines();
        ASSERT_EQ(lines.size(), 1u);
        for (TPoint p : lines[0])
            EXPECT_TRUE(p.x >= 250 && p.y >= 250) << p.x << "," << p.y;
    }
}

TEST_F(TArcFixture, ChordCountIsCapped) {
    // A radius of a billion units passed directly.
    DrawArc(ctx, {0, -1e9L}, {0, 0}, {0, 0}, 2 * PiDouble, 1);
    auto lines = Polylines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), static_cast<size_t>(MaxArcChords + 1));
    // Below one pixel of radius nothing is drawn on the screen.
    dc.Clear();
    DrawArc(ctx, {0, 0}, {0.01L, 0}, {0.01L, 0}, 2 * PiDouble, 1);
    EXPECT_TRUE(dc.Records().empty());
}

// The chord counts against their definition: the fewest chords none of which
// strays more than half a pixel from the arc, at least 10 and at most
// MaxArcChords; sweeps on both sides of the tenth chord and radii from a pixel
// to a billion pixels.
TEST_F(TArcFixture, ChordCountsAreTheFewestWithinHalfAPixel) {
    const Real u = view.State().unitsPerPixelX;
    auto defined = [&](Real rho, Real s) {
        const double t = static_cast<double>((u * 0.5L) / rho);
        const double chords = (std::fabs(static_cast<double>(s)) * 0.5) / std::acos(1 - t);
        const int k = chords < MaxArcChords ? static_cast<int>(std::ceil(chords)) : MaxArcChords;
        return std::max(k, 10);
    };
    std::vector<std::pair<Real, Real>> cases; // radius, sweep
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> exponent(0, 9), sweep(-2 * PiDouble, 2 * PiDouble), jitter(-1, 1);
    for (int i = 0; i < 400; ++i) {
        const Real rho = u * std::pow(10.0L, static_cast<Real>(exponent(rng)));
        cases.push_back({rho, static_cast<Real>(sweep(rng))});
        // The sweep of exactly ten chords, and a hair either side of it.
        const Real ten = 20 * std::acos(1 - static_cast<double>((u * 0.5L) / rho));
        for (Real hair : {0.0L, 1e-15L, 1e-12L, 1e-9L, 1e-6L, 1e-3L, 2e-3L})
            cases.push_back({rho, ten * (1 + hair * static_cast<Real>(jitter(rng)))});
    }
    cases.push_back({u, PiDouble}), cases.push_back({u, 0}), cases.push_back({1e12L * u, 2 * PiDouble});
    for (auto [rho, s] : cases) {
        dc.Clear();
        DrawArc(ctx, {0, 0}, {rho, 0}, {rho, 0}, s, 1);
        auto lines = Polylines();
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(static_cast<int>(lines[0].size()) - 1, defined(rho, s))
            << "radius " << static_cast<double>(rho) << " sweep " << static_cast<double>(s);
    }
}

// Where an arc lies well inside the view it is drawn whole at once, and where it
// comes near a side its pieces are found: the lines are those of the pieces
// either way. Circles larger than the view (whole circles inside it are drawn
// directly), arcs of every sweep up to a half turn either way, ends from far
// inside the view to a hair from its sides, and ends off the circle.
TEST_F(TArcFixture, ArcsWellInsideTheViewAreDrawnAsTheirPieces) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> unit(0, 1), inView(-4.9, 4.9), exponent(0.5, 4);
    int drawn = 0;
    for (int round = 0; round < 3000; ++round) {
        const Real rho = std::pow(10.0L, static_cast<Real>(exponent(rng)));
        // A point of the circle inside the view, and the circle's centre.
        TVec2 X{static_cast<Real>(inView(rng)), static_cast<Real>(inView(rng))};
        if (round % 3 == 0) {
            // A hair inside a side of the view: 1e-9 to 1e-2 radii.
            const Real gap = rho * std::pow(10.0L, -2 - 7 * static_cast<Real>(unit(rng))) + 5e-5L;
            const int side = round / 3 % 4;
            (side < 2 ? X.x : X.y) = (side % 2 ? -1 : 1) * (5 - gap);
        }
        const Real a = 2 * PiDouble * static_cast<Real>(unit(rng));
        const TVec2 C{X.x - rho * std::cos(a), X.y - rho * std::sin(a)};
        // Sweeps from a millionth of the view's width to a half turn, both ways.
        const Real most = std::min(PiDouble, 15 / rho);
        Real s = most * std::pow(static_cast<Real>(unit(rng)), 3);
        if (round % 7 == 0) s = PiDouble;
        if (round % 2) s = -s;
        TVec2 P = X, E = P - C;
        if (round % 5 == 1) {
            // X is the end rather than the start.
            Vec2Rotate(&E, -s);
            std::swap(P, E);
            P = C + P;
            E = E - C;
        }
        Vec2Rotate(&E, s);
        E = C + E;
        if (round % 11 == 5) E = C + (E - C) * (round % 2 ? 0.5L : 1.0000001L); // off the circle
        SCOPED_TRACE(testing::Message() << "round " << round << " radius " << static_cast<double>(rho)
                                        << " sweep " << static_cast<double>(s));
        dc.Clear();
        DrawArcClippedTo(ctx, C, P, E, s, 1);
        auto whole = Polylines();
        dc.Clear();
        DrawArcPieces(ctx, C, P, E, s, 1);
        ASSERT_EQ(whole, Polylines());
        drawn += !whole.empty();
    }
    EXPECT_GT(drawn, 2500);
}

// Each end of a screen arc's chords is the view's own pixel of the point of the
// arc it stands for (the start turned by i / k of the sweep, in extended
// precision), also beyond the area's sides and with the offsets of a printed
// area; only points within a millionth of a pixel of a rounding boundary or of a
// side may go either way.
TEST(ScreenArcChords, EndsAreTheViewsPixelsOfTheirPointsOnTheArc) {
    const TViewArea areas[] = {{0, 0, 500, 500, false}, {7, 11, 300, 200, false}};
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> unit(0, 1), place(-8, 8);
    long checked = 0, outside = 0;
    for (const TViewArea& area : areas) {
        TWorldView view;
        view.SetArea(area);
        view.Sync();
        const TViewState& v = view.State();
        TRecordingDc dc;
        TFillContext ctx{&view, &dc};
        // Within a millionth of a pixel of where a coordinate's pixel changes.
        auto undecided = [](Real a, int32_t size) {
            const Real f = a - std::floor(a);
            return std::fabs(f - 0.5L) < 1e-6L || std::fabs(a) < 1e-6L || std::fabs(a - size) < 1e-6L;
        };
        for (int round = 0; round < 1500; ++round) {
            const TVec2 C{static_cast<Real>(place(rng)), static_cast<Real>(place(rng))};
            // From a little over a pixel to ten thousand pixels.
            const Real rho = v.unitsPerPixelX * std::pow(10.0L, 0.1L + 4 * static_cast<Real>(unit(rng)));
            const Real a = 2 * PiDouble * static_cast<Real>(unit(rng));
            const Real s = 4 * PiDouble * (static_cast<Real>(unit(rng)) - 0.5L);
            const TVec2 P{C.x + rho * std::cos(a), C.y + rho * std::sin(a)};
            dc.Clear();
            DrawArc(ctx, C, P, P, s, 1);
            ASSERT_EQ(dc.Records().size(), 1u) << round;
            const std::vector<TPoint>& line = dc.Records()[0].points;
            const int k = static_cast<int>(line.size()) - 1;
            for (int i = 0; i <= k; ++i) {
                const Real t = a + s * i / k;
                const TVec2 X{C.x + rho * std::cos(t), C.y + rho * std::sin(t)};
                const Real ax = (X.x - v.xmin) * v.pixelsPerUnitX, ay = (v.ymax - X.y) * v.pixelsPerUnitY;
                if (undecided(ax, area.width) || undecided(ay, area.height)) continue;
                TPoint expected;
                outside += view.WorldToPixel(X, &expected) == 0;
                ASSERT_EQ(line[static_cast<size_t>(i)], expected)
                    << "area " << area.left << " round " << round << " end " << i << " of " << k;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100000);
    EXPECT_GT(outside, 10000);
}

// DrawArcBetween may take an arc's sweep in double on the screen; its lines are
// those of the sweep in extended precision, also where the arc's end lies on a
// pixel's boundary (the quick sweep's chords may fall on either side of it there).
TEST_F(TArcFixture, AQuickSweepDrawsTheLinesOfTheExactOne) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> unit(0, 1), inView(-3, 3);
    const TViewState& v = view.State();
    int drawn = 0;
    for (int round = 0; round < 4000; ++round) {
        const Real rho = std::pow(10.0L, -1.3L + 2 * static_cast<Real>(unit(rng)));
        const TVec2 C{static_cast<Real>(inView(rng)), static_cast<Real>(inView(rng))};
        const Real a = 2 * PiDouble * static_cast<Real>(unit(rng));
        // Sweeps clear of 0, a right angle and a half turn, either way.
        Real s = 0.05L + (PiDouble - 0.1L) * static_cast<Real>(unit(rng));
        if (std::fabs(s - PiDouble / 2) < 0.01L) s += 0.02L;
        if (round % 2) s = -s;
        const TVec2 P{C.x + rho * std::cos(a), C.y + rho * std::sin(a)};
        TVec2 Q{C.x + rho * std::cos(a + s), C.y + rho * std::sin(a + s)};
        if (round % 3 != 0) {
            // The end moved along the circle to where its x lies on a boundary
            // between two pixels.
            const Real x = v.xmin + (std::floor((Q.x - v.xmin) * v.pixelsPerUnitX) + 0.5L) * v.unitsPerPixelX;
            const Real h = rho * rho - (x - C.x) * (x - C.x);
            if (!(h > 0)) continue;
            Q = {x, C.y + (Q.y >= C.y ? 1 : -1) * std::sqrt(h)};
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        dc.Clear();
        DrawArcBetween(ctx, C, P, Q);
        auto quick = Polylines();
        dc.Clear();
        TVec2 from = P, to = Q;
        if (Vec2SignedAngle(from, C, to) < 0) std::swap(from, to);
        DrawArcClippedTo(ctx, C, from, to, std::fabs(Vec2SignedAngle(from, C, to)), 0);
        ASSERT_EQ(quick, Polylines());
        drawn += !quick.empty();
    }
    EXPECT_GT(drawn, 2000);
}

TEST(PrinterArc, NegativeSweepDrawsTheShortArc) {
    // The printer path drawn by the device's own arc into a bitmap.
    TWorldView view;
    view.SetArea(TViewArea{0, 0, 200, 200, false});
    view.SetViewCentreHalf(0, 0, 2, 2, false);
    view.Sync();
    for (Real s : {PiDouble / 2, -PiDouble / 2}) {
        TBitmap bitmap(200, 200);
        std::unique_ptr<TDeviceContext> bitmapDc = MakeBitmapDc(bitmap);
        TDeviceContext& dc = *bitmapDc;
        dc.SelectPen(TPen{TPenStyle::Solid, 3, Rgb(0, 0, 0)});
        TFillContext ctx{&view, &dc, TDrawTarget::Printer};
        DrawArcClipped(ctx, {0, 0}, {1, 0}, s, 1);
        auto black = [&](TVec2 p) {
            TPoint q = PixelOfPoint(view, p);
            return bitmap.Pixel(q.x, q.y) == Rgb(0, 0, 0);
        };
        const Real h = std::sqrt(0.5L);
        const Real side = s > 0 ? 1 : -1;
        EXPECT_TRUE(black({h, side * h})) << double(s);    // the quarter asked for
        EXPECT_FALSE(black({-h, -side * h})) << double(s); // not the other three
        EXPECT_FALSE(black({-1, 0})) << double(s);
    }
}

TEST_F(TArcFixture, PrinterArcTooShortForAPixelIsNotAWholeCircle) {
    // Equal end pixels ask the device for the whole ellipse.
    ctx.target = TDrawTarget::Printer;
    DrawArcClipped(ctx, {0, 0}, {1, 0}, 1e-4L, 1);
    EXPECT_TRUE(dc.Records().empty());
    DrawArcClipped(ctx, {0, 0}, {1, 0}, 2 * PiDouble, 1);
    ASSERT_EQ(dc.Records().size(), 1u);
    EXPECT_EQ(dc.Records()[0].op, TDcOp::Arc);
}

TEST(PictexArc, PlotSymbolsOfThePenWidths) {
    TWorldView view;
    view.SetArea(TViewArea{0, 0, 500, 500, false});
    view.Sync();
    struct {
        int width;
        const char* before; // "" none
        bool reset;
    } cases[] = {
        {0, "", false}, {1, "", false}, {2, "sevenrm", true}, {3, "tenrm", true}, {7, "tenrm", true}};
    for (const auto& c : cases) {
        TPictexWriter writer(view, [](Real v) { return FormatReal(v, 1, 2); });
        TRecordingDc dc;
        TFillContext ctx{&view, &dc, TDrawTarget::Pictex};
        ctx.pictex = &writer;
        DrawArcClipped(ctx, {0, 0}, {1, 0}, PiDouble / 2, c.width);
        std::string expected;
        if (*c.before) expected += std::string("\\setplotsymbol({\\") + c.before + " .})\r\n";
        expected += "\\circulararc 90.00 degrees from 1.00 0.00 center at 0.00 0.00\r\n";
        if (c.reset) expected += "\\setplotsymbol({\\fiverm .})\r\n";
        EXPECT_EQ(writer.Text(), expected) << c.width;
        EXPECT_TRUE(dc.Records().empty());
    }
    // An arc too large for the arc command is a polyline alone, whatever the pen.
    TPictexWriter writer(view, [](Real v) { return FormatReal(v, 1, 2); });
    PictexArcWithPen(writer, {0, 0}, {400, 0}, 10, 3);
    EXPECT_EQ(writer.Text().find("setplotsymbol"), std::string::npos) << writer.Text();
    EXPECT_NE(writer.Text().find("plot"), std::string::npos) << writer.Text();
}

} // namespace
