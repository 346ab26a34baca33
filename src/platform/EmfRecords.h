/*
 * Numbers the record kinds and fixes the drawing state from which a metafile starts. The writer
 * puts an enumerator into the first four bytes of each record it begins. It also compares its own
 * settings with a TDrawState copy and writes a set record only where the two differ. A setting
 * still at its default here is therefore left out of the file, so changing a default changes what
 * existing files mean.
 */
#pragma once
// Record types of enhanced metafiles (the public format), shared by our writer
// and our player.

#include <cstdint>

#include "kernel/LogFont.h"
#include "platform/DcTypes.h"

namespace kv::emf {

// These numbers are stored in the files, so an entry must keep its value; the gaps are types
// without a name here.
enum : uint32_t {
    EmrHeader = 1,
    EmrPolyBezier = 2,
    EmrPolygon = 3,
    EmrPolyline = 4,
    EmrPolyBezierTo = 5,
    EmrPolylineTo = 6,
    EmrPolyPolyline = 7,
    EmrPolyPolygon = 8,
    EmrSetWindowExtEx = 9,
    EmrSetWindowOrgEx = 10,
    EmrSetViewportExtEx = 11,
    EmrSetViewportOrgEx = 12,
    EmrEof = 14,
    EmrSetPixelV = 15,
    EmrSetMapMode = 17,
    EmrSetBkMode = 18,
    EmrSetPolyFillMode = 19,
    EmrSetRop2 = 20,
    EmrSetTextAlign = 22,
    EmrSetTextColor = 24,
    EmrSetBkColor = 25,
    EmrMoveToEx = 27,
    EmrExcludeClipRect = 29,
    EmrIntersectClipRect = 30,
    EmrScaleViewportExtEx = 31,
    EmrScaleWindowExtEx = 32,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSetWorldTransform = 35,
    EmrModifyWorldTransform = 36,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrEllipse = 42,
    EmrRectangle = 43,
    EmrRoundRect = 44,
    EmrArc = 45,
    EmrChord = 46,
    EmrPie = 47,
    EmrSelectPalette = 48,
    EmrCreatePalette = 49,
    EmrLineTo = 54,
    EmrArcTo = 55,
    EmrSetArcDirection = 57,
    EmrBeginPath = 59,
    EmrEndPath = 60,
    EmrCloseFigure = 61,
    EmrFillPath = 62,
    EmrStrokeAndFillPath = 63,
    EmrStrokePath = 64,
    EmrAbortPath = 68,
    EmrFillRgn = 71,
    EmrFrameRgn = 72,
    EmrPaintRgn = 74,
    EmrExtSelectClipRgn = 75,
    EmrBitBlt = 76,
    EmrStretchBlt = 77,
    EmrSetDiBitsToDevice = 80,
    EmrStretchDiBits = 81,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutA = 83,
    EmrExtTextOutW = 84,
    EmrPolyBezier16 = 85,
    EmrPolygon16 = 86,
    EmrPolyline16 = 87,
    EmrPolyBezierTo16 = 88,
    EmrPolylineTo16 = 89,
    EmrPolyPolyline16 = 90,
    EmrPolyPolygon16 = 91,
    EmrCreateMonoBrush = 93,
    EmrCreateDibPatternBrushPt = 94,
    EmrExtCreatePen = 95,
};

// Stock objects are selected by these handles.
inline constexpr uint32_t StockFlag = 0x80000000u;

// The drawing state a reader starts a metafile with; writer and player both
// count on it.
struct TDrawState {
    // The writer does not rely on these defaults for pen, brush and font: a zero handle in its
    // TEmitted makes the first use select an object.
    TPen pen;
    TBrush brush;
    TLogFont font;
    TBkMode bkMode = TBkMode::Opaque;
    TColorRef bkColor = Rgb(255, 255, 255), textColor = 0;
    uint32_t textAlign = 0;
    TFillMode fillMode = TFillMode::Alternate;
    TArcDirection arcDirection = TArcDirection::CounterClockwise;
    TRop2 rop2 = TRop2::Copy;
};

} // namespace kv::emf
