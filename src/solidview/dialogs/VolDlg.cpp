/*
 * Sends the listed vertices to the host and shows the volume text it returns.
 */
#include "solidview/dialogs/VolDlg.h"

#include "engine/ExprText.h"
#include "platform/CommandTable.h"
#include "platform/Controls.h"

namespace kv {

TVolDlg::TVolDlg(TWindow* parent, TVolHost& host, std::string vertices)
    : TDlg(parent, VolDlgResource), host_(host), vertices_(std::move(vertices)) {
    SetTextLimit(VolVerticesId, VolTextChars + 1);
}

void TVolDlg::SetupWindow() {
    SetItemText(VolVerticesId, FormulaToUtf8(vertices_));
    TDlg::SetupWindow();
}

void TVolDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(VolComputeId, &TVolDlg::CmCompute);
}

void TVolDlg::CmCancel() {
    Hide();
}

void TVolDlg::CmCompute() {
    // `text` goes in as the vertex list and comes back as the result. The edit admits 1000
    // characters, but only the first 999 are read.
    std::string text = Utf8ToFormula(LimitUtf8(GetItemText(VolVerticesId), VolTextChars));
    if (!host_.VolumeText(text)) {
        // The caption and the result field keep what they showed before.
        host_.ShowCode(CodeCannotUnderstand);
        return;
    }
    SetCaption(FormulaToUtf8(text));
    SetItemText(VolResultId, FormulaToUtf8(text));
}

} // namespace kv
