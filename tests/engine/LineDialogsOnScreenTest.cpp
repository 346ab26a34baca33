// The line dialogs as native dialogs: their edits show the texts the commands chose,
// the labels stand beside them, and the real "desenhar" button builds the step.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/support/StubPlaneWin.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace {

using namespace kv;
using kvtest::Native;
using kvtest::Settle;

// Narrows the dialog lookup to TDoUndoDlg, so the test can handle all four line dialogs through
// one type and fetch each by its resource name.
class TDialogWin : public kvtest::TStubPlaneWin {
public:
    kv::TDoUndoDlg* LineDialog(const char* resource) const {
        return Dialogs().Find<kv::TDoUndoDlg>(resource);
    }
};

TEST(LineDialogsOnScreen, EditsShowTheChosenTextsAndDoBuildsTheStep) {
    kvtest::Script().Clear();
    TDialogWin w;
    // The points must exist before the lines: "AB CD" below refers to them by name, and the
    // dialogs later offer C and D as points.
    for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {0, 3}, {4, 3}})
        ASSERT_EQ(w.AddPointStep(x, y), 0);
    ASSERT_EQ(w.LinesFromText(111, "AB CD"), 0);
    w.MoveWindow({10, 10, 500, 400});
    ASSERT_TRUE(w.Create());
    w.Command(776);
    w.Command(670);
    w.Command(774);
    w.Command(780);
    // All four commands run before any dialog is examined, so the dialogs are open side by side
    // and each must hold its own edits 211 and 212 and label 231.
    Settle(200);
    const struct {
        const char* name;
        TDoUndoDlg* dlg;
        const char *text1, *text2, *label1;
        int16_t type;
    } dialogs[] = {
        {"PERP", w.LineDialog("PERP"), "AB", "D", "perpendicular à reta", 115},
        {"ALTI", w.LineDialog("ALTI"), "AB", "C", "perpendicular à reta", 115},
        {"DRANG", w.LineDialog("DRANG"), "AB", "60.0", "reta inicial", 114},
        {"INTLL", w.LineDialog("INTLL"), "AB", "CD", "primeira reta", 103},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        ASSERT_NE(d.dlg, nullptr);
        auto* edit1 = Native<QLineEdit>(*d.dlg, 211);
        auto* edit2 = Native<QLineEdit>(*d.dlg, 212);
        auto* label1 = Native<QLabel>(*d.dlg, 231);
        ASSERT_NE(edit1, nullptr);
        ASSERT_NE(edit2, nullptr);
        ASSERT_NE(label1, nullptr);
        EXPECT_TRUE(edit1->isVisible());
        EXPECT_EQ(edit1->text(), QString::fromUtf8(d.text1));
        EXPECT_EQ(edit2->text(), QString::fromUtf8(d.text2));
        EXPECT_EQ(label1->text(), QString::fromUtf8(d.label1));
        // With the variable set to "out", the first picture goes to out-PERP.png. It is taken
        // before the click, so it shows the texts the command chose.
        if (const char* shot = std::getenv("KORVANE_SHOT"))
            d.dlg->Widget()->grab().save(QString(shot) + "-" + d.name + ".png");
        // The count is read afresh for each dialog because PERP and ALTI both build steps of type
        // 115; ALTI has to add one to whatever PERP left.
        const int runs = w.RunsOf(d.type);
        Native<QAbstractButton>(*d.dlg, DoUndoDoId)->click();
        Settle(50);
        EXPECT_EQ(w.RunsOf(d.type), runs + 1);
    }
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    w.Destroy();
}

} // namespace
