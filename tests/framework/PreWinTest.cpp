/*
 * Drives TPreWin, a document window that draws through stacked off-screen layers, by way of a
 * small subclass that saves two bytes and only counts native paints. The layer tests follow the
 * validity flags: invalidating or resizing clears them, a rebuild makes the bitmaps, and a paint
 * rebuilds, shows and validates. The picture tests open or paste a background, look for it in
 * layer 0, and check when saving offers to write it beside the document. Dialog answers are queued
 * in the shared Script() before the call that raises the dialog, and the clipboard is shared too,
 * so tests set up what they need of both.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "framework/PreWin.h"
#include "platform/Clipboard.h"
#include "platform/Interaction.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

constexpr int SimButton = 88, NaoButton = 89; // the buttons of "YNMBOX"
// The size of the fixture background_61x47.bmp.
constexpr int PictureWidth = 61, PictureHeight = 47;

// The pixels of tools/make_background_bmp.py's picture.
TColorRef PictureColor(int x, int y) {
    // Red depends on x alone and green on y alone, so no two pixels match and a shifted, flipped
    // or scaled copy fails. The channels stay within a byte over the fixture: its far corner (60,
    // 46) gives 240, 230 and 34.
    return Rgb(4 * x, 5 * y, 200 - 2 * x - y);
}

std::string FixturePath(const std::string& name) {
    return std::string(KORVANE_TEST_DATA) + "/" + name;
}

// A picture whose pixels are PictureColor, for the clipboard.
TBitmap PatternPicture(int width, int height) {
    // QImage takes 0xffRRGGBB while a TColorRef is 0x00BBGGRR, so the colour is split into
    // channels and put together again; passing it directly would swap red and blue.
    TBitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.Image().setPixel(
                x, y,
                qRgb(RgbRed(PictureColor(x, y)), RgbGreen(PictureColor(x, y)), RgbBlue(PictureColor(x, y))));
    return b;
}

// A graphic document: a header of its own and nothing else.
class TTestPreWin : public TPreWin {
public:
    explicit TTestPreWin(int width = 40, int height = 30) : TPreWin(nullptr, "pintura") {
        SetUntitledName("sem nome1.kv2");
        auto data = std::make_unique<TOpenSaveData>();
        data->filter = "Documentos planos (*.KV2)|*.kv2|";
        data->defaultExt = "kv2";
        SetFileData(std::move(data));
        // The window gets its size before the area is taken from the client rectangle. Layers are
        // built to the area's size, so the reverse order would not give the sizes the tests count
        // on.
        MoveWindow({0, 0, width, height});
        SetAreaToClient();
    }
    // The saving tests look only at whether the document file exists, so two bytes are enough. A
    // file that cannot be opened or closed makes the result false.
    bool WriteBody() override {
        if (!OpenFileForWrite(FileName())) return false;
        OutFile()->Bytes("KV", 2);
        return CloseFile();
    }
    void UpdateMenu(int flag) override { menuUpdates.push_back(flag); }
    // The native paint counts only, so that a test sees what resizing alone does.
    void EvPaint() override { ++paints; }
    // The flags received, in call order, so a test can check both how often the menu was updated
    // and with what.
    std::vector<int> menuUpdates;
    int paints = 0;
};

} // namespace

TEST(PreWin, StartsWithTheDocumentedDefaults) {
    TTestPreWin win;
    EXPECT_EQ(win.Decimals(), 5);
    EXPECT_EQ(win.FieldWidth(), 7);
    EXPECT_EQ(win.InvalidateLevel(), 0);
    EXPECT_EQ(win.Colors().indices[0], 19);
    EXPECT_EQ(win.Colors().callbackCodes[0], 0);
    EXPECT_EQ(win.Colors().callbackCodes[14], -1);
    EXPECT_EQ(win.Colors().titles[0], "cor de fundo");
    // The picture has file dialog data of its own, apart from the kv2 data the constructor sets
    // for the document.
    ASSERT_NE(win.PictureFileData(), nullptr);
    EXPECT_EQ(win.PictureFileData()->defaultExt, "bmp");
    // No bitmap exists until a rebuild or a paint makes it, so Layer() can return null.
    for (int i = 0; i < LayerCount; ++i)
        EXPECT_EQ(win.Layer(i), nullptr);
}

// Each layer is drawn over the one below it: invalidating one invalidates those above.
TEST(PreWin, InvalidateTakesTheLayersAboveWithIt) {
    struct Case {
        int level;
        bool keepBase;
        bool valid0, valid1, valid2;
    };
    // Level 1 clears flags 1 and 2 and leaves 0. A level past the top acts as the top one, so 7
    // behaves like 2, while -1 clears nothing. With keepBase, level 0 changes nothing at all, not
    // even the layers above, and level 1 works as usual.
    const Case cases[] = {
        {0, false, false, false, false}, {1, false, true, false, false}, {2, false, true, true, false},
        {7, false, true, true, false},   {-1, false, true, true, true},  {0, true, true, true, true},
        {1, true, true, false, false},
    };
    for (const Case& c : cases) {
        TTestPreWin win;
        for (int i = 0; i < LayerCount; ++i)
            win.SetLayerValid(i, true);
        win.InvalidateBuffer(c.level, c.keepBase);
        EXPECT_EQ(win.IsLayerValid(0), c.valid0) << c.level << " " << c.keepBase;
        EXPECT_EQ(win.IsLayerValid(1), c.valid1) << c.level << " " << c.keepBase;
        EXPECT_EQ(win.IsLayerValid(2), c.valid2) << c.level << " " << c.keepBase;
    }
}

TEST(PreWin, RebuildMakesAreaSizedLayersAndPaintsTheLastOne) {
    TTestPreWin win(40, 30);
    win.Colors().indices[0] = 4; // red background
    // All flags start set, so the checks below can tell the layers the rebuild touched from layer
    // 2, which it must leave alone.
    for (int i = 0; i < LayerCount; ++i)
        win.SetLayerValid(i, true);
    win.RebuildBuffers(1);
    ASSERT_NE(win.Layer(0), nullptr);
    ASSERT_NE(win.Layer(1), nullptr);
    EXPECT_EQ(win.Layer(2), nullptr);
    // Rebuilding clears the flags of the layers it makes: they hold at most the background, and
    // their content has yet to be drawn.
    EXPECT_FALSE(win.IsLayerValid(0));
    EXPECT_FALSE(win.IsLayerValid(1));
    EXPECT_TRUE(win.IsLayerValid(2));
    EXPECT_EQ(win.Layer(1)->Width(), 40);
    EXPECT_EQ(win.Layer(1)->Height(), 30);
    EXPECT_EQ(win.Layer(1)->Pixel(39, 29), Rgb(255, 0, 0));
    EXPECT_EQ(win.Layer(0)->Pixel(0, 0), Rgb(255, 255, 255)); // not the last: left alone
    // The colour actually used is recorded, here palette entry 4 resolved to pure red.
    EXPECT_EQ(win.Colors().paintedBackground, Rgb(255, 0, 0));
    // The region covers x from 0 to 39, so 40 is the first column outside it.
    EXPECT_TRUE(win.AreaRegion().Contains(39, 29));
    EXPECT_FALSE(win.AreaRegion().Contains(40, 29));
}

TEST(PreWin, BlitCopiesTheChosenLayerAtTheAreaOffset) {
    TTestPreWin win(10, 8);
    win.RebuildBuffers(2);
    win.Layer(0)->Fill(Rgb(255, 0, 0));
    win.Layer(1)->Fill(Rgb(0, 255, 0));
    win.Layer(2)->Fill(Rgb(0, 0, 255));
    // Width and height come first, then the offset: the 10 by 8 area at (3, 2) covers x 3 to 12
    // and y 2 to 9. The pixels checked below are its first and last corners and their outer
    // neighbours.
    win.SetArea(10, 8, 3, 2);
    struct Case {
        int level;
        TColorRef color;
    };
    // Levels are clamped to the existing layers: -5 shows layer 0 and 9 shows layer 2.
    for (Case c : {Case{-5, Rgb(255, 0, 0)}, Case{0, Rgb(255, 0, 0)}, Case{1, Rgb(0, 255, 0)},
                   Case{2, Rgb(0, 0, 255)}, Case{9, Rgb(0, 0, 255)}}) {
        // The target starts in a colour no layer has, so a pixel the copy did not reach can be
        // recognised.
        TBitmap target(20, 20, Rgb(1, 2, 3));
        win.BlitBuffer(c.level, *MakeBitmapDc(target));
        EXPECT_EQ(target.Pixel(3, 2), c.color) << c.level;
        EXPECT_EQ(target.Pixel(12, 9), c.color) << c.level;
        EXPECT_EQ(target.Pixel(2, 2), Rgb(1, 2, 3)) << c.level;
        EXPECT_EQ(target.Pixel(13, 9), Rgb(1, 2, 3)) << c.level;
    }
}

TEST(PreWin, ResizingInvalidatesTheConfiguredLayerAndBuildsNothing) {
    for (int16_t level : {0, 2}) {
        TTestPreWin win(40, 30);
        win.SetInvalidateLevel(level);
        win.RebuildBuffers(2);
        for (int i = 0; i < LayerCount; ++i)
            win.SetLayerValid(i, true);
        // Comparing addresses as well as sizes shows that the bitmaps were not replaced.
        const TBitmap* before[LayerCount] = {win.Layer(0), win.Layer(1), win.Layer(2)};
        win.MoveWindow({0, 0, 90, 70});
        // Create was not called for this window, so the test delivers the size event itself.
        win.EvSize(90, 70);
        for (int i = 0; i < LayerCount; ++i) {
            // Layers below the configured level stay valid: level 2 costs only the top layer,
            // level 0 all of them.
            EXPECT_EQ(win.IsLayerValid(i), i < level) << level << " " << i;
            EXPECT_EQ(win.Layer(i), before[i]);
            EXPECT_EQ(win.Layer(i)->Width(), 40); // the next paint rebuilds
        }
        // The area keeps its old width too, although the client is now 90 wide.
        EXPECT_EQ(win.AreaWidth(), 40);
    }
}

TEST(PreWin, ResizingTheNativeWindowReachesTheLayers) {
    TTestPreWin win(200, 150);
    win.Create();
    win.Show();
    TBitmap screen(400, 400);
    win.Paint(*MakeBitmapDc(screen)); // builds and validates layer 0
    ASSERT_TRUE(win.IsLayerValid(0));
    const TBitmap* layer = win.Layer(0);
    win.MoveWindow({0, 0, 260, 190});
    // The native resize arrives through the Qt event queue, so the queue is run several times to
    // let follow-up events through as well.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(win.ClientRect().width, 260);
    // Native paints handled in the loop reach the overridden EvPaint, which only counts, so
    // nothing has rebuilt the layer yet.
    EXPECT_FALSE(win.IsLayerValid(0));
    EXPECT_EQ(win.Layer(0)->Width(), 200);
    EXPECT_EQ(win.Layer(0), layer);
    win.Paint(*MakeBitmapDc(screen)); // the paint sees the new client size
    EXPECT_EQ(win.Layer(0)->Width(), win.ClientRect().width);
    EXPECT_TRUE(win.IsLayerValid(0));
    win.Destroy();
}

TEST(PreWin, PaintShowsTheBackgroundColour) {
    TTestPreWin win(30, 20);
    win.Colors().indices[0] = 6; // dark blue
    TBitmap screen(50, 50, Rgb(9, 9, 9));
    win.Paint(*MakeBitmapDc(screen));
    EXPECT_EQ(screen.Pixel(0, 0), Rgb(0, 0, 255));
    EXPECT_EQ(screen.Pixel(29, 19), Rgb(0, 0, 255));
    // Painting stops at the area's edge: column 30 keeps the colour the screen had before.
    EXPECT_EQ(screen.Pixel(30, 19), Rgb(9, 9, 9));
    EXPECT_TRUE(win.IsLayerValid(0));
}

TEST(PreWin, OpensABmpBackgroundAndShowsItsTopLeftPart) {
    TTestPreWin win(20, 10); // smaller than the picture
    Script().AnswerFile(FixturePath("background_61x47.bmp"));
    // Set by hand, so that finding it cleared below proves that opening a picture invalidates the
    // layer.
    win.SetLayerValid(0, true);
    ASSERT_TRUE(win.CommandIfEnabled(CmOpenBackgroundId));
    ASSERT_NE(win.BackgroundPicture(), nullptr);
    EXPECT_TRUE(win.PictureFromFile());
    EXPECT_EQ(win.PictureWidth(), PictureWidth);
    EXPECT_EQ(win.PictureHeight(), PictureHeight);
    EXPECT_FALSE(win.IsLayerValid(0));
    EXPECT_EQ(win.menuUpdates, std::vector<int>{0});
    EXPECT_TRUE(win.QueryCommand(CmRemoveBackgroundId).Enabled());

    win.RebuildBuffers(0);
    const TBitmap& layer = *win.Layer(0);
    ASSERT_EQ(layer.Width(), 20);
    ASSERT_EQ(layer.Height(), 10);
    // The picture is copied unscaled from its top left corner and cut off at the area's size, so
    // layer and picture coordinates agree.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(layer.Pixel(x, y), PictureColor(x, y)) << x << "," << y;
}

TEST(PreWin, ASmallerPictureLeavesTheBackgroundAround) {
    TTestPreWin win(80, 60);
    win.Colors().indices[0] = 1; // white
    Clipboard::SetBitmap(PatternPicture(5, 4));
    win.CmPasteBackground();
    win.RebuildBuffers(0);
    // The 5 by 4 picture ends at (4, 3); the next two checks are one pixel to the right of it and
    // one below.
    EXPECT_EQ(win.Layer(0)->Pixel(4, 3), PictureColor(4, 3));
    EXPECT_EQ(win.Layer(0)->Pixel(5, 3), Rgb(255, 255, 255));
    EXPECT_EQ(win.Layer(0)->Pixel(4, 4), Rgb(255, 255, 255));
    EXPECT_EQ(win.Layer(0)->Pixel(79, 59), Rgb(255, 255, 255));
}

TEST(PreWin, BadPictureFilesGiveTheirCodes) {
    QTemporaryDir dir;
    QString junk = dir.path() + "/junk.bmp";
    {
        // The inner scope closes the file, so its text is on disk before a window tries to read
        // it.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text begins with the BMP signature, so the loader has to reject what follows it and
        // not just the first two bytes.
        f.write("BM not a picture");
    }
    struct Case {
        std::string path;
        int code;
    };
    // A missing file reports 2 and one that is no valid picture reports 11; in both cases the
    // window is left without a background.
    for (const Case& c : {Case{(dir.path() + "/none.bmp").toStdString(), 2}, Case{junk.toStdString(), 11}}) {
        TTestPreWin win;
        Script().Clear();
        Script().AnswerFile(c.path);
        win.CmOpenBackground();
        EXPECT_EQ(win.BackgroundPicture(), nullptr);
        EXPECT_EQ(CountMessages(c.code), 1) << c.path;
    }
}

TEST(PreWin, TooLargeAPictureIsSaidAndKept) {
    TTestPreWin win;
    // One pixel wider than the screen is enough, however low the picture is. The message is only a
    // warning and the picture still becomes the background.
    Clipboard::SetBitmap(TBitmap(ScreenWidth() + 1, 3));
    win.CmPasteBackground();
    EXPECT_EQ(CountMessages(CodeTooLarge), 1);
    ASSERT_NE(win.BackgroundPicture(), nullptr);
    EXPECT_EQ(win.PictureWidth(), ScreenWidth() + 1);
}

TEST(PreWin, PastesAndRemovesTheBackground) {
    TTestPreWin win(30, 20);
    // The clipboard outlives a single test, and a picture left there would enable the paste
    // command.
    Clipboard::Empty();
    EXPECT_FALSE(win.QueryCommand(CmPasteBackgroundId).Enabled());
    EXPECT_FALSE(win.QueryCommand(CmRemoveBackgroundId).Enabled());
    Clipboard::SetBitmap(PatternPicture(12, 9));
    EXPECT_TRUE(win.QueryCommand(CmPasteBackgroundId).Enabled());
    ASSERT_TRUE(win.CommandIfEnabled(CmPasteBackgroundId));
    ASSERT_NE(win.BackgroundPicture(), nullptr);
    // This flag separates a pasted picture from an opened one, and saving offers to write only the
    // pasted one.
    EXPECT_FALSE(win.PictureFromFile());
    EXPECT_EQ(win.PictureWidth(), 12);
    EXPECT_EQ(win.PictureHeight(), 9);
    EXPECT_EQ(win.BackgroundPicture()->Pixel(11, 8), PictureColor(11, 8));
    EXPECT_TRUE(win.QueryCommand(CmRemoveBackgroundId).Enabled());

    win.SetLayerValid(0, true);
    ASSERT_TRUE(win.CommandIfEnabled(CmRemoveBackgroundId));
    EXPECT_EQ(win.BackgroundPicture(), nullptr);
    EXPECT_FALSE(win.IsLayerValid(0));
    EXPECT_FALSE(win.QueryCommand(CmRemoveBackgroundId).Enabled());
    win.RebuildBuffers(0);
    // Without a picture the layer shows the plain background again, which is entry 19 by default.
    EXPECT_EQ(win.Layer(0)->Pixel(0, 0), PaletteColor(19));
}

TEST(PreWin, PictureNameComesFromTheFileNameOnly) {
    struct Case {
        const char* document;
        const char* picture;
    };
    // The extension after the last dot of the file name gives way to "1.bmp". Dots in folder names
    // do not count, so "v1.2/fig" only gains the ending, and a name that starts with its only dot
    // has no extension: ".kv2" becomes ".kv21.bmp".
    const Case cases[] = {
        {"a.kv2", "a1.bmp"},
        {"/home/u/fig.kv2", "/home/u/fig1.bmp"},
        {"/home/u/a.b.kv2", "/home/u/a.b1.bmp"},
        {"/home/u/v1.2/fig", "/home/u/v1.2/fig1.bmp"},
        {"/home/u/v1.2/fig.kv2", "/home/u/v1.2/fig1.bmp"},
        {"fig", "fig1.bmp"},
        {"/home/u/.kv2", "/home/u/.kv21.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPreWin::BitmapNameFor(c.document), c.picture) << c.document;
}

TEST(PreWin, SavingOffersThePastedPictureBesideTheDocument) {
    for (int answer : {SimButton, NaoButton}) {
        QTemporaryDir dir;
        std::string doc = (dir.path() + "/a.kv2").toStdString();
        std::string picture = (dir.path() + "/a1.bmp").toStdString();
        TTestPreWin win;
        Clipboard::SetBitmap(PatternPicture(7, 5));
        win.CmPasteBackground();
        // Cleared after the paste, so the records below come from saving alone.
        Script().Clear();
        Script().AnswerFile(doc);
        Script().AnswerDialog("YNMBOX").Press(answer);
        EXPECT_TRUE(win.Save());
        // The question is the last record, so it comes after the file dialog, when the document's
        // name, and with it the picture's, is known.
        const TInteractionRecord* asked = Script().Last();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->name, "YNMBOX");
        // The caption shows the name without its folder.
        EXPECT_EQ(asked->caption, " a1.bmp?");
        EXPECT_TRUE(QFile::exists(QString::fromStdString(doc)));
        EXPECT_FALSE(win.IsModified());
        if (answer == NaoButton) {
            EXPECT_FALSE(QFile::exists(QString::fromStdString(picture)));
            continue;
        }
        EXPECT_EQ(win.PictureFileData()->fileName, picture);
        // The file is read back and opposite corners are compared. BMP files usually store their
        // rows bottom up, so a picture written upside down would fail here.
        TBitmap back;
        ASSERT_EQ(back.LoadBmp(picture), 0);
        ASSERT_EQ(back.Width(), 7);
        ASSERT_EQ(back.Height(), 5);
        EXPECT_EQ(back.Pixel(6, 4), PictureColor(6, 4));
        EXPECT_EQ(back.Pixel(0, 0), PictureColor(0, 0));
    }
}

TEST(PreWin, NoPictureOfferForAPictureFromAFileOrNone) {
    QTemporaryDir dir;
    {
        // A document with no background at all: saving raises its file dialog and no question.
        TTestPreWin win;
        Script().AnswerFile((dir.path() + "/plain.kv2").toStdString());
        EXPECT_TRUE(win.Save());
        EXPECT_EQ(Script().Records().size(), 1u); // the save dialog only
    }
    Script().Clear();
    TTestPreWin win;
    Script().AnswerFile(FixturePath("background_61x47.bmp"));
    win.CmOpenBackground();
    Script().AnswerFile((dir.path() + "/b.kv2").toStdString());
    EXPECT_TRUE(win.Save());
    // One record for opening the picture and one for saving the document. A picture that came from
    // a file is already on disk, so no question follows.
    EXPECT_EQ(Script().Records().size(), 2u);
    EXPECT_FALSE(QFile::exists(dir.path() + "/b1.bmp"));
}

TEST(PreWin, APictureThatCannotBeWrittenIsReported) {
    QTemporaryDir dir;
    std::string doc = (dir.path() + "/a.kv2").toStdString();
    // A folder where the picture should go: it cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("a1.bmp"));
    TTestPreWin win;
    Clipboard::SetBitmap(PatternPicture(3, 3));
    win.CmPasteBackground();
    Script().Clear();
    Script().AnswerFile(doc);
    Script().AnswerDialog("YNMBOX").Press(SimButton);
    // The result of Save speaks for the document alone; the failed picture shows only as a
    // message.
    EXPECT_TRUE(win.Save()); // the document itself was saved
    EXPECT_TRUE(QFile::exists(QString::fromStdString(doc)));
    EXPECT_EQ(CountMessages(CodeCannotSave), 1);
}
