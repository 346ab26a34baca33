#pragma once
// The axes and grid layer of a graphic window: the rectangular grid (per
// quadrant, plain or dotted), grid points, the polar grid, the x and y axes with
// arrowheads, ticks, tick labels (decimal or as multiples of pi) and the axis
// names. The same code writes PiCTeX instead of drawing while an export runs.
//
// Nothing here owns a window: the window level keeps the settings and its view
// and hands them in with its pens, fonts and colours at every paint of the layer.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/LogFont.h"
#include "kernel/Vec2.h"
#include "platform/DcTypes.h"

namespace kv {

class TDeviceContext;
class TPictexWriter;
class TWorldView;
struct TColorSlots;
struct TFontSlots;
struct TPenContext;
struct TViewState;

// Grid flags.
inline constexpr int16_t GridQuadrantI = 1;
inline constexpr int16_t GridQuadrantII = 2;
inline constexpr int16_t GridQuadrantIII = 4;
inline constexpr int16_t GridQuadrantIV = 8;
inline constexpr int16_t GridRectangular = 16;
inline constexpr int16_t GridPolar = 32;
inline constexpr int16_t GridDotted = 64;

// Tick-label flags.
inline constexpr int16_t TickLabelsX = 1;
inline constexpr int16_t TickLabelsY = 2;
// Labels along the view's bottom and left edges instead of along the axes.
inline constexpr int16_t TickLabelsOnEdge = 4;

// Axes kinds.
inline constexpr int16_t AxesNone = 0;
inline constexpr int16_t AxesX = 1;
inline constexpr int16_t AxesY = 2;
inline constexpr int16_t AxesBoth = 3;
inline constexpr int16_t AxesPolar = 4; // the positive x half-axis

// Axis names are 20-byte fields in documents: at most 19 characters.
inline constexpr size_t AxisNameMaxChars = 19;

// Font and colour slots the layer draws with.
inline constexpr int TickLabelFontSlot = 1;
inline constexpr int AxisNameFontSlot = 5;
inline constexpr int AxisColorSlot = 3;
inline constexpr int GridColorSlot = 10;

// Limit of the rational approximation of tick labels in multiples of pi.
inline constexpr int PiFractionLimit = 100;

// The axis and grid settings of a graphic window. The tick intervals (also the
// grid and polar-ring step) live in the view state.
struct TAxesGridSettings {
    int16_t tickLabelFlags = 0;
    int16_t gridFlags = GridQuadrantI | GridQuadrantII | GridQuadrantIII | GridQuadrantIV;
    int16_t polarSectors = 12; // rays of the polar grid over a full turn
    int16_t piChar = 112;      // the Symbol font shows 'p' as pi
    int16_t labelColorSlot = 0;
    std::array<std::string, 3> axisNames{"x", "y", "z"}; // the third for 3-D windows
    int16_t majorTickLength = 10;                        // pixels
    int16_t minorTickLength = 7;                         // 7/10 of the major length; also the arrowheads
    int16_t axesKind = AxesBoth;
    bool gridPoints = false;
    bool tickMarks = true; // ticks and the automatic interval adjustment
    bool axisNamesShown = false;
    bool axesShown = false;
    bool arrows = false;
    bool solidArrows = false;
    int16_t decimalsX = 1, decimalsY = 1;
    // Every n-th tick gets a label and its grid line the strong pen.
    int16_t labelFrequencyX = 1, labelFrequencyY = 1;
    // Derived world sizes (UpdateDerivedScales): half the major tick, the minor
    // tick and half the grid-point cross.
    TVec2 halfMajorTick, minorTick, halfCross;
    int16_t crossSize = 5; // pixels
    bool opaqueLabels = true;
    // Dashed and dotted item pens drawn solid in one colour on the screen.
    bool colorDashedLines = false;
    int16_t dashedLineColor = 20;
    int16_t axisWidthScreen = 1, axisWidthPrint = 2;
    int16_t gridWidthScreen = 1, gridWidthPrint = 2;
    bool piMultiplesX = false, piMultiplesY = false;
};

// What the layer takes from the window's font and colour slots.
struct TAxesLook {
    TLogFont tickLabelFont;                       // font slot 1 (Symbol by default: the pi character)
    TLogFont axisNameFont;                        // font slot 5
    TColorRef axisColor = 0;                      // axes, arrowheads and every text
    TColorRef gridColor = 0;                      // the grid
    TColorRef labelBoxColor = Rgb(255, 255, 255); // the box behind texts
    // Texts get a filled box behind them (opaque labels, and not while a colour
    // metafile is recorded unless the window draws black).
    bool labelBoxes = true;
};

// The palette index of the grid: colour slot 10, or black when it equals the background.
int16_t GridColorIndex(const TColorSlots& colors);
// The look of the layer from the window's slots; item colours from the pen context.
TAxesLook AxesLookFrom(const TFontSlots& fonts, const TColorSlots& colors, const TPenContext& pens,
                       const TAxesGridSettings& settings, bool boxesAllowed);

// The derived world sizes from the lengths in pixels and the view's scales.
void UpdateDerivedScales(TAxesGridSettings& settings, const TViewState& view);

// Tick index ranges of one paint (first > last: none).
struct TTickRange {
    int32_t xFirst = 0, xLast = -1;
    int32_t yFirst = 0, yLast = -1;
    // False when the indices did not fit 32 bits (tick marks were switched off).
    bool valid = false;
};
// Adjusts the tick intervals to the view (at most about 101 intervals across it,
// and with tick marks on never more than the view) and gives the index ranges.
TTickRange TickRange(TWorldView& view, TAxesGridSettings& settings);

// The angle of (x, y) in (-pi, pi]; +-pi/2 on the y axis.
Real PolarAngle(Real x, Real y);
// Angles [a0, a1] under which the origin sees the rectangle ([0, 2 pi] from inside).
void AngleRangeOfRect(Real xmin, Real xmax, Real ymin, Real ymax, Real* a0, Real* a1);
// Distances from the origin to the nearest point (0 inside) and the farthest corner.
void RadiusRangeOfRect(Real xmin, Real xmax, Real ymin, Real ymax, Real* rmin, Real* rmax);

// p / q close to v: the first q up to `limit` whose multiple of |v| lies within
// 0.5 / limit of an integer, else the q that comes closest; reduced, q >= 1,
// p carrying the sign of v.
struct TRational {
    int32_t p = 0, q = 1;
};
TRational RationalApprox(Real v, int limit);
// The value as a multiple of pi: "pi/2", "-3pi/4", "2pi", "0pi", with `pi`
// standing for the pi character (or the TeX command while exporting).
std::string PiFraction(Real value, int limit, std::string_view pi);
// The text of a tick label: `decimals` decimals, the integer part for 0, or
// PiFraction when asked.
std::string TickLabelText(Real value, int decimals, bool piMultiples, std::string_view pi);

// The two barb directions of an arrowhead pointing along `direction` (turned by
// +150 and -150 degrees).
std::array<TVec2, 2> ArrowBarbs(TVec2 direction);

// Work buffers of the layer, kept by the window so that a paint allocates nothing.
struct TAxesGridBuffers {
    std::vector<TPoint> normal, strong, axis; // segment ends per pen
};

// The whole layer on the device, or into the PiCTeX writer when `pictex` is set
// (then the device gets nothing). Runs TickRange first; clears the view's
// axes-changed flag.
void DrawAxesAndGrid(TDeviceContext& dc, TWorldView& view, TAxesGridSettings& settings,
                     const TPenContext& pens, const TAxesLook& look, TPictexWriter* pictex,
                     TAxesGridBuffers* buffers = nullptr);

// A point of the view drawn with the window's generator of 31-bit integers.
TVec2 RandomPointInView(const TViewState& view, const std::function<int32_t()>& random31);

// Equal scales in x and y (corner mode only; else nothing and 0): centre mode with
// aspect 1 and the half-width grown so that the whole former view stays visible.
// The view change's code.
int16_t EqualScales(TWorldView& view);

} // namespace kv
