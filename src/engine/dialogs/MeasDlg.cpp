/*
 * Manages the figure's measurement texts: a typed formula is evaluated, added through the host and
 * shown as a new list line with its value. Line i of the list box stands for measures[i], so the
 * handlers use selected lines directly as vector indices, and adding or deleting must keep both in
 * the same order. Changes to the stored texts end with a repaint and the modified mark, while
 * copying only fills the formula field.
 */
#include "engine/dialogs/MeasDlg.h"

#include <vector>

#include "engine/ExprEngine.h"
#include "engine/ExprText.h"
#include "engine/ExprTokens.h"
#include "engine/model/FigureModel.h"
#include "kernel/Codepage.h"
#include "platform/CommandTable.h"
#include "platform/Keys.h"

namespace kv {

namespace {

// The codes have their symbol meaning only in formula text, so a formula of one byte is built and
// converted to UTF-8.
std::string Symbol(int16_t code) {
    return FormulaToUtf8(std::string(1, static_cast<char>(code)));
}

// Only the formula carries symbol codes; the value text is Windows-1252 (units) with
// the engine's degree character, which shows as the degree sign.
std::string LineOf(const TExprEngine& engine, std::string_view formula, std::string_view value) {
    std::string line;
    AppendMeasureUtf8(formula, value,
                      static_cast<unsigned char>(engine.DisplayCharCode(TExprEngine::DegreeChar)), line);
    return line;
}

} // namespace

bool TEditPi::Key(int key) {
    std::string text;
    switch (key) {
    case KeyF1:
        text = Symbol(tok::Pi);
        break;
    case KeyF1 + 1:
        text = Symbol(tok::Sqrt) + "(";
        break;
    case KeyF1 + 2:
        text = Symbol(tok::Square);
        break;
    case KeyF1 + 4:
        text = Symbol(tok::Phi);
        break;
    // F4 has no symbol and lands here with the other keys; false reports that nothing was typed.
    default:
        return false;
    }
    dialog_.InsertItemText(id_, text);
    return true;
}

// The evaluation's result code is not looked at, so a stored formula that no longer evaluates
// still gets its line and the positions stay aligned.
std::string MeasureLine(TExprEngine& engine, std::string_view formula) {
    std::string value;
    engine.FormatMeasurement(formula, value);
    return LineOf(engine, formula, value);
}

TMeasDlg::TMeasDlg(TWindow* parent, TConstructionDlgHost& host)
    : TConstructionDlg(parent, host, "MEAS"), edit_(*this, MeasFormulaId) {}

void TMeasDlg::SetupWindow() {
    SetTextLimit(MeasFormulaId, MeasFormulaChars);
    UseLabelFont(MeasFormulaId);
    UseLabelFont(MeasListId);
    ClearList(MeasListId);
    for (const TTextLabel& m : Host().Figure().measures)
        AddString(MeasListId, MeasureLine(Host().ExprEngine(), m.Text()));
    SetFocusItem(MeasFormulaId);
    TConstructionDlg::SetupWindow();
}

void TMeasDlg::SetupCommands(TCommandTable& table) {
    TConstructionDlg::SetupCommands(table);
    table.On(MeasEnterId, &TMeasDlg::CmEnter);
    table.On(MeasDeleteId, &TMeasDlg::CmDelete);
    table.On(MeasShowId, &TMeasDlg::CmShow);
    table.On(MeasFormulaOnlyId, &TMeasDlg::CmFormulaOnly);
    table.On(MeasCopyId, &TMeasDlg::CmCopy);
    table.On(MeasHelpId, &TMeasDlg::CmHelp);
}

bool TMeasDlg::EvEditKey(int id, int key) {
    // The id is tested first, so symbol keys pressed in another control type nothing into the
    // formula.
    return id == edit_.Id() && edit_.Key(key);
}

void TMeasDlg::CmEnter() {
    const std::string formula = ReadFormula(MeasFormulaId, MeasFormulaChars);
    // Nothing typed is said as such, as in every dialog that takes a formula.
    if (formula.empty()) {
        Host().ShowError(CodeEmptyField);
        return;
    }
    std::string value;
    const int16_t result = Host().ExprEngine().FormatMeasurement(formula, value);
    // Only positive results are faults. The typed formula stays in the field for correction, and
    // nothing has been added yet.
    if (result > 0) {
        Host().ShowError(FormulaFault(result));
        return;
    }
    Host().AddMeasure(formula, result);
    // Drops the earlier selection so that the new line alone is selected, ready for the show,
    // delete or copy buttons.
    SetItemSelected(MeasListId, -1, false);
    const int line = AddString(MeasListId, LineOf(Host().ExprEngine(), formula, value));
    SetItemSelected(MeasListId, line, true);
    SetItemText(MeasFormulaId, "");
    Host().RepaintFigure();
    Host().MarkModified();
}

// An empty result means the message has already been shown, so callers return without one of their
// own.
std::vector<int> TMeasDlg::Chosen() {
    std::vector<int> chosen = GetSelIndices(MeasListId);
    if (chosen.empty()) Host().ShowError(CodeMakeSelection);
    return chosen;
}

void TMeasDlg::Changed() {
    Host().RepaintFigure();
    Host().MarkModified();
    SetFocusItem(MeasFormulaId);
}

void TMeasDlg::CmDelete() {
    const std::vector<int> chosen = Chosen();
    if (chosen.empty()) return;
    std::vector<TTextLabel>& measures = Host().Figure().measures;
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        if (*it < static_cast<int>(measures.size())) measures.erase(measures.begin() + *it);
        DeleteString(MeasListId, *it);
    }
    // A text's number is its position, so the gaps are closed: after deleting 1 from 0, 1, 2, the
    // text numbered 2 becomes 1.
    for (size_t i = 0; i < measures.size(); ++i)
        measures[i].number = static_cast<int16_t>(i);
    Changed();
}

void TMeasDlg::CmShow() {
    const std::vector<int> chosen = Chosen();
    if (chosen.empty()) return;
    std::vector<TTextLabel>& measures = Host().Figure().measures;
    // Each line is flipped by itself, so a mixed selection stays mixed with the states exchanged.
    for (int i : chosen)
        if (i < static_cast<int>(measures.size())) measures[static_cast<size_t>(i)].shown ^= 1;
    Changed();
}

void TMeasDlg::CmFormulaOnly() {
    const std::vector<int> chosen = Chosen();
    if (chosen.empty()) return;
    std::vector<TTextLabel>& measures = Host().Figure().measures;
    for (int i : chosen) {
        if (i >= static_cast<int>(measures.size())) continue;
        int16_t& form = measures[static_cast<size_t>(i)].displayForm;
        // The offset leaves the underlying display form recoverable: 3 becomes 1003 and, on the
        // next use, 3 again.
        form = static_cast<int16_t>(form < MeasValueOnly ? form + MeasValueOnly : form - MeasValueOnly);
    }
    Changed();
}

void TMeasDlg::CmCopy() {
    const std::vector<int> chosen = Chosen();
    if (chosen.empty()) return;
    const std::vector<TTextLabel>& measures = Host().Figure().measures;
    // Only the first chosen line is copied, and it is inserted into the field instead of replacing
    // what is typed there.
    if (chosen[0] < static_cast<int>(measures.size()))
        InsertItemText(MeasFormulaId, FormulaToUtf8(measures[static_cast<size_t>(chosen[0])].Text()));
    SetFocusItem(MeasFormulaId);
}

void TMeasDlg::CmHelp() {
    Host().ShowMeasureHelp();
}

} // namespace kv
