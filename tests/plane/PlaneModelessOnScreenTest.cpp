// "&Ponto > Coo&rdenadas ..." on a real display: chosen from the menu it shows the
// axes and its dialog; coordinates typed into the native edits and "marcar" make the
// point, which the window then draws.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <cstdlib>

#include "engine/dialogs/DoUndoDlg.h"
#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "plane/FigrEWin.h"
#include "plane/support/PlaneScreen.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Native;
using kvtest::Settle;
using kvtest::Shot;
using kvtest::SomethingNear;

// Replaces the edit's text by typing `text` over its selected contents.
void TypeOver(QLineEdit* edit, const QString& text) {
    // Selecting everything first makes the first typed character replace the old text. The
    // character's code serves as the key code, which matches Qt's keys for digits, the point and
    // the minus sign; the text to insert travels in the event itself. sendEvent delivers at once,
    // so the event may live on the stack.
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, static_cast<int>(c.unicode()), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

TEST(PlaneOnScreenModeless, TypedCoordinatesMakeThePointAndTheAxesShow) {
    kvtest::Script().Clear();
    kvtest::TScreenPlaneWin w("coordenadas na tela");
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    ASSERT_EQ(w.SetViewByCentre(0, 0, 5), 0);
    ASSERT_FALSE(w.AxesSettings().axesShown);
    // The pictures are judged against the window's own background colour from the palette, not a
    // fixed white, so SomethingNear means "something other than background is drawn here".
    const TColorRef background = PaletteColor(w.Colors().indices[0]);
    const QImage before = Shot(w, "-xy-before.png");
    ASSERT_FALSE(before.isNull());
    // (-2.5, 0) lies on the x axis, away from the origin and from the later point (2.5, -1.5).
    // What appears there can therefore be the axis and nothing else.
    EXPECT_FALSE(SomethingNear(w, before, {-2.5L, 0}, background)) << "no axes yet";

    const TMenuItem* item = w.FindMenuItem(CmCoordinatesId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "Coo&rdenadas ...");
    ASSERT_TRUE(w.ChooseMenuItem(CmCoordinatesId));
    auto* dlg = dynamic_cast<TDoUndoDlg*>(w.PlaneDialog(TPlaneDialog::PointByCoordinates));
    ASSERT_NE(dlg, nullptr);
    // Lets Qt handle the pending events, so that the dialog's native controls are shown before
    // they are read.
    Settle();
    // A picture of the dialog is saved only when this environment variable is set; its value is
    // the start of the file name.
    if (const char* shot = std::getenv("KORVANE_SHOT"))
        dlg->Widget()->grab().save(QString(shot) + "-xyinput.png");
    auto* x = Native<QLineEdit>(*dlg, 211);
    auto* y = Native<QLineEdit>(*dlg, 212);
    auto* xLabel = Native<QLabel>(*dlg, 231);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    ASSERT_NE(xLabel, nullptr);
    EXPECT_TRUE(x->isVisible());
    EXPECT_EQ(x->text(), "0.0");
    EXPECT_EQ(y->text(), "0.0");
    EXPECT_EQ(xLabel->text(), "x =");

    TypeOver(x, "2.5");
    TypeOver(y, "-1.5");
    EXPECT_EQ(x->text(), "2.5");
    // Clicks the native button and so goes through Qt's own signal, unlike the UserClick calls of
    // the tests without a display.
    Native<QAbstractButton>(*dlg, DoUndoDoId)->click();
    Settle(50);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    ASSERT_EQ(w.Figure().LastPoint(), 0);
    EXPECT_EQ(w.Figure().points[0].x, 2.5L);
    EXPECT_EQ(w.Figure().points[0].y, -1.5L);
    EXPECT_TRUE(w.AxesSettings().axesShown);

    const QImage after = Shot(w, "-xy-after.png");
    ASSERT_FALSE(after.isNull());
    EXPECT_TRUE(SomethingNear(w, after, {-2.5L, 0}, background)) << "the x axis";
    EXPECT_TRUE(SomethingNear(w, after, {0, 2.5L}, background)) << "the y axis";
    // The same spot is checked in the picture from before the click, so the mark found there
    // afterwards must be the new point. It lies off both axes, which therefore cannot be mistaken
    // for it.
    EXPECT_FALSE(SomethingNear(w, before, {2.5L, -1.5L}, background)) << "no point before";
    EXPECT_TRUE(SomethingNear(w, after, {2.5L, -1.5L}, background)) << "the point";
    w.Destroy();
}

} // namespace
} // namespace kv
