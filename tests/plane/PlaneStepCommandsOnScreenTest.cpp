// "&Transf > &Transladar ..." on a window shown on a display draws the translated copy of
// a triangle, and the step dialogs show their fields as native dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/Palette.h"
#include "plane/FigrEWin.h"
#include "plane/support/PlaneScreen.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Shot;
using kvtest::SomethingNear;

constexpr int CmTranslateMenuId = 751;

TEST(PlaneOnScreenStepCommands, TheTranslatedTriangleIsDrawn) {
    kvtest::Script().Clear();
    kvtest::TScreenPlaneWin w("passos na tela");
    kvtest::ShowOnScreen(w);
    if (HasFatalFailure()) return;
    TFigureModel& f = w.Figure();
    const int16_t a = f.AddPoint(-3, -1, 0, -1), b = f.AddPoint(-1, -1, 0, -1), c = f.AddPoint(-2, 1, 0, -1);
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        w.History().BeginStep(111, {p, q, 0, 0, 0});
        ASSERT_EQ(w.RunPendingStep(true), 0);
        ASSERT_EQ(w.CommitStep(), 0);
    }
    const TColorRef background = PaletteColor(w.Colors().indices[0]);
    // The image of the side BC: from (1, -1) to (0, 1).
    const TVec2 imageSide{0.5L, 0};
    const QImage before = Shot(w, "-translate-before.png");
    ASSERT_FALSE(before.isNull());
    EXPECT_FALSE(SomethingNear(w, before, imageSide, background));

    const TMenuItem* item = w.FindMenuItem(CmTranslateMenuId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "&Transladar ...");
    // The defaults: factor 1.0, the vector AB, the selection A-C.
    kvtest::Script().AnswerDialog("VECBOX").Press(IdOk);
    ASSERT_TRUE(w.ChooseMenuItem(CmTranslateMenuId));
    ASSERT_EQ(w.History().Count(), 4);
    EXPECT_EQ(w.History().Last()->type, 145);
    const TInteractionRecord* asked = kvtest::Script().Last();
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(asked->Control(212), nullptr);
    EXPECT_EQ(asked->Control(212)->text, "AB");
    EXPECT_EQ(asked->Control(213)->text, "A-C");

    const QImage after = Shot(w, "-translate-after.png");
    ASSERT_FALSE(after.isNull());
    EXPECT_TRUE(SomethingNear(w, after, imageSide, background));
    // The image of B lies at (1, -1) and is labelled.
    EXPECT_TRUE(SomethingNear(w, after, {1, -1}, background));
    w.Destroy();
}

// The dialogs as native dialogs: the fields the commands fill show their texts, and
// those that keep a value unseen are hidden.
TEST(PlaneOnScreenStepCommands, TheStepDialogsShowTheirFields) {
    struct TCase {
        const char* name;
        std::vector<std::string> texts;
        std::vector<int> hidden;
    } cases[] = {
        {"VECBOX", {"1.0", "AB", "A-D"}, {}},   {"TRANSLATE", {"1.0", "AB", "A-D"}, {211}},
        {"GLIDER", {"1.0", "AB", "A-D"}, {}},   {"HGLIDER", {"1.0", "AB", "A-D"}, {211}},
        {"INVBOX", {"A-D", "AD"}, {}},          {"CIRCRECT", {"3", "4", "1.00"}, {}},
        {"CIRCTRI", {"3", "4", "1.00"}, {212}},
    };
    for (TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts = c.texts;
        texts.resize(3);
        TGenDlg dlg(nullptr, c.name, 41, &texts[0], &texts[1], c.texts.size() > 2 ? &texts[2] : nullptr);
        ASSERT_TRUE(dlg.Create());
        dlg.Show();
        kvtest::Settle(100);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            const int id = 211 + static_cast<int>(i);
            auto* edit = kvtest::Native<QLineEdit>(dlg, id);
            ASSERT_NE(edit, nullptr) << id;
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), id) != c.hidden.end();
            EXPECT_EQ(edit->isVisible(), !hidden) << id;
            EXPECT_EQ(edit->text().toStdString(), c.texts[i]) << id;
        }
        if (const char* path = std::getenv("KORVANE_SHOT"))
            dlg.Widget()->grab().save(QString(path) + "-" + c.name + ".png");
        dlg.Destroy();
    }
}

} // namespace
} // namespace kv
