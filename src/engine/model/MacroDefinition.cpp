/*
 * Keeps a macro's points in fixed arrays and carries them between memory, binary data and the
 * caption. The functions share one rule: the points come first and -1 fills the rest, so a count
 * is the distance to the first -1. Setting and reading change the target only once the whole input
 * is accepted.
 */
#include "engine/model/MacroDefinition.h"

#include <algorithm>

#include "engine/model/History.h"
#include "kernel/MessageCodes.h"
#include "platform/Resources.h"

namespace kv {

// --- point lists -------------------------------------------------------------------------

TMacroPointList EmptyMacroPointList() {
    TMacroPointList list;
    list.fill(-1);
    return list;
}

int MacroListCount(const TMacroPointList& list) {
    int n = 0;
    while (n < MacroListMaxPoints && list[static_cast<size_t>(n)] >= 0)
        ++n;
    return n;
}

bool SetMacroPointList(TMacroPointList& list, std::span<const int16_t> points) {
    if (points.size() > static_cast<size_t>(MacroListMaxPoints)) return false;
    if (!std::all_of(points.begin(), points.end(), IsMacroListPoint)) return false;
    // The clearing comes before the copy, so `points` must not view `list` itself: only -1 would
    // be copied back.
    list = EmptyMacroPointList();
    std::copy(points.begin(), points.end(), list.begin());
    return true;
}

void WriteMacroPointList(TBinaryWriter& w, const TMacroPointList& list) {
    const int n = MacroListCount(list);
    for (int i = 0; i < MacroListEntries; ++i)
        w.I16(i < n ? list[static_cast<size_t>(i)] : int16_t{-1});
}

void DropMacroListPointsPast(TMacroPointList& list, int lastPoint) {
    const int n = MacroListCount(list);
    int kept = 0;
    // Packs in place, which works because `kept` never passes `i`. With lastPoint 5 the list 4, 9,
    // 2 becomes 4, 2 and the fill overwrites the leftover third entry.
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)] <= lastPoint)
            list[static_cast<size_t>(kept++)] = list[static_cast<size_t>(i)];
    std::fill(list.begin() + kept, list.end(), int16_t{-1});
}

uint16_t ReadMacroPointList(TBinaryReader& r, TMacroPointList* into) {
    TMacroPointList read;
    // All 21 entries are taken before any is judged, so an early -1 still leaves the reader past
    // the whole list.
    for (int16_t& v : read)
        v = r.I16();
    if (!r.Ok()) return CodeCannotOpen;
    TMacroPointList list = EmptyMacroPointList();
    for (int i = 0; i < MacroListEntries; ++i) {
        const int16_t v = read[static_cast<size_t>(i)];
        if (v == -1) {
            *into = list;
            return 0;
        }
        if (!IsMacroListPoint(v)) return CodeCannotOpen;
        list[static_cast<size_t>(i)] = v;
    }
    return CodeCannotOpen; // no -1 among the 21
}

std::string BuildMacroCaption(const TMacroDefinition& def, const TFigureModel& model) {
    if (def.GivenCount() == 0) return LoadString(MacroUndefinedString);
    std::string given, result;
    const int g = model.CommaLabelsText(def.given.data(), given);
    const int r = model.CommaLabelsText(def.result.data(), result);
    std::string caption = LoadString(StringMacro) + "(" + given + ")";
    if (r == g) caption += "-->(" + result + ")";
    return caption;
}

int16_t CheckMacroDefinition(const TMacroDefinition& def, const THistory& history) {
    const int lastStep = history.Count() - 1;
    // A cleared definition has last 0, so a range ending at step 0 counts as undefined too.
    if (def.GivenCount() == 0 || def.last == 0) return CodeMacroUndefined;
    if (def.first < 0 || def.first > def.last || def.last > lastStep) return CodeMacroUndefined;
    return 0;
}

} // namespace kv
