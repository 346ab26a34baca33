// Pictures on a real display: a metafile pasted with the mouse appears where it was
// clicked, and "editar gráfico" resizes it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "OnScreen.h"
#include "PictureTestWin.h"
#include "platform/Clipboard.h"
#include "platform/EmfWriter.h"
#include "platform/Interaction.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::Settle;
using kvtest::Shot;
using kvtest::TPictureTestWin;

namespace {

// Posts the press and the release to the widget's queue rather than calling the window's handlers,
// so the click takes the same road as a real one. Qt owns posted events and deletes them, hence
// the bare new. Settle() comes before the return so that callers can look at the result at once.
void Click(TPictureTestWin& w, int x, int y) {
    const QPointF at(x, y);
    const QPointF global = w.ClientWidget()->mapToGlobal(at);
    QCoreApplication::postEvent(w.ClientWidget(),
                                new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w.ClientWidget(),
                                new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                Qt::NoButton, Qt::NoModifier));
    Settle();
}

// The smallest rectangle of pure red pixels.
QRect RedBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // The limits let through reds that are slightly off. Uniting with a null QRect gives
            // the other rectangle, so the first hit starts the box and an image without red leaves
            // it empty.
            if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) box |= QRect(x, y, 1, 1);
        }
    return box;
}

// A 100 x 50 pixel picture filled red, as another program would put it on the clipboard.
TEmfPicture RedPicture() {
    const TScreenDescription s = ScreenDescription();
    // The length is given because the text holds embedded nulls: 5 + 1 + 5 + 2 = 13 units. Without
    // it the string would end after the first word.
    TEmfDc dc(TEmfDc::FrameForPixels(100, 50, s), std::u16string(u"outro\0teste\0\0", 13), s);
    dc.FillRect({0, 0, 100, 50}, TBrush::Solid(Rgb(255, 0, 0)));
    return TEmfPicture(dc.Finish());
}

} // namespace

TEST(ViewOnScreenPictures, PastedMetafileAppearsAndIsResized) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TScreenDescription screen;
    // 1280 pixels over 320 mm is 4 pixels per millimetre, while the logical resolution is 96 per
    // inch. Fixing both keeps the expected pixel sizes independent of the display.
    screen.widthPixels = 1280, screen.heightPixels = 1024, screen.logPixelsX = 96, screen.logPixelsY = 96;
    screen.widthMm = 320, screen.heightMm = 256;
    SetScreenDescription(screen);
    Script().Clear();
    {
        TPictureTestWin w;
        w.MoveWindow({40, 40, 520, 420});
        ASSERT_TRUE(w.Create());
        w.Show();
        Settle();
        w.SyncView();
        // The figure itself must show no red, or the boxes measured below would not belong to the
        // picture alone.
        EXPECT_TRUE(RedBox(Shot(w)).isEmpty());

        Clipboard::SetMetafile(RedPicture());
        w.SetMouseMode(MouseModePaste);
        // No picture lies here yet, so paste mode adds one with its top left corner at the click.
        Click(w, 60, 70);
        ASSERT_EQ(w.Pictures().size(), 1u);
        QRect box = RedBox(Shot(w));
        EXPECT_NEAR(box.left(), 60, 1);
        EXPECT_NEAR(box.top(), 70, 1);
        EXPECT_NEAR(box.width(), 100, 2);
        EXPECT_NEAR(box.height(), 50, 2);

        // Twice as wide and three times as high: 200 and 150 pixels at 96 per inch.
        Script()
            .AnswerDialog("METADLG")
            .Click(TMetaDlg::SizeCheckId)
            .Type(TMetaDlg::WidthId, "5.2917")
            .Type(TMetaDlg::HeightId, "3.96875")
            .Press(IdOk);
        // The point lies inside the pasted picture (60 to 160 by 70 to 120), so the same mouse
        // mode opens the dialog instead of pasting. The answers have to be queued before the click
        // because the dialog runs during it. 5.2917 / 2.54 * 96 gives 200 pixels and 3.96875 /
        // 2.54 * 96 gives 150.
        Click(w, 100, 90);
        ASSERT_NE(Script().Last(), nullptr);
        EXPECT_EQ(Script().Last()->name, "METADLG");
        box = RedBox(Shot(w));
        EXPECT_NEAR(box.left(), 60, 1);
        EXPECT_NEAR(box.top(), 70, 1);
        EXPECT_NEAR(box.width(), 200, 2);
        EXPECT_NEAR(box.height(), 150, 2);
        EXPECT_TRUE(w.IsModified());
    }
    // The window's scope has closed by now, so the fixed screen outlasts the window.
    ClearScreenDescription();
}
