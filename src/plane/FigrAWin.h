#pragma once
// TFigrAWin: the first plane level. The figure model it hands down is made with the
// plane capacities (7878 points, 9001 segments, 1001 circles with their sizes, 101
// polygons, 26 hypercycles and 26 horocycles, and in hyperbolic windows the model
// curves of segments, hypercycles and horocycles); the engine's levels only point
// to those tables; the window's model is the plane document (TPlaneModel). Here also
// the rotation tool's centre, the reserved settings word and the four mark sizes.

#include <array>
#include <cstdint>
#include <string>

#include "engine/win/MacWin.h"
#include "plane/model/PlaneModel.h"
#include "plane/paint/PlanePaintContext.h"

namespace kv {

class TFigrAWin : public TMacWin {
public:
    TFigrAWin(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigrAWin() override;

    TVec2 RotationCentre() const { return rotationCentre_; }
    void SetRotationCentre(TVec2 centre) { rotationCentre_ = centre; }
    // --- the plane document (every plane level's document values live here) ---
    TPlaneModel& PlaneModel() { return static_cast<TPlaneModel&>(Model()); }
    const TPlaneModel& PlaneModel() const { return static_cast<const TPlaneModel&>(Model()); }

    int16_t ReservedWord() const { return PlaneModel().reservedWord; }
    void SetReservedWord(int16_t word) { PlaneModel().reservedWord = word; }
    const std::array<int16_t, 4>& MarkSizes() const { return PlaneModel().markSizes; }
    void SetMarkSizes(const std::array<int16_t, 4>& sizes) { PlaneModel().markSizes = sizes; }

    // What the plane's painters read for a drawing on dc.
    TPlanePaint PaintContext(TDeviceContext& dc);

    // Replaces the measurements of the figure in the evaluator's tokens (coordinates,
    // distances, areas, perimeters, angles, circles, sectors and arcs, in the window's
    // geometry) by their values: 0, 1 wrong number of points, a negative radius or a
    // measurement this window has not, 6 a label range without both ends, 17 more than
    // 100 points, 54 an undefined point.
    int16_t EvalMeasureTokens(TExprEngine& engine) override;

private:
    TVec2 rotationCentre_{0, 0};
};

} // namespace kv
