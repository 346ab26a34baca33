/*
 * Saves and loads lists of text labels, edits them, finds the label under a pixel and outlines its
 * turned box. A label's left and top are stored relative to the anchor its attachment selects,
 * while its right and bottom stay in world coordinates, so the hit test adds the anchor before it
 * measures. World sizes then become pixel spans, and the box test works on those and an angle in
 * tenths of a degree. Deleting renumbers the list, so a label's number matches its position.
 */
#include "view/Labels.h"

#include <algorithm>
#include <cmath>

#include "kernel/BinaryIO.h"
#include "kernel/NumberText.h"
#include "platform/DeviceContext.h"
#include "view/ViewState.h"

namespace kv {

// --- the block ----------------------------------------------------------------------------

void WriteLabelBlock(TBinaryWriter& w, const TLabelList& list) {
    // The count is 16-bit: a longer list could not be read back, so it is cut.
    const size_t n = std::min<size_t>(list.size(), INT16_MAX);
    w.I16(static_cast<int16_t>(n));
    for (size_t i = 0; i < n; ++i)
        WriteRecord(w, list[i]);
}

// Labels gather in a local list, so a failure leaves *out untouched. A zero or negative count
// succeeds and yields an empty list.
int16_t ReadLabelBlock(TBinaryReader& r, TLabelBlockKind kind, TLabelList* out) {
    const int16_t count = r.I16();
    if (!r.Ok()) return CodeCannotOpen;
    TLabelList list;
    if (count > 0) {
        // The block carries no length of its own: the count must fit the bytes left.
        if (static_cast<size_t>(count) * TextLabelBytes > r.Remaining()) {
            r.Fail();
            return CodeCannotOpen;
        }
        list.reserve(static_cast<size_t>(count));
        for (int16_t i = 0; i < count; ++i) {
            TTextLabel label;
            if (!ReadRecord(r, &label)) return CodeCannotOpen;
            // For this kind of block the stored flag is overridden, whatever the record held.
            if (kind == TLabelBlockKind::TextLabels) label.shown = 1;
            list.push_back(label);
        }
    }
    *out = std::move(list);
    return 0;
}

// --- list operations ----------------------------------------------------------------------

int16_t ClampedPointSize(int32_t pointSize) {
    // Clamping happens in 32 bits, before the narrowing, so a huge size cannot wrap.
    return static_cast<int16_t>(std::clamp<int32_t>(pointSize, LabelPointSizeMin, LabelPointSizeMax));
}

void RenumberLabels(TLabelList& list) {
    int16_t n = 0;
    for (TTextLabel& label : list)
        label.number = n++;
}

bool DeleteLabelAt(TLabelList& list, size_t index) {
    if (index >= list.size()) return false;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    RenumberLabels(list);
    return true;
}

// Only the left and top move, since the right and bottom are already world values; LabelToAttached
// undoes this given the same anchor.
void LabelToWorld(TTextLabel& label, TVec2 anchor) {
    label.xLeft += anchor.x;
    label.yTop += anchor.y;
}

void LabelToAttached(TTextLabel& label, TVec2 anchor) {
    label.xLeft -= anchor.x;
    label.yTop -= anchor.y;
}

void ScaleCentreLabels(TLabelList& list, Real newHalfWidth, Real newHalfHeight, Real oldHalfWidth,
                       Real oldHalfHeight) {
    // A zero or non-finite quotient becomes 1, leaving that coordinate as it was. Half-widths
    // going from 5 to 10 give 2, so xLeft 3 becomes 6.
    auto ratio = [](Real now, Real before) {
        Real q = before != 0 ? now / before : 0;
        return std::isfinite(q) && q != 0 ? q : Real(1);
    };
    const Real sx = ratio(newHalfWidth, oldHalfWidth);
    const Real sy = ratio(newHalfHeight, oldHalfHeight);
    for (TTextLabel& label : list) {
        if (label.attachment != AttachViewFrame) continue;
        label.xLeft *= sx;
        label.yTop *= sy;
    }
}

// --- hit test -----------------------------------------------------------------------------

int32_t LabelPixelSpan(Real worldLength, Real pixelsPerUnit) {
    constexpr Real Limit = 1073741824.0L; // 2^30
    Real v = worldLength * pixelsPerUnit;
    // The negated test is true for NaN as well, and the limits keep the cast within int32_t.
    if (!(v > -Limit)) v = -Limit; // also NaN
    if (v > Limit) v = Limit;
    return static_cast<int32_t>(truncl(v));
}

// The offset runs from the box's top left corner in pixels, and points exactly on an edge miss. A
// turned box is tested by projecting the offset on both edges: with w 100, h 20 and escapement
// 900, u is (0, -100) and v is (20, 0), so offset (10, -50) gives ou 5000 of 10000 and ov 200 of
// 400, a hit.
bool OffsetHitsLabelBox(TPoint offset, int32_t w, int32_t h, int32_t escapement) {
    const int64_t ox = offset.x, oy = offset.y;
    if (escapement == 0) return 0 < ox && ox < w && 0 < oy && oy < h;
    // Far from the corner no turn brings the box there: no sines needed.
    const int64_t reach = int64_t(std::abs(w)) + std::abs(h) + 2;
    if (ox * ox + oy * oy > reach * reach) return false;
    const Real theta = escapement * LabelRadiansPerTenth;
    const Real c = cosl(theta), s = sinl(theta);
    // Pixel y grows downward: the top edge runs along u, the left edge along v.
    const int64_t ux = RoundToInt(w * c), uy = -int64_t(RoundToInt(w * s));
    const int64_t vx = RoundToInt(h * s), vy = RoundToInt(h * c);
    const int64_t ou = ox * ux + oy * uy, ov = ox * vx + oy * vy;
    return 0 < ou && ou < ux * ux + uy * uy && 0 < ov && ov < vx * vx + vy * vy;
}

// Returns the first shown label hit at or after start, so passing the found index plus one
// continues to labels further on.
TLabelHit HitTestLabelList(const TLabelList& list, size_t start, TPoint pixel, const TWorldView& view,
                           const TAnchorOf& anchorOf) {
    const TViewState& s = view.State();
    for (size_t i = start; i < list.size(); ++i) {
        const TTextLabel& l = list[i];
        if (!l.shown) continue;
        // The anchor in world form; the label itself stays as stored.
        const TVec2 anchor = anchorOf(l.attachment);
        const Real xLeft = l.xLeft + anchor.x, yTop = l.yTop + anchor.y;
        // Subtracted in 64 bits because a far label could overflow int32_t; the result is clamped
        // back below.
        const int64_t dx = int64_t(pixel.x) - view.PixelOfX(xLeft);
        const int64_t dy = int64_t(pixel.y) - view.PixelOfY(yTop);
        TLabelHit hit;
        hit.offset = {static_cast<int32_t>(std::clamp<int64_t>(dx, INT32_MIN, INT32_MAX)),
                      static_cast<int32_t>(std::clamp<int64_t>(dy, INT32_MIN, INT32_MAX))};
        hit.size = {LabelPixelSpan(l.xRight - xLeft, s.pixelsPerUnitX),
                    LabelPixelSpan(yTop - l.yBottom, s.pixelsPerUnitY)};
        if (OffsetHitsLabelBox(hit.offset, hit.size.cx, hit.size.cy, l.font.escapement)) {
            hit.index = static_cast<long>(i);
            return hit;
        }
    }
    return {};
}

// --- dialog rules -------------------------------------------------------------------------

int32_t LabelDegreesShown(int32_t escapement) {
    // Tenths are lost in rounding: 904 shows as 90, which LabelEscapementFor turns into 900.
    return RoundToInt(Real(escapement) * 0.1L);
}

// The sign survives the remainder: 450 gives 900, and -90 gives -900.
int32_t LabelEscapementFor(int64_t degrees) {
    // Reduced first, so that no product overflows.
    return static_cast<int32_t>((degrees % 360) * 10 % 3600);
}

// A code outside 1 to 255 leaves the text unchanged.
std::string ReplaceLabelDashes(std::string_view text, long code) {
    std::string out(text);
    if (code < 1 || code > 255) return out;
    std::replace(out.begin(), out.end(), '-', static_cast<char>(static_cast<uint8_t>(code)));
    return out;
}

// The position is the box centre, which needs left and top in world form: an attached label must
// pass through LabelToWorld first.
std::string LabelPictexLine(const TTextLabel& l, int decimals) {
    std::string line = "put {$";
    line += l.Text();
    line += "$} at ";
    line += FormatReal((l.xLeft + l.xRight) / 2, decimals + 2, decimals);
    line += ' ';
    line += FormatReal((l.yBottom + l.yTop) / 2, decimals + 2, decimals);
    return line;
}

// Corners run from p along the top edge, then down and back, with the same turn as
// OffsetHitsLabelBox. Size 100 by 20 at (50, 200) with angle 900 gives (50, 200), (50, 100), (70,
// 100), (70, 200).
std::array<TPoint, 4> LabelBoxCorners(TPoint p, TSize size, int32_t angle) {
    const Real theta = angle * LabelRadiansPerTenth;
    const Real c = angle == 0 ? 1 : cosl(theta), s = angle == 0 ? 0 : sinl(theta);
    const TPoint u{RoundToInt(size.cx * c), -RoundToInt(size.cx * s)};
    const TPoint v{RoundToInt(size.cy * s), RoundToInt(size.cy * c)};
    return {p, TPoint{p.x + u.x, p.y + u.y}, TPoint{p.x + u.x + v.x, p.y + u.y + v.y},
            TPoint{p.x + v.x, p.y + v.y}};
}

void DrawLabelDragBox(TDeviceContext& dc, TPoint topLeft, TSize size, int32_t angle) {
    TPen oldPen = dc.SelectPen(TPen{TPenStyle::Solid, 1, Rgb(0, 0, 0)});
    // The hollow brush leaves what lies inside the outline visible.
    TBrush oldBrush = dc.SelectBrush(TBrush::Hollow());
    const std::array<TPoint, 4> corners = LabelBoxCorners(topLeft, size, angle);
    dc.Polygon(corners.data(), 4);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

} // namespace kv
