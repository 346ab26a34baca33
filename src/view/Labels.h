#pragma once
// Free text labels without a window: the document block that stores a label list,
// the anchor forms of a label, the rescaling of frame labels, the hit test, and the
// small rules of the label dialog. The window level (OLMWint.h) adds the view, the
// dialog and the drawing.
//
// A label's anchor (x-left, y-top) is stored relative to what it is attached to:
// the view centre for a frame label, an object's position for an object label,
// nothing (absolute) for a figure label. x-right and y-bottom are always absolute.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MessageCodes.h"
#include "kernel/Records.h"
#include "kernel/Vec2.h"
#include "platform/DcTypes.h"

namespace kv {

class TBinaryReader;
class TBinaryWriter;
class TWorldView;

using TLabelList = std::vector<TTextLabel>;

// Point sizes are kept to this range wherever they are multiplied (font heights for
// a printer or a metafile, tenths for the font dialog), so no product overflows.
inline constexpr int16_t LabelPointSizeMin = 1;
inline constexpr int16_t LabelPointSizeMax = 1638;
inline constexpr int LabelTextMaxChars = TextLabelTextBytes - 1;
// Positions of the attach list box that can name an object.
inline constexpr int LabelObjectSlots = 8000;
// Radians per tenth of a degree, as the hit test has always used it.
inline constexpr Real LabelRadiansPerTenth = 0.00174533L;

// Which list a block holds. Text labels are all shown once read; measurement texts
// keep the shown flags the file stores.
enum class TLabelBlockKind { TextLabels = 0, MeasurementTexts = 1 };

// int16 count, then each label's 179 bytes in list order.
void WriteLabelBlock(TBinaryWriter& w, const TLabelList& list);
// A count of 0 or below is an empty list. 0 and the list in file order, or 11 when
// a record is missing or refused (the reader then stands failed and `out` is
// untouched: a partial list is dropped).
int16_t ReadLabelBlock(TBinaryReader& r, TLabelBlockKind kind, TLabelList* out);

int16_t ClampedPointSize(int32_t pointSize);
// Sequence numbers 0, 1, 2, ... in list order.
void RenumberLabels(TLabelList& list);
// Removes the label at `index` and renumbers the rest; false when there is none.
bool DeleteLabelAt(TLabelList& list, size_t index);

// The anchor between its stored (attached) and its world form.
void LabelToWorld(TTextLabel& label, TVec2 anchor);
void LabelToAttached(TTextLabel& label, TVec2 anchor);

// Frame labels keep their place relative to the frame when the view's half-sizes
// change: x-left × new/old half-width, y-top × new/old half-height. A zero or
// non-finite ratio leaves the anchor as it is.
void ScaleCentreLabels(TLabelList& list, Real newHalfWidth, Real newHalfHeight, Real oldHalfWidth,
                       Real oldHalfHeight);

// A world length in whole pixels, truncated; kept within ±2^30 so that a stored box
// of any size still gives a usable number.
int32_t LabelPixelSpan(Real worldLength, Real pixelsPerUnit);
// Whether the pixel offset from a label's top-left corner lies inside its box of
// w × h pixels turned by the escapement (tenths of a degree, counter-clockwise).
bool OffsetHitsLabelBox(TPoint offset, int32_t w, int32_t h, int32_t escapement);

// What a hit test found: the label's index, the offset of the point from the label's
// top-left pixel and the box's size in pixels.
struct TLabelHit {
    long index = -1; // -1: none
    TPoint offset;
    TSize size;
};

class TDeviceContext;
// The four corners of a label's box of `size` pixels turned by `angle` (tenths of a
// degree) from its top-left corner, clockwise on the screen.
std::array<TPoint, 4> LabelBoxCorners(TPoint topLeft, TSize size, int32_t angle);
// The outline that follows the mouse while a label's box is dragged.
void DrawLabelDragBox(TDeviceContext& dc, TPoint topLeft, TSize size, int32_t angle);
using TAnchorOf = std::function<TVec2(int16_t attachment)>;
// The first shown label at the pixel from `start` on, in the view's pixels.
TLabelHit HitTestLabelList(const TLabelList& list, size_t start, TPoint pixel, const TWorldView& view,
                           const TAnchorOf& anchorOf);

// The angle field of the label dialog: whole degrees shown for an escapement, and the
// escapement stored for typed degrees, (degrees × 10) mod 3600.
int32_t LabelDegreesShown(int32_t escapement);
int32_t LabelEscapementFor(int64_t degrees);
// Every '-' becomes the character `code` when it is 1..255; otherwise unchanged.
std::string ReplaceLabelDashes(std::string_view text, long code);

// The PiCTeX line of a label in world form (without the command prefix):
// "put {$text$} at X Y" at the middle of its box, X and Y in a field of
// decimals + 2 with `decimals` decimals.
std::string LabelPictexLine(const TTextLabel& worldForm, int decimals);

} // namespace kv
