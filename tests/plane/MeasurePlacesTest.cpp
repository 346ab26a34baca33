// Where the measurement texts stand: on the screen they keep their place through a
// switch of the hyperbolic model, a smaller window and a document saved and opened
// again, and texts that did not overprint never come to overprint; a printout and a
// PiCTeX picture keep their lines apart by their own font's line and inside the
// picture.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "plane/support/PlaneTestWin.h"
#include "platform/Bitmap.h"
#include "platform/DcRecording.h"
#include "platform/PaintDc.h"
#include "view/Pictex.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

constexpr int Texts = 8;

// A figure made by a step (the top layer shows nothing without a history).
void Triangle(TPlaneTestWin& w) {
    const bool h = w.IsHyperbolic();
    ASSERT_EQ(w.RunStep(53, {-1, -1, -1, 0, 0, -1}, h ? "0.5" : "3", h ? "0.6" : "4", h ? "0.7" : "5"), 0);
}

void AddTexts(TPlaneTestWin& w, int count = Texts) {
    w.MeasureLineHeight(); // as the window's set-up measures it
    for (int i = 0; i < count; ++i)
        w.AddMeasure(std::to_string(i + 1) + "+0", 0, true);
}

// The boxes of the measurement texts as a screen paint left them (it draws into
// the window's layer buffers), in list order.
std::vector<TRect> ShownBoxes(TPlaneTestWin& w) {
    TBitmap screen(800, 800);
    auto dc = MakeBitmapDc(screen);
    w.InvalidateBuffer(0);
    w.Paint(*dc);
    std::vector<TRect> boxes;
    for (const TTextLabel& m : w.Figure().measures) {
        const TVec2 o = w.MeasureAnchor(m.attachment);
        boxes.push_back({w.PixelOfX(o.x + m.xLeft), w.PixelOfY(o.y + m.yTop), w.PixelOfX(o.x + m.xRight),
                         w.PixelOfY(o.y + m.yBottom)});
        EXPECT_GT(boxes.back().right, boxes.back().left);
        EXPECT_GT(boxes.back().bottom, boxes.back().top);
    }
    return boxes;
}

bool Overlap(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void ExpectNoOverprint(const std::vector<TRect>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << "texts " << i << " and " << j;
}

void ExpectSamePlaces(const std::vector<TRect>& before, const std::vector<TRect>& after) {
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].left, before[i].left, 1) << i;
        EXPECT_NEAR(after[i].top, before[i].top, 1) << i;
    }
}

TEST(MeasurePlaces, TheOtherHyperbolicModelKeepsEveryTextWhereItWas) {
    TPlaneTestWin w(true);
    Triangle(w);
    const int16_t a = 0;
    AddTexts(w);
    // One text dragged into the figure, one following a point.
    w.Figure().measures[6].attachment = AttachFigure;
    w.Figure().measures[6].xLeft = -0.8L;
    w.Figure().measures[6].yTop = -0.2L;
    w.Figure().measures[7].attachment = w.Figure().attrs[a].labelCode;
    w.Figure().measures[7].xLeft = 0.05L;
    w.Figure().measures[7].yTop = -0.05L;
    // The point's text as its offset from the point's pixel.
    auto fromPoint = [&w](std::vector<TRect> boxes) {
        const TVec2 p = w.Figure().points[a];
        TRect& b = boxes[7];
        b = {b.left - w.PixelOfX(p.x), b.top - w.PixelOfY(p.y), b.right, b.bottom};
        return boxes;
    };
    const std::vector<TRect> disk = fromPoint(ShownBoxes(w));
    ASSERT_EQ(disk.size(), size_t(Texts));
    ExpectNoOverprint(std::vector<TRect>(disk.begin(), disk.begin() + 7));
    // The frame's texts and the one fixed in the figure stay put; the point's text
    // keeps its offset from the point, wherever the point went.
    for (bool halfPlane : {true, false}) {
        w.CmHalfPlane();
        ASSERT_EQ(w.IsHalfPlane(), halfPlane);
        ExpectSamePlaces(disk, fromPoint(ShownBoxes(w)));
    }
}

TEST(MeasurePlaces, ASmallerWindowKeepsTheTextsApartFromItsCorner) {
    for (bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic);
        TPlaneTestWin w(hyperbolic);
        Triangle(w);
        AddTexts(w);
        const std::vector<TRect> large = ShownBoxes(w);
        ASSERT_EQ(large.size(), size_t(Texts));
        w.MoveWindow({0, 0, 250, 300});
        const std::vector<TRect> small = ShownBoxes(w);
        ExpectSamePlaces(large, small);
        ExpectNoOverprint(small);
        w.MoveWindow({0, 0, 600, 600});
        ExpectSamePlaces(large, ShownBoxes(w));
    }
}

TEST(MeasurePlaces, ADocumentOpenedAgainShowsTheTextsWhereTheyWere) {
    QTemporaryDir dir;
    for (bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic);
        // A window on the screen: the document keeps its placement, and the
        // window that opens it takes that placement.
        TPlaneTestWin w(hyperbolic);
        ASSERT_TRUE(w.Create());
        w.Show();
        Triangle(w);
        AddTexts(w);
        const std::vector<TRect> shown = ShownBoxes(w);
        const std::string path = dir.filePath(hyperbolic ? "m.kvh" : "m.kv2").toStdString();
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody());

        // Opened in a window that has already shown another figure of another shape.
        TPlaneTestWin reader(hyperbolic);
        ASSERT_TRUE(reader.Create());
        reader.Show();
        reader.MoveWindow({0, 0, 700, 400});
        ShownBoxes(reader);
        reader.MoveWindow({0, 0, 500, 500});
        reader.SetFileName(path);
        ASSERT_EQ(reader.ReadDocument(), 0);
        reader.DiscardFile();
        const std::vector<TRect> again = ShownBoxes(reader);
        ExpectSamePlaces(shown, again);
        ExpectNoOverprint(again);
        reader.Destroy();
        w.Destroy();
    }
}

// A printer with its own resolution.
class TPrinterRecordingDc : public TRecordingDc {
public:
    int GetDeviceCaps(TDeviceCap cap) const override {
        if (cap == TDeviceCap::LogPixelsX || cap == TDeviceCap::LogPixelsY) return 600;
        return TRecordingDc::GetDeviceCaps(cap);
    }
};

TEST(MeasurePlaces, APrintoutKeepsItsLinesApartAndInsideThePicture) {
    for (bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic);
        TPlaneTestWin w(hyperbolic);
        Triangle(w);
        AddTexts(w, 3);
        // The longest text, fixed in the figure near the left edge.
        TTextLabel& wide = w.AddMeasure("1+2+3+4+5+6+7+8+0", 0, true);
        wide.attachment = AttachFigure;
        wide.xLeft = w.ViewState().xmin + 2 * w.ViewState().unitsPerPixelX;
        wide.yTop = 0;
        ShownBoxes(w);
        // Three inches wide at 600 dots an inch: the type grows more than the figure.
        w.SetPrinting(true);
        w.SetArea(1800, 1800, 300, 240);
        w.CreateAreaRegion();
        w.AreaChanged();
        TPrinterRecordingDc dc;
        ASSERT_TRUE(w.RenderForPrint(&dc));
        w.SetPrinting(false);
        std::vector<TRect> boxes;
        int line = 0;
        for (const TDcRecord& r : dc.Records()) {
            if (r.op != TDcOp::TextOut || r.text.find("+0") == std::string::npos) continue;
            boxes.push_back(r.box);
            line = std::max(line, r.box.bottom - r.box.top);
        }
        ASSERT_EQ(boxes.size(), 4u);
        for (int i = 0; i + 1 < 3; ++i)
            EXPECT_GE(boxes[i + 1].top - boxes[i].top, line) << i;
        ExpectNoOverprint(boxes);
        for (const TRect& b : boxes) {
            EXPECT_GE(b.left, 300);
            EXPECT_LE(b.right, 300 + 1800);
            EXPECT_GE(b.top, 240);
            EXPECT_LE(b.bottom, 240 + 1800);
        }
    }
}

TEST(MeasurePlaces, PictexLinesAreTheTypesLinesApart) {
    for (bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic);
        TPlaneTestWin w(hyperbolic);
        Triangle(w);
        AddTexts(w, 3);
        ShownBoxes(w);
        TPictexWriter writer(w.View(), [&w](Real v) { return w.FormatNumber(v); });
        writer.WriteHeader(PictexTexOnly, 10, 1);
        w.AttachPictex(&writer);
        TRecordingDc dc;
        w.DrawFigure(dc);
        w.AttachPictex(nullptr);
        // "\put {$...$} [lt] at x y" for each text, in list order.
        std::vector<double> ys;
        const std::string& t = writer.Text();
        for (size_t at = t.find("+0"); at != std::string::npos; at = t.find("+0", at + 1)) {
            const size_t put = t.find("[lt] at ", at);
            ASSERT_NE(put, std::string::npos);
            double x = 0, y = 0;
            ASSERT_EQ(std::sscanf(t.c_str() + put + 8, "%lf %lf", &x, &y), 2);
            ys.push_back(y);
        }
        ASSERT_EQ(ys.size(), 3u);
        const double twelvePointsCm = 12 * 2.54 / 72.27;
        for (int i = 0; i + 1 < 3; ++i)
            EXPECT_NEAR((ys[i] - ys[i + 1]) * static_cast<double>(writer.CmPerUnitY()), twelvePointsCm, 0.01)
                << i;
    }
}

} // namespace
