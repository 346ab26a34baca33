/*
 * Turns typed expressions into history steps that construct a line or a circle, and provides the
 * two dialogs that collect them. A menu command shows a dialog; its draw command reads the edits,
 * the chosen form and the colour slot and hands them to CreateLineByEquationStep or
 * CreateCircleByEquationStep. Those check the texts before a step is begun, fill the pending step
 * and let RunAndFinish execute it. TEquationDlg holds what both dialogs share and is steered by
 * the step type and the number of forms.
 */
#include "plane/EqnDlg.h"

#include <algorithm>

#include "engine/ExprText.h"
#include "plane/ConicDlg.h"
#include "plane/FigrEWin.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

constexpr int16_t CodeCannotUnderstand = 1; // "não posso entender"
// The step keeps one text of 120 characters, or three of 40.
constexpr size_t JointTextChars = 120;
constexpr size_t FieldChars = StepTextFieldBytes - 1;

// Style references of both steps: the colour as it is, width and line style minus 1.
TStep& BeginEquationStep(TFigrEWin& w, int16_t type, int form, int16_t colour) {
    // The returned step is only pending: its text and reals must be filled in before RunAndFinish
    // runs it.
    const TPenAttr pen = w.StyleBoxPen();
    return w.History().BeginStep(type,
                                 {static_cast<int16_t>(form), colour, static_cast<int16_t>(pen.width - 1),
                                  static_cast<int16_t>(pen.style - 1)});
}

// Runs the pending step and keeps it on success; a failure gives back what the
// executor reserved and shows its code.
int16_t RunAndFinish(TFigrEWin& w) {
    TStepTransaction txn = w.BeginSteps();
    const int16_t code = txn.Run(true);
    // Commit, not the code, decides success. A code of zero or below is returned without a
    // message.
    if (txn.Commit(TCommitPolicy::Redraw)) return 0;
    if (code > 0) w.ShowCode(code);
    return code;
}

int16_t Refuse(TFigrEWin& w) {
    // Callers refuse before BeginEquationStep, so rejected input leaves no step in the history.
    w.ShowCode(CodeCannotUnderstand);
    return CodeCannotUnderstand;
}

template <size_t N> bool AnyEmpty(const std::array<std::string, N>& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); });
}

// The edits' texts as formula bytes.
template <size_t N> std::array<std::string, N> EditTexts(const TDlg& dlg) {
    std::array<std::string, N> texts;
    for (size_t i = 0; i < N; ++i)
        texts[i] = Utf8ToFormula(dlg.GetItemText(EqnFirstEditId + static_cast<int>(i)));
    return texts;
}

} // namespace

int16_t CreateLineByEquationStep(TFigrEWin& w, const std::array<std::string, 4>& expressions, int form,
                                 int16_t colour) {
    // An empty expression is not treated as an error: no message appears and no step is begun.
    if (AnyEmpty(expressions)) return EqnNothingToDo;
    // The executor splits the stored text at its commas, and the step holds no more
    // than 120 characters: such input would come back as other expressions.
    std::string joint;
    for (const std::string& e : expressions) {
        if (e.find(',') != std::string::npos || e.find('\0') != std::string::npos) return Refuse(w);
        joint += e;
        joint += ',';
    }
    // Each expression brings its own comma, the last one included, so the four together may have
    // 116 characters. For example 1, 2, 3 and 4 are stored as "1,2,3,4," and count as 8.
    if (joint.size() > JointTextChars) return Refuse(w);
    TStep& step = BeginEquationStep(w, StepLineByEquation, form, colour);
    step.SetText(joint);
    // Drawn only after the checks, so refused input does not advance the window's generator. The
    // ranges do not overlap, which keeps the first value below the second.
    step.reals[0] = w.Random().Uniform(0.5L, 1);
    step.reals[1] = w.Random().Uniform(1.5L, 2.5L);
    return RunAndFinish(w);
}

int16_t CreateCircleByEquationStep(TFigrEWin& w, const std::array<std::string, 3>& expressions, int form,
                                   int16_t colour) {
    if (AnyEmpty(expressions)) return EqnNothingToDo;
    // The three texts go into separate fields, so commas are allowed here and the length limit
    // applies to each text alone.
    for (const std::string& e : expressions)
        if (e.size() > FieldChars || e.find('\0') != std::string::npos) return Refuse(w);
    TStep& step = BeginEquationStep(w, StepCircleByEquation, form, colour);
    step.SetTexts(expressions[0], expressions[1], expressions[2]);
    step.reals[0] = w.Random().Uniform(0, 1);
    return RunAndFinish(w);
}

// --- the dialogs -----------------------------------------------------------------------------

TEquationDlg::TEquationDlg(TFigrEWin& window, const char* resourceName, int16_t stepType, int forms)
    : TDlg(&window, resourceName), window_(window), stepType_(stepType), forms_(forms) {}

int TEquationDlg::Form() const {
    // Form 0 is the answer both when the first button is checked and when none is, so the result
    // stays within 0 to forms_ - 1 and can index the label tables.
    for (int form = forms_ - 1; form > 0; --form)
        if (IsChecked(EqnFirstFormId + form)) return form;
    return 0;
}

void TEquationDlg::SetupWindow() {
    const int edits = stepType_ == StepLineByEquation ? 4 : 3;
    for (int i = 0; i < edits; ++i)
        SetItemFont(EqnFirstEditId + i, window_.Fonts().logFonts[TableFontSlot]);
    TDlg::SetupWindow();
    // Runs last so that the labels match the form selected once the base setup is done.
    UpdateLabels();
}

void TEquationDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    for (int id = EqnFirstFormId; id < EqnFirstFormId + forms_; ++id)
        table.On(id, &TEquationDlg::UpdateLabels);
    table.On(EqnColourId, [](TCommandTarget& t, int) {
        static_cast<TEquationDlg&>(t).window_.EditColorSlot(EqnColourSlot);
    });
    table.On(EqnDrawId, &TEquationDlg::CmDraw);
    table.On(EqnUndoId, [](TCommandTarget& t, int) {
        auto& d = static_cast<TEquationDlg&>(t);
        // Passing the dialog's own step type makes the line dialog and the circle dialog ask for
        // different steps.
        d.window_.UndoRedo(d.stepType_);
    });
}

void TEquationDlg::CmCancel() {
    // The colour window is opened through the plane window, so closing the dialog has to hide it
    // explicitly; Hide does the same.
    window_.HideColorWindow();
    TDlg::CmCancel();
}

void TEquationDlg::Hide() {
    window_.HideColorWindow();
    TDlg::Hide();
}

TEqnLnDlg::TEqnLnDlg(TFigrEWin& window) : TEquationDlg(window, "EQNLN", StepLineByEquation, 3) {}

void TEqnLnDlg::UpdateLabels() {
    // Rows are forms and columns are edits, and an empty label hides its edit as well. Positions
    // do not shift: in form 1, m is still the fourth expression, not the third.
    static constexpr const char* Labels[3][4] = {
        {"a =", "b =", "c =", ""},
        {"h =", "k =", "", "m ="},
        {"h =", "k =", "a =", "b ="},
    };
    const int form = Form();
    for (int i = 0; i < 4; ++i) {
        const std::string_view label = Labels[form][i];
        SetItemText(EqnFirstLabelId + i, label);
        ShowItem(EqnFirstLabelId + i, !label.empty());
        ShowItem(EqnFirstEditId + i, !label.empty());
    }
}

void TEqnLnDlg::CmDraw() {
    // The returned code can be dropped because any message has already been shown by the step
    // function.
    CreateLineByEquationStep(window_, EditTexts<4>(*this), Form(), window_.Colors().indices[EqnColourSlot]);
}

TEqnCiDlg::TEqnCiDlg(TFigrEWin& window) : TEquationDlg(window, "EQNCI", StepCircleByEquation, 2) {
    // This limits typing only; CreateCircleByEquationStep checks the length again on the converted
    // formula bytes.
    for (int i = 0; i < 3; ++i)
        SetTextLimit(EqnFirstEditId + i, static_cast<int>(FieldChars));
}

void TEqnCiDlg::UpdateLabels() {
    // Both forms use all three edits, so only the texts change and nothing is hidden.
    static constexpr const char* Labels[2][3] = {{"x =", "y =", "r ="}, {"a =", "b =", "c ="}};
    const int form = Form();
    for (int i = 0; i < 3; ++i)
        SetItemText(EqnFirstLabelId + i, Labels[form][i]);
}

void TEqnCiDlg::CmDraw() {
    CreateCircleByEquationStep(window_, EditTexts<3>(*this), Form(), window_.Colors().indices[EqnColourSlot]);
}

// --- the commands -----------------------------------------------------------------------------

void SetupEquationCommands(TCommandTable& table) {
    // The table serves the plane window's class and those derived from it.
    table.On(CmLineByEquationId, [](TCommandTarget& t, int) {
        auto& w = static_cast<TFigrEWin&>(t);
        // Hyperbolic windows ignore the command, as they do the circle command below.
        // ShowPlaneDialog receives a factory, which leaves the moment of construction to it.
        if (w.IsHyperbolic()) return;
        w.ShowPlaneDialog(TPlaneDialog::LineByEquation, [&w] { return std::make_unique<TEqnLnDlg>(w); });
    });
    table.On(CmCircleByEquationId, [](TCommandTarget& t, int) {
        auto& w = static_cast<TFigrEWin&>(t);
        if (w.IsHyperbolic()) return;
        w.ShowPlaneDialog(TPlaneDialog::CircleByEquation, [&w] { return std::make_unique<TEqnCiDlg>(w); });
    });
}

} // namespace kv
