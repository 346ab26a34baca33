// Playing metafiles onto our device contexts: our own files come back with
// the pixels they were drawn with; records other programs write (built here
// byte by byte from the public format) land where the format's arithmetic
// puts them; damaged and hostile files are refused or drawn soundly.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <QFont>
#include <QRawFont>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "kernel/Codepage.h"
#include "platform/Clipboard.h"
#include "platform/DcRecording.h"
#include "platform/EmfPicture.h"
#include "platform/EmfPlayer.h"
#include "platform/EmfWriter.h"
#include "platform/Font.h"
#include "support/Mutate.h"

namespace kv {
namespace {

using test::Black, test::Blue, test::Green, test::Red, test::White;
// These sizes serve the metafile's frame and the bitmaps that are compared, and TextAreas repeats
// 420 and 300 as its right and bottom edges, so a change here has to be carried over there.
constexpr int PageW = 420, PageH = 300;

// Where the page's texts are: differences there are antialiasing, not faults.
const TRect TextAreas[] = {{200, 190, 420, 300}};

// Everything the figures draw with: hatches opaque and transparent, solid and
// null pens one and five pixels wide, arcs, pies, chords, a clipping region,
// winding and alternate polygons, rotated and Symbol texts.
void DrawTestPage(TDeviceContext& dc) {
    dc.FillRect({0, 0, PageW, PageH}, TBrush::Solid(White));
    dc.SetBkColor(Rgb(255, 255, 160));
    // Six hatch patterns side by side, transparent in the upper row and opaque in the lower. The
    // tiles step by 34 pixels, so the last one covers x from 175 to 205 and ends before the pen
    // samples that begin at 215.
    for (int h = 0; h < 6; ++h)
        for (int opaque = 0; opaque < 2; ++opaque) {
            dc.SetBkMode(opaque ? TBkMode::Opaque : TBkMode::Transparent);
            dc.SelectPen({TPenStyle::Solid, 0, Black});
            dc.SelectBrush(TBrush::Hatched(static_cast<THatch>(h), Blue));
            int x = 5 + 34 * h, y = 5 + 34 * opaque;
            dc.Rectangle(x, y, x + 30, y + 30);
        }
    dc.SetBkMode(TBkMode::Transparent);
    const TPen pens[] = {{TPenStyle::Solid, 1, Red},
                         {TPenStyle::Solid, 5, Red},
                         {TPenStyle::Null, 1, Red},
                         {TPenStyle::Null, 5, Red},
                         {TPenStyle::Dash, 1, Blue}};
    int x = 215;
    // Five pens, 40 pixels apart from x = 215 to 375, so the last box ends at 405, inside the
    // page. The null pens still get a green filled box but no outline and no line below it,
    // whatever their width.
    for (const TPen& pen : pens) {
        dc.SelectPen(pen);
        dc.SelectBrush(TBrush::Solid(Green));
        dc.Rectangle(x, 10, x + 30, 40);
        dc.MoveTo(x, 50);
        dc.LineTo(x + 30, 70);
        x += 40;
    }
    dc.SelectPen({TPenStyle::Solid, 1, Black});
    dc.SelectBrush(TBrush::Solid(Rgb(200, 120, 0)));
    dc.Arc(10, 80, 80, 140, 80, 110, 45, 80);
    dc.SelectPen({TPenStyle::Solid, 5, Blue});
    dc.Arc(90, 80, 160, 140, 90, 110, 160, 140);
    dc.SelectPen({TPenStyle::Solid, 1, Black});
    // The same start and end points are used for both pies, at the right and at the top of the
    // ellipse. Counterclockwise that gives the upper right quarter, clockwise the other three
    // quarters, so a lost arc direction shows as a different shape.
    dc.Pie(170, 80, 240, 140, 240, 110, 205, 80);
    dc.SetArcDirection(TArcDirection::Clockwise);
    dc.Pie(250, 80, 320, 140, 320, 110, 285, 80);
    // The direction is put back, since the chord that follows depends on it too.
    dc.SetArcDirection(TArcDirection::CounterClockwise);
    dc.Chord(330, 80, 410, 140, 410, 90, 330, 130);
    dc.Ellipse(10, 150, 60, 180);

    // A star five times: the middle is inside for winding, outside for alternate.
    TPoint star[] = {{40, 190}, {60, 260}, {5, 215}, {75, 215}, {20, 260}};
    dc.SelectPen({TPenStyle::Solid, 1, Black});
    dc.SelectBrush(TBrush::Solid(Blue));
    dc.SetPolyFillMode(TFillMode::Alternate);
    dc.Polygon(star, 5);
    // The second star is the first one moved 80 pixels right, so its middle lies at (120, 230)
    // where the first has (40, 230). The two differ in nothing but the fill mode.
    for (TPoint& p : star)
        p.x += 80;
    dc.SetPolyFillMode(TFillMode::Winding);
    dc.Polygon(star, 5);

    // A triangular clip over hatched and solid fills.
    TPoint tri[] = {{165, 190}, {195, 290}, {135, 290}};
    // The rectangle drawn under this clip is larger than the triangle, so the triangle's slanted
    // edges decide what is painted. The point (140, 200) lies in the rectangle but left of the
    // triangle, whose edge is near x = 162 at that height, and has to stay white.
    TRegion clip = TRegion::FromPolygon(tri, 3, TFillMode::Alternate);
    dc.SelectClipRegion(&clip);
    dc.SelectBrush(TBrush::Hatched(THatch::DiagCross, Red));
    dc.SetBkMode(TBkMode::Opaque);
    dc.Rectangle(130, 180, 200, 295);
    dc.FillRegion(TRegion::FromRect({140, 270, 190, 280}), TBrush::Solid(Green));
    // The clip has to go before the single pixel at (5, 295) is set, as that point lies outside
    // the triangle and would be lost.
    dc.SelectClipRegion(nullptr);
    dc.SetPixel(5, 295, Red);

    dc.SetBkMode(TBkMode::Transparent);
    dc.SetTextColor(Rgb(120, 0, 120));
    TLogFont rotated = MakeLogFont("Arial", 14, 96);
    // Escapement counts tenths of a degree, so 450 turns the text 45 degrees and it climbs to the
    // right from (210, 290). That keeps it inside the area where small differences are tolerated.
    rotated.escapement = 450;
    dc.SelectFont(rotated);
    dc.TextOut(210, 290, "Korvane");
    dc.SelectFont(MakeLogFont("Symbol", 16, 96, SymbolCharset));
    dc.SetBkMode(TBkMode::Opaque);
    dc.SetBkColor(Rgb(220, 220, 255));
    // With this alignment the given point is the text's lower right corner, so the text extends
    // left and up from (410, 240) and stays on the page.
    dc.SetTextAlign(TaRight | TaBottom);
    dc.TextOut(410, 240, "abgpD");
    // Texts that continue from the current position.
    dc.SelectFont(MakeLogFont("Arial", 12, 96));
    // In this mode the coordinates passed to TextOut are not used: "ab" starts at the position set
    // by MoveTo, and "cd" starts where "ab" ended. The pair therefore tests that the position
    // moves on by the text's width when the file is played.
    dc.SetTextAlign(TaUpdateCp | TaLeft | TaTop);
    dc.MoveTo(300, 262);
    dc.TextOut(0, 0, "ab");
    dc.TextOut(0, 0, "cd");
    dc.SetTextAlign(TaLeft | TaTop);
}

// Right and bottom edges are exclusive, as for the pixels of a filled rectangle.
bool InTextArea(int x, int y) {
    for (const TRect& r : TextAreas)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// Differing pixels, counted in two groups because the tests judge them differently: outside the
// texts not one is accepted, within them a few are.
struct TDiff {
    int outside = 0, inText = 0;
};
// The walk uses the size of the first bitmap and reads the second at the same coordinates, so both
// must have the same size. A caller that gets a bitmap from elsewhere has to check that first.
TDiff Compare(const TBitmap& a, const TBitmap& b) {
    TDiff d;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) ++(InTextArea(x, y) ? d.inText : d.outside);
    return d;
}

// Records the test page as a finished metafile for the given screen. The description holds nulls
// inside it, so its length of 8 is passed explicitly; built from the bare pointer, the string
// would end after "k".
std::vector<uint8_t> PageEmf(const TScreenDescription& s) {
    TEmfDc emf(TEmfDc::FrameForPixels(PageW, PageH, s), std::u16string(u"k\0page\0\0", 8), s);
    DrawTestPage(emf);
    return emf.Finish();
}

// The reference for the comparisons: the same drawing calls made straight onto an image, with no
// metafile between.
TBitmap Direct() {
    TBitmap b(PageW, PageH);
    TImageDc dc(b);
    DrawTestPage(dc);
    return b;
}

// Plays a picture onto a fresh bitmap of the page's size. With the default rectangle a page
// metafile is shown at its own size, so its pixels can be compared one to one with Direct().
TBitmap Played(const TEmfPicture& picture, TRect dest = {0, 0, PageW, PageH}) {
    TBitmap b(PageW, PageH);
    TImageDc dc(b);
    dc.DrawPicture(picture, dest);
    return b;
}

// Screens whose millimetres give whole and fractional hundredths per pixel.
TEST(EmfPlayer, OwnMetafileGivesTheDirectPixels) {
    TScreenDescription inexact = test::FixedScreen();
    inexact.widthMm = 339, inexact.heightMm = 271;
    const TBitmap direct = Direct();
    for (const TScreenDescription& s : {test::FixedScreen(), inexact}) {
        SCOPED_TRACE(s.widthMm);
        TEmfPicture picture(PageEmf(s));
        ASSERT_TRUE(picture.IsValid());
        TBitmap played = Played(picture);
        TDiff d = Compare(direct, played);
        EXPECT_EQ(d.outside, 0);
        // Antialiased glyph edges may differ in up to 12 pixels. More than that would mean a text
        // that has moved or changed.
        EXPECT_LE(d.inText, 12);
    }
    // The page really holds what the comparison relies on.
    EXPECT_EQ(direct.Pixel(40, 230), Rgb(255, 255, 255)) << "alternate star's middle";
    EXPECT_EQ(direct.Pixel(120, 230), Blue) << "winding star's middle";
    EXPECT_EQ(direct.Pixel(140, 200), Rgb(255, 255, 255)) << "outside the clip";
    EXPECT_EQ(direct.Pixel(165, 275), Green) << "inside the clip";
}

// On and off run lengths of the ink along a row, from x0 to x1, starting with ink.
std::vector<int> DashRuns(const TBitmap& b, int y, int x0, int x1, TColorRef ink) {
    // Runs alternate between ink and other colours, beginning with ink, so even indices are dashes
    // and odd ones gaps. Two ink pixels followed by three others give {2, 3}; a row that begins
    // without ink gives a first run of 0. The last run is stored even where x1 cuts it short.
    std::vector<int> runs;
    bool on = true;
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        if ((b.Pixel(x, y) == ink) == on) {
            ++n;
        } else {
            runs.push_back(n);
            n = 1;
            on = !on;
        }
    }
    runs.push_back(n);
    return runs;
}

// A styled pen drawn larger than one-pixel dots (a high-resolution metafile's hidden
// lines) keeps its longer dashes through the metafile, where they are drawn as solid
// pieces: played at its own size it gives the direct pixels, at half its size half
// the dashes; another program draws the dashes too.
TEST(EmfPlayer, ScaledPenStylesKeepTheirDashes) {
    const TScreenDescription s = test::FixedScreen();
    // One drawing routine serves the direct image and the metafile, so that any difference comes
    // from recording and playing. The pen's fourth value enlarges the pattern: 6 gives dots and
    // gaps of 18 pixels. The second line is opaque, so its gaps are painted in red.
    const auto draw = [](TDeviceContext& dc) {
        dc.SetBkMode(TBkMode::Transparent);
        dc.SelectPen({TPenStyle::Dot, 0, Blue, 6});
        dc.MoveTo(10, 20);
        dc.LineTo(190, 20);
        dc.SetBkMode(TBkMode::Opaque);
        dc.SetBkColor(Red);
        dc.SelectPen({TPenStyle::DashDot, 0, Blue, 2});
        dc.MoveTo(10, 40);
        dc.LineTo(190, 40);
    };
    TBitmap direct(200, 60);
    {
        TImageDc dc(direct);
        draw(dc);
    }
    TEmfDc emf(TEmfDc::FrameForPixels(200, 60, s), u"", s);
    draw(emf);
    const std::vector<uint8_t> bytes = emf.Finish();
    const TEmfPicture picture(bytes);
    ASSERT_TRUE(picture.IsValid());
    TBitmap played(200, 60), half(200, 60);
    {
        TImageDc dc(played);
        dc.DrawPicture(picture, {0, 0, 200, 60});
        TImageDc small(half);
        // Both axes are halved, so the dotted line moves from y = 20 to y = 10 and from x =
        // 10..190 to 5..95, and its runs shrink from 18 to 9 pixels.
        small.DrawPicture(picture, {0, 0, 100, 30});
    }
    EXPECT_EQ(DashRuns(played, 20, 10, 190, Blue), DashRuns(direct, 20, 10, 190, Blue));
    EXPECT_EQ(DashRuns(played, 40, 10, 190, Blue), DashRuns(direct, 40, 10, 190, Blue));
    // Offset 24 from the start falls in the first gap of both lines. In the opaque line that gap
    // shows the background colour, and in the transparent one the white bitmap is left as it was.
    EXPECT_EQ(played.Pixel(10 + 18 + 6, 40), Red);
    EXPECT_EQ(played.Pixel(10 + 18 + 6, 20), Rgb(255, 255, 255));
    const std::vector<int> dots = DashRuns(direct, 20, 10, 190, Blue);
    ASSERT_GE(dots.size(), 4u);
    EXPECT_EQ(std::vector<int>(dots.begin(), dots.begin() + 4), (std::vector<int>{18, 18, 18, 18}));
    const std::vector<int> halfDots = DashRuns(half, 10, 5, 95, Blue);
    ASSERT_GE(halfDots.size(), 4u);
    EXPECT_EQ(std::vector<int>(halfDots.begin(), halfDots.begin() + 4), (std::vector<int>{9, 9, 9, 9}));
    // Another program draws the pieces: the dotted line's five dots over 180 pixels, and
    // the other's eight dashes and seven gaps, which opaque mode draws in red.
    std::string svg;
    ASSERT_TRUE(EmfToSvg(bytes, &svg));
    int paths = 0;
    // Counts the paths by resuming the search one character after the last hit, which is enough to
    // avoid finding the same one again.
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1))
        ++paths;
    // A dot and its gap take 36 pixels, so 180 pixels hold 5 dots, and their transparent gaps need
    // no path. The opaque line contributes its 8 dashes and 7 gaps, 15 paths, because the gaps are
    // painted as well.
    EXPECT_EQ(paths, 5 + 15) << svg;
}

// Copied out of the program and pasted back, a picture looks as it was
// drawn; the PNG beside it for other programs shows the same.
TEST(EmfPlayer, CopiedAndPastedPictureComesBackTheSame) {
    TScreenDescription s = test::FixedScreen();
    SetScreenDescription(s);
    Clipboard::SetMetafile(TEmfPicture(PageEmf(s)));
    std::optional<TEmfPicture> back = Clipboard::Metafile();
    ASSERT_TRUE(back.has_value());
    const TBitmap direct = Direct();
    EXPECT_EQ(Compare(direct, Played(*back)).outside, 0);
    std::optional<TBitmap> png = Clipboard::Bitmap();
    ASSERT_TRUE(png.has_value());
    // The size is confirmed before Compare, which reads the second bitmap at the coordinates of
    // the first.
    ASSERT_EQ(png->Width(), PageW);
    ASSERT_EQ(png->Height(), PageH);
    EXPECT_EQ(Compare(direct, *png).outside, 0);
    ClearScreenDescription();
}

// Drawn into part of a device, the picture stays inside its rectangle and the
// device context's own state comes back unchanged.
TEST(EmfPlayer, StaysInsideItsRectangleAndLeavesTheStateAlone) {
    TScreenDescription s = test::FixedScreen();
    TEmfPicture picture(PageEmf(s));
    // The ground is a colour that the page does not draw with, so whatever the picture touches
    // stands out, including its white background.
    TBitmap b(PageW, PageH, Rgb(1, 2, 3));
    TImageDc dc(b);
    TPen pen{TPenStyle::Dot, 0, Rgb(9, 9, 9)};
    dc.SelectPen(pen);
    dc.SetTextAlign(TaBaseline);
    // This clip belongs to the caller. The picture has to be limited by it while playing, in
    // addition to its own rectangle, and must hand it back unchanged.
    dc.IntersectClipRect({0, 0, 100, PageH});
    dc.DrawPicture(picture, {50, 50, 50 + PageW / 2, 50 + PageH / 2});
    EXPECT_EQ(dc.State().pen, pen);
    EXPECT_EQ(dc.State().textAlign, uint32_t(TaBaseline));
    ASSERT_TRUE(dc.State().clip.has_value());
    EXPECT_EQ(dc.State().clip->Bounds(), (TRect{0, 0, 100, PageH}));
    // The destination runs from (50, 50) to (260, 200), and the caller's clip ends at x = 100. The
    // page paints its whole area white, so the touched box is exactly the overlap of the two.
    EXPECT_EQ(test::InkBox(b, Rgb(1, 2, 3)), (TRect{50, 50, 100, 50 + PageH / 2}));
}

// A picture inside our metafile keeps its frame, not its inked bounds, on the
// rectangle it was drawn into: the same place as when drawn directly.
TEST(EmfPlayer, EmbeddedPictureKeepsItsFrame) {
    TScreenDescription s = test::FixedScreen();
    // The frame is 100 x 100 pixels but the ink covers just 20 to 60. Drawn into 200 x 200 the
    // square must land on 40 to 120; if the inked bounds were fitted to the rectangle instead,
    // black would fill it completely.
    TEmfDc inner(TEmfDc::FrameForPixels(100, 100, s), u"", s);
    inner.SelectPen({TPenStyle::Null, 0, 0});
    inner.SelectBrush(TBrush::Solid(Black));
    inner.Rectangle(20, 20, 60, 60);
    TEmfPicture picture(inner.Finish());
    TEmfDc outer(TEmfDc::FrameForPixels(200, 200, s), u"", s);
    outer.DrawPicture(picture, {0, 0, 200, 200});
    outer.SelectPen({TPenStyle::Null, 0, 0});
    outer.SelectBrush(TBrush::Solid(Red));
    outer.Rectangle(150, 150, 160, 160); // after the picture: untransformed again
    TEmfPicture embedded(outer.Finish());
    TBitmap direct(200, 200), played(200, 200);
    {
        TImageDc dc(direct);
        dc.DrawPicture(picture, {0, 0, 200, 200});
        TImageDc dc2(played);
        dc2.DrawPicture(embedded, {0, 0, 200, 200});
    }
    EXPECT_EQ(test::InkBox(direct), (TRect{40, 40, 120, 120}));
    // The exact count shows that the square is neither widened nor shifted by passing through two
    // metafiles: 40 pixels doubled give a side of 80. The probes at 40 and 119 are its first and
    // last pixels.
    EXPECT_EQ(test::CountColor(played, Black), 80 * 80);
    EXPECT_EQ(played.Pixel(40, 40), Black);
    EXPECT_EQ(played.Pixel(119, 119), Black);
    EXPECT_EQ(played.Pixel(155, 155), Red);
}

// ---- records other programs write, built from the public format

class TEmfBytes {
public:
    // A device of 10 pixels per millimetre and a frame of w x h pixels.
    TEmfBytes(int w, int h, uint16_t handles = 8) {
        // The bounds are inclusive pixels, hence w - 1, while the frame is in hundredths of a
        // millimetre: at 10 pixels per millimetre one pixel is 10 units. The 20 words and the
        // 8-byte head make a header of 88 bytes. Its file size and record count are left at 0 here
        // and filled in by Finish.
        Rec(1, {0,
                0,
                uint32_t(w - 1),
                uint32_t(h - 1),
                0,
                0,
                uint32_t(w * 10),
                uint32_t(h * 10),
                0x464D4520,
                0x10000,
                0,
                0,
                handles,
                0,
                0,
                0,
                1000,
                1000,
                100,
                100});
    }
    // The braces do not accept a negative constant as an unsigned word, so callers write
    // uint32_t(-500). Records whose length is worked out at run time go through Raw instead.
    TEmfBytes& Rec(uint32_t type, std::initializer_list<uint32_t> words) {
        return Raw(type, std::vector<uint32_t>(words));
    }
    // The size is computed from the words, so it counts the 8-byte head and is a multiple of 4.
    // Returning the object lets a case chain its records in playing order.
    TEmfBytes& Raw(uint32_t type, const std::vector<uint32_t>& words) {
        Put(type);
        Put(uint32_t(8 + 4 * words.size()));
        for (uint32_t w : words)
            Put(w);
        ++records_;
        return *this;
    }
    // The end record goes in first, because the file size at offset 48 and the record count at
    // offset 52 include it. To be called once, after the last record: a second call would append
    // another end record.
    std::vector<uint8_t> Finish() {
        Rec(14, {0, 16, 20});
        Patch(48, uint32_t(b_.size()));
        Patch(52, records_);
        return b_;
    }

private:
    void Put(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b_.push_back(uint8_t(v >> (8 * i)));
    }
    // Overwrites four bytes that are already there, lowest byte first, and leaves the length of
    // the file alone.
    void Patch(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b_[at + i] = uint8_t(v >> (8 * i));
    }
    std::vector<uint8_t> b_;
    uint32_t records_ = 0;
};

// Packs a point of the 16-bit records, x in the low half and y in the high half: P16(10, 50) is
// 0x0032000A. Going through uint16_t keeps the sign bits of a negative x from spilling into y.
uint32_t P16(int x, int y) {
    return uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16);
}
// Gives the bits of a float as a word, not its rounded value: F(1) is 0x3F800000. The copy with
// memcpy avoids reading a float through a pointer to another type.
uint32_t F(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
// The top bit marks a stock object, which needs no create record, as opposed to a slot in the
// file's own handle table.
constexpr uint32_t BlackBrush = 0x80000004, NullPen = 0x80000008, WhiteBrush = 0x80000000;

struct TProbe {
    int x, y;
    TColorRef color;
};
// One file and what it must show: the function appends records after the header, and the probes
// are pixels of the 100 x 100 bitmap it is played onto. A probe in white checks where the drawing
// must not reach.
struct TForeignCase {
    const char* name;
    std::function<void(TEmfBytes&)> records;
    std::vector<TProbe> probes;
};

// A 24-bit bottom-up DIB of 2 x 2: red, green (bottom row), blue, white (top row).
std::vector<uint32_t> Dib2x2Words() {
    // Ten header words, then 16 bytes of pixels. The fourth word packs one plane with 24 bits per
    // pixel, and the sixth is the image size: two rows of 6 bytes, each padded to 8.
    std::vector<uint32_t> w = {40, 2, 2, 1 | (24u << 16), 0, 16, 3780, 3780, 0, 0};
    // rows of 6 bytes padded to 8: bottom row red (BGR 00 00 FF), green; top row blue, white
    const uint8_t rows[16] = {0, 0, 255, 0, 160, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    // The bytes are packed lowest first, so that writing the words out restores their order. The
    // top byte is widened to unsigned before the shift, since 255 << 24 does not fit a signed int.
    for (int i = 0; i < 16; i += 4)
        w.push_back(rows[i] | (rows[i + 1] << 8) | (rows[i + 2] << 16) | (uint32_t(rows[i + 3]) << 24));
    return w;
}

const std::vector<TForeignCase>& ForeignCases() {
    static const std::vector<TForeignCase> cases = {
        {"anisotropic window onto a viewport",
         [](TEmfBytes& e) {
             // A logical x maps to (x + 500) * 100 / 1000, so the rectangle from -300 to 0 lands
             // on pixels 20 to 50. The probes at 15 and 52 lie just beyond its edges.
             e.Rec(17, {8}).Rec(9, {1000, 1000}).Rec(10, {uint32_t(-500), uint32_t(-500)});
             e.Rec(11, {100, 100}).Rec(12, {0, 0});
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {uint32_t(-300), uint32_t(-300), 0, 0});
         },
         {{25, 25, Black}, {48, 48, Black}, {15, 15, White}, {52, 52, White}}},
        {"isotropic mapping keeps the aspect",
         [](TEmfBytes& e) {
             // The scales would be 1 across and 0.5 down. This mode uses the smaller for both, so
             // the rectangle becomes a square from 0 to 50; the probe at (75, 25) would turn black
             // if x kept its own scale.
             e.Rec(17, {7}).Rec(9, {100, 100}).Rec(11, {100, 50});
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {0, 0, 100, 100});
         },
         {{25, 25, Black}, {25, 75, White}, {75, 25, White}}},
        {"low-metric units run upwards",
         [](TEmfBytes& e) {
             // 0.1 mm units, 10 pixels per mm: one unit per pixel, y up from the origin.
             e.Rec(17, {2}).Rec(12, {0, 100});
             // With the origin at y = 100 and y counted upwards, logical 10 to 40 becomes pixels
             // 60 to 90. The white probe at (20, 25) is where the rectangle would be with y
             // running down.
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {10, 10, 30, 40});
         },
         {{20, 75, Black}, {20, 25, White}}},
        {"winding star of 16-bit points",
         [](TEmfBytes& e) {
             e.Rec(19, {2}).Rec(37, {BlackBrush}).Rec(37, {NullPen});
             // Both star cases use these points. The lines cross so that the middle is enclosed
             // twice: winding fills it, alternate leaves it open, and the tip at (50, 20) is black
             // in both.
             e.Rec(86, {0, 0, 99, 99, 5, P16(50, 0), P16(80, 100), P16(0, 35), P16(100, 35), P16(20, 100)});
         },
         {{50, 50, Black}, {50, 20, Black}, {5, 90, White}}},
        {"alternate star of 16-bit points",
         [](TEmfBytes& e) {
             e.Rec(19, {1}).Rec(37, {BlackBrush}).Rec(37, {NullPen});
             e.Rec(86, {0, 0, 99, 99, 5, P16(50, 0), P16(80, 100), P16(0, 35), P16(100, 35), P16(20, 100)});
         },
         {{50, 50, White}, {50, 20, Black}}},
        {"poly-polygon with a hole",
         [](TEmfBytes& e) {
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen});
             // After the bounds come the number of polygons, the total number of points and the
             // count for each, then the points. Both squares run the same way round, so the hole
             // depends on alternate filling being in force when a file sets no mode.
             e.Rec(91, {0, 0, 99, 99, 2, 8, 4, 4, P16(10, 10), P16(90, 10), P16(90, 90), P16(10, 90),
                        P16(30, 30), P16(70, 30), P16(70, 70), P16(30, 70)});
         },
         {{50, 50, White}, {20, 50, Black}, {80, 80, Black}, {5, 5, White}}},
        {"stock white pen and a 32-bit polyline",
         [](TEmfBytes& e) {
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {0, 0, 100, 100});
             // The white line is visible because the area is painted black first. It is thin
             // enough that the pixel two rows below stays black.
             e.Rec(37, {0x80000006}).Rec(4, {0, 0, 99, 99, 2, 10, 50, 90, 50});
         },
         {{50, 50, White}, {50, 52, Black}}},
        {"geometric extended pen five wide",
         [](TEmfBytes& e) {
             // The pen is centred on y = 50, so at width 5 it reaches two pixels to either side:
             // rows 49 and 51 are red, 44 and 56 are clear of it.
             e.Rec(95, {1, 0, 0, 0, 0, 0x10000, 5, 0, Red, 0, 0});
             e.Rec(37, {1}).Rec(27, {10, 50}).Rec(54, {90, 50});
         },
         {{50, 49, Red}, {50, 51, Red}, {50, 56, White}, {50, 44, White}}},
        {"extended pen with a hollow brush draws nothing",
         [](TEmfBytes& e) {
             // The same pen and line as in the case before, except that the eighth word, the brush
             // style, is 1 for hollow in place of 0 for solid.
             e.Rec(95, {1, 0, 0, 0, 0, 0x10000, 5, 1, Red, 0, 0});
             e.Rec(37, {1}).Rec(27, {10, 50}).Rec(54, {90, 50});
         },
         {{50, 50, White}}},
        {"a deleted brush is no longer selected",
         [](TEmfBytes& e) {
             e.Rec(39, {2, 0, Red, 0}).Rec(37, {2}).Rec(37, {NullPen}).Rec(43, {0, 0, 50, 100});
             // Black is selected before slot 2 is deleted, and the select record that then names
             // the empty slot must change nothing. The right half therefore comes out black and
             // not red.
             e.Rec(37, {BlackBrush}).Rec(40, {2}).Rec(37, {2}).Rec(43, {50, 0, 100, 100});
         },
         {{25, 50, Red}, {75, 50, Black}}},
        {"filled path",
         [](TEmfBytes& e) {
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(59, {});
             // The polyline continues from the current point, so (10, 10) is the triangle's first
             // corner. The figure is closed and the path ended before the fill record, which
             // paints the half above the diagonal.
             e.Rec(27, {10, 10}).Rec(6, {0, 0, 99, 99, 2, 90, 10, 90, 90}).Rec(61, {}).Rec(60, {});
             e.Rec(62, {0, 0, 99, 99});
         },
         {{80, 30, Black}, {30, 80, White}}},
        {"clip rectangles intersected and excluded",
         [](TEmfBytes& e) {
             // The exclusion works on what the intersection left, giving a square from 10 to 90
             // with a hole from 40 to 60.
             e.Rec(30, {10, 10, 90, 90}).Rec(29, {40, 40, 60, 60});
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {0, 0, 100, 100});
         },
         {{5, 5, White}, {20, 20, Black}, {50, 50, White}, {95, 50, White}}},
        {"clip region selected, then cleared",
         [](TEmfBytes& e) {
             // The region takes 48 bytes: a 32-byte head and one rectangle of 16. Mode 5 replaces
             // the current clip, here with the left half.
             e.Rec(75, {48, 5, 32, 1, 1, 16, 0, 0, 50, 100, 0, 0, 50, 100});
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {0, 0, 100, 50});
             // A region size of 0 together with mode 5 removes the clip. The second rectangle
             // covers only the lower half, so the upper half still shows the effect of the clip.
             e.Rec(75, {0, 5}).Rec(43, {0, 50, 100, 100});
         },
         {{25, 25, Black}, {75, 25, White}, {75, 75, Black}}},
        {"clip regions combined: or",
         [](TEmfBytes& e) {
             // The first square is set as the clip by intersection, and mode 2 adds the second
             // one, so two opposite corners can be painted.
             e.Rec(30, {0, 0, 50, 50}).Rec(75, {48, 2, 32, 1, 1, 16, 50, 50, 100, 100, 50, 50, 100, 100});
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {0, 0, 100, 100});
         },
         {{25, 25, Black}, {75, 75, Black}, {75, 25, White}}},
        {"clip regions combined: exclusive or",
         [](TEmfBytes& e) {
             // No clip is set before this record, so mode 3 combines with the whole drawing area:
             // taking the left half out of it leaves the right half.
             e.Rec(75, {48, 3, 32, 1, 1, 16, 0, 0, 50, 100, 0, 0, 50, 100});
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {0, 0, 100, 100});
         },
         {{25, 50, White}, {75, 50, Black}}},
        {"saved state restored",
         [](TEmfBytes& e) {
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(33, {}).Rec(37, {WhiteBrush});
             // A value of -1 returns to the state saved last. Both changes made since then have to
             // be undone for the probe to be black: the white brush and the clip of 10 x 10.
             e.Rec(30, {0, 0, 10, 10}).Rec(34, {uint32_t(-1)}).Rec(43, {0, 0, 100, 100});
         },
         {{50, 50, Black}}},
        {"world transform scales",
         [](TEmfBytes& e) {
             // The first and fourth factors scale x and y, so the rectangle from 2 to 5 covers
             // pixels 20 to 50.
             e.Rec(35, {F(10), 0, 0, F(10), F(0), F(0)});
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {2, 2, 5, 5});
         },
         {{35, 35, Black}, {15, 15, White}, {55, 55, White}}},
        {"world transform turns a rectangle a quarter",
         [](TEmfBytes& e) {
             // x' = 100 - y, y' = x
             e.Rec(35, {F(0), F(1), F(-1), F(0), F(100), F(0)});
             // The corners (10, 20) and (30, 60) turn into x from 40 to 80 and y from 10 to 30.
             // The white probe at (20, 40) lies where the rectangle would be without the
             // transform.
             e.Rec(37, {BlackBrush}).Rec(37, {NullPen}).Rec(43, {10, 20, 30, 60});
         },
         {{60, 20, Black}, {45, 15, Black}, {20, 40, White}, {60, 35, White}}},
        {"16-bit curve through its middle point",
         [](TEmfBytes& e) {
             // Halfway along the curve y is (50 + 3 * 10 + 3 * 10 + 50) / 8 = 20 and x is 50 by
             // symmetry, which gives the first probe. A player that joined the control points with
             // lines would pass through y = 10 instead.
             e.Rec(85, {0, 0, 99, 99, 4, P16(10, 50), P16(10, 10), P16(90, 10), P16(90, 50)});
         },
         {{50, 20, Black}, {50, 25, White}, {10, 50, Black}}},
        {"region filled with a created brush",
         [](TEmfBytes& e) {
             e.Rec(39, {3, 0, Red, 0});
             // The record names its brush by slot, 3 here, and that brush is never selected. The
             // rectangle painted is the one in the region's data, 20 to 40, not the larger bounds
             // before it.
             e.Rec(71, {0, 0, 99, 99, 48, 3, 32, 1, 1, 16, 0, 0, 100, 100, 20, 20, 40, 40});
         },
         {{30, 30, Red}, {50, 50, White}}},
        {"stretched 2 x 2 bitmap",
         [](TEmfBytes& e) {
             // These 18 words and the head take 80 bytes, hence the bitmap header at offset 80 and
             // the pixels 40 bytes later at 120. The 2 x 2 source is stretched over 10 to 90, so a
             // source pixel covers 40 x 40 and the probes hit one quarter each.
             std::vector<uint32_t> w = {0, 0,  99, 99,  10, 10, 0,          0,  2,
                                        2, 80, 40, 120, 16, 0,  0x00CC0020, 80, 80};
             for (uint32_t v : Dib2x2Words())
                 w.push_back(v);
             e.Raw(81, w);
         },
         {{20, 20, Blue}, {80, 20, White}, {20, 80, Red}, {80, 80, Green}, {5, 5, White}}},
        {"pattern blit fills with the brush",
         [](TEmfBytes& e) {
             // A blit that copies the brush and needs no source: the offsets and sizes at its end
             // are 0, and a player must not look for a bitmap there. The target is 10 x 10 pixels
             // from (20, 20).
             std::vector<uint32_t> w = {0, 0, 99, 99, 20, 20, 10, 10, 0x00F00021, 0, 0};
             for (float f : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f})
                 w.push_back(F(f));
             for (uint32_t v : {0u, 0u, 0u, 0u, 0u, 0u})
                 w.push_back(v);
             e.Rec(37, {BlackBrush}).Raw(76, w);
         },
         {{25, 25, Black}, {35, 35, White}}},
        {"opaque text box, a pixel, unknown and comment records",
         [](TEmfBytes& e) {
             // Neither record may disturb what follows. The converter's check refuses a file with
             // such an EMF+ comment, whereas the player has to step over it and go on.
             e.Rec(200, {1, 2, 3}).Rec(70, {8, 0x2B464D45, 0x00014001, 0xFFFFFF00});
             // The box of the next record is filled with this background colour, not with the
             // current brush.
             e.Rec(25, {Green});
             // EXTTEXTOUTW: no characters, opaque box 10..40.
             e.Rec(84, {0, 0, 0, 0, 1, F(1), F(1), 10, 10, 0, 76, 2, 10, 10, 40, 40, 0});
             e.Rec(15, {70, 70, Red});
         },
         {{25, 25, Green}, {45, 25, White}, {70, 70, Red}}},
    };
    return cases;
}

TEST(EmfPlayer, RecordsOfOtherProgramsLandWhereTheFormatSays) {
    for (const TForeignCase& c : ForeignCases()) {
        SCOPED_TRACE(c.name);
        TEmfBytes e(100, 100);
        c.records(e);
        std::vector<uint8_t> bytes = e.Finish();
        TBitmap b(100, 100);
        TImageDc dc(b);
        // The frame and the target are both 100 x 100 pixels, so without a mapping record one
        // logical unit is one pixel and the probes can be read straight from the records.
        ASSERT_EQ(PlayEmf(bytes, dc, {0, 0, 100, 100}), 0);
        for (const TProbe& p : c.probes)
            EXPECT_EQ(b.Pixel(p.x, p.y), p.color) << "at " << p.x << "," << p.y;
    }
}

// ---- wide-character text

std::vector<const TDcRecord*> Texts(const TRecordingDc& dc) {
    // The pointers lead into the recorder's own list, so the recorder has to outlive them and must
    // not record anything more while they are used.
    std::vector<const TDcRecord*> out;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::TextOut) out.push_back(&r);
    return out;
}

// Cyrillic and Greek written by our own writer as UTF-16 come back as the same
// characters; a Symbol text keeps its byte codes.
TEST(EmfPlayer, WideTextIsDrawnAsWritten) {
    const std::string cyrillic = "Привет, мир", greek = "Ελληνικά αβγ", latin = "Olá, café";
    TEmfDc emf(TEmfDc::FrameForPixels(200, 100, test::FixedScreen()), std::u16string(u"k\0t\0\0", 6),
               test::FixedScreen());
    emf.SelectFont(MakeLogFont("Arial", 12, 96));
    emf.TextOutUtf8(10, 10, cyrillic);
    emf.TextOutUtf8(10, 30, greek);
    // This text goes in as bytes of code page 1252, yet is expected back as UTF-8 like the two
    // before it. The Symbol text alone stays as bytes, since its codes pick signs of that font and
    // are not characters.
    emf.TextOut(10, 50, Utf8ToCp1252(latin));
    emf.SelectFont(MakeLogFont("Symbol", 12, 96, SymbolCharset));
    emf.TextOut(10, 70, "abg");
    const std::vector<uint8_t> bytes = emf.Finish();

    TRecordingDc dc;
    ASSERT_EQ(PlayEmf(bytes, dc, {0, 0, 200, 100}), 0);
    const std::vector<const TDcRecord*> texts = Texts(dc);
    ASSERT_EQ(texts.size(), 4u);
    const std::pair<std::string, bool> expected[] = {
        {cyrillic, true}, {greek, true}, {latin, true}, {"abg", false}};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->text, expected[i].first);
        EXPECT_EQ(texts[i]->utf8, expected[i].second);
    }
}

// EXTTEXTOUTW records built from the public format: surrogate pairs and unpaired
// surrogates, and text stored as glyph indices of an installed face (its indices
// taken from Qt's own font tables) or of a face the machine lacks.
TEST(EmfPlayer, GlyphIndexAndSurrogateTextFromOtherPrograms) {
    auto fontRecord = [](TEmfBytes& e, const char16_t* face) {
        // Slot 1, a height of 16 given as a negative number for the size of the characters
        // themselves, and weight 400; the rest stays at its default.
        std::vector<uint32_t> w = {1, uint32_t(-16), 0, 0, 0, 400, 0, 0};
        std::u16string f(face);
        // The face name has a fixed length of 32 units in the record. Resizing pads it with nulls,
        // so the loop can take the units in pairs.
        f.resize(32, u'\0');
        for (size_t i = 0; i < 32; i += 2)
            w.push_back(f[i] | (uint32_t(f[i + 1]) << 16));
        e.Raw(82, w).Rec(37, {1});
    };
    auto textRecord = [](TEmfBytes& e, const std::vector<uint16_t>& units, uint32_t options) {
        // The text starts at 76, after the head and 17 words, and the advances follow it on a
        // multiple of 4. Three units take 6 bytes, rounded up to 8, so dx is 84.
        const uint32_t n = uint32_t(units.size()), dx = 76 + (n * 2 + 3) / 4 * 4;
        std::vector<uint32_t> w = {0, 0,  0,       0, 1, F(1),         F(1),         10, 10,
                                   n, 76, options, 0, 0, uint32_t(-1), uint32_t(-1), dx};
        // Two units go into a word, the first in the low half. With an odd count the last word is
        // filled up with 0, which matches the rounding in dx.
        for (uint32_t i = 0; i < n; i += 2)
            w.push_back(units[i] | (i + 1 < n ? uint32_t(units[i + 1]) << 16 : 0));
        for (uint32_t i = 0; i < n; ++i)
            w.push_back(8);
        e.Raw(84, w);
    };
    // The expected indices come from the installed font itself, so the test holds for whichever
    // release of it is present. The pixel size has no influence on them.
    QFont dejavu("DejaVu Sans");
    dejavu.setPixelSize(12);
    const QRawFont raw = QRawFont::fromFont(dejavu);
    ASSERT_TRUE(raw.isValid());
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUtf8("Жλa"));
    ASSERT_EQ(glyphs.size(), 3);
    std::vector<uint16_t> indices;
    for (quint32 g : glyphs)
        indices.push_back(uint16_t(g));

    struct TCase {
        const char* name;
        const char16_t* face;
        std::vector<uint16_t> units;
        // Bit 0x10 says that the units are glyph indices and not characters. The player must then
        // find the characters through the font's tables, which it cannot do for a missing face.
        uint32_t options;
        // An unpaired surrogate is expected as U+FFFD, the bytes EF BF BD. The literals are split
        // after BD because a following "b" would be read as one more hex digit.
        std::vector<std::string> drawn; // empty: nothing drawn
    } cases[] = {
        {"a character outside the basic plane",
         u"Arial",
         {0xD83D, 0xDE00, 'x'},
         0,
         {"\xF0\x9F\x98\x80"
          "x"}},
        {"unpaired surrogates",
         u"Arial",
         {'a', 0xDC00, 'b', 0xD800},
         0,
         {"a\xEF\xBF\xBD"
          "b\xEF\xBF\xBD"}},
        {"glyph indices of an installed face", u"DejaVu Sans", indices, 0x10, {"Жλa"}},
        {"glyph indices of a face not installed", u"Fonte Que Nao Existe", indices, 0x10, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEmfBytes e(100, 100);
        fontRecord(e, c.face);
        textRecord(e, c.units, c.options);
        const std::vector<uint8_t> bytes = e.Finish();
        TRecordingDc dc;
        ASSERT_EQ(PlayEmf(bytes, dc, {0, 0, 100, 100}), 0);
        const std::vector<const TDcRecord*> texts = Texts(dc);
        // For the missing face this demands that no text at all is drawn, since the same numbers
        // would mean other characters in a substitute font.
        ASSERT_EQ(texts.size(), c.drawn.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i]->text, c.drawn[i]);
            EXPECT_TRUE(texts[i]->utf8);
        }
    }
}

// ---- unsound files

TEST(EmfPlayer, RefusesABrokenRecordChainBeforeDrawing) {
    // The damage is done after Finish has filled in the totals, so a case breaks just the field it
    // writes and the rest of the file stays consistent.
    auto framed = [](std::function<void(std::vector<uint8_t>&)> damage) {
        TEmfBytes e(100, 100);
        e.Rec(37, {BlackBrush}).Rec(43, {0, 0, 100, 100});
        std::vector<uint8_t> b = e.Finish();
        damage(b);
        return b;
    };
    auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    // Records after the header: select at 88 (12 bytes), rectangle at 100 (24), end at 124 (20).
    struct TCase {
        const char* name;
        // The cases overwrite one word: a record's size at 92 or 104, a type at 88 or 124, the
        // header's size at 4 or the total at 48. Size 0xFFFFFFFC is a multiple of 4, and 100 plus
        // it wraps round to 96 in 32 bits, so it is caught only by comparing with the bytes that
        // remain.
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"record shorter than 8", [&](auto& b) { put(b, 92, 4); }},
        {"record size not a multiple of 4", [&](auto& b) { put(b, 104, 22); }},
        {"record past the end", [&](auto& b) { put(b, 104, 4000); }},
        {"size overflowing 32 bits", [&](auto& b) { put(b, 104, 0xFFFFFFFC); }},
        {"no end record", [&](auto& b) { put(b, 124, 70); }},
        {"total beyond the data", [&](auto& b) { put(b, 48, uint32_t(b.size() + 4)); }},
        {"header size odd", [&](auto& b) { put(b, 4, 90); }},
        {"second header", [&](auto& b) { put(b, 88, 1); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = framed(c.damage);
        EXPECT_EQ(CheckEmfRecords(bytes.data(), bytes.size()), 11);
        TBitmap b(100, 100);
        TImageDc dc(b);
        EXPECT_EQ(PlayEmf(bytes, dc, {0, 0, 100, 100}), 11);
        // In several cases the black rectangle comes before the damage, so a player that checked
        // records while drawing would already have painted it. An untouched bitmap shows that the
        // chain is walked to its end first.
        EXPECT_EQ(test::CountColor(b, White), 100 * 100) << "nothing drawn";
    }
    // The same file without damage passes, so the refusals above are due to the damage and not to
    // the way the file is built.
    std::vector<uint8_t> sound = framed([](auto&) {});
    EXPECT_EQ(CheckEmfRecords(sound.data(), sound.size()), 0);
}

// A file that cannot be opened gives an empty vector, which the caller must check before reading
// fields from it.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The sound records at the start of a file, closed with an end record and
// the header's total set to match: what a forgiving reader would play.
std::vector<uint8_t> SoundPrefix(const std::vector<uint8_t>& bytes) {
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at]) | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
    };
    // The header size is rounded down to a multiple of 4, as a size of 171 would otherwise put the
    // following records out of step: the walk then starts at 168.
    size_t pos = u32(4) & ~3u;
    while (pos + 8 <= bytes.size()) {
        uint32_t type = u32(pos), size = u32(pos + 4);
        // The loop condition ensures that at least 8 bytes remain, so the subtraction cannot wrap.
        // An end record also stops the walk, because a new one is appended below.
        if (type == 14 || size < 8 || size % 4 || size > bytes.size() - pos) break;
        pos += size;
    }
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + pos);
    auto put = [&out](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = uint8_t(v >> (8 * i));
    };
    // The end record as five words: type 14, its size of 20, no palette entries, their offset, and
    // the size once more.
    for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) {
        out.resize(out.size() + 4);
        put(out.size() - 4, v);
    }
    // The rounded header size has to be written back, or a reader would start the chain at a
    // different place than the walk above did. The total is set last, when the end record is
    // already included.
    put(4, u32(4) & ~3u);
    put(48, uint32_t(out.size()));
    return out;
}

TEST(EmfPlayer, HostileFilesAreRefusedOrDrawnSoundly) {
    const std::filesystem::path dir = std::filesystem::path(KORVANE_TEST_DATA) / "hostile_emf";
    // A broken record chain refuses the whole file; the records before the
    // break hold the hazards (far arcs, a glyph-index text, a bitmap record too
    // short for its fields), drawn soundly once the chain is mended.
    struct TCase {
        const char* file;
        // The expected result: 0 for a file that plays and 11 for one refused as a whole.
        uint16_t code;
    } cases[] = {
        {"emf_mainloop_record_overread.emf", 11},      {"emf_onerec_analyse_overread.emf", 11},
        {"emf_glyphindex_text_oob.emf", 11},           {"emf_header_description_iconv_overread.emf", 11},
        {"emf_emfplus_header_memcpy_overread.emf", 0}, {"emf_arc_int_overflow.emf", 11},
        {"emf_dib_bytewidth_int_overflow.emf", 11},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> bytes = ReadFile(dir / c.file);
        ASSERT_FALSE(bytes.empty());
        TBitmap b(64, 64);
        TImageDc dc(b);
        EXPECT_EQ(PlayEmf(bytes, dc, {0, 0, 64, 64}), c.code);
        if (c.code == 11) {
            EXPECT_EQ(test::CountColor(b, White), 64 * 64) << "nothing drawn";
        }
        TEmfPicture picture(bytes);
        // Nothing is expected of the pixels here. A picture built from a refused file may still
        // reach a drawing call, and that call has to return in good order.
        dc.DrawPicture(picture, {0, 0, 64, 64});
        std::vector<uint8_t> mended = SoundPrefix(bytes);
        EXPECT_EQ(PlayEmf(mended, dc, {0, 0, 64, 64}), 0);
        // A target about a hundred times the size of the bitmap enlarges coordinates that are
        // already extreme and puts most of the drawing outside the image, which strains the
        // scaling and clipping arithmetic.
        EXPECT_EQ(PlayEmf(mended, dc, {-5, -5, 6000, 6000}), 0);
    }
}

TEST(EmfPlayer, MutatedMetafilesAreRefusedOrDrawnSoundly) {
    const std::vector<uint8_t> valid = PageEmf(test::FixedScreen());
    // The fixed seed makes the 300 mutations the same in every run with the same mutator, so the
    // number in the trace is enough to find a failing one again.
    std::mt19937 rng(1812);
    int refused = 0, drawn = 0;
    TBitmap b(60, 45);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        std::vector<uint8_t> bytes = kvtest::Mutate(valid, rng);
        TImageDc dc(b);
        TPen pen{TPenStyle::Dash, 0, Rgb(1, 2, 3)};
        dc.SelectPen(pen);
        uint16_t code = PlayEmf(bytes, dc, {0, 0, 60, 45});
        // Damage has two permitted outcomes, drawn or refused. In both, the caller's pen must be
        // back and no clip may be left behind, even if a mutated file saves states it does not
        // restore.
        ASSERT_TRUE(code == 0 || code == 11);
        EXPECT_EQ(dc.State().pen, pen);
        EXPECT_FALSE(dc.State().clip.has_value());
        ++(code ? refused : drawn);
    }
    // Both outcomes occur, so the test exercises the checks and the drawing.
    EXPECT_GT(refused, 0);
    EXPECT_GT(drawn, 0);
}

} // namespace
} // namespace kv
