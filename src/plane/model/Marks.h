#pragma once
// Marks of the Euclidean plane window: the accents a textbook figure carries on its
// segments and angles (ticks, arrowheads, angle arcs, right-angle signs, vectors).
// A mark is no construction step: it names its points (and for some kinds a line
// record) by index and is drawn from their current positions every time the figure
// layer is drawn. The list is the window's document list (newest first), so it is
// saved, read and cleared with the document.
//
// Sizes are kept in tenths of a per cent of the screen width and turned into world
// lengths from the current view at each drawing, so a mark keeps its size on the
// screen whatever the zoom.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/Vec2.h"
#include "plane/model/PlaneModel.h"

namespace kv {

class TCommandHost;
class TFigureModel;

inline constexpr int CmMarksId = 971;
// 846..849 edit sizes 0..3.
inline constexpr int CmMarkSizeFirstId = 846;
inline constexpr int CmMarkSizeLastId = 849;

inline constexpr int MarkKindCount = 6;
inline constexpr int MarkCountMax = 6;
inline constexpr int MarkSizeIndexMax = 20;
// Size slots.
inline constexpr int MarkTickSize = 0;
inline constexpr int MarkArcSize = 1;
inline constexpr int MarkRightAngleSize = 2;
inline constexpr int MarkArrowSize = 3;
// Strings: the kind names (first one), the size prompts' captions (first one),
// the prompt.
inline constexpr int MarkKindNameString = 148;
inline constexpr int MarkSizeCaptionString = 272;
inline constexpr int MarkSizePromptString = 243;
// A typed size is taken only within these per cent bounds.
inline constexpr Real MarkSizeLowest = 0.2L;
inline constexpr Real MarkSizeHighest = 99.8L;

// The world lengths of the four sizes for a screen `screenWidth` pixels wide and a
// view of `unitsPerPixelX`; the tick's is its half-length.
std::array<Real, 4> MarkWorldSizes(const std::array<int16_t, 4>& sizes, int screenWidth, Real unitsPerPixelX);

// What a mark record holds besides its kind.
inline int MarkSizeIndexOf(const TPlaneMark& m) {
    return m.code / 10;
}
// 1.0 .. 3.0 for size indices 0..20.
inline Real MarkFactorOf(const TPlaneMark& m) {
    return (MarkSizeIndexOf(m) + 10) * 0.1L;
}

// A mark from typed labels (Windows-1252): three for angular kinds, else two, all
// defined points; the line record joining the two points for the others (-1 when
// none does). False, and nothing made, when a label names no defined point.
bool MakeMark(TFigureModel& figure, std::string_view labels, int kind, int count, int sizeIndex,
              TPlaneMark* mark);
// The mark's line in the list (UTF-8), e.g. "sinal (2) em AB (mult 1.5)".
std::string DescribeMark(const TPlaneMark& mark, const TFigureModel& figure);

// The list entry an action on the list acts on: -1 for an empty list, the only
// entry of a one-entry list, otherwise the selected one; several entries and no
// selection give -1 after message 15.
int ChooseListEntry(int count, int selected, TCommandHost& host);

} // namespace kv
