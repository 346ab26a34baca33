#pragma once
// The Penrose document's own blocks, between the common header and the label,
// picture and notes blocks: twenty words, twenty option bytes, ten extended reals and
// the moves. Read into a record first; the record's values are brought into range
// when a model takes them, and nothing but the move count can refuse the file.

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/BinaryIO.h"
#include "special/penrose/PenroseOptions.h"
#include "special/penrose/PenroseRecords.h"

namespace kv {

// Word slots of the first block.
enum TPenroseWord : int {
    PwDecimals = 0,
    PwButtonMode = 1,
    PwLastMove = 2,
    PwOrientation = 3,
    PwDashedColour = 4,
    PwPictexMode = 5,
    PwPrintThickness = 6,
    PwColourMode = 7,
};
// Byte slots of the second block: 0..4 the five Ammann families, then these.
enum TPenroseFlag : int {
    PfBarsDotted = 5,
    PfHideTiles = 6,
    PfForced = 7,
    PfCurves = 8,
    PfCompatibility = 9,
};
// Real slots of the third block.
enum TPenroseReal : int {
    PenroseRealCentreX = 0,
    PenroseRealCentreY = 1,
    PenroseRealHalfWidth = 2,
    PenroseRealZoom = 3
};

inline constexpr int PenroseWordCount = 20, PenroseFlagCount = 20, PenroseRealCount = 10;
inline constexpr int PenroseMoveBytes = 9;

struct TPenroseDocValues {
    std::array<int16_t, PenroseWordCount> words{};
    std::array<uint8_t, PenroseFlagCount> flags{};
    // Any stored bit pattern: the model decides what a value that is no number means.
    std::array<Real, PenroseRealCount> reals{};
    std::vector<TPenroseMove> moves;
};

// The three fixed blocks and the moves. 0, or 11 when the body ends early or the
// last move index lies outside -1..capacity - 1 (nothing beyond the count is read).
int ReadPenroseHead(TBinaryReader& r, int capacity, TPenroseDocValues* v);
void WritePenroseHead(TBinaryWriter& w, const TPenroseDocValues& v);

// What a document holds of the window beyond the options, brought into range.
struct TPenroseDocWords {
    int16_t decimals = 5;
    int16_t pictexMode = 0;
    int16_t printThickness = 1;
};

inline constexpr Real PenroseDefaultZoom = 1.01L;
inline constexpr int16_t PenroseMaxPrintThickness = 100;
inline constexpr int16_t PenroseMaxPictexMode = 3;

// The options of the stored words and bytes: a byte other than zero counts as on;
// button mode, colour mode, decimals, PiCTeX mode, print thickness and the dashed
// colour are clamped.
void TakePenroseValues(const TPenroseDocValues& v, TPenroseOptions* options, TPenroseDocWords* words,
                       int16_t* dashedColour);

// A stored view is used only when its centre is a number and its half-width a
// positive one within the view's limits; otherwise the window fits its tiling anew.
bool SoundPenroseView(Real cx, Real cy, Real halfWidth);
// A stored zoom factor, or the default when it is no number or below 1e-13.
Real SoundPenroseZoom(Real zoom);

} // namespace kv
