#include <string>
#include <utility>
#include <vector>

#include "engine/exec/ModelReplay.h"
#include "engine/exec/StepChecks.h"
#include "engine/io/EngineBlocks.h"
#include "engine/win/Figr10Win.h"
#include "framework/DocHeader.h"
#include "framework/DocumentModel.h"
#include "kernel/MessageCodes.h"
#include "kernel/Paths.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "view/Labels.h"

namespace kv {

namespace {

// "Passos que não puderam ser refeitos ao abrir o documento: %s. ..."
constexpr int StepsNotRebuiltString = 1116;
// Step numbers a notice names before it says how many more there are.
constexpr size_t StepsNamed = 20;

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
    if (!r) return CodeCannotOpen;
    std::vector<TStep> steps;
    if (ReadHistoryBlock(*r, &steps) != 0) return CodeCannotOpen;
    // Every step is one this kind can take before anything of the file is.
    if (FirstUnfitStep(steps, Executors(), Kind().stepShapes, into.figure->Capacities()) >= 0)
        return CodeCannotOpen;
    // More steps than a history holds cannot come from a sound document.
    THistory history;
    if (history.Assign(std::move(steps)) != 0) return CodeCannotOpen;
    history.saveLabels = into.history.saveLabels;
    into.history = std::move(history);
    return 0;
}

int TFigr10Win::ReadUserFunctions(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CodeCannotOpen;
    return ReadUserFunctionsInto(*r, into, &skippedFunctions_);
}

int TFigr10Win::ReadGraphSettings(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CodeCannotOpen;
    // A repaired value takes what a cleared document of this window would hold.
    TGraphSettings defaults = EngineModel().graph;
    ResetGraphSettings(&defaults,
                       GraphLookOf(into.fonts, into.colors, ViewState().zoomFactor, into.printLayout));
    TGraphSettings read;
    if (ReadGraphSettingsBlock(*r, defaults, &read) != 0) return CodeCannotOpen;
    into.graph = std::move(read);
    return 0;
}

int TFigr10Win::ReadTraces(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CodeCannotOpen;
    return into.traces.Read(*r) == 0 ? 0 : CodeCannotOpen;
}

int TFigr10Win::ReadFillRegions(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CodeCannotOpen;
    return kv::ReadFillRegions(*r, &into.figure->fillRegions) == 0 ? 0 : CodeCannotOpen;
}

int TFigr10Win::ReadMeasurementTexts(TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CodeCannotOpen;
    return ReadLabelBlock(*r, TLabelBlockKind::MeasurementTexts, &into.figure->measures) == 0
               ? 0
               : CodeCannotOpen;
}

int TFigr10Win::ReadPointList(TPointListBlock which, TEngineModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CodeCannotOpen;
    return ReadMacroPointList(*r, &PointListOf(into, which)) == 0 ? 0 : CodeCannotOpen;
}

// --- the life cycle ------------------------------------------------------------------------

TKindDocument* TFigr10Win::KindDocument() {
    // Made on first use, once the window is whole, and again if its level set another kind.
    const TConstructionKind& kind = Kind();
    if (kindDocumentOf_ != &kind) {
        kindDocument_ = kind.makeDocument ? kind.makeDocument(*this) : nullptr;
        kindDocumentOf_ = &kind;
    }
    return kindDocument_.get();
}

TKindDocument* TFigr10Win::KindDocumentForSave() {
    TKindDocument* kind = KindDocument();
    if (kind) StoreDocumentValues();
    return kind;
}

bool TFigr10Win::WriteBody() {
    TKindDocument* kind = KindDocumentForSave();
    if (!kind) return TFigr09Win::WriteBody();
    if (!OpenDocumentForWrite(FileName())) return false;
    // Bytes the reader would refuse are no document: nothing of them reaches the file.
    if (!kind->WriteBody(*OutFile(), EngineModel(), FileName()) ||
        CheckWrittenDocument(OutFile()->Data()) != 0) {
        DiscardFile();
        return false;
    }
    return CloseFile();
}

int TFigr10Win::CheckWrittenDocument(const std::vector<uint8_t>& bytes) {
    TBinaryReader r(bytes);
    TDocHeader header;
    TDocStyleBlock style;
    if (ReadHeaderAndStyle(r, DocumentKind(), &header, &style) != 0) return CodeCannotOpen;
    std::unique_ptr<TDocumentModel> fresh = Model().Blank();
    ApplyHeaderAndStyle(header, style, fresh.get());
    auto& m = static_cast<TEngineModel&>(*fresh);
    int skipped = 0;
    if (const int code = ReadKindBody(r, m, header.version, &skipped); code != 0) return code;
    std::vector<TReplayFailure> failures;
    return ReplayReadModel(m, &failures);
}

// --- the question before losing changes, from the content ------------------------------------

std::vector<uint8_t> TFigr10Win::SavedContent() {
    TBinaryWriter w;
    TKindDocument* kind = KindDocumentForSave();
    if (!kind) return {};
    WriteHeaderTo(w, 0, TWinPlacement{});
    if (!kind->WriteBody(w, EngineModel(), FileName())) return {};
    return std::move(w.Data());
}

void TFigr10Win::DecideModifiedBySavedContent() {
    modifiedBySavedContent_ = true;
    savedContent_ = SavedContent();
}

void TFigr10Win::SyncModifiedWithSavedContent() {
    if (modifiedBySavedContent_) SetModified(SavedContent() != savedContent_);
}

void TFigr10Win::SettleKeepingSavedContent(const std::function<void()>& settle) {
    const bool asItWas = modifiedBySavedContent_ && SavedContent() == savedContent_;
    settle();
    if (asItWas) savedContent_ = SavedContent();
}

void TFigr10Win::ClearModified() {
    TFigr09Win::ClearModified();
    if (modifiedBySavedContent_) savedContent_ = SavedContent();
}

int TFigr10Win::ReadBody(TDocumentModel& into) {
    if (!KindDocument()) return CodeCannotOpen;
    auto& m = static_cast<TEngineModel&>(into);
    Document().CountBodyRead();
    const int32_t version = OpenDocumentForRead(into);
    if (version <= 0) return CodeCannotOpen;
    int skipped = 0;
    if (const int code = ReadKindBody(*InFile(), m, version, &skipped); code != 0) return code;
    CountSkippedUserFunctions(skipped);
    if (Kind().modelBodyRead) Kind().modelBodyRead(m);
    return 0;
}

int TFigr10Win::ReadKindBody(TBinaryReader& r, TEngineModel& m, int32_t version, int* skipped) {
    TKindDocument* kind = KindDocument();
    // Nothing of a later format is read.
    if (!kind || version <= 0 || version > FormatVersion()) return CodeCannotOpen;
    if (kind->ReadBody(r, m, version, skipped) != 0) return CodeCannotOpen;
    // Every stored step is one this kind can take before any of them runs.
    const TFigureCapacities caps = m.figure->Capacities();
    if (FirstUnfitStep(m.history.Steps(), Executors(), Kind().stepShapes, caps) >= 0 ||
        FirstUnfitStep(m.history.RedoSteps(), Executors(), Kind().stepShapes, caps) >= 0)
        return CodeCannotOpen;
    return 0;
}

int TFigr10Win::CompleteModel(TDocumentModel& model) {
    if (const int code = TFigr09Win::CompleteModel(model); code != 0) return code;
    if (!KindDocument()) return 0;
    replayFailures_.clear();
    Document().CountReplay();
    return ReplayReadModel(static_cast<TEngineModel&>(model), &replayFailures_);
}

int TFigr10Win::ReplayReadModel(TEngineModel& m, std::vector<TReplayFailure>* failures) {
    TKindDocument* kind = KindDocument();
    kind->PrepareReplay(m);
    const std::unique_ptr<TModelHooks> hooks = kind->Hooks(m);
    // A step that names an object its figure never made before it refuses the file.
    if (ReplayModel(m, Executors(), *hooks, failures, Kind().stepShapes) < 0) return CodeCannotOpen;
    // Lists beside the history written before they followed the point table may name
    // points the steps never make: they go, the figure opens.
    DropPointEntriesPastLastPoint(m);
    kind->ModelReplayed(m);
    return Kind().checkReplayedModel ? Kind().checkReplayedModel(m) : 0;
}

std::optional<TOLMWin::TDocumentPrintValues>
TFigr10Win::DocumentPrintValues(const TDocumentModel& model) const {
    const TWindowValues* v = static_cast<const TEngineModel&>(model).WindowValues();
    if (!v) return std::nullopt;
    return TDocumentPrintValues{v->decimals, static_cast<int16_t>(v->decimals + 2), v->printThickness};
}

// --- taking a document -----------------------------------------------------------------------

int TFigr10Win::ReadDocument() {
    skippedFunctions_ = 0;
    replayFailures_.clear();
    if (const int code = TFigr09Win::ReadDocument(); code != 0) return code;
    EngineDocumentTaken();
    // Taking the document sets the window's view and values through the commands'
    // own paths, which count as changes; the document itself is as it was saved.
    SetModified(false);
    if (modifiedBySavedContent_) savedContent_ = SavedContent();
    UpdateMenu(0);
    return 0;
}

void TFigr10Win::ProjectTakenFigure() {
    if (Kind().projectTakenFigure) Kind().projectTakenFigure(*this);
}

void TFigr10Win::EngineDocumentTaken() {
    if (Kind().beforeDocumentTaken) Kind().beforeDocumentTaken(*this);
    // The object tables were rebuilt from the history when the document was read.
    ProjectTakenFigure();
    EngineModel().traces.Invalidate(TTraceChange::Figure);
    InvalidateBuffer(0);
    Invalidate();
    UpdateMenu(1);
    if (skippedFunctions_ > 0) ShowCode(static_cast<int16_t>(CodeCannotUnderstand));
    if (!replayFailures_.empty()) {
        // The document opens as it is (its history is the user's); what is missing is said.
        std::string steps;
        for (size_t i = 0; i < replayFailures_.size() && i < StepsNamed; ++i) {
            if (i > 0) steps += ", ";
            steps += std::to_string(replayFailures_[i].number);
        }
        if (replayFailures_.size() > StepsNamed)
            steps += " (+" + std::to_string(replayFailures_.size() - StepsNamed) + ")";
        std::string text = LoadString(StepsNotRebuiltString);
        if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, steps);
        MessageBox(this, text, FileNameWithoutDir(FileName()));
        replayFailures_.clear();
    }
    if (Kind().documentTaken) Kind().documentTaken(*this);
}

} // namespace kv
