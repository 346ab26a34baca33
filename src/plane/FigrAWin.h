#pragma once
// TFigrAWin: the first plane level. The figure model it hands down is made with the
// plane capacities (7878 points, 9001 segments, 1001 circles with their sizes, 101
// polygons, 26 hypercycles and 26 horocycles, and in hyperbolic windows the model
// curves of segments, hypercycles and horocycles); the engine's levels only point
// to those tables. Here also the rotation tool's centre, the reserved settings word
// and the four mark sizes.

#include <array>
#include <cstdint>
#include <string>

#include "engine/win/MacWin.h"

namespace kv {

// Mark sizes in tenths of a per cent of the screen width: tick length, arc radius,
// right-angle side, arrow length.
inline constexpr std::array<int16_t, 4> DefaultMarkSizes{11, 30, 10, 11};
// Kept in settings files and documents, used for nothing else.
inline constexpr int16_t DefaultReservedWord = 4;

class TFigrAWin : public TMacWin {
public:
    TFigrAWin(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigrAWin() override;

    TVec2 RotationCentre() const { return rotationCentre_; }
    void SetRotationCentre(TVec2 centre) { rotationCentre_ = centre; }
    int16_t ReservedWord() const { return reservedWord_; }
    void SetReservedWord(int16_t word) { reservedWord_ = word; }
    const std::array<int16_t, 4>& MarkSizes() const { return markSizes_; }
    void SetMarkSizes(const std::array<int16_t, 4>& sizes) { markSizes_ = sizes; }

    // Replaces the measurements of the figure in the evaluator's tokens (coordinates,
    // distances, areas, perimeters, angles, circles, sectors and arcs, in the window's
    // geometry) by their values: 0, 1 wrong number of points, a negative radius or a
    // measurement this window has not, 6 a label range without both ends, 17 more than
    // 100 points, 54 an undefined point.
    int16_t EvalMeasureTokens(TExprEngine& engine) override;

private:
    TVec2 rotationCentre_{0, 0};
    int16_t reservedWord_ = DefaultReservedWord;
    std::array<int16_t, 4> markSizes_ = DefaultMarkSizes;
};

} // namespace kv
