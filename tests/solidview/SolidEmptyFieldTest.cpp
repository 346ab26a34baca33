// A formula field left empty in the solid window's dialogs: every one says "campo
// vazio", once, and builds nothing, as the plane and spherical windows do.
#include <gtest/gtest.h>

#include <functional>

#include "engine/dialogs/DoUndoDlg.h"
#include "kernel/MessageCodes.h"
#include "solidview/dialogs/PolyLibDlg.h"
#include "support/ScriptedMessages.h"
#include "support/SolidWinRig.h"

using namespace kv;
using kvtest::CountMessageBoxes;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

// The do/undo dialog of `command` with text `edit` emptied, then "fazer".
void SolidEmptyDoUndoField(kvtest::TSolidRigWin& w, int command, const char* resource, int edit) {
    // A failed ASSERT returns from this helper only. The test goes on to its own counts, which
    // then fail too, as no message was shown.
    ASSERT_TRUE(w.Command(command));
    TDlg* d = w.Dialogs().Find(resource);
    ASSERT_NE(d, nullptr);
    d->UserTypeText(edit, "");
    d->UserClick(DoUndoDoId);
}

} // namespace

TEST(SolidEmptyField, EverySolidDialogSaysCampoVazio) {
    const struct {
        const char* what;
        // Returns void because the ASSERT macros used inside need a function without a result.
        std::function<void(kvtest::TSolidRigWin&)> act;
    } cases[] = {
        {"ponto por coordenadas, x",
         [](kvtest::TSolidRigWin& w) { SolidEmptyDoUndoField(w, 789, "XYZINPUT", 211); }},
        {"ponto por coordenadas, z",
         [](kvtest::TSolidRigWin& w) { SolidEmptyDoUndoField(w, 789, "XYZINPUT", 213); }},
        {"prisma regular, aresta",
         [](kvtest::TSolidRigWin& w) { SolidEmptyDoUndoField(w, 612, "PRISM", 212); }},
        {"poliedros clássicos, aresta",
         [](kvtest::TSolidRigWin& w) {
             // This dialog is reached through the window's own accessor and builds with its own
             // button, so the do/undo helper does not serve here.
             ASSERT_TRUE(w.Command(859));
             TPolyLibDlg* d = w.PolyLibDialog();
             ASSERT_NE(d, nullptr);
             d->UserTypeText(PolyLibEdgeId, "");
             d->UserClick(PolyLibBuildId);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so no open dialog, step or point carries over from the one
        // before.
        kvtest::TSolidRigWin w;
        w.Cleared();
        // The message counts below are absolute, so whatever was recorded earlier has to go before
        // the dialog is used.
        Script().Clear();
        const int steps = w.History().Count();
        // The index of the last point, not a count; it is compared only with itself after the act.
        const int points = w.Figure().LastPoint();
        c.act(w);
        EXPECT_EQ(CountMessages(CodeEmptyField), 1);
        // Counts boxes of every code, so a second message with another code beside the expected
        // one fails here.
        EXPECT_EQ(CountMessageBoxes(), 1);
        EXPECT_EQ(w.History().Count(), steps);
        EXPECT_EQ(w.Figure().LastPoint(), points);
        Script().Clear();
    }
}
