/*
 * Shows a point's label and coordinates as text and, through the host, looks points up, moves them
 * and takes a move back. The members hold the texts behind the three boxes and FillEdits writes
 * them out. The old texts are saved before a move but become the undo only once the host has
 * accepted it, so a single move can be taken back.
 */
#include "plane/dialogs/EdGridDlg.h"

#include "engine/ExprText.h"
#include "engine/model/FigureModel.h"
#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {} // namespace

TEdGridDlg::TEdGridDlg(TEdGridHost& host) : TDlg(host.DialogParent(), "GRIDEDIT"), host_(host) {
    const TFigureModel& f = host.Figure();
    const int last = f.LastPoint();
    if (last < 0) return;
    f.LabelOf(last, label_);
    // A copy is passed because the lookup may rewrite its label argument.
    std::string label = label_;
    if (!host.GetPointText(x_, y_, label)) {
        // An undefined last point: its label, and its coordinates as they stand.
        x_ = host.FormatNumber(f.points[last].x);
        y_ = host.FormatNumber(f.points[last].y);
    }
}

void TEdGridDlg::SetupWindow() {
    TDlg::SetupWindow();
    FillEdits();
    undoAvailable_ = false;
}

void TEdGridDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(EdGridShowId, &TEdGridDlg::CmShow);
    table.On(EdGridMoveId, &TEdGridDlg::CmMove);
    table.On(EdGridUndoId, &TEdGridDlg::CmUndo);
}

void TEdGridDlg::FillEdits() {
    SetItemText(EdGridXId, FormulaToUtf8(x_));
    SetItemText(EdGridYId, FormulaToUtf8(y_));
    SetItemText(EdGridLabelId, Cp1252ToUtf8(label_));
}

std::string TEdGridDlg::ReadLabel() const {
    return Utf8ToCp1252(GetItemText(EdGridLabelId));
}

void TEdGridDlg::CmShow() {
    // The lookup fills locals, so an unknown label leaves the members and boxes as they were.
    std::string label = ReadLabel(), x, y;
    if (!host_.GetPointText(x, y, label)) {
        host_.ShowCode(CodeNotFound);
        return;
    }
    x_ = std::move(x);
    y_ = std::move(y);
    label_ = std::move(label);
    FillEdits();
}

void TEdGridDlg::CmMove() {
    TTexts before;
    before.label = ReadLabel();
    // This has to run before the move, while the host still reports the old coordinates.
    if (!host_.GetPointText(before.x, before.y, before.label)) {
        host_.ShowCode(CodeNotFound);
        return;
    }
    label_ = before.label;
    x_ = Utf8ToFormula(GetItemText(EdGridXId));
    y_ = Utf8ToFormula(GetItemText(EdGridYId));
    const int16_t code = host_.MovePointTo(x_, y_, label_);
    if (code > 0) {
        // A refused move keeps the undo of the last one that was made.
        host_.ShowCode(code);
        return;
    }
    undo_ = std::move(before);
    undoAvailable_ = true;
}

void TEdGridDlg::CmUndo() {
    if (!undoAvailable_) {
        host_.ShowCode(CodeNoRoom);
        return;
    }
    x_ = undo_.x;
    y_ = undo_.y;
    label_ = undo_.label;
    host_.MovePointTo(x_, y_, label_);
    FillEdits();
    // The undo is used up; another needs a new successful move.
    undoAvailable_ = false;
}

} // namespace kv
