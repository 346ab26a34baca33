#pragma once
// Plain values of the drawing layer: colours, points, pens, brushes, text
// alignment and the device description. No Qt here: the levels above the
// platform layer use these types directly.

#include <cstdint>
#include <string>

namespace kv {

// 0x00BBGGRR, as colours are stored in documents.
using TColorRef = uint32_t;
constexpr TColorRef Rgb(int r, int g, int b) {
    return static_cast<TColorRef>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr int RgbRed(TColorRef c) {
    return c & 255;
}
constexpr int RgbGreen(TColorRef c) {
    return (c >> 8) & 255;
}
constexpr int RgbBlue(TColorRef c) {
    return (c >> 16) & 255;
}
inline constexpr TColorRef InvalidColor = 0xFFFFFFFFu;

struct TPoint {
    int32_t x = 0, y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
struct TSize {
    int32_t cx = 0, cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};
// Right and bottom are outside the rectangle.
struct TRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// The numbering is that of the metafile records.
enum class TPenStyle : uint32_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };
enum class TBrushStyle : uint32_t { Solid = 0, Null = 1, Hatched = 2 };
enum class THatch : uint32_t {
    Horizontal = 0,
    Vertical = 1,
    FDiagonal = 2,
    BDiagonal = 3,
    Cross = 4,
    DiagCross = 5
};
enum class TBkMode : uint32_t { Transparent = 1, Opaque = 2 };
enum class TFillMode : uint32_t { Alternate = 1, Winding = 2 };
enum class TArcDirection : uint32_t { CounterClockwise = 1, Clockwise = 2 };
// Raster operations of pens and fills that the figures use.
enum class TRop2 : uint32_t { Xor = 7, NotXor = 10, Copy = 13 };
// Raster operations of bit blits.
enum class TBlitRop : uint32_t {
    SrcCopy = 0x00CC0020,
    SrcInvert = 0x00660046,
    SrcAnd = 0x008800C6,
    SrcPaint = 0x00EE0086
};

// Text alignment flags (combine one horizontal and one vertical value).
enum : uint32_t {
    TaNoUpdateCp = 0,
    TaUpdateCp = 1,
    TaLeft = 0,
    TaRight = 2,
    TaCenter = 6,
    TaTop = 0,
    TaBottom = 8,
    TaBaseline = 24,
};

// A styled pen wider than one pixel draws solid; width 0 means one pixel.
struct TPen {
    TPenStyle style = TPenStyle::Solid;
    int32_t width = 0;
    TColorRef color = 0;
    // A styled pen's dashes and gaps are this many times their one-pixel lengths: a
    // picture drawn larger than the screen shows it keeps their share of the picture.
    int32_t styleScale = 1;
    friend bool operator==(const TPen&, const TPen&) = default;
};
// The on and off lengths in pixels of a one-pixel pen's style, repeated along the
// line, into `lengths`; their number (0 for a solid or null pen).
inline int PenStyleDashes(TPenStyle style, int32_t (&lengths)[6]) {
    static constexpr int32_t dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                             dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const auto copy = [&lengths](const auto& from) {
        int n = 0;
        for (const int32_t v : from)
            lengths[n++] = v;
        return n;
    };
    switch (style) {
    case TPenStyle::Dash:
        return copy(dash);
    case TPenStyle::Dot:
        return copy(dot);
    case TPenStyle::DashDot:
        return copy(dashDot);
    case TPenStyle::DashDotDot:
        return copy(dashDotDot);
    default:
        return 0;
    }
}

struct TBrush {
    TBrushStyle style = TBrushStyle::Solid;
    TColorRef color = Rgb(255, 255, 255);
    THatch hatch = THatch::Horizontal;
    friend bool operator==(const TBrush&, const TBrush&) = default;
    static TBrush Solid(TColorRef c) { return {TBrushStyle::Solid, c, THatch::Horizontal}; }
    static TBrush Hollow() { return {TBrushStyle::Null, 0, THatch::Horizontal}; }
    static TBrush Hatched(THatch h, TColorRef c) { return {TBrushStyle::Hatched, c, h}; }
};

struct TTextMetrics {
    int32_t height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
    int32_t aveCharWidth = 0, maxCharWidth = 0, weight = 0;
};

enum class TDeviceCap {
    LogPixelsX,
    LogPixelsY,
    HorzSize,
    VertSize,
    HorzRes,
    VertRes,
    PhysicalOffsetX,
    PhysicalOffsetY,
    PhysicalWidth,
    PhysicalHeight,
    NumColors,
    BitsPixel
};

// What the drawing code needs to know of the screen. Tests install a fixed one
// so that every size computed from it is exact on any machine.
struct TScreenDescription {
    int32_t widthPixels = 1280, heightPixels = 1024;
    int32_t logPixelsX = 96, logPixelsY = 96;
    int32_t widthMm = 339, heightMm = 271;
    int32_t bitsPerPixel = 32;
};
// The installed description, or the primary screen's when none was installed.
TScreenDescription ScreenDescription();
void SetScreenDescription(const TScreenDescription& d);
void ClearScreenDescription();

// a * b / c rounded to the nearest integer, halves away from zero; -1 when
// c is 0 or the result does not fit 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace kv
