#pragma once
// The solid window's documents for the engine: the ".kv3" body's reader and writer,
// and the environment a solid model's steps replay in without any window (the solid
// hooks over the model, its measurements and SLICE sections). Steps of an older
// format are rewritten into the current one as that replay runs them.

#include <memory>

#include "engine/model/KindDocument.h"

namespace kv {

class TSolidKindDocument : public TKindDocument {
public:
    int ReadBody(TBinaryReader& r, TEngineModel& into, int32_t version, int* skippedFunctions) override;
    bool WriteBody(TBinaryWriter& w, const TEngineModel& model, const std::string& fileName) override;
    std::unique_ptr<TModelHooks> Hooks(TEngineModel& model) override;
    void PrepareReplay(TEngineModel& model) override;
    // The scene box about the figure and the camera of the document's observer.
    void ModelReplayed(TEngineModel& model) override;
    // The stored scene tolerance is the one of the figure the file holds, even when the
    // scene was not computed again since the last step (a quiet commit, a window never
    // painted): opening computes it from the figure, so a document opened and saved
    // again writes the same bytes.
    void BeforeSave(TEngineModel& model, const TSaveFacts& facts) override;
};

} // namespace kv
