// The spherical window's document: its state into the document's values before a
// save, the body written and read through the window-free reader and writer
// (sphere/io), and the values taken back after a read, with the camera set up for
// the document's observer.

#include <algorithm>

#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/StepChecks.h"
#include "sphere/FigrSWin.h"
#include "sphere/io/SphereDocument.h"

namespace kv {

namespace {

constexpr int SphereDocCannotOpen = 11;

// The sign codes in the document's order: exponent 2, pi, golden ratio, radical,
// degree, and the expression state's two further ones.
constexpr TExprEngine::DisplayChar SphereDocChars[] = {
    TExprEngine::SquareChar, TExprEngine::PiChar,     TExprEngine::PhiChar,   TExprEngine::SqrtChar,
    TExprEngine::DegreeChar, TExprEngine::SpareChar1, TExprEngine::SpareChar2};

} // namespace

void TFigrSWin::StoreWindowValues() {
    TSphereModel& m = SphereModel();
    TSphereWindowValues& v = m.windowValues;
    const TCommandState& state = CommandState();
    v.decimals = Decimals();
    v.mouseMode = MouseMode();
    v.labelPlacement = kept_.labelPlacement;
    v.fillMode = state.fillMode;
    v.printThickness = PrintLineThickness();
    v.showUnits = Expr().ShowUnits();
    v.copyAttributes = state.copyAttributes;
    v.fillCopy = state.fillCopy;
    v.tracesShown = state.monitorTraces;
    v.counterClockwise = state.counterClockwise;
    v.rightButtonDeletes = MouseDeleteAllowed();
    for (int i = 0; i < 3; ++i) {
        const auto shown = [this](int variable) {
            const TSlideDlg* slider = VariableSlider(variable);
            return slider && slider->IsVisible() && !slider->IsHidden();
        };
        v.slidersOpen[static_cast<size_t>(i)] = shown(i);
        v.lateSlidersOpen[static_cast<size_t>(i)] = shown(3 + i);
    }
    v.toolbarOpen = Toolbar() && Toolbar()->IsVisible();
    for (size_t i = 0; i < std::size(SphereDocChars); ++i)
        v.symbols[i] = Expr().DisplayCharCode(SphereDocChars[i]);
    v.symbols[7] = AxesSettings().piChar;
    v.speed = AnimSettings().speed;
    v.framesPerRange = AnimSettings().framesPerRange;
    v.pageSize = AnimSettings().pageSize;
    for (size_t i = 0; i < v.animVars.size(); ++i)
        v.animVars[i] = Expr().AnimVar(static_cast<int>(i));
    const TAnimVar& time = Expr().AnimVar(TExprEngine::TimeVar);
    v.time = time.value;
    v.timeMax = time.maximum;
    v.measureDialogX = MeasureDialogPos().x;
    v.measureDialogY = MeasureDialogPos().y;
    v.heading = FigureDescription();
    // Graph settings a document brought along stay with it, graph window or not.
    if (GraphWindow()) v.graphStored = true;
    v.notesStored = HasNotepad();
}

void TFigrSWin::TakeWindowValues() {
    const TSphereWindowValues& v = SphereModel().windowValues;
    MeasureDialogPos() = {v.measureDialogX, v.measureDialogY};
    SetDecimals(v.decimals);
    NumberFormatState().fieldWidth = static_cast<int16_t>(v.decimals + 2);
    SetMouseMode(v.mouseMode);
    SetPrintLineThickness(v.printThickness);
    kept_.labelPlacement = v.labelPlacement;
    TExprEngine& expr = Expr();
    for (size_t i = 0; i < std::size(SphereDocChars); ++i)
        expr.SetDisplayCharCode(SphereDocChars[i], v.symbols[i]);
    expr.SetShowUnits(v.showUnits);
    SetMouseDeleteAllowed(v.rightButtonDeletes);
    TCommandState& state = CommandState();
    state.fillMode = v.fillMode;
    state.copyAttributes = v.copyAttributes;
    state.fillCopy = v.fillCopy;
    state.monitorTraces = v.tracesShown;
    state.counterClockwise = v.counterClockwise;
    TAnimSettings& anim = AnimSettings();
    anim.speed = v.speed;
    anim.framesPerRange = v.framesPerRange;
    anim.pageSize = v.pageSize;
    for (size_t i = 0; i < v.animVars.size(); ++i)
        expr.AnimVar(static_cast<int>(i)) = v.animVars[i];
    TAnimVar& time = expr.AnimVar(TExprEngine::TimeVar);
    time.value = v.time;
    time.maximum = v.timeMax;
    SetFigureDescription(v.heading);
}

bool TFigrSWin::WriteBody() {
    StoreWindowValues();
    StoreNotes();
    if (SphereModel().windowValues.graphStored) StoreGraphWindowSettings();
    if (!OpenDocumentForWrite(FileName())) return false;
    // A body that cannot be written whole leaves the old file as it was.
    if (!WriteSphereDocument(*OutFile(), SphereModel())) {
        DiscardFile();
        return false;
    }
    return CloseFile();
}

int TFigrSWin::ReadBody(TDocumentModel& into) {
    auto& m = static_cast<TSphereModel&>(into);
    const int32_t version = OpenDocumentForRead(into);
    if (version <= 0 || version > FormatVersion()) return SphereDocCannotOpen;
    if (ReadSphereDocument(*InFile(), m) != 0) return SphereDocCannotOpen;
    // Every stored step is one this kind can take before anything of the file is.
    const TFigureCapacities caps = m.figure->Capacities();
    if (FirstUnfitStep(m.history.Steps(), Executors(), KindStepShapes(), caps) >= 0 ||
        FirstUnfitStep(m.history.RedoSteps(), Executors(), KindStepShapes(), caps) >= 0)
        return SphereDocCannotOpen;
    return 0;
}

void TFigrSWin::EngineDocumentTaken() {
    // The graph window showed the figure just replaced.
    CloseGraphWindow();
    TakeWindowValues();
    SetupCamera();
    TFigrQWin::EngineDocumentTaken();
    ReopenDocumentDialogs();
}

void TFigrSWin::ShowWidget() {
    TFigrQWin::ShowWidget();
    if (documentDialogsPending_) ReopenDocumentDialogs();
}

void TFigrSWin::ReopenDocumentDialogs() {
    // A document read while the window is set up (opened from the launcher with a
    // file): its dialogs wait for the window to be on the screen.
    documentDialogsPending_ = IsCreated() && !IsVisible();
    if (documentDialogsPending_ || !IsCreated()) return;
    const TSphereWindowValues& v = SphereModel().windowValues;
    for (int i = 0; i < 3; ++i) {
        if (v.slidersOpen[static_cast<size_t>(i)]) ShowVariableSlider(i);
        if (v.lateSlidersOpen[static_cast<size_t>(i)]) ShowVariableSlider(3 + i);
    }
    if (v.toolbarOpen) ShowToolbar();
}

} // namespace kv
