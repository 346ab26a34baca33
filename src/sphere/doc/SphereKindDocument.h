#pragma once
// The spherical window's documents for the engine: the ".kvs" body's reader and
// writer, and the environment a spherical model's steps replay in without any window
// (the sphere's hooks over the model, its measurements on the sphere).

#include <memory>

#include "engine/model/KindDocument.h"

namespace kv {

class TSphereKindDocument : public TKindDocument {
public:
    int ReadBody(TBinaryReader& r, TEngineModel& into, int32_t version, int* skippedFunctions) override;
    bool WriteBody(TBinaryWriter& w, const TEngineModel& model, const std::string& fileName) override;
    std::unique_ptr<TModelHooks> Hooks(TEngineModel& model) override;
    // The camera and the limb of the document's own observer: a document drawn
    // without being taken (printed on a sheet with others) is seen as it was saved.
    void ModelReplayed(TEngineModel& model) override;
};

} // namespace kv
