/*
 * Sets label visibility and marker style for a list of points. The dialog opens with a range from
 * A to the last point's label; applying reads the controls and passes them to ApplyLabelStyle,
 * which writes the model's attributes. The host is told to mark the document and redraw only if at
 * least one listed point is defined.
 */
#include "engine/dialogs/LabDlg.h"

#include <string>
#include <vector>

#include "engine/model/FigureModel.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "platform/CommandTable.h"

namespace kv {

int ApplyLabelStyle(TFigureModel& model, std::string_view list, bool shown, int16_t mark) {
    std::vector<int16_t> points(LabelStyleMaxPoints + 1);
    // The result is the last index filled, not a count, so the loop includes it; a negative result
    // runs no pass and returns 0.
    const int16_t last = model.ParseLabelList(list, points.data(), LabelStyleMaxPoints);
    int defined = 0;
    for (int i = 0; i <= last; ++i) {
        const int16_t p = points[static_cast<size_t>(i)];
        if (!model.IsPointIndex(p)) continue; // the list's sublist marks
        model.attrs[p].labelShown = shown ? 1 : 0;
        model.attrs[p].mark = mark;
        // Undefined points receive the attributes too but are not counted.
        defined += model.defined[p] != 0;
    }
    return defined;
}

TLabDlg::TLabDlg(TWindow* parent, TLabelHost& host) : TDlg(parent, "LABHIDE"), host_(host) {}

void TLabDlg::SetupWindow() {
    std::string all = "A-";
    const TFigureModel& model = host_.LabelFigure();
    model.LabelOf(model.LastPoint(), all);
    SetTextLimit(LabelStyleListId, LabelStyleListChars);
    SetItemText(LabelStyleListId, Cp1252ToUtf8(all));
    SetCheck(LabelStyleShownId, true);
    SetCheck(LabelStyleFirstMarkId, true);
    TDlg::SetupWindow();
}

void TLabDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(LabelStyleApplyId, &TLabDlg::CmApply);
}

void TLabDlg::CmApply() {
    int16_t mark = 0;
    // The button's offset is the mark: 253 gives k = 2 and mark 2. With none checked the mark
    // stays 0.
    for (int k = 0; k < LabelStyleMarkCount; ++k)
        if (IsChecked(LabelStyleFirstMarkId + k)) mark = static_cast<int16_t>(k);
    const std::string list = Utf8ToCp1252(LimitUtf8(GetItemText(LabelStyleListId), LabelStyleListChars));
    if (ApplyLabelStyle(host_.LabelFigure(), list, IsChecked(LabelStyleShownId), mark) > 0) {
        host_.SetModified();
        host_.RedrawFigure();
    }
}

} // namespace kv
