// The dialogs of the unit figures and transformations as native dialogs: every
// field the commands fill is there and shows its text. KORVANE_SHOT=<prefix> saves a
// picture of each.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/dialogs/DoUndoDlg.h"
#include "framework/Dialogs.h"
#include "support/NativeDialog.h"

namespace kv {
namespace {

using kvtest::Native;
using kvtest::Settle;

// The prefix is joined straight to the name, so a prefix of out/a gives out/a-MIRRA.png. The
// result of save is ignored: a picture that can't be written doesn't fail the test.
void Shot(const TDialog& dlg, const char* name) {
    if (const char* shot = std::getenv("KORVANE_SHOT"))
        dlg.Widget()->grab().save(QString(shot) + "-" + name + ".png");
}

// Lets the mirror dialog run without a construction window: commands count as accepted, undo steps
// and errors are dropped.
class TNoHost : public TDoUndoHost {
public:
    bool ExecDialogCommand(int16_t, const TDoUndoTexts&, int) override { return true; }
    void UndoStep(int16_t) override {}
    void ShowError(int16_t) override {}
};

TEST(UnitDialogsOnScreen, TheFieldsShowTheTextsTheCommandsGive) {
    struct TCase {
        const char* name;
        std::vector<std::string> texts;
    } cases[] = {
        {"REGPOLY", {"6", "1.0"}},
        {"STARPOLY", {"7", "2", "1.0"}},
        {"ROTDIL", {"A-D", "D", "180.0", "1.0"}},
    };
    for (TCase& c : cases) {
        // The cases share their checks, so a failure has to name its dialog.
        SCOPED_TRACE(c.name);
        // The dialog gets pointers into this copy, while c.texts stays untouched as the expected
        // values and the real field count.
        std::vector<std::string> texts = c.texts;
        // Must come before the addresses are taken, since growing the vector may move its strings.
        texts.resize(4);
        // Fields a case lacks are passed as null: REGPOLY gives two texts and two nulls, ROTDIL
        // four texts.
        TGenDlg dlg(nullptr, c.name, 41, &texts[0], &texts[1], c.texts.size() > 2 ? &texts[2] : nullptr,
                    c.texts.size() > 3 ? &texts[3] : nullptr);
        ASSERT_TRUE(dlg.Create());
        dlg.Show();
        Settle(100);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            // Edit ids follow the order of the texts from 211, so ROTDIL's fourth text is looked
            // up as 214.
            auto* edit = Native<QLineEdit>(dlg, 211 + static_cast<int>(i));
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->isVisible());
            EXPECT_EQ(edit->text().toStdString(), c.texts[i]);
        }
        Shot(dlg, c.name);
    }
}

TEST(UnitDialogsOnScreen, TheHyperbolicPolygonHasItsChoiceAndItsFields) {
    // Declared before the dialog, which holds their addresses, so that they outlive it.
    std::string sides = "6", length = "0.6", angle = "108.0";
    int choice = 2;
    TRadBtDlg dlg(nullptr, "HREGPOLY", &choice, 41, &sides, &length, &angle);
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    Settle(100);
    ASSERT_NE(Native<QRadioButton>(dlg, 252), nullptr);
    // The angle is the third text, hence 211 + 2.
    EXPECT_EQ(Native<QLineEdit>(dlg, 213)->text().toStdString(), "108.0");
    Shot(dlg, "HREGPOLY");
}

TEST(UnitDialogsOnScreen, TheMirrorShowsItsTwoTexts) {
    // Passed by reference, so it is declared first and destroyed after the dialog.
    TNoHost host;
    TDoUndoDlg dlg(nullptr, host, "MIRRA", 16, 147, "AB", "A-E");
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    Settle(100);
    EXPECT_EQ(Native<QLineEdit>(dlg, 211)->text().toStdString(), "AB");
    EXPECT_EQ(Native<QLineEdit>(dlg, 212)->text().toStdString(), "A-E");
    Shot(dlg, "MIRRA");
}

} // namespace
} // namespace kv
