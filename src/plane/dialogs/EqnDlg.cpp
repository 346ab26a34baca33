/*
 * Sends the equations typed into a modeless dialog's edits, with the chosen form and the colour of
 * one slot, to the creators behind TEquationDlgHost. The shared base wires the buttons and fonts,
 * while each derived dialog supplies the labels of its forms and its own draw call. Changing the
 * form relabels the edits but leaves the texts typed in them.
 */
#include "plane/dialogs/EqnDlg.h"

#include <array>

#include "engine/ExprText.h"
#include "engine/model/StepTypes.h"
#include "kernel/Records.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

constexpr size_t EqnFieldChars = StepTextFieldBytes - 1;

// The edits' texts as formula bytes.
template <size_t N> std::array<std::string, N> EditTexts(const TDlg& dlg) {
    std::array<std::string, N> texts;
    for (size_t i = 0; i < N; ++i)
        texts[i] = Utf8ToFormula(dlg.GetItemText(EqnFirstEditId + static_cast<int>(i)));
    return texts;
}

} // namespace

// --- the dialogs -----------------------------------------------------------------------------

TEquationDlg::TEquationDlg(TEquationDlgHost& commands, const char* resourceName, int16_t stepType, int forms)
    : TDlg(commands.Host().DialogParent(), resourceName), commands_(commands), stepType_(stepType),
      forms_(forms) {}

// Tests the radio buttons from the last down to form 1 and falls back to 0, so the result can
// index the label tables even when no button is checked. With three forms it asks ids 253 and 252,
// and 251 is never asked.
int TEquationDlg::Form() const {
    for (int form = forms_ - 1; form > 0; --form)
        if (IsChecked(EqnFirstFormId + form)) return form;
    return 0;
}

void TEquationDlg::SetupWindow() {
    const int edits = stepType_ == StepTypeLineByEquation ? 4 : 3;
    for (int i = 0; i < edits; ++i)
        SetItemFont(EqnFirstEditId + i, commands_.Host().TableFont());
    TDlg::SetupWindow();
    // Runs after the base setup so that the labels follow the radio buttons as that setup leaves
    // them.
    UpdateLabels();
}

void TEquationDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    for (int id = EqnFirstFormId; id < EqnFirstFormId + forms_; ++id)
        table.On(id, &TEquationDlg::UpdateLabels);
    // The cast relies on the command's target being the dialog that filled this table.
    table.On(EqnColourId, [](TCommandTarget& t, int) {
        static_cast<TEquationDlg&>(t).commands_.Host().EditColourSlot(EqnColourSlot);
    });
    table.On(EqnDrawId, &TEquationDlg::CmDraw);
    table.On(EqnUndoId, [](TCommandTarget& t, int) {
        auto& d = static_cast<TEquationDlg&>(t);
        d.commands_.Host().UndoStep(d.stepType_);
    });
}

void TEquationDlg::CmCancel() {
    commands_.Host().HideColourPicker();
    TDlg::CmCancel();
}

void TEquationDlg::Hide() {
    commands_.Host().HideColourPicker();
    TDlg::Hide();
}

TEqnLnDlg::TEqnLnDlg(TEquationDlgHost& commands) : TEquationDlg(commands, "EQNLN", StepTypeLineByEquation, 3) {}

// Each row holds one form's labels, and an empty one hides both the label and its edit. The slope
// form leaves column 2 empty, so m is typed in the fourth edit and reaches CreateLine as
// expression 3. Hidden edits are still read by CmDraw.
void TEqnLnDlg::UpdateLabels() {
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
    commands_.CreateLine(EditTexts<4>(*this), Form(), commands_.Host().SlotColour(EqnColourSlot));
}

TEqnCiDlg::TEqnCiDlg(TEquationDlgHost& commands) : TEquationDlg(commands, "EQNCI", StepTypeCircleByEquation, 2) {
    for (int i = 0; i < 3; ++i)
        SetTextLimit(EqnFirstEditId + i, static_cast<int>(EqnFieldChars));
}

void TEqnCiDlg::UpdateLabels() {
    static constexpr const char* Labels[2][3] = {{"x =", "y =", "r ="}, {"a =", "b =", "c ="}};
    const int form = Form();
    for (int i = 0; i < 3; ++i)
        SetItemText(EqnFirstLabelId + i, Labels[form][i]);
}

void TEqnCiDlg::CmDraw() {
    commands_.CreateCircle(EditTexts<3>(*this), Form(), commands_.Host().SlotColour(EqnColourSlot));
}

} // namespace kv
