/*
 * Connects the engine's generic document interface to the plane's reader, writer and geometry.
 * Every entry point casts the engine model to TPlaneModel without a check, so a caller must pass a
 * plane model.
 */
#include "plane/doc/PlaneKindDocument.h"

#include "engine/ExprEngine.h"
#include "plane/exec/PlaneHooks.h"
#include "plane/io/PlaneBlocks.h"
#include "plane/io/PlaneDocumentIo.h"
#include "plane/model/PlaneModel.h"

namespace kv {

namespace {

// The placements see the model's view; the evaluator measures its figure.
class TPlaneModelHooks : public TModelHooks {
public:
    // The view and the auto-extend flag are taken once, here, whereas the angle flags are read
    // from the model at each evaluation.
    explicit TPlaneModelHooks(const TPlaneModel& model) : model_(model) {
        const TViewState& s = model.view.State();
        geometry_.SetViewBox({s.centre, s.halfWidth, s.halfHeight});
        geometry_.SetUnitsPerPixel(s.unitsPerPixelX);
        geometry_.SetAutoExtend(model.windowValues.autoExtend);
    }
    TGeometryHooks& Geometry() override { return geometry_; }
    // One object serves both interfaces, so placements and geometry work with the same view box.
    TPlacementHooks& Placements() override { return geometry_; }
    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        const TPlaneWindowValues& v = model_.windowValues;
        return EvalPlaneMeasureTokens(engine, *model_.figure,
                                      {v.state.positiveAngles, v.state.counterClockwise});
    }
    int Dimension() const override { return 2; }

private:
    // Held by reference: the model must outlive the hooks.
    const TPlaneModel& model_;
    TPlaneHooks geometry_;
};

} // namespace

int TPlaneKindDocument::ReadBody(TBinaryReader& r, TEngineModel& into, int32_t, int* skippedFunctions) {
    return ReadPlaneDocument(r, static_cast<TPlaneModel&>(into), skippedFunctions, opensInStoredModel_);
}

bool TPlaneKindDocument::WriteBody(TBinaryWriter& w, const TEngineModel& model, const std::string&) {
    return WritePlaneDocument(w, static_cast<const TPlaneModel&>(model));
}

std::unique_ptr<TModelHooks> TPlaneKindDocument::Hooks(TEngineModel& model) {
    return std::make_unique<TPlaneModelHooks>(static_cast<const TPlaneModel&>(model));
}

void TPlaneKindDocument::BeforeSave(TEngineModel& model, const TSaveFacts& facts) {
    auto& m = static_cast<TPlaneModel&>(model);
    m.pictureNamed = facts.picture;
    // The stored name depends on both the document's file and the picture's, so it is worked out
    // again at each save with a picture.
    if (facts.picture) m.bitmapName = StoredBackgroundName(facts.documentFile, facts.pictureFile);
}

} // namespace kv
