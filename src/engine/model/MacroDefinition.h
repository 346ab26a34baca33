#pragma once
// What a document keeps of its macro: the step range of the macro figure and its two
// point lists (given and result points), with the temporary trace's list of the same
// shape. Applying a macro is engine/exec/Macro.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/model/FigureModel.h"
#include "kernel/BinaryIO.h"
#include "kernel/Capacities.h"
#include "kernel/Records.h"
#include "kernel/StringIds.h"

namespace kv {

class THistory;

// --- point lists of the documents ------------------------------------------------------

// Given points, result points and the temporary trace are stored as 21 int16 (42
// bytes): at most 20 point indices ended by -1.
inline constexpr int MacroListMaxPoints = 20;
inline constexpr int MacroListEntries = MacroListMaxPoints + 1;
inline constexpr size_t MacroListBytes = MacroListEntries * 2;

// In memory every entry after the first -1 is -1 as well.
using TMacroPointList = std::array<int16_t, MacroListEntries>;

// An index a list may hold.
inline bool IsMacroListPoint(int16_t v) {
    return v >= 0 && v < MaxPoints;
}

TMacroPointList EmptyMacroPointList();
// The points before the -1.
int MacroListCount(const TMacroPointList& list);
// At most 20 points; false (list unchanged) for more, or an index outside 0..7877.
bool SetMacroPointList(TMacroPointList& list, std::span<const int16_t> points);

// The points, then -1 up to the 21 entries.
void WriteMacroPointList(TBinaryWriter& w, const TMacroPointList& list);
// 0, or 11 (into unchanged) when the 42 bytes are not there, no entry is -1, or an
// entry before the first -1 lies outside 0..7877. What follows the -1 is ignored.
uint16_t ReadMacroPointList(TBinaryReader& r, TMacroPointList* into);
// The entries past `lastPoint` go; the others keep their order.
void DropMacroListPointsPast(TMacroPointList& list, int lastPoint);

// --- the definition -------------------------------------------------------------------

// Kept by a figure's document: the step range and the two point lists.
struct TMacroDefinition {
    int16_t first = 0, last = 0; // 0 and 0 when the document is cleared
    TMacroPointList given = EmptyMacroPointList();
    TMacroPointList result = EmptyMacroPointList();

    void Clear() { *this = TMacroDefinition{}; }
    int GivenCount() const { return MacroListCount(given); }
    int ResultCount() const { return MacroListCount(result); }
};

// String ids of the caption.
inline constexpr int MacroUndefinedString = 655; // "macro indefinido"

// The macro window's caption: "macro(" + the given labels joined by "," + ")", and
// "-->(" + the result labels + ")" when there are as many valid result labels;
// "macro indefinido" without given points. UTF-8.
std::string BuildMacroCaption(const TMacroDefinition& def, const TFigureModel& model);

// 0 when the definition can be applied over its figure's history: given points, a
// last step other than 0, and 0 <= first <= last <= the last step number; else 132.
int16_t CheckMacroDefinition(const TMacroDefinition& def, const THistory& history);

} // namespace kv
