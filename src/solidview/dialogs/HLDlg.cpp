/*
 * Edits the host's list of highlighted segments directly, without keeping a copy. FillList writes
 * one entry for each node in the same order, so a position in the list box is also a position in
 * the host's list. Adding, deleting and clearing change that list, tell the host through
 * HighlightsChanged and fill the box again.
 */
#include "solidview/dialogs/HLDlg.h"

#include <cstdlib>

#include "engine/ExprText.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/Controls.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr int StringHighlightArrow = 654; // "vetor"
} // namespace

// widthWord holds the width plus HighlightArrowFlag when there is an arrow: a width of 2 with an
// arrow is 2 + flag, and the remainder gives 2 back. This needs the flag to be larger than
// HLMaxWidth.
std::string HighlightEntryText(THLHost& host, const THighlightNode& node) {
    std::string s =
        FormulaToUtf8(host.Label(node.a) + host.Label(node.b)) + ": " + host.ColourName(node.colour);
    if (node.widthWord >= HighlightArrowFlag) s += " " + LoadString(StringHighlightArrow);
    s += ", " + LoadString(StringWidth) + " " + std::to_string(node.widthWord % HighlightArrowFlag);
    return s;
}

THLDlg::THLDlg(TWindow* parent, THLHost& host) : TDlg(parent, HLDlgResource), host_(host) {
    SetTextLimit(HLSegmentId, HLTextChars);
    SetTextLimit(HLWidthId, HLTextChars);
}

void THLDlg::SetupWindow() {
    SetCheck(HLArrowId, false);
    SetItemText(HLSegmentId, "AB");
    SetItemText(HLWidthId, "2");
    FillList();
    TDlg::SetupWindow();
}

void THLDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(HLAddId, &THLDlg::CmAdd);
    table.On(HLColourId, &THLDlg::CmColour);
    table.On(HLDeleteId, &THLDlg::CmDelete);
    table.On(HLClearId, &THLDlg::CmClearAll);
}

void THLDlg::CmCancel() {
    host_.HideColourPicker();
    Hide();
}

void THLDlg::FillList() {
    ClearList(HLListId);
    for (const THighlightNode& node : host_.Highlights())
        AddString(HLListId, HighlightEntryText(host_, node));
}

void THLDlg::CmAdd() {
    const std::string widthText = LimitUtf8(GetItemText(HLWidthId), HLTextChars);
    char* end = nullptr;
    const long width = std::strtol(widthText.c_str(), &end, 10);
    // Text without a leading number is refused silently, as is a width outside 0 to 100. "12x" is
    // read as 12, and a number too large for long is returned as the limit of long and so fails
    // the range test.
    if (end == widthText.c_str() || width < 0 || width > HLMaxWidth) return;
    int16_t a = -1, b = -1;
    if (!host_.SegmentPoints(Utf8ToFormula(LimitUtf8(GetItemText(HLSegmentId), HLTextChars)), a, b) || a == b)
        return;
    THighlightNode node;
    node.a = a;
    node.b = b;
    node.widthWord = static_cast<int16_t>(width + (IsChecked(HLArrowId) ? HighlightArrowFlag : 0));
    node.colour = colour_;
    // New segments go to the head of the list.
    THighlightList& list = host_.Highlights();
    list.insert(list.begin(), node);
    host_.HighlightsChanged();
    FillList();
}

// The picked colour goes to segments added later; nodes already in the list keep theirs.
void THLDlg::CmColour() {
    host_.OpenColourPicker(&colour_);
}

// With entries 1 and 3 chosen, 3 is erased first and then 1; the other way round, erasing 1 would
// move the old entry 4 to position 3. The range test skips positions the host's list no longer
// has.
void THLDlg::CmDelete() {
    const std::vector<int> chosen = GetSelIndices(HLListId);
    if (chosen.empty()) {
        host_.ShowCode(CodeMakeSelection);
        return;
    }
    THighlightList& list = host_.Highlights();
    // From the last to the first, so the positions still name the same nodes.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        if (*it >= 0 && *it < static_cast<int>(list.size())) list.erase(list.begin() + *it);
    FillList();
    host_.HighlightsChanged();
}

void THLDlg::CmClearAll() {
    if (!host_.ConfirmClearAll()) return;
    host_.Highlights().clear();
    host_.HighlightsChanged();
    FillList();
}

} // namespace kv
