#pragma once
// What a construction kind gives the engine for its documents: the reader and writer
// of its body, and the environment its executors run in over a model alone (its
// geometry and placements, the evaluator's view of the model's measurements). With
// these the engine reads, checks and replays a document once, without a window,
// before any window takes it or prints it.

#include <cstdint>
#include <memory>
#include <string>

namespace kv {

class TBinaryReader;
class TBinaryWriter;
class TExprEngine;
class TGeometryHooks;
class TPlacementHooks;
struct TEngineModel;

// The hooks the kind's steps run with over one model, without a window.
class TModelHooks {
public:
    virtual ~TModelHooks() = default;
    virtual TGeometryHooks& Geometry() = 0;
    virtual TPlacementHooks& Placements() = 0;
    // As the window's evaluator hooks do: measurements (and SLICE sections) of the
    // model's figure become number tokens. 0 or an error code.
    virtual int16_t EvalMeasureTokens(TExprEngine& engine) = 0;
    virtual int16_t EvalSectionTokens(TExprEngine& engine);
    // 2 for the plane kinds, 3 for the solid and the sphere.
    virtual int Dimension() const = 0;
};

// What a save knows of the window beside the model: the background picture shown,
// and the name the document is saved under.
struct TSaveFacts {
    bool picture = false;
    // The name the picture is found again by (its file, or the one made for it).
    std::string pictureFile;
    std::string documentFile;
};

class TKindDocument {
public:
    virtual ~TKindDocument() = default;
    // Before a save, after the engine stored what every kind's file keeps of the
    // window: what this kind's file derives from the model and the window's facts.
    // Base: nothing.
    virtual void BeforeSave(TEngineModel&, const TSaveFacts&) {}
    // Reads the body after the common header (format `version`) into `into`, a blank
    // model of the kind; user functions left out are added to `*skippedFunctions`.
    // 0, or 11 with `into` to be dropped.
    virtual int ReadBody(TBinaryReader& r, TEngineModel& into, int32_t version, int* skippedFunctions) = 0;
    // Writes the body of `model`, a document to be named `fileName`; false when a
    // list does not fit its count (the bytes are then not a document).
    virtual bool WriteBody(TBinaryWriter& w, const TEngineModel& model, const std::string& fileName) = 0;
    // The environment of a replay of `model` (which outlives the hooks).
    virtual std::unique_ptr<TModelHooks> Hooks(TEngineModel& model) = 0;
    // Made ready for its first replay (steps of an older format, derived tables).
    virtual void PrepareReplay(TEngineModel&) {}
    // After that replay: what the figure's picture derives from it (a scene box, a
    // camera), as a window taking the model would derive it.
    virtual void ModelReplayed(TEngineModel&) {}
};

} // namespace kv
