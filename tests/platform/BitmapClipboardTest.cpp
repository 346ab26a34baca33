/*
 * Checks that pictures keep their pixels through BMP files and the clipboard, and that text and
 * metafiles come back from the clipboard as they went in. The tests draw or build a small picture,
 * send it through one of these routes and compare the result with the source. The clipboard tests
 * look both at what the Clipboard functions read back and at the Qt clipboard beneath them. That
 * clipboard is shared by the whole process, so a test sets or empties it before checking it.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "platform/Clipboard.h"
#include "platform/EmfWriter.h"

namespace kv {
namespace {

using test::Blue, test::Red, test::White;

// Red covers columns 0 to 9 of every row and blue columns 20 to 32 of rows 5 to 9; the rest stays
// white. A 24-bit row takes 99 bytes and is padded to 100, an 8-bit row goes from 33 to 36.
TBitmap Sample() {
    TBitmap b(33, 17, White); // odd width: rows are padded in the file
    TImageDc dc(b);
    dc.FillRect({0, 0, 10, 17}, TBrush::Solid(Red));
    dc.FillRect({20, 5, 33, 10}, TBrush::Solid(Blue));
    return b;
}

// The depth is a little-endian 16-bit number at offset 28 of a BMP file. A file too short to hold
// it gives 0, which equals neither depth tested.
uint16_t BitsPerPixelOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QByteArray d = f.readAll();
    return d.size() > 30 ? static_cast<uint8_t>(d[28]) | static_cast<uint8_t>(d[29]) << 8 : 0;
}

TEST(Bitmap, SavesAndLoadsBmpIn24And8Bits) {
    QTemporaryDir dir;
    TBitmap b = Sample();
    // Even the 8-bit file must give exact colours: the sample has three, well within a palette of
    // 256.
    for (int bits : {24, 8}) {
        std::string path = (dir.path() + QString("/p%1.bmp").arg(bits)).toStdString();
        ASSERT_EQ(b.SaveBmp(path, bits), 0);
        EXPECT_EQ(BitsPerPixelOf(QString::fromStdString(path)), bits);
        TBitmap back;
        ASSERT_EQ(back.LoadBmp(path), 0);
        ASSERT_EQ(back.Width(), 33);
        ASSERT_EQ(back.Height(), 17);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 33; ++x)
                ASSERT_EQ(back.Pixel(x, y), b.Pixel(x, y)) << bits << " " << x << "," << y;
    }
}

TEST(Bitmap, MissingAndUnreadableFilesGiveTheirCodes) {
    QTemporaryDir dir;
    TBitmap b;
    EXPECT_EQ(b.LoadBmp((dir.path() + "/none.bmp").toStdString()), 2);
    QFile junk(dir.path() + "/junk.bmp");
    junk.open(QIODevice::WriteOnly);
    // The junk starts with the BMP signature, so the loader has to look beyond the first two bytes
    // to refuse it.
    junk.write("BM this is not a bitmap");
    junk.close();
    EXPECT_EQ(b.LoadBmp(junk.fileName().toStdString()), 11);
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(b.Pixel(0, 0), InvalidColor);
}

TEST(Bitmap, RowsAreWrittenWithinThePicture) {
    TBitmap b(4, 3, White);
    const TColorRef row[6] = {Red, Blue, Rgb(1, 2, 3), Rgb(250, 128, 7), Red, Red};
    // The reds at indices 4 and 5 must not run on into row 2, which is expected to stay white.
    b.SetRow(1, row, 6); // two pixels more than the width: cut
    b.SetRow(0, row, 2); // part of a row
    b.SetRow(-1, row, 4);
    b.SetRow(3, row, 4); // rows outside: nothing
    const TColorRef want[3][4] = {
        {Red, Blue, White, White}, {Red, Blue, Rgb(1, 2, 3), Rgb(250, 128, 7)}, {White, White, White, White}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(b.Pixel(x, y), want[y][x]) << x << ", " << y;
    TBitmap empty;
    empty.SetRow(0, row, 4);
    EXPECT_TRUE(empty.IsNull());
}

TEST(Clipboard, TextTravelsAsWindows1252) {
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
    // the two encodings apart.
    Clipboard::SetText("a\xe7\xe3o \x80");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("ação €"));
    EXPECT_EQ(Clipboard::Text(), std::optional<std::string>("a\xe7\xe3o \x80"));
}

TEST(Clipboard, KeepsItsOwnCopyOfABitmap) {
    TBitmap b = Sample();
    Clipboard::SetBitmap(b);
    b.Fill(Blue); // the window's bitmap changes afterwards
    ASSERT_TRUE(Clipboard::HasBitmap());
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
    std::optional<TBitmap> back = Clipboard::Bitmap();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Pixel(0, 0), Red);
    EXPECT_EQ(back->Pixel(15, 2), White);
}

TEST(Clipboard, MetafileGoesUnderBothNamesBesideAPng) {
    TScreenDescription s = test::FixedScreen();
    TEmfDc dc(TEmfDc::FrameForPixels(100, 80, s), u"k", s);
    dc.SelectBrush(TBrush::Solid(Red));
    dc.Rectangle(10, 10, 90, 70);
    TEmfPicture picture(dc.Finish());
    ASSERT_TRUE(picture.IsValid());
    // Emptied first, so that nothing left by an earlier test can pass for the metafile.
    Clipboard::Empty();
    EXPECT_FALSE(Clipboard::HasMetafile());
    Clipboard::SetMetafile(picture);
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(m->hasFormat("image/emf"));
    EXPECT_TRUE(m->hasFormat("image/x-emf"));
    EXPECT_TRUE(m->hasFormat("image/png"));
    std::optional<TEmfPicture> back = Clipboard::Metafile();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Bytes(), picture.Bytes());
    // No bitmap was set here: this one comes from the PNG, 100 pixels wide like the frame.
    std::optional<TBitmap> png = Clipboard::Bitmap();
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->Width(), 100);
    EXPECT_EQ(RgbRed(png->Pixel(50, 40)), 255);
}

} // namespace
} // namespace kv
