/*
 * Runs the marks dialog and edits the four mark sizes stored in the document. Sizes are kept as
 * whole tenths of a per cent, shown and typed as per cent, and the host is told only after a new
 * value has been stored.
 */
#include "plane/commands/MarkCommands.h"

#include <string>

#include "framework/Dialogs.h"
#include "kernel/NumberText.h"
#include "plane/dialogs/MarkDlg.h"
#include "plane/model/Marks.h"
#include "plane/model/PlaneModel.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// The typed size prompt takes at most 9 characters.
constexpr int SizeFieldChars = 9;

} // namespace

void TMarkCommands::Register(TCommandTable& table, TModuleOf<TMarkCommands> of) {
    TModuleCommands<TMarkCommands> m(table, of);
    m.On(CmMarksId, &TMarkCommands::CmMarks);
    m.EnabledWhen(CmMarksId, [](TMarkCommands& marks) { return marks.CanMark(); });
    // One handler serves the whole id range, the offset from the first id being the size's index:
    // 848 edits size 2.
    for (int id = CmMarkSizeFirstId; id <= CmMarkSizeLastId; ++id)
        m.OnCall(id, [](TMarkCommands& marks, int i) { marks.EditMarkSize(i - CmMarkSizeFirstId); });
}

bool TMarkCommands::CanMark() const {
    return !host_.IsHyperbolic() && host_.Model().figure->LastSegment() >= 0;
}

void TMarkCommands::CmMarks() {
    if (host_.IsHyperbolic()) return;
    TMarkDlg dialog(host_);
    dialog.Execute();
    host_.HideColourPicker();
}

void TMarkCommands::EditMarkSize(int index) {
    if (host_.IsHyperbolic() || index < 0 || index > MarkArrowSize) return;
    std::array<int16_t, 4>& sizes = host_.Model().markSizes;
    std::string text = FormatReal(sizes[static_cast<size_t>(index)] * 0.1L, 3, 1);
    TInpDlg dialog(host_.DialogParent(), LoadString(MarkSizeCaptionString + index),
                   LoadString(MarkSizePromptString), &text, SizeFieldChars + 2);
    if (dialog.Execute() != IdOk) return;
    // A text that is no number becomes 0, which the lower limit then rejects.
    const Real t = ParseRealField(text).value_or(0);
    if (t < MarkSizeLowest || t > MarkSizeHighest) return;
    // Typing 2.5 stores 25, and the highest value, 99.8, stores 998.
    sizes[static_cast<size_t>(index)] = static_cast<int16_t>(RoundToInt(t * 10));
    host_.MarksChanged();
}

} // namespace kv
