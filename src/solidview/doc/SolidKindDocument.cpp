/*
 * Lets the engine read, replay and save solid models without a window. ReadBody keeps the format
 * version that PrepareReplay later passes to the figure; Hooks supplies the geometry, placements
 * and token evaluation for the steps; ModelReplayed then brings the scene box and camera up to
 * date. The methods cast the engine's model to TSolidDocModel unchecked, so they must be given
 * solid models only.
 */
#include "solidview/doc/SolidKindDocument.h"

#include "engine/ExprEngine.h"
#include "engine/exec/ExecContext.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SolidHooks.h"
#include "solid/model/Camera.h"
#include "solid/model/MeasureTokens.h"
#include "solid/model/SceneBox.h"
#include "solidview/io/SolidDocumentIo.h"
#include "solidview/model/SolidDocModel.h"

namespace kv {

namespace {

class TSolidModelHooks : public TModelHooks {
public:
    // Keeps a reference to the model, which must therefore outlive the hooks.
    explicit TSolidModelHooks(TSolidDocModel& model) : model_(model), hooks_(model) {}
    TGeometryHooks& Geometry() override { return hooks_; }
    TPlacementHooks& Placements() override { return hooks_; }
    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        return EvalSolidMeasureTokens(engine, *model_.figure);
    }
    int16_t EvalSectionTokens(TExprEngine& engine) override {
        return EvalSolidSectionTokens(engine, *model_.figure, work_, model_.planeTolerance);
    }
    int Dimension() const override { return 3; }

private:
    TSolidDocModel& model_;
    TSolidHooks hooks_;
    // Lives as long as the hooks and is handed to each section evaluation.
    TCutWork work_;
};

} // namespace

int TSolidKindDocument::ReadBody(TBinaryReader& r, TEngineModel& into, int32_t version,
                                 int* skippedFunctions) {
    auto& m = static_cast<TSolidDocModel&>(into);
    // Stored before the read, because ReadSolidDocument is given the model but no separate
    // version.
    m.version = version;
    return ReadSolidDocument(r, m, skippedFunctions);
}

bool TSolidKindDocument::WriteBody(TBinaryWriter& w, const TEngineModel& model, const std::string& fileName) {
    return WriteSolidDocument(w, static_cast<const TSolidDocModel&>(model), fileName);
}

std::unique_ptr<TModelHooks> TSolidKindDocument::Hooks(TEngineModel& model) {
    return std::make_unique<TSolidModelHooks>(static_cast<TSolidDocModel&>(model));
}

// A version of 0 or less leaves the figure's reading version as it is.
void TSolidKindDocument::PrepareReplay(TEngineModel& model) {
    auto& m = static_cast<TSolidDocModel&>(model);
    // Steps of an older format are rewritten by their executors on this first replay.
    if (m.version > 0) m.figure->readingVersion = static_cast<int16_t>(m.version);
}

void TSolidKindDocument::ModelReplayed(TEngineModel& model) {
    auto& m = static_cast<TSolidDocModel&>(model);
    ComputeSceneBox(m);
    SetupCamera(m.camera);
}

// The tolerance is refreshed here because WriteBody gets the model const.
void TSolidKindDocument::BeforeSave(TEngineModel& model, const TSaveFacts&) {
    auto& m = static_cast<TSolidDocModel&>(model);
    m.sceneTolerance = SceneToleranceOf(m);
}

} // namespace kv
