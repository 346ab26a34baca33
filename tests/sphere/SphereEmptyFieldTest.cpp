// A formula field left empty in the spherical window's dialogs: every one says
// "campo vazio", once, and builds nothing, as the plane and solid windows do.
#include <gtest/gtest.h>

#include <functional>

#include "engine/dialogs/DoUndoDlg.h"
#include "kernel/MessageCodes.h"
#include "support/ScriptedMessages.h"
#include "support/SphereTestWin.h"

using namespace kv;
using kvtest::CountMessageBoxes;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TSphereTestWin;

namespace {

// The do/undo dialog of `command` with text `edit` emptied, then "fazer".
void SphereEmptyDoUndoField(TSphereTestWin& w, int command, const char* resource, int edit) {
    ASSERT_TRUE(w.Command(command));
    TDlg* d = w.Dialogs().Find(resource);
    ASSERT_NE(d, nullptr);
    d->UserTypeText(edit, "");
    d->UserClick(DoUndoDoId);
}

// "desenhar circunferência ou arco" in mode `mode` with its field `edit` emptied.
void SphereEmptyArcField(TSphereTestWin& w, int mode, int edit) {
    ASSERT_TRUE(w.Command(763));
    TDlg* d = w.Dialogs().Find("CENRAD");
    ASSERT_NE(d, nullptr);
    d->UserClick(250 + mode);
    d->UserTypeText(edit, "");
    d->UserClick(91);
}

} // namespace

TEST(SphereEmptyField, EverySphereDialogSaysCampoVazio) {
    const struct {
        const char* what;
        std::function<void(TSphereTestWin&)> act;
    } cases[] = {
        {"ponto por coordenadas, x",
         [](TSphereTestWin& w) { SphereEmptyDoUndoField(w, 789, "XYZINPUT", 211); }},
        {"segmento, comprimento",
         [](TSphereTestWin& w) {
             kvtest::AnswerPrompt("");
             ASSERT_TRUE(w.Command(705));
         }},
        {"circunferência, raio", [](TSphereTestWin& w) { SphereEmptyArcField(w, 2, 213); }},
        {"arco, ângulo", [](TSphereTestWin& w) { SphereEmptyArcField(w, 4, 216); }},
        {"triângulo LLL, primeiro lado",
         [](TSphereTestWin& w) {
             Script().AnswerDialog("SSSDATA").Type(211, "").Press(IdOk);
             ASSERT_TRUE(w.Command(704));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSphereTestWin w;
        w.FreePoint(0.3L, 0.2L);
        w.FreePoint(-0.2L, 0.5L);
        w.FreePoint(0.1L, -0.4L);
        Script().Clear();
        const int steps = w.History().Count();
        const int points = w.Figure().LastPoint();
        c.act(w);
        EXPECT_EQ(CountMessages(CodeEmptyField), 1);
        EXPECT_EQ(CountMessageBoxes(), 1);
        EXPECT_EQ(w.History().Count(), steps);
        EXPECT_EQ(w.Figure().LastPoint(), points);
        Script().Clear();
    }
}
