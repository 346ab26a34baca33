// The measurement and circle dialogs as native dialogs: the function keys typed in
// the real edit, the symbols in the real list, and the label font on the lists.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "FakeConstructionWindow.h"
#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/MeasDlg.h"
#include "platform/Resources.h"
#include "support/NativeDialog.h"

namespace kv {
namespace {

using kvtest::Settle;

QWidget* Native(const TDialog& dlg, int id) {
    return kvtest::Native(dlg, id);
}

// Delivers one key press straight to the widget, handled before the call returns. No release event
// follows. With `text` left empty, as for F1, the event carries no character that a line edit
// could insert by itself.
void Key(QWidget* w, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

TEST(ConstructionDialogsOnScreen, MeasurementSymbolsTypedAndListed) {
    test::TFakeWindow window;
    window.AddPoints();
    TMeasDlg dlg(nullptr, window);
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    Settle(200);
    auto* edit = qobject_cast<QLineEdit*>(Native(dlg, MeasFormulaId));
    auto* list = qobject_cast<QListWidget*>(Native(dlg, MeasListId));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(list, nullptr);
    edit->setFocus();
    Key(edit, Qt::Key_2, "2");
    // F1 is sent without text, so the π expected next has to come from the handling of the key,
    // whereas the "2" before it carried its own character.
    Key(edit, Qt::Key_F1);
    EXPECT_EQ(edit->text(), QString::fromUtf8("2π"));
    qobject_cast<QAbstractButton*>(Native(dlg, MeasEnterId))->click();
    Settle(50);
    ASSERT_EQ(window.model.measures.size(), 1u);
    // The edit holds Unicode, but the model keeps π as the single byte E3, so the stored text is
    // two bytes long. The list line below shows the Unicode letter again.
    EXPECT_EQ(window.model.measures[0].Text(), "2\xe3");
    ASSERT_EQ(list->count(), 1);
    // Only the beginning is compared; what the line shows after the formula is left open.
    EXPECT_TRUE(list->item(0)->text().startsWith(QString::fromUtf8("2π")));
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_EQ(list->font().pixelSize(), 17); // the window's label font
    // A picture is written only when the variable is set. Its value is the start of the path:
    // "out" gives "out-meas.png".
    if (const char* shot = std::getenv("KORVANE_SHOT"))
        dlg.Widget()->grab().save(QString(shot) + "-meas.png");
    dlg.Destroy();
}

TEST(ConstructionDialogsOnScreen, CircleListsInTheLabelFont) {
    test::TFakeWindow window;
    window.AddPoints();
    // These two circles are what each of the two lists must show, hence the count of 2 for both.
    window.model.AddCircle(0, 1, 360);
    window.model.AddCircle(2, 3, 360);
    TCircCircDlg dlg(nullptr, window, true);
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    Settle(200);
    for (int id : {293, 294}) {
        auto* list = qobject_cast<QListWidget*>(Native(dlg, id));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->font().pixelSize(), 17);
    }
    if (const char* shot = std::getenv("KORVANE_SHOT"))
        dlg.Widget()->grab().save(QString(shot) + "-tancc.png");
    dlg.Destroy();
    // For this dialog only its creation is asserted; showing it serves the optional picture.
    TArcDlg arc(nullptr, window);
    ASSERT_TRUE(arc.Create());
    arc.Show();
    Settle(100);
    if (const char* shot = std::getenv("KORVANE_SHOT"))
        arc.Widget()->grab().save(QString(shot) + "-cenrad.png");
    arc.Destroy();
}

} // namespace
} // namespace kv
