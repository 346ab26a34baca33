/*
 * Edits the document's vector of marks directly and rebuilds the visible list from it after each
 * change. The three boxes feed the kind, count and size that the next mark is made with. List
 * positions double as vector indices, so both must keep the same order.
 */
#include "plane/dialogs/MarkDlg.h"

#include "engine/dialogs/TraceDlg.h"
#include "kernel/Codepage.h"
#include "kernel/NumberText.h"
#include "kernel/StringIds.h"
#include "plane/model/Marks.h"
#include "plane/model/PlaneModel.h"
#include "platform/CommandTable.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

TMarkDlg::TMarkDlg(TMarkHost& host) : TDlg(host.DialogParent(), "ACCENTS"), host_(host) {
    SetTextLimit(MarkWhereId, MarkWhereChars);
}

void TMarkDlg::SetupWindow() {
    const TLogFont font = host_.LabelFont();
    SetItemFont(MarkListId, font);
    SetItemFont(MarkWhereId, font);
    FillList();
    ClearList(MarkSizeBoxId);
    // Entry i shows (i + 10) / 10, so index 0 reads 1.0 and index 1 reads 1.1. The first entries
    // selected in the three boxes match the members' starting values 1, 1 and 0.
    for (int i = 0; i <= MarkSizeIndexMax; ++i)
        AddString(MarkSizeBoxId, FormatReal((i + 10) * 0.1L, 3, 1));
    SetSelIndex(MarkSizeBoxId, 0);
    ClearList(MarkCountBoxId);
    for (int i = 1; i <= MarkCountMax; ++i)
        AddString(MarkCountBoxId, std::to_string(i));
    SetSelIndex(MarkCountBoxId, 0);
    ClearList(MarkKindBoxId);
    for (int i = 0; i < MarkKindCount; ++i)
        AddString(MarkKindBoxId, LoadString(MarkKindNameString + i));
    SetSelIndex(MarkKindBoxId, 0);
    TDlg::SetupWindow();
}

void TMarkDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(MarkAddId, &TMarkDlg::CmMark);
    table.On(MarkDeleteId, &TMarkDlg::CmDeleteOne);
    table.On(MarkDeleteAllId, &TMarkDlg::CmDeleteAll);
}

// Kind and count are kept from 1, size as the plain list index. A negative selection leaves the
// last choice standing.
void TMarkDlg::EvControlChanged(int id) {
    TDlg::EvControlChanged(id);
    const int s = GetSelIndex(id);
    if (s < 0) return;
    if (id == MarkKindBoxId && s < MarkKindCount) kind_ = s + 1;
    if (id == MarkCountBoxId && s < MarkCountMax) count_ = s + 1;
    if (id == MarkSizeBoxId && s <= MarkSizeIndexMax) sizeIndex_ = s;
}

// Also empties the points field and moves the focus there, ready for the next mark.
void TMarkDlg::FillList() {
    ClearList(MarkListId);
    for (const TPlaneMark& m : host_.Model().marks)
        AddString(MarkListId, DescribeMark(m, *host_.Model().figure));
    SetItemText(MarkWhereId, "");
    SetFocusItem(MarkWhereId);
}

void TMarkDlg::MarksChanged() {
    host_.MarksChanged();
}

void TMarkDlg::CmMark() {
    TPlaneMark mark;
    const std::string labels = Utf8ToCp1252(GetItemText(MarkWhereId));
    // When no mark can be made, the typed points stay in the field for correction.
    if (!MakeMark(*host_.Model().figure, labels, kind_, count_, sizeIndex_, &mark)) return;
    std::vector<TPlaneMark>& marks = host_.Model().marks;
    // New marks go to the front, so the newest is listed first.
    marks.insert(marks.begin(), mark);
    MarksChanged();
    FillList();
}

void TMarkDlg::CmDeleteOne() {
    std::vector<TPlaneMark>& marks = host_.Model().marks;
    const int count = static_cast<int>(marks.size());
    const int index = ChooseListEntry(count, GetSelIndex(MarkListId), host_);
    if (index < 0) return;
    marks.erase(marks.begin() + index);
    MarksChanged();
    FillList();
    // The rebuilt list needs its selection set again. Deleting index 1 of three selects 1, the
    // mark that followed; deleting index 2 leaves two marks and selects 0.
    if (!marks.empty()) SetSelIndex(MarkListId, index < static_cast<int>(marks.size()) ? index : 0);
}

void TMarkDlg::CmDeleteAll() {
    if (MessageBox(this, LoadString(StringDeleteAllItems), LoadString(StringCaution), TMsgButtons::YesNo) !=
        IdYes)
        return;
    host_.Model().marks.clear();
    MarksChanged();
    FillList();
}

} // namespace kv
