#include <utility>
#include <vector>

#include "engine/exec/StepChecks.h"
#include "engine/io/EngineBlocks.h"
#include "engine/win/Figr10Win.h"
#include "view/Labels.h"

namespace kv {

namespace {

constexpr int CannotOpen = 11;

TMacroPointList& PointListOf(TEngineModel& model, TFigr10Win::TPointListBlock which) {
    switch (which) {
    case TFigr10Win::TPointListBlock::MacroGiven:
        return model.macro.given;
    case TFigr10Win::TPointListBlock::MacroResult:
        return model.macro.result;
    case TFigr10Win::TPointListBlock::TracedPoints:
        break;
    }
    return model.tracedPoints;
}

} // namespace

// --- writers -----------------------------------------------------------------------------

bool TFigr10Win::WriteHistory() {
    TBinaryWriter* w = OutFile();
    return w && WriteHistoryBlock(*w, std::as_const(History()).Steps());
}

bool TFigr10Win::WriteUserFunctions() {
    TBinaryWriter* w = OutFile();
    return w && WriteUserFunctionBlock(*w, EngineModel().userFunctions.functions);
}

bool TFigr10Win::WriteGraphSettings() {
    TBinaryWriter* w = OutFile();
    if (!w) return false;
    WriteGraphSettingsBlock(*w, EngineModel().graph);
    return true;
}

bool TFigr10Win::WriteTraces() {
    TBinaryWriter* w = OutFile();
    return w && EngineModel().traces.Write(*w);
}

bool TFigr10Win::WriteFillRegions() {
    TBinaryWriter* w = OutFile();
    return w && kv::WriteFillRegions(*w, Figure().fillRegions);
}

bool TFigr10Win::WriteMeasurementTexts() {
    TBinaryWriter* w = OutFile();
    if (!w) return false;
    WriteLabelBlock(*w, Measures());
    return true;
}

bool TFigr10Win::WritePointList(TPointListBlock which) {
    TBinaryWriter* w = OutFile();
    if (!w) return false;
    WriteMacroPointList(*w, PointListOf(EngineModel(), which));
    return true;
}

// --- readers -----------------------------------------------------------------------------

int TFigr10Win::ReadHistory(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CannotOpen;
    std::vector<TStep> steps;
    if (ReadHistoryBlock(*r, &steps) != 0) return CannotOpen;
    // Every step is one this kind can take before anything of the file is.
    if (FirstUnfitStep(steps, Executors(), KindStepShapes(), into.figure->Capacities()) >= 0)
        return CannotOpen;
    // More steps than a history holds cannot come from a sound document.
    THistory history;
    if (history.Assign(std::move(steps)) != 0) return CannotOpen;
    history.saveLabels = into.history.saveLabels;
    into.history = std::move(history);
    return 0;
}

int TFigr10Win::ReadUserFunctions(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CannotOpen;
    std::vector<TUserFunc> functions;
    int skipped = 0;
    if (ReadUserFunctionBlock(*r, &functions, &skipped) != 0) return CannotOpen;
    into.userFunctions.functions = std::move(functions);
    skippedFunctions_ += skipped;
    return 0;
}

int TFigr10Win::ReadGraphSettings(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CannotOpen;
    // A repaired value takes what a cleared document of this window would hold.
    TGraphSettings defaults = EngineModel().graph;
    ResetGraphSettings(&defaults,
                       GraphLookOf(into.fonts, into.colors, ViewState().zoomFactor, into.printLayout));
    TGraphSettings read;
    if (ReadGraphSettingsBlock(*r, defaults, &read) != 0) return CannotOpen;
    into.graph = std::move(read);
    return 0;
}

int TFigr10Win::ReadTraces(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CannotOpen;
    return into.traces.Read(*r) == 0 ? 0 : CannotOpen;
}

int TFigr10Win::ReadFillRegions(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CannotOpen;
    return kv::ReadFillRegions(*r, &into.figure->fillRegions) == 0 ? 0 : CannotOpen;
}

int TFigr10Win::ReadMeasurementTexts(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CannotOpen;
    return ReadLabelBlock(*r, TLabelBlockKind::MeasurementTexts, &into.figure->measures) == 0 ? 0
                                                                                              : CannotOpen;
}

int TFigr10Win::ReadPointList(TPointListBlock which, TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CannotOpen;
    return ReadMacroPointList(*r, &PointListOf(into, which)) == 0 ? 0 : CannotOpen;
}

// --- taking a document -----------------------------------------------------------------------

int TFigr10Win::ReadDocument() {
    skippedFunctions_ = 0;
    if (const int code = TFigr09Win::ReadDocument(); code != 0) return code;
    EngineDocumentTaken();
    // Taking the document sets the window's view and values through the commands'
    // own paths, which count as changes; the document itself is as it was saved.
    SetModified(false);
    UpdateMenu(0);
    return 0;
}

void TFigr10Win::EngineDocumentTaken() {
    // The object tables are never stored: the history rebuilds them.
    ReplayHistory(nullptr, 1);
    EngineModel().traces.Invalidate(TTraceChange::Figure);
    InvalidateBuffer(0);
    Invalidate();
    UpdateMenu(1);
    if (skippedFunctions_ > 0) ShowCode(static_cast<int16_t>(CodeUserFunctionSkipped));
}

} // namespace kv
