#pragma once
// The library of the Euclidean tilings window and the arithmetic of its view, free of
// windows: the periods of the tilt, the translation vectors and the safe box of each
// tiling type, the recipes of the "&Unidades" presets, and the group check of the
// hyperbolic tilings window.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/model/StepTypes.h"
#include "kernel/Vec2.h"

namespace kv {

inline constexpr int MaxTilingVectors = 12;

// Whether a step type lays down a Euclidean starting patch.
constexpr bool IsTilingPatchType(int16_t type) {
    return type >= StepTypeTess33344 && type <= StepTypeTessQuadrilateral;
}

// The view never leaves this box: beyond it the tiling may run out of tiles.
struct TSafeBox {
    Real xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// What the window keeps of the tiling it shows; none of it is stored in documents.
struct TTilingState {
    Real tilt = 0; // radians, for the next preset
    int32_t type = 0;
    std::array<TVec2, MaxTilingVectors> vectors{};
    int32_t count = 0;
    TSafeBox box;
};

// The angle modulo which the tilt of a type is taken; 0 for the quadrilateral (and
// any type that is not a tiling), which ignores the tilt.
Real TilingPeriod(int32_t type);
// The tilt taken into -p/2 <= t' < p/2 for the type's period p; 0 without a period.
Real ReduceTiltAngle(Real tilt, int32_t type);

// The type's translation vectors for a patch turned by `angle`; `points` are the
// patch's points as built (type 21 reads A and P, type 22 A, B, C, D). Returns the
// count (0 for a type that is not a tiling).
int ComputeTilingVectors(int32_t type, Real angle, std::span<const TVec2> points,
                         std::array<TVec2, MaxTilingVectors>& out);
// The smallest box holding A + v for every vector.
TSafeBox SafeBoxOf(TVec2 a, std::span<const TVec2> vectors);
// Vectors and box of a type into the state.
void ComputeTilingTranslations(TTilingState& state, int32_t type, Real angle, std::span<const TVec2> points);

// The boxes the view keeps to. A new tiling's view fills most of the safe box, and a
// jump by one translation from the edge of the safe box itself would land outside it
// again: the pan keeps the view inside the safe box doubled about its centre, and
// zooming out stops inside the box scaled by 1.4, where a jump still lands inside.
inline constexpr Real PanBoxScale = 2;
inline constexpr Real ZoomBoxScale = 1.4L;
TSafeBox ScaledBox(const TSafeBox& box, Real factor);

// Moves the centre by each vector in turn that brings it nearer the origin (in
// |x| + |y|), trying later vectors from the moved centre.
void RecentreView(TVec2& centre, std::span<const TVec2> vectors);
// The view strictly inside the box.
bool ViewInsideSafeBox(Real xmin, Real xmax, Real ymin, Real ymax, const TSafeBox& box);

// --- the presets -------------------------------------------------------------------------

struct TTilingFill {
    std::string_view labels;
    int16_t colour;
};

struct TTilingPreset {
    int command;
    int16_t type;
    bool mirror;
    int titleString;
    int16_t n;              // copies along the first vector
    std::string_view first; // two labels: from, to
    int16_t m;              // rows along the second vector
    std::string_view second;
    std::string_view patch;
    std::span<const TTilingFill> fills;
};

inline constexpr int FirstPresetCommand = 640;
inline constexpr int LastPresetCommand = 652;
inline constexpr int PresetCount = LastPresetCommand - FirstPresetCommand + 1;
inline constexpr int SquarePresetCommand = 643;
inline constexpr int QuadrilateralTitleString = 800;

std::span<const TTilingPreset> TilingPresets();
// The preset of a command, nullptr for another id.
const TTilingPreset* TilingPresetOf(int command);
// The factor of translation i of the first loop: 1, -1, 2, -2, ...
int TilingRowFactor(int i);
// The factor of translation i (from 1) of the second loop: 1, -2, 3, -4, ...
int TilingColumnFactor(int i);

// --- the hyperbolic triangle groups ------------------------------------------------------

struct THyperbolicGroupCheck {
    int16_t code = 0; // 0, 6 (not hyperbolic) or 17 (out of range, too large)
    int16_t depth = 0;
};
THyperbolicGroupCheck CheckHyperbolicGroup(int p, int q, int r);

} // namespace kv
