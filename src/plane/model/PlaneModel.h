#pragma once
// The plane window's document as a value: the engine's model (figure, history, lists,
// view, axes, labels, pictures) with every value the plane document stores besides,
// as typed fields. The window reads and changes its document here; a model read from
// a file is complete and replayed before any window takes it, so it can be drawn as
// it stands (printing several documents on one sheet).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ExprTokens.h"
#include "engine/model/EngineModel.h"
#include "engine/model/WindowValues.h"
#include "kernel/Records.h"
#include "kernel/Vec2.h"

namespace kv {

// Mark sizes in tenths of a per cent of the screen width: tick length, arc radius,
// right-angle side, arrow length.
inline constexpr std::array<int16_t, 4> DefaultMarkSizes{11, 30, 10, 11};
// Kept in settings files and documents, used for nothing else.
inline constexpr int16_t DefaultReservedWord = 4;
// The number of impacts a new bounce path asks for.
inline constexpr int16_t BounceImpactsDefault = 25;
// Animation variables a plane document keeps (# $ @ & % ?).
inline constexpr int16_t PlaneAnimationWritten = 6;
// Symbol characters of the measurements and the axes (OEM codes): square, pi,
// golden ratio, radical, degree, divide, integral, the axes' pi.
inline constexpr std::array<int16_t, 8> DefaultSymbols{253, 227, 232, 251, 248, 246, 244, 112};

// The hyperbolic models' default views: the disk with a small margin; the
// half-plane above the axis.
inline constexpr Real DiskViewHalf = 1.07L;
inline constexpr TVec2 HalfPlaneViewCentre{0, 2};
inline constexpr Real HalfPlaneViewHalfWidth = 2.3L;
inline constexpr Real HalfPlaneViewHalfHeight = 2;

// A mark on an angle or a segment: the three places and the mark's code and count.
struct TPlaneMark {
    std::array<int16_t, 3> refs{};
    int16_t code = 0;
    int16_t count = 0;
};

// A mark's kind is the last digit of its code, its size index the digits before.
enum TMarkKind : int {
    MarkTick = 1,
    MarkArrow = 2,
    MarkAngleArc = 3,
    MarkRightAngle = 4,
    MarkVector = 5,
    MarkDirectedAngle = 6
};
inline int MarkKindOf(const TPlaneMark& m) {
    return m.code % 10;
}
// Kinds that name a vertex and a third point (the others a line record).
inline bool MarkIsAngular(int kind) {
    return kind == MarkAngleArc || kind == MarkRightAngle || kind == MarkDirectedAngle;
}

// Bytes of a conic's stored eccentricity formula, its terminating zero included.
inline constexpr size_t PlaneConicExpressionBytes = 41;

// A conic through three points with its eccentricity formula and value.
struct TPlaneConic {
    std::array<int16_t, 3> points{};
    int16_t colour = 0;
    int16_t kind = 0;
    std::string expression = "1.0";
    Real value = 1;
    // The formula gave `value` when the conics were last brought up to date; a
    // directrix conic is drawn only then. Not part of a file.
    bool valueCurrent = false;
};

// What an impact lies on. The start object takes only lines and circles.
enum class TBounceKind : int16_t {
    None = -1,
    Line = 0,
    Circle = 1,
    Ellipse = 2,
    Parabola = 3,
    Hyperbola = 4,
};

// The bounce path: the start and direction points and the impacts the document
// names; whether it is shown and the object it starts on are never stored (a read
// document shows no path).
struct TPlaneBounce {
    int16_t first = 0, second = 0;
    int16_t impacts = BounceImpactsDefault;
    bool shown = false;
    TBounceKind startKind = TBounceKind::None;
    int16_t startIndex = -1;
};

// Values a plane document stores of state the window levels show (number format,
// options, animation, symbols, dialogs), read and changed where they live.
struct TPlaneWindowValues : TWindowValues {
    TPlaneWindowValues() : TWindowValues(0.1L) { state.positiveAngles = false; }

    int16_t axisScaleWord = 0;
};
static_assert(PlaneAnimationWritten == WindowAnimationWritten);
static_assert(DefaultSymbols == DocumentSymbolDefaults);

// Two images closer than this many pixels of the view are one point: the figure's
// same-point tolerance follows the view, up to a view 50 times the default width. A
// view widened to images thrown far away (an inversion's near the centre) would
// otherwise join whole figures into one point.
inline constexpr Real SamePointPixels = 1e-6L;
inline constexpr Real SamePointToleranceCap = 1e-6L;
inline Real SamePointToleranceOf(Real unitsPerPixel) {
    const Real tolerance = unitsPerPixel * SamePointPixels;
    return tolerance < SamePointToleranceCap ? tolerance : SamePointToleranceCap;
}

struct TPlaneModel : TEngineModel {
    explicit TPlaneModel(const TFigureCapacities& capacities = TFigureCapacities::Plane());
    std::unique_ptr<TDocumentModel> Blank() const override;
    TWindowValues* WindowValues() override { return &windowValues; }
    TStoredBlocks StoredBlocks() override { return {&graphStored, &notesStored}; }

    std::array<int16_t, 4> markSizes = DefaultMarkSizes;
    int16_t reservedWord = DefaultReservedWord;
    // The PiCTeX output's mode word, kept as the document brought it.
    int16_t pictexMode = 0;
    std::vector<TPlaneMark> marks;
    std::vector<TPlaneConic> conics;
    std::vector<TConic5Node> conics5;
    TPlaneBounce bounce;
    // The background picture's name as stored, and whether the document names one.
    std::string bitmapName;
    bool pictureNamed = false;
    // Whether the document carries graph settings (a graph window was open once)
    // and notes.
    bool graphStored = false;
    bool notesStored = false;
    TPlaneWindowValues windowValues;

    // Marks, conics and the bounce path whose points are gone go with them.
    void DropKindPointEntriesPast(int lastPoint) override;
};

} // namespace kv
