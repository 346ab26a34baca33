// The image backend and the recording backend draw one table of primitives;
// the pixels the image gets must be the box the recorder computes from the
// drawing rules (closed forms below where the rules give numbers).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "platform/DcRecording.h"

namespace kv {
namespace {

using test::Black, test::Blue, test::Green, test::Red, test::White;
using test::CourierNew12;
using test::InkBox;

// One row of the table: a name for failure messages, the drawing itself, and the slack allowed on
// each of the four box edges. The callback takes the base device type, so the very same calls run
// on an image and on a recorder.
struct TCase {
    const char* name;
    std::function<void(TDeviceContext&)> draw;
    int tolerance; // pixels the ink box may differ (wide round pens)
};

// Each draw callback must end with the primitive it is about, because the comparison reads only
// the last record. It must also stay within the 200 x 160 bitmap, since ink beyond the bitmap
// cannot be measured, and must use a colour other than white, which counts as background.
std::vector<TCase> Cases() {
    // Returns a callback that owns a copy of the pen; a reference would dangle, as the callback is
    // stored in the table and runs after this lambda has returned. The line leaves out its end, so
    // a one-pixel pen inks x = 10..59 on row 20.
    auto line = [](TPen pen) {
        return [pen](TDeviceContext& dc) {
            dc.SelectPen(pen);
            dc.MoveTo(10, 20);
            dc.LineTo(60, 20);
        };
    };
    std::vector<TCase> cases = {
        {"pen 0", line({TPenStyle::Solid, 0, Black}), 0},
        {"pen 1", line({TPenStyle::Solid, 1, Black}), 0},
        {"pen 2", line({TPenStyle::Solid, 2, Black}), 1},
        {"pen 3", line({TPenStyle::Solid, 3, Black}), 1},
        {"pen 4", line({TPenStyle::Solid, 4, Black}), 1},
        {"null pen", line({TPenStyle::Null, 1, Black}), 0},
        {"diagonal line", [](TDeviceContext& dc) { dc.MoveTo(5, 5), dc.LineTo(45, 25); }, 0},
        {"rectangle", [](TDeviceContext& dc) { dc.Rectangle(10, 10, 50, 30); }, 0},
        {"rectangle hollow brush",
         [](TDeviceContext& dc) {
             // The default brush is solid white, so the inside is not ink with either brush; the
             // outline alone must give the box.
             dc.SelectBrush(TBrush::Hollow());
             dc.Rectangle(10, 10, 50, 30);
         },
         0},
        {"rectangle null pen red brush",
         [](TDeviceContext& dc) {
             // Without a pen only the fill can leave ink, so the brush has to be coloured; the
             // default white one would leave the image blank.
             dc.SelectPen({TPenStyle::Null, 0, 0});
             dc.SelectBrush(TBrush::Solid(Red));
             dc.Rectangle(10, 10, 50, 30);
         },
         0},
        {"rectangle pen 3",
         [](TDeviceContext& dc) {
             dc.SelectPen({TPenStyle::Solid, 3, Blue}), dc.Rectangle(10, 10, 50, 30);
         },
         1},
        {"ellipse", [](TDeviceContext& dc) { dc.Ellipse(10, 10, 110, 60); }, 0},
        {"circle red",
         [](TDeviceContext& dc) { dc.SelectBrush(TBrush::Solid(Red)), dc.Ellipse(30, 30, 71, 71); }, 0},
        {"polygon alternate",
         [](TDeviceContext& dc) {
             TPoint p[] = {{10, 10}, {80, 15}, {40, 70}};
             dc.SelectBrush(TBrush::Solid(Red));
             dc.Polygon(p, 3);
         },
         0},
        {"polyline",
         [](TDeviceContext& dc) {
             TPoint p[] = {{10, 10}, {80, 15}, {40, 70}, {12, 50}};
             dc.Polyline(p, 4);
         },
         0},
        {"fill rect hatched",
         [](TDeviceContext& dc) {
             // The gaps take the default white background and are not ink. The box can still match
             // exactly, because the horizontal lines of the cross reach the left and right sides
             // and the vertical ones the top and bottom.
             dc.FillRect({8, 8, 40, 24}, TBrush::Hatched(THatch::Cross, Blue));
         },
         0},
        {"pie", [](TDeviceContext& dc) { dc.Pie(10, 10, 110, 70, 110, 40, 60, 0); }, 0},
        {"chord", [](TDeviceContext& dc) { dc.Chord(10, 10, 110, 70, 110, 40, 10, 40); }, 0},
        {"pixel", [](TDeviceContext& dc) { dc.SetPixel(33, 44, Red); }, 0},
        {"poly segments",
         [](TDeviceContext& dc) {
             TPoint ends[] = {{10, 10}, {80, 10}, {20, 70}, {20, 15}, {90, 60}, {40, 30}};
             dc.PolySegments(ends, 3);
         },
         0},
        {"poly segments pen 3",
         [](TDeviceContext& dc) {
             TPoint ends[] = {{10, 10}, {80, 10}, {20, 70}, {20, 15}};
             dc.SelectPen({TPenStyle::Solid, 3, Blue});
             dc.PolySegments(ends, 2);
         },
         1},
    };
    // Text: opaque background in a colour, so that the whole cell shows.
    for (uint32_t align : {TaLeft | TaTop, TaRight | TaBottom, TaCenter | TaBaseline}) {
        // The callback copies align, since it runs long after the loop variable is gone.
        cases.push_back({"text",
                         [align](TDeviceContext& dc) {
                             dc.SelectFont(CourierNew12());
                             dc.SetBkColor(Green);
                             dc.SetTextAlign(align);
                             // Seven characters of at most 10 pixels take up to 70, so
                             // right-aligned text starts near x = 30 and left-aligned text ends
                             // near x = 170; each alignment stays inside the bitmap.
                             dc.TextOut(100, 60, "Korvane");
                         },
                         0});
    }
    cases.push_back({"text rotated 90",
                     [](TDeviceContext& dc) {
                         // Escapement is in tenths of a degree, counter-clockwise, so 900 makes
                         // the text run upwards. From y = 100 its 70 pixels or so end near y = 30,
                         // still inside the bitmap.
                         TLogFont f = CourierNew12();
                         f.escapement = 900;
                         dc.SelectFont(f);
                         dc.SetBkColor(Green);
                         dc.TextOut(100, 100, "Korvane");
                     },
                     1});
    return cases;
}

// Every row gets a new bitmap and new devices, so a pen, brush or font selected by one case cannot
// affect the next.
TEST(DeviceContext, ImageAndRecorderAgreeOnEveryPrimitive) {
    for (const TCase& c : Cases()) {
        TBitmap bitmap(200, 160);
        {
            TImageDc dc(bitmap);
            c.draw(dc);
        }
        TRecordingDc rec;
        c.draw(rec);
        // Must be an assertion that stops the test, because back() on an empty list is undefined.
        // It also means that a primitive which leaves no ink, such as the line with a null pen,
        // still has to produce a record.
        ASSERT_FALSE(rec.Records().empty()) << c.name;
        TRect expected = rec.Records().back().box;
        // InkBox returns TRect{} for a blank bitmap, so the null pen case passes only when the
        // recorder's box has those same edges.
        TRect ink = InkBox(bitmap);
        // Both boxes exclude their right and bottom edges, so they compare directly; a tolerance
        // of 0 demands equality.
        EXPECT_NEAR(ink.left, expected.left, c.tolerance) << c.name;
        EXPECT_NEAR(ink.top, expected.top, c.tolerance) << c.name;
        EXPECT_NEAR(ink.right, expected.right, c.tolerance) << c.name;
        EXPECT_NEAR(ink.bottom, expected.bottom, c.tolerance) << c.name;
    }
}

// Other tests here lean on these defaults without setting them, for example the black outline of a
// rectangle and the white opaque background, so a changed default shows up in them as well.
TEST(DeviceContext, DefaultsFollowTheDeviceContextConventions) {
    TRecordingDc dc;
    const TDcState& s = dc.State();
    EXPECT_EQ(s.pen, (TPen{TPenStyle::Solid, 0, Black}));
    EXPECT_EQ(s.brush, TBrush::Solid(White));
    EXPECT_EQ(s.bkMode, TBkMode::Opaque);
    EXPECT_EQ(s.bkColor, White);
    EXPECT_EQ(s.fillMode, TFillMode::Alternate);
    EXPECT_EQ(s.textAlign, TaLeft | TaTop);
    EXPECT_EQ(s.arcDirection, TArcDirection::CounterClockwise);
    EXPECT_EQ(s.rop2, TRop2::Copy);
}

// The outline lies inside the excluded edges: Rectangle(10, 10, 50, 30) has its last column at x =
// 49 and its last row at y = 29, both in the pen's colour, with the brush only within them.
TEST(DeviceContext, RectanglesAndLinesLeaveOutRightAndBottomEdges) {
    TBitmap b(100, 100);
    TImageDc dc(b);
    dc.SelectBrush(TBrush::Solid(Red));
    dc.Rectangle(10, 10, 50, 30);
    EXPECT_EQ(dc.GetPixel(49, 29), Black);
    EXPECT_EQ(dc.GetPixel(50, 29), White);
    EXPECT_EQ(dc.GetPixel(49, 30), White);
    EXPECT_EQ(dc.GetPixel(30, 20), Red);
    dc.MoveTo(10, 60);
    dc.LineTo(20, 60);
    EXPECT_EQ(dc.GetPixel(19, 60), Black);
    EXPECT_EQ(dc.GetPixel(20, 60), White);
}

TEST(DeviceContext, FillModesDifferInTheStarsCentre) {
    // A pentagram: its centre is inside for winding, outside for alternate.
    std::vector<TPoint> star;
    // Each step turns by 144 degrees, so consecutive points skip a neighbour and the edges cross.
    // The first point is (100, 20), the second (53, 165); the sine is subtracted because y grows
    // downwards.
    for (int k = 0; k < 5; ++k) {
        double a = M_PI / 2 + k * 4 * M_PI / 5;
        star.push_back({static_cast<int>(std::lround(100 + 80 * std::cos(a))),
                        static_cast<int>(std::lround(100 - 80 * std::sin(a)))});
    }
    for (TFillMode mode : {TFillMode::Alternate, TFillMode::Winding}) {
        TBitmap b(200, 200);
        TImageDc dc(b);
        dc.SetPolyFillMode(mode);
        dc.SelectBrush(TBrush::Solid(Red));
        dc.Polygon(star.data(), 5);
        // The outline goes round the centre twice. Winding fills where that number is not zero,
        // while alternate counts edge crossings and finds two, an even number, so the centre stays
        // white.
        EXPECT_EQ(dc.GetPixel(100, 100), mode == TFillMode::Winding ? Red : White);
        // This pixel is 20 below the top point, within one arm and clear of the black outline. The
        // outline goes round it once, so both modes fill it.
        EXPECT_EQ(dc.GetPixel(100, 40), Red); // a point of the star
    }
}

// On/off run lengths along the first row of a horizontal styled line.
std::vector<int> Runs(const TBitmap& b, int y, int x0, int x1, TColorRef ink) {
    // The first entry is always an ink run: three ink pixels and two others give {3, 2}. If the
    // pixel at x0 is not ink, the list starts with 0. Any colour other than ink counts as a gap.
    std::vector<int> runs;
    bool on = true;
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        bool isInk = b.Pixel(x, y) == ink;
        if (isInk == on)
            ++n;
        else
            runs.push_back(n), n = 1, on = !on;
    }
    // The last run is cut off at x1, so it may be shorter than the pattern's true run; callers
    // compare only the head of the list.
    runs.push_back(n);
    return runs;
}

TEST(DeviceContext, PenStylesDrawTheirPatternsWithBackgroundGaps) {
    struct {
        TPenStyle style;
        std::vector<int> head;
    } table[] = {
        {TPenStyle::Dash, {18, 6, 18, 6}},
        {TPenStyle::Dot, {3, 3, 3, 3}},
        {TPenStyle::DashDot, {9, 6, 3, 6, 9}},
        {TPenStyle::DashDotDot, {9, 3, 3, 3, 3, 3, 9}},
    };
    // The fifth entry of the two longer patterns is the first dash again, which checks that the
    // pattern repeats. The longest head adds up to 48 pixels, so none of its runs is cut by the
    // end of the 100-pixel line.
    for (auto& row : table) {
        for (TBkMode mode : {TBkMode::Opaque, TBkMode::Transparent}) {
            TBitmap b(120, 10);
            TImageDc dc(b);
            dc.SetBkMode(mode);
            dc.SetBkColor(Red);
            dc.SelectPen({row.style, 1, Blue});
            dc.MoveTo(0, 5);
            dc.LineTo(100, 5);
            std::vector<int> runs = Runs(b, 5, 0, 100, Blue);
            // Guards the iterator range below, which would run past the end if the line had fewer
            // runs than the expected head.
            ASSERT_GE(runs.size(), row.head.size());
            EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + row.head.size()), row.head);
            // The gaps take the background colour only in opaque mode.
            TColorRef gap = b.Pixel(row.head[0], 5);
            // The probe sits on the first pixel after the first dash, for example x = 18 for Dash.
            EXPECT_EQ(gap, mode == TBkMode::Opaque ? Red : White);
        }
    }
    // A pen's style scale lengthens its dashes and gaps alike.
    struct {
        TPenStyle style;
        int32_t scale;
        std::vector<int> head;
    } scaled[] = {
        {TPenStyle::Dot, 4, {12, 12, 12, 12}},
        {TPenStyle::Dash, 2, {36, 12, 36, 12}},
        {TPenStyle::DashDot, 3, {27, 18, 9, 18, 27}},
    };
    // A Dot with scale 4 turns its runs of 3 into 12. The longest head here, DashDot with scale 3,
    // needs 27 + 18 + 9 + 18 + 27 = 99 pixels, hence the longer line.
    for (auto& row : scaled) {
        TBitmap b(200, 10);
        TImageDc dc(b);
        dc.SelectPen({row.style, 1, Blue, row.scale});
        dc.MoveTo(0, 5);
        dc.LineTo(190, 5);
        std::vector<int> runs = Runs(b, 5, 0, 190, Blue);
        ASSERT_GE(runs.size(), row.head.size());
        EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + row.head.size()), row.head);
    }
    // A styled pen wider than one pixel draws solid.
    TBitmap b(120, 10);
    TImageDc dc(b);
    dc.SelectPen({TPenStyle::Dot, 3, Blue});
    dc.MoveTo(5, 5);
    dc.LineTo(100, 5);
    // A single run means that every pixel from 5 to 99 is ink: a gap would add entries, and a
    // blank first pixel would add a leading 0.
    EXPECT_EQ(Runs(b, 5, 5, 100, Blue).size(), 1u);
}

TEST(DeviceContext, HatchesHaveTheirDirectionsAndOpaqueGaps) {
    auto rowFull = [](const TBitmap& b, int y) {
        for (int x = 0; x < 32; ++x)
            if (b.Pixel(x, y) != Blue) return false;
        return true;
    };
    auto colFull = [](const TBitmap& b, int x) {
        for (int y = 0; y < 32; ++y)
            if (b.Pixel(x, y) != Blue) return false;
        return true;
    };
    // Searches the first 8 rows only, so a hatch whose lines lie further apart than that could
    // fail here. The column search works the same way.
    auto anyRow = [&](const TBitmap& b) {
        for (int y = 0; y < 8; ++y)
            if (rowFull(b, y)) return true;
        return false;
    };
    auto anyCol = [&](const TBitmap& b) {
        for (int x = 0; x < 8; ++x)
            if (colFull(b, x)) return true;
        return false;
    };
    // Every ink pixel on lines x + y = const ("/") or x - y = const ("\").
    auto onDiagonal = [](const TBitmap& b, int sign) {
        // Counts ink pixels whose upper right neighbour is ink (slash) and those whose lower right
        // one is (back). The loops stay one pixel inside the 32 x 32 bitmap so that the neighbours
        // exist.
        int slash = 0, back = 0;
        for (int y = 1; y < 31; ++y)
            for (int x = 1; x < 31; ++x)
                if (b.Pixel(x, y) == Blue) {
                    slash += b.Pixel(x + 1, y - 1) == Blue;
                    back += b.Pixel(x + 1, y + 1) == Blue;
                }
        // The other direction must be wholly absent, so the check suits only a single set of thin
        // lines; crossing or thicker lines would give both kinds of neighbour.
        return sign > 0 ? slash > 0 && back == 0 : back > 0 && slash == 0;
    };
    for (TBkMode mode : {TBkMode::Opaque, TBkMode::Transparent}) {
        for (THatch h : {THatch::Horizontal, THatch::Vertical, THatch::FDiagonal, THatch::BDiagonal,
                         THatch::Cross, THatch::DiagCross}) {
            TBitmap b(32, 32);
            TImageDc dc(b);
            dc.SetBkMode(mode);
            dc.SetBkColor(Red);
            dc.FillRect({0, 0, 32, 32}, TBrush::Hatched(h, Blue));
            int blue = test::CountColor(b, Blue), red = test::CountColor(b, Red);
            EXPECT_GT(blue, 0);
            // The three colours must account for all 1024 pixels, which rules out blended shades
            // along the slanted lines.
            EXPECT_EQ(blue + red + test::CountColor(b, White), 32 * 32);
            // Background colour shows in the gaps in opaque mode only; in transparent mode they
            // keep the bitmap's white.
            EXPECT_EQ(red > 0, mode == TBkMode::Opaque) << int(h);
            bool rows = anyRow(b), cols = anyCol(b);
            switch (h) {
            case THatch::Horizontal:
                EXPECT_TRUE(rows && !cols);
                break;
            case THatch::Vertical:
                EXPECT_TRUE(cols && !rows);
                break;
            case THatch::Cross:
                EXPECT_TRUE(rows && cols);
                break;
            // BDiagonal rises to the right ("/"), FDiagonal falls ("\"), hence the opposite signs.
            case THatch::BDiagonal:
                EXPECT_TRUE(onDiagonal(b, +1));
                break;
            case THatch::FDiagonal:
                EXPECT_TRUE(onDiagonal(b, -1));
                break;
            case THatch::DiagCross:
                EXPECT_TRUE(!rows && !cols && blue > 32 * 32 / 8 + 16);
                break;
            }
        }
    }
}

TEST(DeviceContext, ArcEndsWhereTheEndRayMeetsTheEllipse) {
    // Box 400 x 200: the ellipse's last pixels are 0..399 and 0..199, so its
    // centre is (199.5, 99.5) with semi-axes a = 199.5, b = 99.5. The ray at
    // 45 degrees meets it at x = y = ab / sqrt(a^2 + b^2) from the centre.
    const double a = 199.5, b = 99.5, cx = 199.5, cy = 99.5;
    // Gives d of about 89.04, so the end is expected near (288.5, 10.5).
    const double d = a * b / std::sqrt(a * a + b * b);
    const double ex = cx + d, ey = cy - d;
    // Points on the ellipse at ray angles 40 (drawn; a parametric 45 degrees
    // would stop at ray 26.6) and 50 degrees (past the end).
    auto onRay = [&](double deg, double* x, double* y) {
        double c = std::cos(deg * M_PI / 180), s = std::sin(deg * M_PI / 180);
        // k is the distance from the centre to the ellipse along the ray, found by putting (k cos,
        // k sin) into x^2/a^2 + y^2/b^2 = 1.
        double k = 1 / std::sqrt(c * c / (a * a) + s * s / (b * b));
        *x = cx + k * c, *y = cy - k * s;
    };
    double x40, y40, x50, y50;
    onRay(40, &x40, &y40);
    onRay(50, &x50, &y50);
    // The last two pairs only give ray directions and need not lie on the ellipse. Seen from (200,
    // 100), the start (400, 100) points right at 0 degrees and the end (300, 0) points up at 45.
    auto draw = [](TDeviceContext& dc) { dc.Arc(0, 0, 400, 200, 400, 100, 300, 0); };

    TRecordingDc rec;
    draw(rec);
    // Entries 4 and 5 are the points where the rays meet the ellipse, not the ray points passed
    // in: the start is expected at x = 399, not 400.
    TPoint end = rec.Records().back().points[5];
    EXPECT_NEAR(end.x, ex, 1.0);
    EXPECT_NEAR(end.y, ey, 1.0);
    TPoint start = rec.Records().back().points[4];
    EXPECT_EQ(start.x, 399);
    // The ellipse's middle falls between two rows, so 99 and 100 are both accepted.
    EXPECT_NEAR(start.y, 99.5, 0.6);

    TBitmap bitmap(420, 220);
    {
        TImageDc dc(bitmap);
        draw(dc);
    }
    // Looks for ink in a square reaching r pixels each way. A small r makes the checks for ink
    // strict, a larger one makes the checks for blank paper strict.
    auto inkNear = [&](double x, double y, int r) {
        for (int yy = int(y) - r; yy <= int(y) + r; ++yy)
            for (int xx = int(x) - r; xx <= int(x) + r; ++xx)
                if (bitmap.Pixel(xx, yy) == Black) return true;
        return false;
    };
    EXPECT_TRUE(inkNear(ex, ey, 1));
    EXPECT_TRUE(inkNear(x40, y40, 1));
    // The point at 50 degrees is near (276.5, 7.7), about 12 pixels left of the arc's end, so the
    // search square does not reach the end itself.
    EXPECT_FALSE(inkNear(x50, y50, 2));
    // Nothing past the end ray: the top of the ellipse (x = 199.5) is not drawn.
    EXPECT_FALSE(inkNear(cx, 0, 2));
    // Clockwise draws the other part.
    TBitmap cw(420, 220);
    {
        TImageDc dc(cw);
        dc.SetArcDirection(TArcDirection::Clockwise);
        draw(dc);
    }
    // This is the bottom of the ellipse. Clockwise, the arc runs from the right through the bottom
    // and left to the end; counter-clockwise it covers only the short piece from 0 to 45 degrees.
    EXPECT_EQ(cw.Pixel(200, 199), Black);
    EXPECT_NE(bitmap.Pixel(200, 199), Black);
}

TEST(DeviceContext, RegionsIntersectFillAndClip) {
    TPoint tri[] = {{0, 0}, {100, 0}, {0, 100}};
    // The slanted side of the triangle is x + y = 100. It cuts off only the lower right corner of
    // the rectangle, where (55, 45) lies.
    TRegion region =
        TRegion::FromPolygon(tri, 3, TFillMode::Winding).Intersected(TRegion::FromRect({20, 10, 60, 50}));
    EXPECT_TRUE(region.Contains(25, 15));
    EXPECT_FALSE(region.Contains(55, 45)); // outside the triangle
    EXPECT_FALSE(region.Contains(10, 5));  // outside the rectangle

    TBitmap b(120, 120);
    TImageDc dc(b);
    dc.SelectBrush(TBrush::Solid(Red));
    dc.PaintRegion(region);
    // The bounds here are the whole rectangle, since the cut corner does not shorten any side. The
    // box alone could not tell the region from the rectangle; the white pixel checked next does.
    EXPECT_EQ(test::InkBox(b), region.Bounds());
    EXPECT_EQ(b.Pixel(55, 45), White);

    // Wipes the red so that the following box measures only what the clipped rectangle draws.
    b.Fill(White);
    dc.SelectClipRegion(&region);
    dc.SelectBrush(TBrush::Solid(Blue));
    dc.Rectangle(0, 0, 120, 120);
    EXPECT_EQ(test::InkBox(b), region.Bounds());
    dc.SelectClipRegion(nullptr);
    dc.SetPixel(110, 110, Blue);
    EXPECT_EQ(b.Pixel(110, 110), Blue);
}

// A clip chosen after the clip was taken away (one clip region after another, as a
// painter of cells does) still holds, for a slanted region of many rectangles and for
// a plain rectangle: no pixel outside it gets ink.
TEST(DeviceContext, AClipChosenAfterTheClipWasRemovedHolds) {
    const TPoint cell[] = {{0, 131}, {180, 250}, {246, 152}, {43, 0}, {0, 0}};
    const struct {
        const char* name;
        TRegion region;
    } rows[] = {
        {"slanted polygon", TRegion::FromPolygon(cell, 5, TFillMode::Winding)},
        {"rectangle", TRegion::FromRect({30, 40, 150, 120})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TBitmap b(300, 270);
        TImageDc dc(b);
        // The order is the point of the test: choose a small clip, remove it, then choose the one
        // under test on the same device.
        const TRegion first = TRegion::FromRect({0, 0, 10, 10});
        dc.SelectClipRegion(&first);
        dc.SelectClipRegion(nullptr);
        dc.SelectClipRegion(&row.region);
        // For the polygon row the outline drawn is the clip's own border, so a pen 8 pixels wide
        // straddles it and would spill outside if the clip did not hold.
        dc.SelectPen({TPenStyle::Solid, 8, Red});
        dc.SelectBrush(TBrush::Hollow());
        dc.Polygon(cell, 5);
        dc.SelectBrush(TBrush::Solid(Blue));
        dc.Rectangle(100, 100, 300, 270);
        int inked = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                if (row.region.Contains(x, y)) {
                    inked += b.Pixel(x, y) != White;
                    continue;
                }
                // Stops at the first stray pixel instead of reporting every one of them.
                ASSERT_EQ(b.Pixel(x, y), White) << x << "," << y;
            }
        // Shows that the clip lets drawing through; a clip stuck at the first 10 x 10 square could
        // give at most 100 pixels. In the rectangle row the blue rectangle overlaps the clip in 50
        // x 20 = 1000 pixels, so the wide pen's ink elsewhere is needed to exceed the limit.
        EXPECT_GT(inked, 1000);
    }
}

TEST(DeviceContext, SaveAndRestoreBringBackTheState) {
    TRecordingDc dc;
    // The level names this first save. Restoring to it later also discards the second, nested
    // save, so both sets of changes are undone in one call.
    int level = dc.SaveDC();
    dc.SelectPen({TPenStyle::Dash, 1, Red});
    dc.SetBkMode(TBkMode::Transparent);
    dc.IntersectClipRect({0, 0, 10, 10});
    dc.SaveDC();
    dc.SetTextColor(Blue);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.State().pen.style, TPenStyle::Solid);
    EXPECT_EQ(dc.State().bkMode, TBkMode::Opaque);
    EXPECT_FALSE(dc.State().clip.has_value());
    // -1 asks for the most recent save. It must fail, because restoring the outer level left none.
    EXPECT_FALSE(dc.RestoreDC(-1)); // nothing saved any more
}

TEST(DeviceContext, RasterOperationsXorTwiceRestores) {
    TBitmap b(50, 50, Rgb(10, 200, 30));
    TImageDc dc(b);
    dc.SetRop2(TRop2::Xor);
    dc.SelectPen({TPenStyle::Solid, 0, Rgb(255, 0, 255)});
    dc.MoveTo(0, 10), dc.LineTo(40, 10);
    // Xor works on each channel: (10, 200, 30) with the pen (255, 0, 255) gives (245, 200, 225). A
    // second pass with the same pen flips the same bits back.
    EXPECT_EQ(b.Pixel(5, 10), Rgb(10 ^ 255, 200, 30 ^ 255));
    dc.MoveTo(0, 10), dc.LineTo(40, 10);
    EXPECT_EQ(b.Pixel(5, 10), Rgb(10, 200, 30));
    dc.SetRop2(TRop2::NotXor);
    dc.MoveTo(0, 20), dc.LineTo(40, 20);
    // NotXor is the complement of Xor; the mask with 255 keeps it within a channel. The result is
    // (10, 55, 30), on a row that the earlier lines did not touch.
    EXPECT_EQ(b.Pixel(5, 20), Rgb(255 & ~(10 ^ 255), 255 & ~(200 ^ 0), 255 & ~(30 ^ 255)));
}

TEST(DeviceContext, BitBltCopiesBetweenBitmaps) {
    TBitmap source(40, 40, White);
    {
        TImageDc dc(source);
        dc.FillRect({10, 10, 20, 20}, TBrush::Solid(Red));
    }
    TBitmap target(100, 100, Blue);
    TImageDc dc(target);
    // The arguments are target position, size, source and source position. A target pixel (x, y)
    // comes from source (x - 45, y - 55), so the red square lands at x = 55..64 and y = 65..74.
    dc.BitBlt(50, 60, 15, 15, source, 5, 5);
    EXPECT_EQ(dc.GetPixel(55, 65), Red);   // source (10, 10)
    EXPECT_EQ(dc.GetPixel(54, 64), White); // source (9, 9)
    EXPECT_EQ(dc.GetPixel(65, 75), Blue);  // outside the copied 15 x 15
}

TEST(DeviceContext, TextExtentsAndMetricsAreConsistent) {
    TRecordingDc dc;
    dc.SelectFont(CourierNew12());
    TSize one = dc.GetTextExtent("M"), ten = dc.GetTextExtent("MMMMMMMMMM");
    // Exact equality means that characters advance by whole pixels; rounding only the total of ten
    // 9.6-pixel advances would give 96, which is no multiple of ten.
    EXPECT_EQ(ten.cx, 10 * one.cx); // fixed pitch
    TTextMetrics m = dc.GetTextMetrics();
    EXPECT_EQ(one.cy, m.height);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GE(m.height, 16); // character height 16 px plus internal leading
    EXPECT_EQ(m.aveCharWidth, one.cx);
    // Courier New is 0.6 em wide: 9.6 px at 16 px.
    EXPECT_NEAR(one.cx, 9.6, 0.6);
}

TEST(DeviceContext, UpdateCurrentPositionMovesPastTheText) {
    TRecordingDc dc;
    dc.SelectFont(CourierNew12());
    dc.SetTextAlign(TaUpdateCp);
    dc.MoveTo(10, 10);
    // With TaUpdateCp the coordinates passed are ignored: the text starts at the current position
    // set by MoveTo, and x then moves on by the text's width.
    dc.TextOut(0, 0, "abc");
    EXPECT_EQ(dc.Records().back().points[0], (TPoint{10, 10}));
    EXPECT_EQ(dc.State().position.x, 10 + dc.GetTextExtent("abc").cx);
}

// 3 * 1 / 2 = 1.5 gives 2, and -2.5 gives -3. Division by zero and a result too large for an int
// (2^30 * 4) both return -1, which a caller cannot tell from a true result of -1. The rows with 96
// and 72 are point sizes turned into pixels: 10 points make 13.33, rounded to 13.
TEST(DeviceContext, MulDivRoundsHalvesAwayFromZero) {
    struct {
        int a, b, c, expected;
    } table[] = {
        {12, 96, 72, 16}, {10, 96, 72, 13}, {8, 96, 72, 11},     {3, 1, 2, 2},   {-3, 1, 2, -2},
        {5, -1, 2, -3},   {1, 1, 0, -1},    {1 << 30, 4, 1, -1}, {-7, -7, 7, 7}, {12, 600, 72, 100},
    };
    for (auto& t : table)
        EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << " " << t.b << " " << t.c;
}

TEST(DeviceContext, DeviceCapsComeFromTheInstalledScreen) {
    // The description is shared by the whole process, so it is installed before the device is
    // asked and cleared at the end, or later tests would see this screen. The checks between are
    // EXPECTs, so a failed one still reaches the clearing call.
    SetScreenDescription(test::FixedScreen());
    TBitmap b(10, 10);
    TImageDc dc(b);
    EXPECT_EQ(dc.GetDeviceCaps(TDeviceCap::LogPixelsX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(TDeviceCap::HorzSize), 320);
    EXPECT_EQ(dc.GetDeviceCaps(TDeviceCap::VertRes), 1024);
    EXPECT_EQ(dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetX), 0);
    ClearScreenDescription();
}

} // namespace
} // namespace kv

namespace kv {
namespace {

TEST(DeviceContext, LinesInEveryDirectionDrawTheirStartAndLeaveOutTheirEnd) {
    // The ends lie all round the centre, in steep, flat, diagonal and straight directions. Two are
    // special: (51, 50) makes a line of a single pixel, and (90, 51) one that is almost level.
    const TPoint centre{50, 50};
    const TPoint ends[] = {{90, 50}, {90, 70}, {70, 90}, {50, 90}, {30, 90}, {10, 70}, {10, 50},
                           {10, 30}, {30, 10}, {50, 10}, {70, 10}, {90, 30}, {51, 50}, {90, 51}};
    for (TPoint e : ends) {
        for (bool clipped : {false, true}) {
            TBitmap b(100, 100);
            TImageDc dc(b);
            // The clip covers the whole bitmap, so it must not change a single pixel of the
            // result.
            if (clipped) dc.IntersectClipRect({0, 0, 100, 100}); // a rectangle keeps the direct path
            dc.MoveTo(centre.x, centre.y);
            dc.LineTo(e.x, e.y);
            EXPECT_EQ(b.Pixel(centre.x, centre.y), Rgb(0, 0, 0)) << e.x << "," << e.y;
            EXPECT_EQ(b.Pixel(e.x, e.y), Rgb(255, 255, 255)) << e.x << "," << e.y;
            TPoint last = PixelBeforeEnd(centre, e);
            EXPECT_EQ(b.Pixel(last.x, last.y), Rgb(0, 0, 0)) << e.x << "," << e.y;
            // One pixel per step of the longer axis.
            int steps = std::max(std::abs(e.x - centre.x), std::abs(e.y - centre.y));
            // For the end (90, 70) the distances are 40 and 20, so exactly 40 pixels are black:
            // the start counts, the end does not. For (51, 50) the one pixel is the centre itself.
            EXPECT_EQ(test::CountColor(b, Rgb(0, 0, 0)), steps);
        }
    }
}

TEST(DeviceContext, PolySegmentsDrawWhatMoveToAndLineToDraw) {
    // The last pair is a segment of no length, for which the batch must do just what a MoveTo and
    // LineTo to the same point do.
    const TPoint ends[] = {{5, 5}, {95, 5}, {50, 90}, {50, 10}, {10, 80}, {90, 20}, {30, 30}, {30, 30}};
    // A thin, a dotted and a wide pen. The dotted one also checks that the pattern begins on each
    // segment as it does with separate lines.
    const TPen pens[] = {{TPenStyle::Solid, 0, Black}, {TPenStyle::Dot, 1, Blue}, {TPenStyle::Solid, 3, Red}};
    for (const TPen& pen : pens) {
        TBitmap one(100, 100), batch(100, 100);
        {
            TImageDc dc(one);
            dc.SelectPen(pen);
            for (int i = 0; i < 4; ++i) {
                dc.MoveTo(ends[2 * i].x, ends[2 * i].y);
                dc.LineTo(ends[2 * i + 1].x, ends[2 * i + 1].y);
            }
        }
        {
            TImageDc dc(batch);
            dc.SelectPen(pen);
            dc.MoveTo(7, 7);
            dc.PolySegments(ends, 4);
            // MoveTo returns the position it replaces, which is how the test reads it. This comes
            // after the drawing, so changing the position does no harm.
            EXPECT_EQ(dc.MoveTo(0, 0), (TPoint{7, 7})) << "the current position stays";
        }
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(one.Pixel(x, y), batch.Pixel(x, y))
                    << static_cast<int>(pen.style) << " " << pen.width << " at " << x << "," << y;
    }
    TRecordingDc rec;
    rec.PolySegments(ends, 4);
    rec.PolySegments(ends, 0);
    ASSERT_EQ(rec.Records().size(), 1u) << "one record per call, none for no segments";
    EXPECT_EQ(rec.Records()[0].op, TDcOp::PolySegments);
    // Two points for each of the four segments; the one of no length is recorded too.
    EXPECT_EQ(rec.Records()[0].points.size(), 8u);
}

TEST(DeviceContext, ClipRectangleCutsDirectlyDrawnLines) {
    TBitmap b(100, 100);
    TImageDc dc(b);
    dc.IntersectClipRect({20, 20, 40, 40});
    dc.MoveTo(0, 30);
    dc.LineTo(100, 30);
    // Only x = 20..39 of the line survives, one pixel high, hence the bottom edge at 31.
    EXPECT_EQ(test::InkBox(b), (TRect{20, 30, 40, 31}));
}

} // namespace
} // namespace kv
