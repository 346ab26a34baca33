#pragma once
// The plane kinds' documents for the engine: the body's reader and writer, and the
// environment a plane model's steps replay in without any window (the placements
// see the model's view; the evaluator measures the model's figure in its geometry).

#include <cstdint>
#include <memory>

#include "engine/model/KindDocument.h"

namespace kv {

class TExprEngine;
class TFigureModel;

// How measured angles come out: while negative angles are hidden, counter-clockwise
// (a full turn added) or as their size.
struct TAngleSense {
    bool positiveAngles = false;
    bool counterClockwise = true;
};

// Replaces the measurements of a plane figure in the evaluator's tokens by their
// values (coordinates, distances, areas, perimeters, angles, circles, sectors and
// arcs, in the figure's geometry): 0, 1 wrong number of points, a negative radius
// or a measurement the plane has not, 6 a label range without both ends, 17 more
// than 100 points, 54 an undefined point.
int16_t EvalPlaneMeasureTokens(TExprEngine& engine, const TFigureModel& figure, TAngleSense sense);

class TPlaneKindDocument : public TKindDocument {
public:
    // A window that shows either hyperbolic model opens a document in the model it
    // was saved in; others keep their own.
    void SetOpensInStoredModel(bool on) { opensInStoredModel_ = on; }
    int ReadBody(TBinaryReader& r, TEngineModel& into, int32_t version, int* skippedFunctions) override;
    bool WriteBody(TBinaryWriter& w, const TEngineModel& model, const std::string& fileName) override;
    std::unique_ptr<TModelHooks> Hooks(TEngineModel& model) override;
    // A background picture is named as it will be found again; without one the name
    // read stays.
    void BeforeSave(TEngineModel& model, const TSaveFacts& facts) override;

private:
    bool opensInStoredModel_ = false;
};

} // namespace kv
