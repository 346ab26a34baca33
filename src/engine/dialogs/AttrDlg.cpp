/*
 * Lets the user give circles or lines of the figure a pen width, a line style and a colour. The
 * base dialog keeps the style number and reads the width, while each derived dialog gathers its
 * own objects in CmApply and passes them to Apply with a text naming them. Apply hands everything
 * to the host, which does the work on the figure and answers with a code that Report turns into a
 * message. The colour is not kept in the dialog but read from the host's colour slot when
 * applying.
 */
#include "engine/dialogs/AttrDlg.h"

#include <array>
#include <string>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr int WidthChars = 8;
constexpr int LineListChars = 39;

} // namespace

// Writes width only on success, so a refused text leaves the caller's value alone. 0 and 128 pass,
// -3 gives CodePositiveValue and 129 gives CodeOutOfRange.
int16_t ReadPenWidth(std::string_view text, int16_t& width) {
    const std::optional<int32_t> value = ParseIntegerField(LimitUtf8(text, WidthChars));
    if (!value) return CodeCannotUnderstand;
    if (*value < 0) return CodePositiveValue;
    // The pen width is 16 bits wide, and wider pens than this draw nothing sensible.
    if (*value > MaxPenWidth) return CodeOutOfRange;
    // The range test has to come before this cast: 65537 would otherwise wrap to a width of 1.
    width = static_cast<int16_t>(*value);
    return 0;
}

// --- common part ------------------------------------------------------------------------------

TAttrDlg::TAttrDlg(TWindow* parent, TConstructionDlgHost& host, std::string resourceName)
    : TConstructionDlg(parent, host, std::move(resourceName)) {}

// Derived dialogs prepare their own controls first and call this last. It sets the style back to 0
// and the width text to 1 at each setup.
void TAttrDlg::SetupWindow() {
    style_ = 0;
    ShowStyle();
    SetItemText(AttrWidthId, "1");
    Host().OpenColourPicker(AttrColourSlot);
    TConstructionDlg::SetupWindow();
}

// CdlgDoId gets no row here, because what to apply to differs; each derived dialog adds its own.
void TAttrDlg::SetupCommands(TCommandTable& table) {
    TConstructionDlg::SetupCommands(table);
    table.On(AttrStyleId, &TAttrDlg::CmStyle);
    table.On(AttrColourId, &TAttrDlg::CmColour);
    table.On(CdlgUndoId, &TAttrDlg::CmUndo);
}

void TAttrDlg::ShowStyle() {
    // The style names must have consecutive string ids in the order of the style numbers.
    SetItemText(AttrStyleNameId, LoadString(StringLineStyleFirst + style_));
}

void TAttrDlg::CmStyle() {
    // The remainder turns 5 back into 0, so style_ stays a valid offset for ShowStyle.
    style_ = (style_ + 1) % AttrStyleCount;
    ShowStyle();
}

void TAttrDlg::CmColour() {
    Host().OpenColourPicker(AttrColourSlot);
}

void TAttrDlg::CmUndo() {
    Host().UndoStep(StepTypePenAttributes);
}

// The picker opened in SetupWindow or CmColour is put away before the base class handles the
// cancel.
void TAttrDlg::CmCancel() {
    Host().HideColourPicker();
    TConstructionDlg::CmCancel();
}

bool TAttrDlg::ReadWidth(int16_t& width) {
    return Report(ReadPenWidth(GetItemText(AttrWidthId), width));
}

// The objects need to live only for this call. count becomes a size_t and so must not be negative;
// both callers refuse an empty choice before coming here.
void TAttrDlg::Apply(TPenTarget target, std::string_view text, const int16_t* objects, int count,
                     int16_t width) {
    Report(Host().ApplyPenAttributes(target, text,
                                     std::span<const int16_t>(objects, static_cast<size_t>(count)), width,
                                     static_cast<int16_t>(style_), Host().SlotColour(AttrColourSlot)));
}

// --- circles ----------------------------------------------------------------------------------

TCircAttrDlg::TCircAttrDlg(TWindow* parent, TConstructionDlgHost& host) : TAttrDlg(parent, host, "CIRCATT") {}

void TCircAttrDlg::SetupWindow() {
    UseLabelFont(CdlgFirstListId);
    FillCircleList(CdlgFirstListId);
    TAttrDlg::SetupWindow();
}

void TCircAttrDlg::SetupCommands(TCommandTable& table) {
    TAttrDlg::SetupCommands(table);
    table.On(CdlgDoId, &TCircAttrDlg::CmApply);
}

// A row number of the list is used directly as a circle index, so the rows must stay in the
// figure's circle order. The width is read first, so a bad one is reported before a missing
// selection.
void TCircAttrDlg::CmApply() {
    int16_t width = 0;
    if (!ReadWidth(width)) return;
    const std::vector<int> chosen = GetSelIndices(CdlgFirstListId);
    if (chosen.empty()) {
        Host().ShowError(CodeMakeSelection);
        return;
    }
    std::vector<int16_t> circles;
    std::string names;
    for (int c : chosen) {
        circles.push_back(static_cast<int16_t>(c));
        Host().CircleName(c, names);
    }
    Apply(TPenTarget::Circles, names, circles.data(), static_cast<int>(circles.size()), width);
}

// --- lines ------------------------------------------------------------------------------------

TLineAttrDlg::TLineAttrDlg(TWindow* parent, TConstructionDlgHost& host) : TAttrDlg(parent, host, "LINEATT") {}

void TLineAttrDlg::SetupWindow() {
    SetTextLimit(AttrLinesId, LineListChars);
    SetItemText(AttrLinesId, "AB");
    UseLabelFont(AttrLinesId);
    TAttrDlg::SetupWindow();
}

void TLineAttrDlg::SetupCommands(TCommandTable& table) {
    TAttrDlg::SetupCommands(table);
    table.On(CdlgDoId, &TLineAttrDlg::CmApply);
}

// Each label is paired with the one before it: ABC names the lines AB and BC, and the closing side
// needs ABCA.
void TLineAttrDlg::CmApply() {
    const std::string text = ReadLabels(AttrLinesId, LineListChars);
    int16_t width = 0;
    if (!ReadWidth(width)) return;
    TFigureModel& model = Host().Figure();
    // Every character may be a label of its own, each followed by its token mark.
    std::array<int16_t, 2 * LineListChars + 2> listed{};
    // The result is the index of the last entry, not a count, hence the loop up to and including
    // it.
    const int last = model.ParseLabelList(text, listed.data(), static_cast<int>(listed.size()) - 1);
    std::array<int16_t, MaxAttrLines> lines{};
    int count = 0;
    int previous = -1;
    // The test on count keeps writes inside lines: 39 one-letter labels make 38 pairs, and the
    // array holds 37.
    for (int i = 0; i <= last && count < MaxAttrLines; ++i) {
        const int16_t p = listed[static_cast<size_t>(i)];
        // Marks leave previous as it is, so the labels on both sides of one still form a pair.
        if (p == LabelListMark) continue;
        if (previous >= 0 && previous != p && model.IsPointDefined(previous) && model.IsPointDefined(p)) {
            const int16_t line = FindLineThrough(model, previous, p);
            if (line >= 0) lines[static_cast<size_t>(count++)] = line;
        }
        // This moves on even when the pair gave no line. With B undefined, ABC yields nothing,
        // since A and C are never paired.
        previous = p;
    }
    if (count == 0) {
        Host().ShowError(CodeNothingToDo);
        return;
    }
    Apply(TPenTarget::Lines, text, lines.data(), count, width);
}

} // namespace kv
