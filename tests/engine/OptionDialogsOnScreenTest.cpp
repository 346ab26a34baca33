// The label swap dialog of a construction window as a native dialog: its texts
// come from the figure and its button swaps through the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "engine/commands/OptionIds.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/support/OptionsTestWin.h"
#include "support/NativeDialog.h"

namespace kv {
namespace {

using kvtest::Native;
using kvtest::Settle;

TEST(OptionDialogsOnScreen, SwapDialogSwapsThroughItsNativeButton) {
    kvtest::TOptionsTestWin w;
    w.MoveWindow({10, 10, 500, 400});
    ASSERT_TRUE(w.Create());
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(w.AddPointStep(i, 0), 0);
    ASSERT_TRUE(w.Command(CmSwapLabelsId));
    TDlg* dlg = w.SwapDialog();
    ASSERT_NE(dlg, nullptr);
    Settle(200);
    auto* first = Native<QLineEdit>(*dlg, DoUndoFirstEditId);
    auto* second = Native<QLineEdit>(*dlg, DoUndoFirstEditId + 1);
    auto* swap = Native<QAbstractButton>(*dlg, DoUndoDoId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(first->text().toStdString(), "A");
    EXPECT_EQ(second->text().toStdString(), "C");
    EXPECT_TRUE(first->isVisible());
    // By hand: KORVANE_SHOT=/tmp/swap.png keeps a picture of the dialog.
    if (const char* shot = std::getenv("KORVANE_SHOT")) dlg->Widget()->grab().save(shot);
    swap->click();
    Settle(100);
    std::string label;
    w.LabelOf(0, label);
    EXPECT_EQ(label, "C");
    dlg->UserClick(IdCancel);
    EXPECT_TRUE(dlg->IsHidden());
    w.Destroy();
}

} // namespace
} // namespace kv
