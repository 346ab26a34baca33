// Text given as UTF-8: characters Windows-1252 lacks (pi, square root, phi) are
// drawn as themselves on painting devices, recorded as UTF-8 by the recorder and
// written as '?' by devices that keep Windows-1252 only.
#include <gtest/gtest.h>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "platform/DcRecording.h"

namespace kv {
namespace {

using test::CourierNew12;
using test::InkBox;

// A device that keeps Windows-1252 only: the base class's UTF-8 path.
class TBytesOnlyDc : public TRecordingDc {
protected:
    void DoTextOutUtf8(int x, int y, std::string_view utf8) override {
        TDeviceContext::DoTextOutUtf8(x, y, utf8);
    }
};

TBitmap Drawn(bool utf8, std::string_view text) {
    TBitmap b(120, 40);
    TImageDc dc(b);
    dc.SelectFont(CourierNew12());
    if (utf8)
        dc.TextOutUtf8(10, 10, text);
    else
        dc.TextOut(10, 10, text);
    return b;
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

TEST(DcUtf8Text, RecorderKeepsTheUtf8AndMeasuresCharactersNotBytes) {
    TRecordingDc dc;
    dc.SelectFont(CourierNew12());
    const TSize m = dc.GetTextExtent("M");
    // "2*π" and "45°": three characters each, four bytes in UTF-8.
    for (const char* text : {"2*\u03C0", "45\u00B0"}) {
        EXPECT_EQ(dc.GetTextExtentUtf8(text).cx, 3 * m.cx) << text; // fixed pitch
        dc.TextOutUtf8(5, 7, text);
        const TDcRecord& r = dc.Records().back();
        EXPECT_EQ(r.op, TDcOp::TextOut);
        EXPECT_TRUE(r.utf8);
        EXPECT_EQ(r.text, text);
        EXPECT_EQ(r.box.right - r.box.left, 3 * m.cx) << text;
    }
    dc.TextOut(0, 0, "abc");
    EXPECT_FALSE(dc.Records().back().utf8);
}

TEST(DcUtf8Text, UpdateCurrentPositionMovesByTheCharacters) {
    TRecordingDc dc;
    dc.SelectFont(CourierNew12());
    dc.SetTextAlign(TaUpdateCp);
    dc.MoveTo(10, 10);
    dc.TextOutUtf8(0, 0, "\u221A\u03C6");
    EXPECT_EQ(dc.Records().back().points[0], (TPoint{10, 10}));
    EXPECT_EQ(dc.State().position.x, 10 + 2 * dc.GetTextExtent("M").cx);
}

TEST(DcUtf8Text, BytesOnlyDevicesWriteWindows1252AndQuestionMarks) {
    TBytesOnlyDc dc;
    dc.TextOutUtf8(0, 0, "45\u00B0 \u00B2 2*\u03C0");
    const TDcRecord& r = dc.Records().back();
    EXPECT_FALSE(r.utf8);
    EXPECT_EQ(r.text, "45\xB0 \xB2 2*?");
}

TEST(DcUtf8Text, ImageDrawsTheCharactersNotTheirWindows1252Letters) {
    // The degree sign and the square are Windows-1252 characters: both paths agree.
    EXPECT_TRUE(SamePixels(Drawn(true, "45\u00B0\u00B2"), Drawn(false, "45\xB0\xB2")));
    EXPECT_TRUE(SamePixels(Drawn(true, "\u00E3"), Drawn(false, "\xE3")));
    // Pi's formula byte is 'ã' in Windows-1252; the UTF-8 path draws pi itself.
    EXPECT_FALSE(SamePixels(Drawn(true, "\u03C0"), Drawn(false, "\xE3")));
    EXPECT_FALSE(SamePixels(Drawn(true, "\u03C0"), Drawn(true, "")));
}

TEST(DcUtf8Text, ImageAndRecorderAgreeOnTheTextBox) {
    for (uint32_t align : {TaLeft | TaTop, TaRight | TaBottom, TaCenter | TaBaseline}) {
        auto draw = [align](TDeviceContext& dc) {
            dc.SelectFont(CourierNew12());
            dc.SetBkColor(Rgb(0, 160, 0));
            dc.SetTextAlign(align);
            dc.TextOutUtf8(100, 60, "2*\u03C0 \u221A2");
        };
        TBitmap bitmap(200, 160);
        {
            TImageDc dc(bitmap);
            draw(dc);
        }
        TRecordingDc rec;
        draw(rec);
        const TRect expected = rec.Records().back().box, ink = InkBox(bitmap);
        EXPECT_EQ(ink.left, expected.left) << align;
        EXPECT_EQ(ink.top, expected.top) << align;
        EXPECT_EQ(ink.right, expected.right) << align;
        EXPECT_EQ(ink.bottom, expected.bottom) << align;
    }
}

} // namespace
} // namespace kv
