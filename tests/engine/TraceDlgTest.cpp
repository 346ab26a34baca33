// The trace list and the trace editor against scripted users and a fake window:
// the editor's set-up and what OK builds or refuses, the colour slot, and the list's
// new, edit, delete and delete all with what each asks of the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/dialogs/TraceDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/Traces.h"
#include "platform/CommandTable.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Script;

// Holds a real figure model, expression engine and trace set, so the dialogs work on true data,
// while the calls that would touch a window only bump counters. The counters live as long as the
// host: Script().Clear() does not reset them, so later halves of a test expect running totals.
struct TTraceDlgHost : TTraceDialogHost {
    TFigureModel model;
    TExprEngine engine{2};
    TTraceSet traces;
    int16_t slot6 = 0;
    std::vector<int> editedSlots;
    int hides = 0, modified = 0, marks = 0, changed = 0, added = 0;

    // A, B and C defined, D undefined.
    TTraceDlgHost() {
        model.AddPoint(0, 0, 0, -1);
        model.AddPoint(1, 0, 0, -1);
        model.AddPoint(0, 1, 0, -1);
        model.AddPoint(2, 2, 0, -1);
        // D stays in the point table but is undefined, which lets the tests tell an undefined
        // point (D) from a name with no point at all (Z).
        model.defined[3] = 0;
    }
    TFigureModel& Figure() override { return model; }
    TExprEngine& ExprEngine() override { return engine; }
    // Messages are strings numbered from 400, so code 15 loads string 415.
    void ShowError(int16_t code) override { MessageBox(nullptr, LoadString(400 + code), "hmm..."); }
    // One slot exists here, the trace colour. Any other slot reads as -1 and ignores writes.
    int16_t ColorSlot(int slot) const override { return slot == TraceColourSlot ? slot6 : -1; }
    void SetColorSlot(int slot, int16_t index) override {
        if (slot == TraceColourSlot) slot6 = index;
    }
    void EditColorSlot(int slot) override { editedSlots.push_back(slot); }
    void HideColorWindow() override { ++hides; }
    TTraceSet& Traces() override { return traces; }
    void MarkModified() override { ++modified; }
    void ClearMarks() override { ++marks; }
    // Stores the trace without running it, so the tests see what was handed over and no drawing
    // takes place.
    void AddTraceToView(const TTrace& trace) override {
        traces.Append(trace);
        ++added;
    }
    void TracesChanged() override { ++changed; }
};

class TraceDlg : public ::testing::Test {
protected:
    TTraceDlgHost host;
    // The script is shared by the whole program, so answers and records left by an earlier test
    // are dropped first.
    void SetUp() override { Script().Clear(); }

    // Runs the editor on the trace; returns the dialog's record.
    const TInteractionRecord& Edit(TTrace& trace, TDialogScript script, int* result = nullptr) {
        Script().AnswerDialog("TRACEEDIT") = std::move(script);
        TTrEditDlg dlg(nullptr, host, trace);
        const int r = dlg.Execute();
        if (result) *result = r;
        return *Script().Last();
    }
    static std::string Text(const TInteractionRecord& rec, int id) { return rec.Control(id)->text; }
    static bool Checked(const TInteractionRecord& rec, int id) { return rec.Control(id)->checked; }
    int Messages(int code) const { return kvtest::CountMessages(code); }
};

TEST_F(TraceDlg, EditorShowsTheTrace) {
    // A variable control n is shown by radio button 251 + n, so control 3 gives 254 and control 5
    // gives 256. A point control gives 257 and its label, here point 2 as "C". Numbers are rounded
    // to four places (0.123456 becomes "0.1235") and a stored width of 0 is shown as "1".
    struct {
        TTrace trace;
        int radio;
        std::string controlLabel;
        int kindRadio;
        bool labels;
        std::string traced, start, end, steps, width;
    } cases[] = {
        {TTrace(TraceKindPath, true, 3, 1, 0, 1, 100, 4, 0), 254, "", 258, false, "B", "0.0000", "1.0000",
         "100", "1"},
        {TTrace(TraceKindFigure, false, 2, 0, -1.5L, 12.25L, 36, 4, 7), 257, "C", 259, false, "", "-1.5000",
         "12.2500", "36", "7"},
        {TTrace(TraceKindFigureLabels, true, 5, 0, 0.123456L, 0.5L, 2, 4, 200), 256, "", 259, true, "",
         "0.1235", "0.5000", "2", "200"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.radio);
        // The editor gets a copy, so the case's own trace stays as the reference for the
        // comparison after Cancel.
        TTrace trace = c.trace;
        const TInteractionRecord& rec = Edit(trace, TDialogScript().Press(IdCancel));
        EXPECT_EQ(rec.name, "TRACEEDIT");
        // Walks the whole radio group, so a second button left checked fails as well as a wrong
        // one.
        for (int id = 251; id <= 257; ++id)
            EXPECT_EQ(Checked(rec, id), id == c.radio) << id;
        EXPECT_EQ(Text(rec, TraceControlPointId), c.controlLabel);
        EXPECT_TRUE(Checked(rec, c.kindRadio));
        EXPECT_EQ(Checked(rec, TraceWithLabelsId), c.labels);
        EXPECT_EQ(Text(rec, TraceTracedPointId), c.traced);
        EXPECT_EQ(Text(rec, TraceStartId), c.start);
        EXPECT_EQ(Text(rec, TraceEndId), c.end);
        EXPECT_EQ(Text(rec, TraceStepsId), c.steps);
        EXPECT_EQ(Text(rec, TraceWidthId), c.width);
        // Cancel leaves the record and hides the colour picker.
        EXPECT_EQ(std::memcmp(&trace.pen, &c.trace.pen, sizeof trace.pen), 0);
        EXPECT_EQ(trace.kind, c.trace.kind);
    }
    // One hide for each of the three cancelled editors.
    EXPECT_EQ(host.hides, 3);
}

TEST_F(TraceDlg, EditorOkBuildsTheRecord) {
    // The typed values exercise the conversions: "c" finds point C despite its case, and "2*0.25"
    // is evaluated to 0.5.
    TTrace trace = DefaultTrace();
    int result = 0;
    Edit(trace,
         TDialogScript()
             .Click(TracePointControlId)
             .Type(TraceControlPointId, "c")
             .Type(TraceStartId, "2*0.25")
             .Type(TraceEndId, "3")
             .Type(TraceStepsId, "40")
             .Click(TraceWholeFigureId)
             .Click(TraceWithLabelsId)
             .Type(TraceWidthId, "0")
             .Press(TraceColourId)
             .Press(IdOk),
         &result);
    EXPECT_EQ(result, IdOk);
    EXPECT_EQ(trace.controlIsVariable, 0);
    EXPECT_EQ(trace.control, 2);
    EXPECT_EQ(trace.start, 0.5L);
    EXPECT_EQ(trace.end, 3.0L);
    EXPECT_EQ(trace.steps, 40);
    EXPECT_EQ(trace.kind, TraceKindFigureLabels);
    // The colour comes from slot 6, which started as the trace's colour.
    EXPECT_EQ(trace.pen, 4 + 256 * 1);
    // The colour button passes the slot on to the window. The fake host just notes it, so the
    // colour in the slot does not change.
    EXPECT_EQ(host.editedSlots, (std::vector<int>{TraceColourSlot}));
    EXPECT_EQ(host.hides, 1);

    // A variable and a path; a colour picked in slot 6 is taken.
    Script().Clear();
    trace = DefaultTrace();
    // Radio button 253 is 251 + 2, so the control becomes variable 2.
    Script().AnswerDialog("TRACEEDIT") =
        TDialogScript().Click(253).Type(TraceTracedPointId, "B").Type(TraceWidthId, "128").Press(IdOk);
    TTrEditDlg dlg(nullptr, host, trace);
    host.slot6 = 9; // SetupWindow puts 4 there first; the picker would change it later
    EXPECT_EQ(dlg.Execute(), IdOk);
    EXPECT_EQ(trace.controlIsVariable, 1);
    EXPECT_EQ(trace.control, 2);
    EXPECT_EQ(trace.kind, TraceKindPath);
    EXPECT_EQ(trace.tracedPoint, 1);
    EXPECT_EQ(trace.Colour(), 4);
    // 128 is the largest width accepted. In the high byte it sets the sign bit of the 16-bit pen,
    // so the width has to be read back as an unsigned byte to give 128 and not -128.
    EXPECT_EQ(trace.Width(), 128);
}

TEST_F(TraceDlg, EditorRefusesWithTheMessageAndStaysOpen) {
    // Each case spoils one field of a default trace, so the expected message can come from that
    // field alone. 40000 does not fit a 16-bit step count, and 65537 would pass as width 1 if it
    // were cut to 16 bits before the check.
    struct {
        int id;
        const char* text;
        int16_t code;
        bool pointControl = false;
    } cases[] = {
        {TraceControlPointId, "Z", 1, true},  // unknown control point
        {TraceControlPointId, "AB", 1, true}, // two controls
        {TraceStartId, "1+", 1},
        {TraceStartId, "", CodeEmptyField}, // said as every dialog says an empty field
        {TraceEndId, "", CodeEmptyField},
        {TraceEndId, "(", 1},
        {TraceStepsId, "1", 1},
        {TraceStepsId, "dez", 1},
        {TraceStepsId, "40000", 1},
        {TraceEndId, "-1", 1},         // end below start
        {TraceTracedPointId, "Z", 1},  // unknown traced point
        {TraceTracedPointId, "D", 1},  // undefined traced point
        {TraceTracedPointId, "AB", 1}, // a trace follows one point, not the first of two
        {TraceTracedPointId, "A B", 1},
        {TraceWidthId, "-1", 1},
        {TraceWidthId, "x", 1},
        {TraceWidthId, "129", 17},
        {TraceWidthId, "65537", 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Message counts run over the whole script, so without this each case would also count the
        // boxes of the cases before it.
        Script().Clear();
        TTrace trace = DefaultTrace();
        const TTrace before = trace;
        TDialogScript script;
        // The control point field belongs to the point radio button, so that button is chosen
        // before the field is tried.
        if (c.pointControl) script.Click(TracePointControlId);
        script.Type(c.id, c.text).Press(IdOk);
        int result = 0;
        const TInteractionRecord& rec = Edit(trace, script, &result);
        // OK is refused once and the dialog stays open. The script then has no more steps, so the
        // result is something other than IdOk.
        EXPECT_EQ(rec.refusedCloses, 1);
        EXPECT_NE(result, IdOk);
        EXPECT_EQ(Messages(c.code), 1);
        // Exactly one box: the first refusal ends the checks.
        EXPECT_EQ(kvtest::CountMessageBoxes(), 1);
        // The editor must not write into the trace before everything has passed, or a refused OK
        // would leave it half changed.
        EXPECT_EQ(trace.steps, before.steps);
        EXPECT_EQ(trace.pen, before.pen);
        EXPECT_EQ(trace.end, before.end);
    }
}

TEST_F(TraceDlg, NewStartsFromDefaultsAndAddsTheTraceToTheView) {
    // The two dialogs are nested: New in the list opens the editor, which plays its own script,
    // and then the list goes on to its OK.
    Script().AnswerDialog("TRACEINV").Press(TraceNewId).Press(IdOk);
    Script().AnswerDialog("TRACEEDIT").Press(IdOk);
    TTraceDlg dlg(nullptr, host);
    dlg.Execute();
    // Records are kept in the order the dialogs close. The editor closes before the list that
    // opened it, so it comes first.
    const TInteractionRecord& editor = Script().Records()[0];
    EXPECT_EQ(editor.name, "TRACEEDIT");
    EXPECT_TRUE(editor.Control(251)->checked);
    EXPECT_TRUE(editor.Control(TraceOnPointId)->checked);
    EXPECT_EQ(editor.Control(TraceTracedPointId)->text, "A");
    EXPECT_EQ(editor.Control(TraceStepsId)->text, "100");
    EXPECT_EQ(editor.Control(TraceStartId)->text, "0.0000");
    EXPECT_EQ(editor.Control(TraceEndId)->text, "1.0000");
    EXPECT_EQ(editor.Control(TraceWidthId)->text, "1");
    ASSERT_EQ(host.traces.Count(), 1);
    EXPECT_EQ(host.traces[0].steps, 100);
    EXPECT_EQ(host.traces[0].Colour(), 4);
    // A new trace goes through AddTraceToView and is reported once as added, once as modified and
    // once for the marks.
    EXPECT_EQ(host.added, 1);
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(host.marks, 1);
    // The list box is filled again after the editor closes, so the new entry shows while the list
    // is still open.
    EXPECT_EQ(dlg.ItemCount(TraceListId), 1);
    EXPECT_EQ(dlg.ItemString(TraceListId, 0), "controle #; traço de A; cor rubro");

    // Cancelled: nothing happens.
    Script().Clear();
    Script().AnswerDialog("TRACEINV").Press(TraceNewId).Press(IdOk);
    Script().AnswerDialog("TRACEEDIT").Press(IdCancel);
    TTraceDlg again(nullptr, host);
    again.Execute();
    // Both totals are still those of the first half, so the cancelled editor added nothing and
    // marked nothing.
    EXPECT_EQ(host.traces.Count(), 1);
    EXPECT_EQ(host.modified, 1);
}

TEST_F(TraceDlg, NewCopiesTheChosenTrace) {
    // The step counts 10 and 20 differ from each other and from the default 100, so the editor's
    // steps field shows which trace it started from.
    host.traces.Append(TTrace(TraceKindFigure, true, 1, 0, 0, 2, 10, 5, 0));
    host.traces.Append(TTrace(TraceKindPath, true, 2, 2, 0, 3, 20, 6, 0));
    // Several traces and none selected: the defaults, no message.
    Script().AnswerDialog("TRACEINV").Press(TraceNewId).Press(IdOk);
    Script().AnswerDialog("TRACEEDIT").Press(IdCancel);
    TTraceDlg(nullptr, host).Execute();
    EXPECT_EQ(Script().Records()[0].Control(TraceStepsId)->text, "100");
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    // The selected one is copied.
    Script().Clear();
    Script().AnswerDialog("TRACEINV").Select(TraceListId, 1).Press(TraceNewId).Press(IdOk);
    Script().AnswerDialog("TRACEEDIT").Press(IdOk);
    TTraceDlg(nullptr, host).Execute();
    EXPECT_EQ(Script().Records()[0].Control(TraceStepsId)->text, "20");
    ASSERT_EQ(host.traces.Count(), 3);
    // The copied points pass through the editor as text: index 2 is shown as "C" and found again
    // as 2 on OK.
    EXPECT_EQ(host.traces[2].tracedPoint, 2);
    EXPECT_EQ(host.traces[2].control, 2);
}

TEST_F(TraceDlg, EditChangesTheChosenTraceAndMarksTheDocument) {
    host.traces.Append(TTrace(TraceKindFigure, true, 1, 0, 0, 2, 10, 5, 0));
    host.traces.Append(TTrace(TraceKindFigure, true, 2, 0, 0, 2, 10, 5, 0));
    // None selected among two: "faça uma seleção".
    Script().AnswerDialog("TRACEINV").Press(TraceEditId).Press(IdOk);
    TTraceDlg(nullptr, host).Execute();
    EXPECT_EQ(Messages(15), 1);
    // Two records, the message box and the list, which means that no editor was opened.
    EXPECT_EQ(Script().Records().size(), 2u);

    Script().Clear();
    Script().AnswerDialog("TRACEINV").Select(TraceListId, 1).Press(TraceEditId).Press(IdOk);
    Script().AnswerDialog("TRACEEDIT").Type(TraceStepsId, "7").Press(IdOk);
    TTraceDlg(nullptr, host).Execute();
    EXPECT_EQ(host.traces[1].steps, 7);
    EXPECT_EQ(host.traces[0].steps, 10);
    // These totals also cover the refused attempt above, which therefore reported nothing to the
    // window.
    EXPECT_EQ(host.changed, 1);
    EXPECT_EQ(host.marks, 1);
    EXPECT_EQ(host.modified, 1);
}

TEST_F(TraceDlg, DeleteKeepsThePositionAndDeleteAllAsksFirst) {
    // The control number of each trace equals its first position, so it tells which traces are
    // left after a deletion.
    for (int16_t v = 0; v < 3; ++v)
        host.traces.Append(TTrace(TraceKindFigure, true, v, 0, 0, 2, 10, 5, 0));
    Script().AnswerDialog("TRACEINV").Select(TraceListId, 1).Press(TraceDeleteId).Press(IdOk);
    TTraceDlg dlg(nullptr, host);
    dlg.Execute();
    ASSERT_EQ(host.traces.Count(), 2);
    // Trace 2 has moved up into position 1, and the selection stays on that position.
    EXPECT_EQ(host.traces[1].control, 2);
    EXPECT_EQ(dlg.GetSelIndex(TraceListId), 1);
    EXPECT_EQ(host.changed, 1);
    EXPECT_EQ(host.modified, 1);

    // The last entry deleted: the first is selected.
    Script().Clear();
    Script().AnswerDialog("TRACEINV").Select(TraceListId, 1).Press(TraceDeleteId).Press(IdOk);
    TTraceDlg last(nullptr, host);
    last.Execute();
    EXPECT_EQ(host.traces.Count(), 1);
    // Position 1 no longer exists in a list of one, so the selection falls back to 0.
    EXPECT_EQ(last.GetSelIndex(TraceListId), 0);

    // "apagar todos": no keeps the list, yes frees it.
    Script().Clear();
    Script().AnswerDialog("TRACEINV").Press(TraceDeleteAllId).Press(IdOk);
    Script().AnswerMessage(IdNo);
    TTraceDlg(nullptr, host).Execute();
    EXPECT_EQ(host.traces.Count(), 1);
    // The question closes before the list does, so its record is the first.
    const TInteractionRecord& ask = Script().Records()[0];
    EXPECT_EQ(ask.text, "apagar todos os itens?");
    EXPECT_EQ(ask.caption, "cuidado!");
    EXPECT_EQ(ask.buttons, TMsgButtons::YesNo);
    Script().Clear();
    Script().AnswerDialog("TRACEINV").Press(TraceDeleteAllId).Press(IdOk);
    Script().AnswerMessage(IdYes);
    TTraceDlg all(nullptr, host);
    all.Execute();
    EXPECT_EQ(host.traces.Count(), 0);
    EXPECT_EQ(all.ItemCount(TraceListId), 0);
    // Two single deletions and one confirmed delete all make 3. The answer "no" adds nothing.
    EXPECT_EQ(host.modified, 3);
}

TEST_F(TraceDlg, TheGraphWindowsEditorHasTheSameControls) {
    TTrace trace = DefaultTrace();
    Script().AnswerDialog("GRTRACE").Type(TraceStepsId, "5").Press(IdOk);
    // The same dialog class runs on another template, so both templates must carry the control
    // numbers the class reads and writes.
    TTrEditDlg dlg(nullptr, host, trace, "GRTRACE");
    ASSERT_TRUE(dlg.HasTemplate());
    EXPECT_EQ(dlg.Execute(), IdOk);
    EXPECT_EQ(trace.steps, 5);
    // The graph window's editor has a caption of its own.
    ASSERT_NE(FindDialogTemplate("GRTRACE"), nullptr);
    EXPECT_EQ(FindDialogTemplate("GRTRACE")->caption, "parâmetro de controle gráfico");
    EXPECT_EQ(FindDialogTemplate("TRACEEDIT")->caption, "editar traços");
}

} // namespace
} // namespace kv
