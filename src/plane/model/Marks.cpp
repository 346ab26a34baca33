/*
 * Turns typed labels into mark records, words a record for a list, picks the entry a list action
 * works on and scales the stored sizes to world lengths. A mark's code packs two values, ten times
 * the size index plus the kind: MakeMark writes it and DescribeMark takes it apart through the
 * header's helpers, so both must agree on that packing. No state is held here.
 */
#include "plane/model/Marks.h"

#include <algorithm>

#include "engine/commands/CommandHost.h"
#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "framework/Dialogs.h"
#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// The typed size prompt takes at most 9 characters.
constexpr int SizeFieldChars = 9;

} // namespace

std::array<Real, 4> MarkWorldSizes(const std::array<int16_t, 4>& sizes, int screenWidth,
                                   Real unitsPerPixelX) {
    std::array<Real, 4> world{};
    for (size_t i = 0; i < world.size(); ++i)
        world[i] = screenWidth * 0.001L * sizes[i] * unitsPerPixelX;
    // The tick's entry is a half-length: size 11 on a 1000 pixel screen gives 11 pixels, so 5.5
    // pixels' worth of world units.
    world[MarkTickSize] /= 2;
    return world;
}

bool MakeMark(TFigureModel& figure, std::string_view labels, int kind, int count, int sizeIndex,
              TPlaneMark* mark) {
    if (kind < 1 || kind > MarkKindCount) return false;
    const int needed = MarkIsAngular(kind) ? 3 : 2;
    // A place the parser leaves unfilled stays -1 and cannot pass for point 0.
    int16_t list[4] = {-1, -1, -1, -1};
    figure.ParseLabelList(labels, list, needed);
    for (int i = 0; i < needed; ++i)
        if (!figure.IsPointDefined(list[i])) return false;
    TPlaneMark m;
    // The third place is a point for angular kinds and a line record for the others, so ask
    // MarkIsAngular before using it as a point.
    m.refs = {list[0], list[1], needed == 3 ? list[2] : FindLineThrough(figure, list[0], list[1])};
    // Size index 5 with kind 3 gives 53. The clamp keeps the index within 0..20, so the last digit
    // remains the kind.
    m.code = static_cast<int16_t>(std::clamp(sizeIndex, 0, MarkSizeIndexMax) * 10 + kind);
    m.count = kind == MarkRightAngle || kind == MarkVector
                  ? int16_t{1}
                  : static_cast<int16_t>(std::clamp(count, 1, MarkCountMax));
    *mark = m;
    return true;
}

std::string DescribeMark(const TPlaneMark& m, const TFigureModel& figure) {
    const int kind = MarkKindOf(m);
    // Kind digits 0 and 7 to 9 have no name string and show as a question mark.
    std::string line = kind >= 1 && kind <= MarkKindCount ? LoadString(MarkKindNameString + kind - 1) : "?";
    if (m.count > 1) line += " (" + std::to_string(m.count) + ")";
    line += " em ";
    std::string labels;
    figure.AppendLabel(labels, m.refs[0]);
    figure.AppendLabel(labels, m.refs[1]);
    if (MarkIsAngular(kind)) figure.AppendLabel(labels, m.refs[2]);
    // The labels are gathered apart because they are Windows-1252, while the line is already
    // UTF-8.
    line += Cp1252ToUtf8(labels);
    if (MarkSizeIndexOf(m) > 0) line += " (mult " + FormatReal(MarkFactorOf(m), 3, 1) + ")";
    return line;
}

int ChooseListEntry(int count, int selected, TCommandHost& host) {
    if (count <= 0) return -1;
    if (count == 1) return 0;
    if (selected >= 0 && selected < count) return selected;
    host.ShowCode(CodeMakeSelection);
    return -1;
}

} // namespace kv
