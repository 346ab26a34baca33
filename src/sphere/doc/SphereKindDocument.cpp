/*
 * Adapts the engine's document interface to spherical models. Bodies go through the sphere's own
 * reader and writer, and steps are replayed through hooks that need only the model. Each entry
 * point casts the engine model to TSphereModel without a check, so the caller must pass a
 * spherical one. The hooks keep a reference to that model, which must outlive them.
 */
#include "sphere/doc/SphereKindDocument.h"

#include "engine/ExprEngine.h"
#include "sphere/exec/SphereHooks.h"
#include "sphere/io/SphereDocument.h"
#include "sphere/model/SphereMeasureTokens.h"
#include "sphere/model/SphereModel.h"

namespace kv {

namespace {

class TSphereModelHooks : public TModelHooks {
public:
    explicit TSphereModelHooks(TSphereModel& model) : model_(model), hooks_(model) {}
    TGeometryHooks& Geometry() override { return hooks_; }
    TPlacementHooks& Placements() override { return hooks_; }
    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        // The document does not keep "Ângulos negativos": it is off, as in a new window.
        return EvalSphereMeasureTokens(engine, *model_.figure,
                                       {true, model_.windowValues.state.counterClockwise});
    }
    int Dimension() const override { return 3; }

private:
    TSphereModel& model_;
    // Answers both Geometry() and Placements(), so the two interfaces work on one object and one
    // state.
    TSphereHooks hooks_;
};

} // namespace

int TSphereKindDocument::ReadBody(TBinaryReader& r, TEngineModel& into, int32_t, int*) {
    return ReadSphereDocument(r, static_cast<TSphereModel&>(into));
}

bool TSphereKindDocument::WriteBody(TBinaryWriter& w, const TEngineModel& model, const std::string&) {
    return WriteSphereDocument(w, static_cast<const TSphereModel&>(model));
}

std::unique_ptr<TModelHooks> TSphereKindDocument::Hooks(TEngineModel& model) {
    return std::make_unique<TSphereModelHooks>(static_cast<TSphereModel&>(model));
}

void TSphereKindDocument::ModelReplayed(TEngineModel& model) {
    SetupSphereCamera(static_cast<TSphereModel&>(model));
}

} // namespace kv
