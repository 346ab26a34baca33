// The axes and grid layer drawn into a recording device context (and into the
// PiCTeX writer). Expected pixels come from the view's closed forms: on a
// 500 x 500 area a view of half-width hw centred at c puts world x at
// (x - c.x + hw) * 250 / hw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "framework/StyleSlots.h"
#include "kernel/NumberText.h"
#include "platform/DcRecording.h"
#include "platform/Font.h"
#include "view/AxesGrid.h"
#include "view/Pens.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

const TColorRef GridGreen = Rgb(0, 160, 0), AxisBlue = Rgb(0, 0, 160);

struct TSegment {
    TPoint a, b;
};

struct TLayer {
    TWorldView view;
    TAxesGridSettings s;
    TPenContext pens;
    TAxesLook look;
    TRecordingDc dc;

    explicit TLayer(int32_t width = 500, int32_t height = 500) {
        view.SetArea({0, 0, width, height, false});
        view.Sync();
        UpdateDerivedScales(s, view.State());
        look.tickLabelFont = MakeLogFont("Arial", 10, 96);
        look.axisNameFont = MakeLogFont("Arial", 12, 96);
        look.axisColor = AxisBlue;
        look.gridColor = GridGreen;
        look.labelBoxColor = Rgb(255, 255, 255);
    }
    void SetView(Real cx, Real cy, Real hw) {
        ASSERT_EQ(view.SetViewByCentre(cx, cy, hw), 0);
        UpdateDerivedScales(s, view.State());
    }
    void Paint(TPictexWriter* pictex = nullptr) {
        dc.Clear();
        DrawAxesAndGrid(dc, view, s, pens, look, pictex);
    }
    std::vector<const TDcRecord*> Ops(TDcOp op) const {
        std::vector<const TDcRecord*> out;
        for (const TDcRecord& r : dc.Records())
            if (r.op == op) out.push_back(&r);
        return out;
    }
    // The segments of every batch drawn with the pen.
    std::vector<TSegment> Segments(const TPen& pen) const {
        std::vector<TSegment> out;
        for (const TDcRecord* r : Ops(TDcOp::PolySegments))
            if (r->state.pen == pen)
                for (size_t i = 0; i + 1 < r->points.size(); i += 2)
                    out.push_back({r->points[i], r->points[i + 1]});
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const TDcRecord* r : Ops(TDcOp::TextOut))
            out.push_back(r->text);
        return out;
    }
};

const TPen NormalGrid{TPenStyle::Solid, 1, GridGreen};
const TPen DottedGrid{TPenStyle::Dot, 1, GridGreen};
const TPen AxisPen{TPenStyle::Solid, 1, AxisBlue};

bool Horizontal(const TSegment& s) {
    return s.a.y == s.b.y;
}

std::string Format4(Real v) {
    return FormatReal(v, 0, 4);
}

} // namespace

// --- tick ranges ------------------------------------------------------------------------------

TEST(AxesGrid, TickRangeKeepsAboutAHundredIntervalsAndNeverOneWiderThanTheView) {
    struct TCase {
        Real halfWidth, interval;
        bool tickMarks;
        Real expected;
    } cases[] = {
        {500, 1, true, 10},      // 1000 intervals -> 100
        {50, 1, true, 1},        // exactly 100 stays
        {50.6L, 1, true, 10},    // 101.2 is one too many
        {5000, 1, false, 100},   // whatever the tick marks
        {0.001L, 1, true, 0.1L}, // wider than the view: a tenth per paint
        {0.001L, 1, false, 1},   // without tick marks it stays
    };
    for (const TCase& c : cases) {
        TLayer t;
        t.s.tickMarks = c.tickMarks;
        t.SetView(0, 0, c.halfWidth);
        t.view.SetTickIntervals(c.interval, c.interval);
        TickRange(t.view, t.s);
        EXPECT_NEAR(static_cast<double>(t.view.State().tickIntervalX), static_cast<double>(c.expected),
                    1e-12 * static_cast<double>(c.expected))
            << static_cast<double>(c.halfWidth);
    }
}

TEST(AxesGrid, OnePaintOfATinyViewShrinksTheIntervalOnce) {
    TLayer t;
    t.s.axesShown = true;
    t.SetView(0, 0, 0.001L);
    t.Paint();
    EXPECT_NEAR(static_cast<double>(t.view.State().tickIntervalX), 0.1, 1e-15);
    t.Paint();
    EXPECT_NEAR(static_cast<double>(t.view.State().tickIntervalX), 0.01, 1e-16);
}

TEST(AxesGrid, TickRangeGivesTheIndicesTruncatedTowardZero) {
    TLayer t;
    t.SetView(0.5L, -0.25L, 2.2L); // x in [-1.7, 2.7], y in [-2.45, 1.95]
    TTickRange r = TickRange(t.view, t.s);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.xFirst, -1);
    EXPECT_EQ(r.xLast, 2);
    EXPECT_EQ(r.yFirst, -2);
    EXPECT_EQ(r.yLast, 1);
}

// Indices beyond 32 bits, or a count that is not finite, switch tick marks off
// and draw nothing of the grid, instead of looping for ever or overflowing.
TEST(AxesGrid, IndicesThatDoNotFitSwitchTickMarksOffAndDrawNoGrid) {
    struct TCase {
        const char* name;
        Real centre, halfWidth, interval;
    } cases[] = {
        {"far from the origin", 1e12L, 1, 1},
        {"interval 0", 0, 5, 0},
        {"denormal interval", 0, 5, 1e-4940L},
        {"interval not a number", 0, 5, std::nanl("")},
    };
    for (const TCase& c : cases) {
        TLayer t;
        t.s.axesShown = true;
        t.s.gridPoints = true;
        t.s.gridFlags = 15 | GridRectangular;
        t.s.tickLabelFlags = TickLabelsX | TickLabelsY;
        t.SetView(c.centre, 0, c.halfWidth);
        t.view.SetTickIntervals(c.interval, 1);
        t.Paint();
        EXPECT_FALSE(t.s.tickMarks) << c.name;
        EXPECT_TRUE(t.Segments(NormalGrid).empty()) << c.name;
        EXPECT_TRUE(t.Texts().empty()) << c.name;
    }
}

// --- label texts ------------------------------------------------------------------------------

TEST(AxesGrid, PiFractionWritesMultiplesOfPi) {
    struct TCase {
        Real value;
        const char* screen;
        const char* tex;
    } cases[] = {
        {1.5707963L, "p/2", "\\pi/2"},
        {3.14159265L, "p", "\\pi"},
        {-2.35619449L, "-3p/4", "-3\\pi/4"},
        {2 * Pi80, "2p", "2\\pi"},
        {0, "0p", "0\\pi"},
        {-Pi80, "-p", "-\\pi"},
        {Pi80 / 3, "p/3", "\\pi/3"},
        {-5 * Pi80 / 6, "-5p/6", "-5\\pi/6"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(PiFraction(c.value, PiFractionLimit, "p"), c.screen) << static_cast<double>(c.value);
        EXPECT_EQ(PiFraction(c.value, PiFractionLimit, "\\pi"), c.tex) << static_cast<double>(c.value);
    }
}

TEST(AxesGrid, RationalApproxTakesTheFirstFittingDenominatorOrTheClosestFraction) {
    struct TCase {
        Real v;
        int limit;
        int32_t p, q;
    } cases[] = {
        {0.5L, 100, 1, 2},
        {-0.75L, 100, -3, 4},
        {0.3333333L, 100, 1, 3},
        {0.6L, 100, 3, 5},
        {0, 100, 0, 1},
        // No q up to 100 brings 100/101 within 0.005 of an integer: 99/100 comes closest.
        {100.0L / 101, 100, 99, 100},
        // Nor 1/101: 1/100 is the closest.
        {1.0L / 101, 100, 1, 100},
        {-1.0L / 101, 100, -1, 100},
    };
    for (const TCase& c : cases) {
        TRational r = RationalApprox(c.v, c.limit);
        EXPECT_EQ(r.p, c.p) << static_cast<double>(c.v);
        EXPECT_EQ(r.q, c.q) << static_cast<double>(c.v);
    }
}

TEST(AxesGrid, TickLabelTextHasTheAxisDecimalsOrTheIntegerPart) {
    struct TCase {
        Real value;
        int decimals;
        const char* text;
    } cases[] = {
        {2, 1, "2.0"},
        {-0.5L, 2, "-0.50"},
        {12.345L, 0, "12"},
        {-0.3L, 0, "0"},
        {-7.9L, 0, "-7"},
        {0.25L, 3, "0.250"},
        {1e15L, 0, "1000000000000000"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TickLabelText(c.value, c.decimals, false, "p"), c.text) << static_cast<double>(c.value);
}

// --- angles -----------------------------------------------------------------------------------

TEST(AxesGrid, PolarAngleAgreesWithAtan2InEveryOctantAndOnTheAxes) {
    for (int k = 0; k < 16; ++k) {
        // The middle of each half-octant, and the directions on the axes.
        const long double a = -Pi80 + (k + 0.5L) * Pi80 / 8;
        const long double x = 3 * std::cos(a), y = 3 * std::sin(a);
        EXPECT_NEAR(static_cast<double>(PolarAngle(x, y)), static_cast<double>(std::atan2(y, x)), 1e-15) << k;
    }
    EXPECT_EQ(PolarAngle(2, 0), 0);
    EXPECT_NEAR(static_cast<double>(PolarAngle(-2, 0)), std::numbers::pi, 1e-15);
    EXPECT_NEAR(static_cast<double>(PolarAngle(0, 2)), std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(static_cast<double>(PolarAngle(0, -2)), -std::numbers::pi / 2, 1e-15);
}

TEST(AxesGrid, AngleRangeOfRectSpansWhatTheOriginSees) {
    // Rectangles around the origin in every direction; the range runs
    // counter-clockwise from the first corner the origin sees to the last.
    struct TCase {
        Real xmin, xmax, ymin, ymax;
        Real a0, a1; // by atan2
    } cases[] = {
        {1, 3, 1, 3, std::atan2(1.0L, 3.0L), std::atan2(3.0L, 1.0L)},                  // origin left, below
        {1, 3, -3, -1, std::atan2(-3.0L, 1.0L), std::atan2(-1.0L, 3.0L)},              // left, above
        {1, 3, -1, 2, std::atan2(-1.0L, 1.0L), std::atan2(2.0L, 1.0L)},                // left only
        {-3, -1, -3, -1, std::atan2(-1.0L, -3.0L), std::atan2(-3.0L, -1.0L)},          // right, above
        {-3, -1, 1, 3, std::atan2(3.0L, -1.0L), std::atan2(1.0L, -3.0L)},              // right, below
        {-3, -1, -1, 2, std::atan2(2.0L, -1.0L), std::atan2(-1.0L, -1.0L) + 2 * Pi80}, // right only
        {-1, 2, 1, 3, std::atan2(1.0L, 2.0L), std::atan2(1.0L, -1.0L)},                // below only
        {-1, 2, -3, -1, std::atan2(-1.0L, -1.0L), std::atan2(-1.0L, 2.0L)},            // above only
        {-1, 2, -3, 1, 0, 2 * Pi80},                                                   // inside
    };
    for (const TCase& c : cases) {
        Real a0, a1;
        AngleRangeOfRect(c.xmin, c.xmax, c.ymin, c.ymax, &a0, &a1);
        EXPECT_NEAR(static_cast<double>(a0), static_cast<double>(c.a0), 1e-15) << c.xmin << " " << c.ymin;
        EXPECT_NEAR(static_cast<double>(a1), static_cast<double>(c.a1), 1e-15) << c.xmin << " " << c.ymin;
        EXPECT_LT(a0, a1);
    }
    Real rmin, rmax;
    RadiusRangeOfRect(3, 6, -2, 4, &rmin, &rmax);
    EXPECT_EQ(rmin, 3);
    EXPECT_NEAR(static_cast<double>(rmax), std::sqrt(52.0), 1e-15);
    RadiusRangeOfRect(-1, 2, -3, 1, &rmin, &rmax);
    EXPECT_EQ(rmin, 0);
}

TEST(AxesGrid, ArrowBarbsTurnTheDirectionBy150Degrees) {
    std::array<TVec2, 2> b = ArrowBarbs({2, 0});
    EXPECT_NEAR(static_cast<double>(b[0].x), -1.732, 1e-15);
    EXPECT_NEAR(static_cast<double>(b[0].y), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(b[1].x), -1.732, 1e-15);
    EXPECT_NEAR(static_cast<double>(b[1].y), -1, 1e-15);
    b = ArrowBarbs({0, 1});
    EXPECT_NEAR(static_cast<double>(b[0].x), -0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(b[0].y), -0.866, 1e-15);
    EXPECT_NEAR(static_cast<double>(b[1].x), 0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(b[1].y), -0.866, 1e-15);
}

// --- the layer on the device --------------------------------------------------------------------

TEST(AxesGrid, NothingWhenAxesGridAndGridPointsAreOff) {
    TLayer t;
    t.s.gridFlags = 0;
    t.SetView(0, 0, 500);
    t.Paint();
    EXPECT_TRUE(t.dc.Records().empty());
    EXPECT_EQ(t.view.State().tickIntervalX, 1) << "no tick range either";
}

TEST(AxesGrid, FirstQuadrantGridDrawsOnlyItsLinesAndTheAxesStartAtTheOrigin) {
    TLayer t; // x and y in [-5, 5], the origin at pixel (250, 250)
    t.s.axesShown = true;
    t.s.gridFlags = GridQuadrantI | GridRectangular;
    t.Paint();
    std::vector<TSegment> grid = t.Segments(NormalGrid);
    int horizontal = 0, vertical = 0;
    for (const TSegment& s : grid) {
        EXPECT_GE(std::min(s.a.x, s.b.x), 250);
        EXPECT_LE(std::max(s.a.y, s.b.y), 250);
        (Horizontal(s) ? horizontal : vertical)++;
        // Each line starts on an axis.
        EXPECT_TRUE(Horizontal(s) ? s.a.x == 250 : s.a.y == 250);
    }
    EXPECT_EQ(horizontal, 6); // y = 0 .. 5
    EXPECT_EQ(vertical, 6);
    // The axes run from the origin to the right and top margins.
    std::vector<TSegment> axes = t.Segments(AxisPen);
    ASSERT_FALSE(axes.empty());
    EXPECT_EQ(axes[0].a.x, 250);
    EXPECT_EQ(axes[0].a.y, 250);
    EXPECT_GE(axes[0].b.x, 498);
    bool yAxis = false;
    for (const TSegment& s : axes)
        yAxis |= s.a.x == 250 && s.b.x == 250 && s.a.y == 250 && s.b.y <= 2;
    EXPECT_TRUE(yAxis);
}

TEST(AxesGrid, QuadrantsCutTheLinesAtTheAxes) {
    // Quadrants I and III: upper lines to the right of the y axis, lower lines to
    // its left; x = 0 and y = 0 carry both halves.
    TLayer t;
    t.s.gridFlags = GridQuadrantI | GridQuadrantIII | GridRectangular;
    t.Paint();
    for (const TSegment& s : t.Segments(NormalGrid)) {
        const int32_t left = std::min(s.a.x, s.b.x), right = std::max(s.a.x, s.b.x);
        const int32_t top = std::min(s.a.y, s.b.y), bottom = std::max(s.a.y, s.b.y);
        // Upper lines start at the y axis, lower ones end there; y = 0 is both.
        const bool onAxis = Horizontal(s) ? s.a.y == 250 : s.a.x == 250;
        const int32_t towardAxis =
            Horizontal(s) ? (s.a.y < 250 ? left : right) : (s.a.x > 250 ? bottom : top);
        const bool touches = Horizontal(s) ? left == 250 || right == 250 : top == 250 || bottom == 250;
        EXPECT_TRUE(onAxis ? touches : towardAxis == 250) << s.a.x << "," << s.a.y;
    }
    EXPECT_EQ(t.Segments(NormalGrid).size(), 2u * (5 + 6)); // 0 .. 5 one way, -4 .. 0 the other
}

// Lines beyond the view would land on the sentinel rows outside the drawing
// area (on paper: in the margin).
TEST(AxesGrid, GridLinesStayInsideAViewThatDoesNotContainTheOrigin) {
    // 10 lines each way inside the view (none on its lower or left edge); an axis
    // in view carries two halves.
    struct TCase {
        Real cx, cy;
        size_t lines;
    } cases[] = {{0, -20, 21},
                 {0, 20, 21},
                 {-20, 0, 21},
                 {20, 0, 21},
                 {-20, -20, 20},
                 // Far away, yet within 32-bit indices: only the lines in view are visited.
                 {2e9L, -2e9L, 20},
                 {-2e9L, 2e9L, 20}};
    for (const TCase& c : cases) {
        TLayer t;
        t.s.gridFlags = 15 | GridRectangular;
        t.SetView(c.cx, c.cy, 5);
        t.Paint();
        std::vector<TSegment> grid = t.Segments(NormalGrid);
        EXPECT_EQ(grid.size(), c.lines) << c.cx << "," << c.cy;
        for (const TSegment& s : grid)
            for (TPoint p : {s.a, s.b}) {
                EXPECT_GE(p.x, 0);
                EXPECT_LE(p.x, 500);
                EXPECT_GE(p.y, 0);
                EXPECT_LE(p.y, 500);
            }
    }
}

TEST(AxesGrid, LabelFrequencyFiveLabelsEveryFifthTickAndDrawsItsLineSolid) {
    TLayer t;
    t.SetView(0, 0, 12); // interval 1, ticks -12 .. 12
    t.s.axesShown = true;
    t.s.gridFlags = 15 | GridRectangular | GridDotted;
    t.s.tickLabelFlags = TickLabelsX;
    t.s.labelFrequencyX = 5;
    t.Paint();
    EXPECT_EQ(t.Texts(), (std::vector<std::string>{"-10.0", "-5.0", "5.0", "10.0"}));
    // Vertical lines at multiples of 5 are solid (x = 0 twice: one per half), the others dotted.
    std::vector<int32_t> strongColumns;
    for (const TSegment& s : t.Segments(NormalGrid)) {
        EXPECT_FALSE(Horizontal(s));
        strongColumns.push_back(s.a.x);
    }
    std::vector<int32_t> expected;
    for (int x : {-10, -5, 0, 0, 5, 10})
        expected.push_back(static_cast<int32_t>(std::lround((x + 12) * 250.0 / 12)));
    std::sort(strongColumns.begin(), strongColumns.end());
    EXPECT_EQ(strongColumns, expected);
    int dottedVertical = 0, dottedHorizontal = 0;
    for (const TSegment& s : t.Segments(DottedGrid))
        (Horizontal(s) ? dottedHorizontal : dottedVertical)++;
    EXPECT_EQ(dottedVertical, 12 + 13 - 6); // -11 .. 0 and 0 .. 12
    EXPECT_EQ(dottedHorizontal, 12 + 13) << "y frequency 1: every horizontal line dotted on screen";
    // Each pen's strokes in one call.
    EXPECT_EQ(t.Ops(TDcOp::PolySegments).size(), 3u);
}

TEST(AxesGrid, TicksAndLabelsSitOnTheirPixels) {
    TLayer t; // 50 pixels per unit, origin at (250, 250); major tick 10 pixels
    t.s.axesShown = true;
    t.s.tickLabelFlags = TickLabelsX | TickLabelsY;
    t.Paint();
    std::vector<TSegment> axes = t.Segments(AxisPen);
    int xTicks = 0, yTicks = 0;
    for (const TSegment& s : axes) {
        if (s.a.x == s.b.x && s.a.y == 255 && s.b.y == 244) {
            ++xTicks;
            EXPECT_EQ((s.a.x - 250) % 50, 0);
        }
        if (s.a.y == s.b.y && s.a.x == 245 && s.b.x == 256) {
            ++yTicks;
            EXPECT_EQ((s.a.y - 250) % 50, 0);
        }
    }
    EXPECT_EQ(xTicks, 11); // -5 .. 5 with the origin (both axes drawn)
    EXPECT_EQ(yTicks, 11);
    // x labels centred below the tick's lower end, y labels ending left of the tick;
    // nothing at 0 while both axes are drawn, nothing starting left of the area.
    for (const TDcRecord* r : t.Ops(TDcOp::TextOut)) {
        const TRect& b = r->box;
        if (r->text.find('.') == std::string::npos) continue;
        EXPECT_NE(r->text, "0.0");
        const bool xLabel = b.top == 255;
        if (xLabel) {
            Real value = std::stold(r->text);
            EXPECT_NEAR((b.left + b.right) / 2.0, 250 + 50 * static_cast<double>(value), 1.0) << r->text;
        } else {
            EXPECT_EQ(b.right, 245) << r->text;
            Real value = std::stold(r->text);
            EXPECT_NEAR((b.top + b.bottom) / 2.0, 250 - 50 * static_cast<double>(value), 1.0) << r->text;
        }
    }
    // -5.0 on the x axis would start left of the area, 5.0 on the y axis above it.
    EXPECT_EQ(t.Texts().size(), 9u + 9u);
}

TEST(AxesGrid, LabelsOnTheFrameRunAlongTheBottomAndLeftEdges) {
    TLayer t;
    t.SetView(20, 20, 5); // no axis in view: the labels still go on the frame
    t.s.axesShown = true;
    t.s.tickLabelFlags = TickLabelsX | TickLabelsY | TickLabelsOnEdge;
    t.Paint();
    int x = 0, y = 0;
    for (const TDcRecord* r : t.Ops(TDcOp::TextOut)) {
        const Real value = std::stold(r->text);
        if (r->box.left > 1) { // x labels: above the bottom margin (0.01 units, half a pixel)
            ++x;
            EXPECT_NEAR(r->box.bottom, 499.5, 0.5) << r->text;
            EXPECT_NEAR((r->box.left + r->box.right) / 2.0, (static_cast<double>(value) - 15) * 50, 1.0);
        } else {
            ++y;
            // y labels start at the left margin.
            EXPECT_NEAR((r->box.top + r->box.bottom) / 2.0, (25 - static_cast<double>(value)) * 50, 1.0);
        }
    }
    EXPECT_EQ(x, 10); // 16 .. 25 (15 would start left of the area)
    EXPECT_EQ(y, 10); // 15 .. 24 (25 would start above it)
}

TEST(AxesGrid, LabelsAtZeroFollowTheAxesKind) {
    // The x label at 0 is left out where the y axis is drawn, and the reverse.
    struct TCase {
        int16_t kind;
        bool xZero, yZero;
    } cases[] = {{AxesX, true, false},
                 {AxesY, false, true},
                 {AxesBoth, false, false},
                 {AxesPolar, false, true}}; // kind 4 labels x from the first positive tick
    for (const TCase& c : cases) {
        TLayer t;
        t.s.axesShown = true;
        t.s.axesKind = c.kind;
        t.s.tickLabelFlags = TickLabelsX | TickLabelsY | TickLabelsOnEdge;
        t.s.decimalsX = 0;
        t.s.decimalsY = 2;
        t.Paint();
        std::vector<std::string> texts = t.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), c.xZero ? 1 : 0) << c.kind;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "0.00"), c.yZero ? 1 : 0) << c.kind;
    }
}

TEST(AxesGrid, ScreenLabelsInMultiplesOfPiUseThePiCharacter) {
    TLayer t;
    t.s.axesShown = true;
    t.s.tickLabelFlags = TickLabelsX;
    t.s.piMultiplesX = true;
    t.view.SetTickIntervals(Pi80 / 2, 1);
    t.Paint();
    EXPECT_EQ(t.Texts(), (std::vector<std::string>{"-3p/2", "-p", "-p/2", "p/2", "p", "3p/2"}));
    for (const TDcRecord* r : t.Ops(TDcOp::TextOut))
        EXPECT_EQ(r->state.font, t.look.tickLabelFont);
}

TEST(AxesGrid, TextBoxesAreFilledOnlyWhenAsked) {
    for (bool boxes : {true, false}) {
        TLayer t;
        t.s.axesShown = true;
        t.s.tickLabelFlags = TickLabelsX;
        t.look.labelBoxes = boxes;
        t.look.labelBoxColor = Rgb(250, 240, 200);
        t.Paint();
        std::vector<const TDcRecord*> texts = t.Ops(TDcOp::TextOut), fills = t.Ops(TDcOp::FillRect);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(fills.size(), boxes ? texts.size() : 0u);
        for (const TDcRecord* r : texts) {
            EXPECT_EQ(r->state.textColor, AxisBlue);
            EXPECT_EQ(r->state.bkMode, boxes ? TBkMode::Opaque : TBkMode::Transparent);
        }
        for (const TDcRecord* r : fills)
            EXPECT_EQ(r->brush, TBrush::Solid(Rgb(250, 240, 200)));
    }
}

TEST(AxesGrid, AxisNamesGoToTheSideWithoutTickLabels) {
    // x name: right end, left of the anchor; above the axis beside an arrow when
    // the x labels are below it. y name: under the top, right of the axis when the
    // y labels are on its left.
    struct TCase {
        bool arrows;
        int16_t flags;
        bool xAbove, yRight;
    } cases[] = {
        {true, TickLabelsX, true, false},
        {true, TickLabelsX | TickLabelsY, true, true},
        {true, TickLabelsY, false, true},
        {true, 0, false, false},
    };
    for (const TCase& c : cases) {
        TLayer t;
        t.s.axesShown = true;
        t.s.axisNamesShown = true;
        t.s.arrows = c.arrows;
        t.s.tickLabelFlags = c.flags;
        t.s.axisNames = {"abc", "def", "z"};
        t.Paint();
        const TDcRecord *x = nullptr, *y = nullptr;
        for (const TDcRecord* r : t.Ops(TDcOp::TextOut)) {
            if (r->text == "abc") x = r;
            if (r->text == "def") y = r;
        }
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->state.font, t.look.axisNameFont);
        EXPECT_EQ(x->box.right, 500 - 4) << "ends 4 pixels inside the right edge";
        if (c.xAbove)
            EXPECT_EQ(x->box.bottom, 250 - 4 - 5) << c.flags;
        else
            EXPECT_EQ(x->box.top, 250 + 5 + 4) << c.flags;
        EXPECT_EQ(y->box.top, 2);
        if (c.yRight)
            EXPECT_EQ(y->box.left, 250 + 4 + 5) << c.flags;
        else
            EXPECT_EQ(y->box.right, 250 - 5 - 4) << c.flags;
    }
}

TEST(AxesGrid, ArrowheadsAreTwoBarbsOrAFilledTriangle) {
    for (bool solid : {false, true}) {
        TLayer t(600, 600); // 60 pixels per unit: the margin is 0.6 pixels
        UpdateDerivedScales(t.s, t.view.State());
        t.s.axesShown = true;
        t.s.arrows = true;
        t.s.solidArrows = solid;
        t.s.tickMarks = false;
        t.Paint();
        std::vector<const TDcRecord*> polygons = t.Ops(TDcOp::Polygon);
        std::vector<TSegment> axes = t.Segments(AxisPen);
        // Tip one pixel inside the margin; barbs back and aside by the minor tick (7 pixels).
        const TPoint xTip{598, 300}, yTip{300, 2};
        if (solid) {
            ASSERT_EQ(polygons.size(), 2u);
            EXPECT_EQ(polygons[0]->points, (std::vector<TPoint>{{591, 293}, xTip, {591, 307}}));
            EXPECT_EQ(polygons[1]->points, (std::vector<TPoint>{{293, 9}, yTip, {307, 9}}));
            EXPECT_EQ(polygons[0]->state.brush, TBrush::Solid(AxisBlue));
            EXPECT_EQ(axes.size(), 2u);
        } else {
            EXPECT_TRUE(polygons.empty());
            ASSERT_EQ(axes.size(), 6u);
            EXPECT_EQ(axes[1].a, (TPoint{591, 293}));
            EXPECT_EQ(axes[1].b, xTip);
            EXPECT_EQ(axes[2].a, (TPoint{591, 307}));
            EXPECT_EQ(axes[4].b, yTip);
        }
    }
}

TEST(AxesGrid, GridPointsAreSmallCrossesAtEveryGridPoint) {
    TLayer t;
    t.s.gridPoints = true;
    t.s.gridFlags = 0;
    t.SetView(0.2L, 0.2L, 2); // [-1.8, 2.2] each way at 125 pixels per unit: points -1 .. 2
    t.Paint();
    std::vector<TSegment> strokes = t.Segments(NormalGrid);
    ASSERT_EQ(strokes.size(), 2u * 16);
    // The cross of 5 pixels at (-1, -1): 2 each side of the centre (the last pixel left out).
    EXPECT_EQ(strokes[0].a, (TPoint{100 - 2, 400}));
    EXPECT_EQ(strokes[0].b, (TPoint{100 + 3, 400}));
    EXPECT_EQ(strokes[1].a, (TPoint{100, 400 - 2}));
    EXPECT_EQ(strokes[1].b, (TPoint{100, 400 + 3}));
    // The last one at (2, 2).
    EXPECT_EQ(strokes[31].a, (TPoint{475, 25 - 2}));
}

TEST(AxesGrid, PolarGridWithTheOriginOutsideDrawsOnlyWhatTheViewSees) {
    TLayer t; // x, y in [8, 12]: 125 pixels per unit, the origin at pixel (-1000, 1500)
    t.SetView(10, 10, 2);
    t.s.gridFlags = GridPolar;
    t.s.polarSectors = 24;
    t.Paint();
    EXPECT_TRUE(t.Ops(TDcOp::Ellipse).empty());
    std::vector<const TDcRecord*> arcs = t.Ops(TDcOp::Arc);
    // Radii strictly between 8 sqrt 2 and 12 sqrt 2.
    ASSERT_EQ(arcs.size(), 5u);
    const double a0 = std::atan2(8.0, 12.0), a1 = std::atan2(12.0, 8.0);
    for (size_t k = 0; k < arcs.size(); ++k) {
        const std::vector<TPoint>& p = arcs[k]->points;
        const double r = 12 + static_cast<double>(k);
        EXPECT_NEAR((p[1].x - p[0].x - 1) / 250.0, r, 1e-9);
        EXPECT_NEAR((p[0].x + p[1].x - 1) / 2.0, -1000, 0.5);
        EXPECT_NEAR((p[0].y + p[1].y - 1) / 2.0, 1500, 0.5);
        // The outline runs counter-clockwise from the ray of a0 to that of a1.
        EXPECT_EQ(arcs[k]->state.arcDirection, TArcDirection::CounterClockwise);
        auto angle = [](TPoint q) { return std::atan2(1500.0 - q.y, q.x + 1000.0); };
        EXPECT_NEAR(angle(p[4]), a0, 1.0 / (125 * r));
        EXPECT_NEAR(angle(p[5]), a1, 1.0 / (125 * r));
    }
    // The one ray at a multiple of 15 degrees in the range: 45 degrees, inside the view.
    std::vector<TSegment> rays = t.Segments(NormalGrid);
    ASSERT_EQ(rays.size(), 1u);
    for (TPoint p : {rays[0].a, rays[0].b}) {
        EXPECT_NEAR(p.x + p.y, 500, 1);
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 500);
    }
}

TEST(AxesGrid, PolarGridAroundTheOriginIsWholeCirclesAndRays) {
    struct TCase {
        int16_t kind;
        size_t rays;
    } cases[] = {{AxesBoth, 12}, {AxesY, 13}}; // ray 0 only where no x axis covers it (2 pi twice)
    for (const TCase& c : cases) {
        TLayer t;
        t.s.gridFlags = GridPolar;
        t.s.axesKind = c.kind;
        t.Paint();
        // Rings 1 .. 7 below the farthest corner (5 sqrt 2).
        EXPECT_EQ(t.Ops(TDcOp::Ellipse).size(), 7u);
        EXPECT_TRUE(t.Ops(TDcOp::Arc).empty());
        EXPECT_EQ(t.Segments(NormalGrid).size(), c.rays) << c.kind;
        for (const TDcRecord* e : t.Ops(TDcOp::Ellipse))
            EXPECT_EQ(e->state.brush.style, TBrushStyle::Null);
    }
}

// Rings millions of pixels wide would overflow the device's integer boxes.
TEST(AxesGrid, PolarRingsFarFromTheOriginAreDrawnAsShortStrokesInView) {
    TLayer t;
    t.s.gridFlags = GridPolar;
    t.s.tickMarks = false;
    t.SetView(1e7L, 0, 1e-3L);
    t.view.SetTickIntervals(1e-4L, 1e-4L);
    t.Paint();
    EXPECT_TRUE(t.Ops(TDcOp::Arc).empty());
    std::vector<TSegment> strokes = t.Segments(NormalGrid);
    ASSERT_FALSE(strokes.empty());
    for (const TSegment& s : strokes)
        for (TPoint p : {s.a, s.b}) {
            EXPECT_LT(std::abs(p.x), 5000);
            EXPECT_LT(std::abs(p.y), 5000);
        }
}

TEST(AxesGrid, BlackAndWhitePrintingDrawsBlackWithThePrintWidths) {
    TLayer t;
    t.pens.printing = true;
    t.pens.colorPrinter = false;
    t.s.axesShown = true;
    t.s.axisWidthPrint = 3;
    t.s.gridFlags = 15 | GridRectangular | GridDotted;
    t.Paint();
    EXPECT_EQ(t.Segments({TPenStyle::Solid, 2, Rgb(0, 0, 0)}).size(), 2u * 11) << "every line strong";
    EXPECT_TRUE(t.Segments({TPenStyle::Dot, 1, Rgb(0, 0, 0)}).empty());
    EXPECT_EQ(t.Segments({TPenStyle::Solid, 3, Rgb(0, 0, 0)}).size(), 2u + 2 * 11) << "axes and ticks";
}

TEST(AxesGrid, DamagedLabelFrequenciesMeanEveryTick) {
    TLayer t;
    t.s.axesShown = true;
    t.s.gridFlags = 15 | GridRectangular;
    t.s.tickLabelFlags = TickLabelsX | TickLabelsY;
    t.s.labelFrequencyX = 0;
    t.s.labelFrequencyY = -3;
    t.Paint();
    EXPECT_EQ(t.Texts().size(), 9u + 9u);
}

// --- the layer while exporting ------------------------------------------------------------------

TEST(AxesGrid, ExportWritesPiCTeXAndLeavesTheDeviceAlone) {
    TLayer t;
    t.s.axesShown = true;
    t.s.arrows = true;
    t.s.axisNamesShown = true;
    t.s.gridPoints = true;
    t.s.gridFlags = 15 | GridRectangular | GridDotted | GridPolar;
    t.s.tickLabelFlags = TickLabelsX | TickLabelsY;
    t.s.piMultiplesX = true;
    t.s.axisNames = {"\\alpha", "y", "z"};
    t.view.SetTickIntervals(Pi80 / 2, 1);
    TPictexWriter writer(t.view, Format4);
    t.Paint(&writer);
    EXPECT_TRUE(t.dc.Records().empty());
    const std::string& tex = writer.Text();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = tex.find(what); at != std::string::npos; at = tex.find(what, at + 1))
            ++n;
        return n;
    };
    // pi in the labels as a TeX command, never the screen's character.
    EXPECT_EQ(count("\\put {$\\pi/2$} [t] at 1.5708 -0.1000\r\n"), 1u);
    EXPECT_EQ(count("\\put {$-3\\pi/2$} [t] at -4.7124 -0.1000\r\n"), 1u);
    EXPECT_EQ(count("p/2"), 0u);
    EXPECT_EQ(count("\\put {$1.0$} [r] at -0.1000 1.0000\r\n"), 1u);
    // Names verbatim, in math mode.
    EXPECT_EQ(count("\\put {$\\alpha$} [t] at"), 1u);
    // Dotted while the grid is written, solid again after it.
    const size_t dots = tex.find("\\setdots<2pt>"), solid = tex.find("\\setsolid");
    ASSERT_NE(dots, std::string::npos);
    ASSERT_NE(solid, std::string::npos);
    EXPECT_LT(dots, tex.find("\\putrule"));
    EXPECT_LT(solid, tex.find("\\put {\\fiverm .}"));
    // Grid points as markers: 7 x 11 (x ticks every pi/2 in [-5, 5], y ticks 1).
    EXPECT_EQ(count("\\put {\\fiverm .} at "), 7u * 11);
    // Two arrowheads of two segments each; no polar grid in an export.
    EXPECT_EQ(count("\\plot "), 4u);
    EXPECT_EQ(count("circulararc"), 0u);
}

// --- view helpers ---------------------------------------------------------------------------------

TEST(AxesGrid, RandomPointInViewComesFromTheGivenGenerator) {
    TLayer t;
    t.SetView(1, 2, 3); // x in [-2, 4], y in [-1, 5]
    std::vector<int32_t> draws = {0, 999999, 2500000, 1750000};
    size_t next = 0;
    auto generator = [&] { return draws[next++ % draws.size()]; };
    TVec2 p = RandomPointInView(t.view.State(), generator);
    EXPECT_NEAR(static_cast<double>(p.x), -2, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.y), -1 + 6 * 0.999999, 1e-15);
    p = RandomPointInView(t.view.State(), generator);
    EXPECT_NEAR(static_cast<double>(p.x), -2 + 6 * 0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.y), -1 + 6 * 0.75, 1e-15);
}

TEST(AxesGrid, EqualScalesKeepsTheWholeCornerViewVisible) {
    struct TCase {
        int32_t width, height;
        Real halfWidth, halfHeight; // expected
    } cases[] = {{500, 250, 10, 5}, {250, 500, 5, 10}};
    for (const TCase& c : cases) {
        TLayer t(c.width, c.height);
        ASSERT_EQ(t.view.SetViewBox(1, 1, 5, 5, true), 0); // corners [-4, 6] both ways
        ASSERT_EQ(EqualScales(t.view), 0);
        const TViewState& v = t.view.State();
        EXPECT_FALSE(v.cornerMode);
        EXPECT_EQ(v.aspect, 1);
        EXPECT_NEAR(static_cast<double>(v.unitsPerPixelX), static_cast<double>(v.unitsPerPixelY), 1e-18);
        EXPECT_NEAR(static_cast<double>(v.halfWidth), static_cast<double>(c.halfWidth), 1e-15);
        EXPECT_NEAR(static_cast<double>(v.halfHeight), static_cast<double>(c.halfHeight), 1e-15);
        EXPECT_TRUE(v.centre == TVec2(1, 1));
    }
    TLayer centreMode;
    const size_t stack = centreMode.view.StackSize();
    EXPECT_EQ(EqualScales(centreMode.view), 0);
    EXPECT_EQ(centreMode.view.StackSize(), stack) << "nothing outside corner mode";
}

TEST(AxesGrid, LookTakesTheSlotsAndKeepsTheGridOffTheBackground) {
    TFontSlots fonts;
    TColorSlots colors;
    TPenContext pens;
    for (int i = 0; i < PaletteColorCount; ++i)
        pens.itemColors[i] = Rgb(i, 0, 0);
    colors.indices[0] = 7;
    colors.indices[AxisColorSlot] = 4;
    colors.indices[GridColorSlot] = 7;
    colors.indices[2] = 11;
    TAxesGridSettings s;
    s.labelColorSlot = 2;
    TAxesLook look = AxesLookFrom(fonts, colors, pens, s, true);
    EXPECT_EQ(look.axisColor, Rgb(4, 0, 0));
    EXPECT_EQ(GridColorIndex(colors), 0);
    EXPECT_EQ(look.gridColor, Rgb(0, 0, 0));
    EXPECT_EQ(look.tickLabelFont, fonts.logFonts[TickLabelFontSlot]);
    EXPECT_TRUE(look.labelBoxes);
    EXPECT_FALSE(AxesLookFrom(fonts, colors, pens, s, false).labelBoxes);
    s.opaqueLabels = false;
    EXPECT_FALSE(AxesLookFrom(fonts, colors, pens, s, true).labelBoxes);
}
